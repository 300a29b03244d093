// Window functions and messages: windows, classes, the message queue, painting,
// focus, menus, accelerators, message boxes and dialogs.
#pragma once

#include "types.h"

// ---- Well-known windows and insertion places -------------------------------
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
// HWND_TOP and HWND_BOTTOM are places for an hwndInsertBehind argument, not windows that can
// receive messages.
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

// ---- Messages ---------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_SETWINDOWPARAMS 0x000a
#define WM_ACTIVATE 0x000d
#define WM_SETFOCUS 0x000f
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002a
#define WM_CONTROL 0x0030
#define WM_INITMENU 0x0031
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_DRAWITEM 0x0037
#define WM_INITDLG 0x003b
#define WM_FOCUSCHANGE 0x0045
#define WM_ERASEBACKGROUND 0x004f
#define WM_PRESPARAMCHANGED 0x005e
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_CHAR 0x007a
#define WM_CONTEXTMENU 0x007c
// Private messages of a window class start here, above the system's messages, the control messages
// and the help manager's range, so that their numbers do not collide.
#define WM_USER 0x1000

// WM_CHAR: mp1 = MPFROM2UCHAR_SHORT-like (fs in low word, repeat in byte 2, scan code in byte 3);
// mp2 = character in the low word, virtual key in the high word.
#define KC_CHAR 0x0001
// The flags tell which parts of mp1 and mp2 count, so test them before reading a key. Without this
// test the character 0x20 (a space) could be taken for VK_F1, which has the same number.
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
// WM_CHAR comes for releases as well as presses; a handler that does not check this flag acts
// twice for one keystroke.
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080
#define KC_LONEKEY 0x0100 // on a key-up: no other key went down while this one was

#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0a
#define VK_ALT 0x0b
#define VK_ESC 0x0f
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_INSERT 0x1a
#define VK_DELETE 0x1b
#define VK_ENTER 0x1e
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2a
#define VK_F12 0x2b
// This is the same number as VK_F10, so the two cannot both be case labels in one switch.
#define VK_MENU VK_F10

// WM_COMMAND: mp2 low word is the source.
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0

// WM_SYSCOMMAND codes.
#define SC_CLOSE 0x8004
#define SC_MOVE 0x8001
#define SC_SIZE 0x8000

// ---- Window styles ------------------------------------------------------------
#define WS_VISIBLE 0x80000000UL
#define WS_DISABLED 0x40000000UL
#define WS_CLIPCHILDREN 0x20000000UL
#define WS_CLIPSIBLINGS 0x10000000UL
#define WS_PARENTCLIP 0x08000000UL
#define WS_SAVEBITS 0x04000000UL
#define WS_SYNCPAINT 0x02000000UL
// The general window styles use bits 16 and up, which leaves the low 16 bits to the styles of each
// control class. WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX is 0x80020002, with no bit shared.
#define WS_GROUP 0x00010000UL
#define WS_TABSTOP 0x00020000UL

// Frame styles and frame creation flags.
#define FS_DLGBORDER 0x00000080UL
#define FS_SYSMODAL 0x00000040UL
// FS_ and FCF_ values are not interchangeable although some agree: FS_BORDER (0x100) has the
// number of FCF_DLGBORDER, and FS_DLGBORDER (0x80) that of FCF_HORZSCROLL.
#define FS_BORDER 0x00000100UL
#define FS_SIZEBORDER 0x00000008UL

#define FCF_TITLEBAR 0x00000001UL
#define FCF_SYSMENU 0x00000002UL
#define FCF_MENU 0x00000004UL
#define FCF_SIZEBORDER 0x00000008UL
#define FCF_MINBUTTON 0x00000010UL
#define FCF_MAXBUTTON 0x00000020UL
// Two bits (0x30): flags & FCF_MINMAX is non-zero when just one of the buttons is asked for, so
// compare with FCF_MINMAX to test for both.
#define FCF_MINMAX (FCF_MINBUTTON | FCF_MAXBUTTON)
#define FCF_VERTSCROLL 0x00000040UL
#define FCF_HORZSCROLL 0x00000080UL
#define FCF_DLGBORDER 0x00000100UL
#define FCF_BORDER 0x00000200UL
#define FCF_SHELLPOSITION 0x00000400UL
#define FCF_TASKLIST 0x00000800UL
#define FCF_NOBYTEALIGN 0x00001000UL
#define FCF_ICON 0x00004000UL
#define FCF_ACCELTABLE 0x00008000UL
// The set includes a menu, an icon and an accelerator table, which belong to the idResources of
// WinCreateStdWindow. A window without one of them should mask its flag out, as in FCF_STANDARD &
// ~FCF_ACCELTABLE.
#define FCF_STANDARD                                                                                                   \
    (FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON | FCF_SHELLPOSITION |      \
        FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE)

// Class styles.
#define CS_SIZEREDRAW 0x00000004UL
#define CS_SYNCPAINT 0x02000000UL

// Frame control ids.
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
// WinWindowFromID(hwndFrame, FID_CLIENT) leads from a frame to its client. Other children of a
// frame need ids outside these values, or the lookup becomes ambiguous.
#define FID_CLIENT 0x8008

// ---- Window positioning ---------------------------------------------------------
#define SWP_SIZE 0x0001
// The flags select which arguments of WinSetWindowPos count: SWP_SIZE uses cx and cy, SWP_MOVE
// uses x and y, and SWP_ZORDER uses hwndInsertBehind. Arguments without their flag are ignored.
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100

// WinQueryWindow relations.
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5

// Window words. Non-negative indexes address the class's window data; a pointer
// stored with WinSetWindowPtr takes sizeof(PVOID) bytes of it.
#define QWL_USER 0
// The prefix tells the width and so the function to use: QWP_ goes with WinQueryWindowPtr, QWL_
// with WinQueryWindowULong and QWS_ with WinQueryWindowUShort. QWL_USER is index 0, so a pointer
// stored at 0 covers it; with 8-byte pointers the next free index is 8, and cbWindowData must
// leave room for all of it.
#define QWP_PFNWP (-20)
#define QWL_STYLE (-2)
#define QWS_ID (-1)

// System values.
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXPOINTER 22
#define SV_CYPOINTER 23

// ---- Colours --------------------------------------------------------------------
#define CLR_DEFAULT (-3L)
// Colour 0 is the background colour, not black, which is -1. Several colours are negative, so keep
// them in a LONG and cast back after a trip through MPFROMLONG.
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_PALEGRAY 15L
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define SYSCLR_WINDOW (-20L)
#define SYSCLR_WINDOWTEXT (-21L)
#define SYSCLR_HILITEBACKGROUND (-22L)
#define SYSCLR_HILITEFOREGROUND (-23L)
#define SYSCLR_DIALOGBACKGROUND (-24L)

// WinDrawText flags.
#define DT_LEFT 0x0000
// Combine one horizontal and one vertical choice: DT_CENTER | DT_VCENTER is 0x0500. DT_LEFT and
// DT_TOP are 0, so they apply when no other is given and cannot be tested with &.
#define DT_CENTER 0x0100
#define DT_RIGHT 0x0200
#define DT_TOP 0x0000
#define DT_VCENTER 0x0400
#define DT_BOTTOM 0x0800
#define DT_ERASERECT 0x8000

// Presentation parameters.
#define PP_FOREGROUNDCOLOR 1L
#define PP_BACKGROUNDCOLOR 3L
#define PP_FONTNAMESIZE 15L

// ---- Anchor block, queue and loop -------------------------------------------------
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
// The queue comes after WinInitialize and before the first window, since windows need it for their
// messages. Take things down in reverse: windows, queue, then WinTerminate.
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
ERRORID WinGetLastError(HAB hab);
// What WinGetLastError reports after a call failed (0 when none has).
#define PMERR_INVALID_PARAMETERS 1 // not initialized, a wrong anchor block, a missing name
#define PMERR_INVALID_HWND 2       // no such window, or one that may not be destroyed
#define PMERR_INVALID_CLASS 3      // no window class of that name is registered
#define PMERR_CREATE_REFUSED 4     // the window's procedure refused WM_CREATE
#define PMERR_RESOURCE_NOT_FOUND 5 // no menu, dialog or accelerator table of that id

// Waits for a message and returns FALSE for WM_QUIT, which ends the usual loop with
// WinDispatchMsg. A NULLHANDLE filter with 0 and 0 as the range lets all messages through.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast);
#define PM_REMOVE 0x0001
#define PM_NOREMOVE 0x0000
// Returns at once when no message waits. With PM_NOREMOVE the message stays in the queue, so the
// next call finds it again.
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
// Returns before the message is handled, so mp1 and mp2 must not point to the caller's local
// variables. WinSendMsg returns after the window procedure has answered, so pointers to locals
// work there.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Classes and windows ------------------------------------------------------------
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
// The window procedure gets WM_CREATE before this call returns, so the caller's variable does not
// hold the new handle yet; use the hwnd argument there.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy,
    HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams);
// The result is the frame; the client comes back through phwndClient. The FCF_ flags are passed by
// address, so they need a variable.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
    ULONG styleClient, HMODULE hmod, ULONG idResources, PHWND phwndClient);
BOOL WinDestroyWindow(HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
// cchBufferMax includes the terminator, so size the buffer as WinQueryWindowTextLength plus one: a
// text of 12 bytes needs 13.
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);

ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);

// Coordinates are PM's: origin at the lower left of the parent, y upwards.
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
// Converts the points in place. A RECTL has the layout of two POINTLs, lower left and then upper
// right, so it can be mapped with a count of 2.
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs);

// ---- Painting ------------------------------------------------------------------------
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
// Each call needs its WinEndPaint. Answering WM_PAINT without this pair leaves the update region
// in place, and the message keeps coming.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
// For drawing outside WM_PAINT; give the result back with WinReleasePS, not WinEndPaint.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);
LONG WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd);

// ---- Focus and activation --------------------------------------------------------------
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop);

// ---- Message boxes -------------------------------------------------------------------------
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_NOICON 0x0000
// A style takes one value from each group: buttons in the lowest hex digit, icon in the next,
// default button in the third. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0114. Two icons
// must not be ORed, since 0x10 | 0x20 is MB_ICONASTERISK.
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_ERROR MB_ICONHAND
#define MB_INFORMATION MB_ICONASTERISK
#define MB_WARNING MB_ICONEXCLAMATION
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000

#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
// The result is a ULONG, so a failure is 65535 and a comparison with -1 does not find it.
#define MBID_ERROR 0xffff

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle);

// ---- Dialogs ---------------------------------------------------------------------------------
#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xffff

// Loads the dialog, runs it until WinDismissDlg and destroys it, returning the dismissal's result.
// pCreateParams reaches the procedure as mp2 of WM_INITDLG.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
// Ends WinProcessDlg and hides the dialog but does not destroy it, so a dialog from WinLoadDlg
// still needs WinDestroyWindow. Its fields can be read until then.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
// By default a WM_COMMAND dismisses the dialog, so a procedure that wants to stay open, say after
// a wrong entry, must return without passing the command on.
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);

// ---- Menus ---------------------------------------------------------------------------------------
#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000
#define MIT_END (-1)
// The three MIT_ names share the value -1. SHORT1FROMMR yields an unsigned 65535, which is not
// equal to -1, so cast it to SHORT before comparing.
#define MIT_NONE (-1)
#define MIT_ERROR (-1)

#define MM_INSERTITEM 0x0180
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEM 0x0182
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
#define MM_SETITEMTEXT 0x018e
#define MM_QUERYITEMTEXT 0x018f
// mp1 packs the item id and TRUE to search submenus; mp2 packs a mask and the new bits.
// MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED) sets the check mark, and MPFROM2SHORT(MIA_CHECKED, 0)
// removes it.
#define MM_SETITEMATTR 0x0192
#define MM_QUERYITEMATTR 0x0193
#define MM_ITEMIDFROMPOSITION 0x0196
#define MM_ITEMPOSITIONFROMID 0x0197
#define MM_SELECTITEM 0x0198

#define PU_POSITIONONITEM 0x0001
#define PU_HCONSTRAIN 0x0002
#define PU_VCONSTRAIN 0x0004
#define PU_NONE 0x0000
#define PU_MOUSEBUTTON1DOWN 0x0008
#define PU_MOUSEBUTTON2DOWN 0x0010
// The DOWN values form a two-bit field: 0x18 is button 3, not buttons 1 and 2 together. Mask with
// 0x18 and compare.
#define PU_MOUSEBUTTON3DOWN 0x0018
#define PU_SELECTITEM 0x0020
#define PU_MOUSEBUTTON1 0x0040
#define PU_MOUSEBUTTON2 0x0080
#define PU_MOUSEBUTTON3 0x0100
#define PU_KEYBOARD 0x0200

// For MM_INSERTITEM, an iPosition of MIT_END appends the item. hwndSubMenu counts only with
// MIS_SUBMENU in afStyle.
struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG_PTR hItem;
};
typedef MENUITEM* PMENUITEM;

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs);

// ---- Accelerators ------------------------------------------------------------------------------------
#define AF_CHAR 0x0001
#define AF_VIRTUALKEY 0x0002
#define AF_SCANCODE 0x0004
#define AF_SHIFT 0x0008
#define AF_CONTROL 0x0010
#define AF_ALT 0x0020
// The AF_ flags up to AF_ALT have the same bits as their KC_ counterparts, but this one does not:
// 0x0040 is KC_KEYUP, and KC_LONEKEY (0x0100) is the number of AF_SYSCOMMAND. Translate this flag
// separately when matching a key.
#define AF_LONEKEY 0x0040
#define AF_SYSCOMMAND 0x0100
#define AF_HELP 0x0200

HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
// Rewrites *pqmsg in place when the key matches an entry, so the caller must then dispatch the
// changed message instead of a saved copy.
BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);
BOOL WinDestroyAccelTable(HACCEL haccel);

// ---- Window classes of the system ----------------------------------------------------------------------
// Class names are texts, compared as texts.
#define WC_FRAME "#1"
#define WC_COMBOBOX "#2"
// Compare a name from WinQueryClassName with strcmp; == on these literals compares addresses, not
// texts.
#define WC_BUTTON "#3"
#define WC_MENU "#4"
#define WC_STATIC "#5"
#define WC_ENTRYFIELD "#6"
#define WC_LISTBOX "#7"
#define WC_SCROLLBAR "#8"
#define WC_TITLEBAR "#9"
#define WC_SPINBUTTON "#32"
#define WC_CONTAINER "#37"
