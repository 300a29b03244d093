// Commands from the menu bar, the accelerator keys and the pop-up menu; the
// register view's notifications; the state of the menu items.
#include "mainwindow/main_window.h"

#include "dialogs/entry_dlg.h"
#include "dialogs/find_dlg.h"
#include "dialogs/help.h"
#include "dialogs/product_dlg.h"
#include "files/document.h"
#include "files/file_commands.h"
#include "files/new_open.h"
#include "files/register_file.h"
#include "register/app_base.h"
#include "register/register.h"
#include "resources/quorvell_ids.h"

#include <initializer_list>

// Turns menu commands and the register view's notifications into calls on the register, its files
// and the dialogs. Entries to modify travel through the shared tempcnri, set from the selection or
// the notification just before ModifyDlg opens. A command that reaches the end of wmCommand brings
// the menu items up to date through UpdateMenu and invalidates the client, whose repaint then
// refreshes the view. UpdateMenu works on the handles that wmInitMenu and the pop-up code leave
// behind.
HWND hwndMenu = NULLHANDLE;
POINTL point = {0, 0};

namespace {

void SelectedEntryBecomesCurrent()
{
    tempcnri = static_cast<PCNRITEM>(
        PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED))));
}

// The attribute also serves as the mask, so the item's other attributes stay as they are; the
// value is the same bit to set it or 0 to clear it. With MIA_DISABLED and on false, the item
// becomes enabled.
void SetItemAttribute(HWND menu, USHORT id, USHORT attribute, bool on)
{
    // UpdateMenu can run before a menu has been opened, while hwndMenu is still NULLHANDLE.
    if (menu == NULLHANDLE)
        return;
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE), MPFROM2SHORT(attribute, on ? attribute : 0));
}

} // namespace

MRESULT MainWindow::wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MRESULT result = 0;
    switch (SHORT1FROMMP(mp1)) {
    case IDM_TOGGLECLEARED:
        ToggleCleared();
        break;
    case IDM_CONTEXTHELP:
    case IDM_HELPCONTENTS:
    case IDM_HELPINDEX:
    case IDM_GENERALHELP:
    case IDM_USINGHELP:
        HelpCommand(SHORT1FROMMP(mp1));
        break;
    case IDM_NEW:
        // A false answer leaves at once, without menu update or repaint.
        if (!NewRegister())
            return 0;
        break;
    case IDM_OPEN:
        Open();
        break;
    case IDM_SAVE:
        Save();
        break;
    case IDM_SAVEAS:
        SaveAs();
        break;
    case IDM_PRINT:
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "This function will be implemented in v1.10.", "Attention:", 5,
            MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE);
        return 0;
    case IDM_EXIT:
        // Posted, not sent, so that wmClose runs only after this command has finished and
        // UpdateMenu has queried the view.
        WinPostMsg(hwnd, WM_CLOSE, 0, 0);
        break;
    case IDM_ADD: {
        AddDlg dialog(HWND_DESKTOP, hwndFrame, NULLHANDLE, IDD_ENTRY, nullptr);
        dialog.Run();
        break;
    }
    case IDM_MODIFY:
        SelectedEntryBecomesCurrent();
        if (tempcnri) {
            ModifyDlg dialog(HWND_DESKTOP, hwndFrm, NULLHANDLE, IDD_ENTRY, nullptr);
            dialog.Run();
        }
        break;
    case IDM_DELETE:
        DeleteRecord();
        break;
    case IDM_FIND: {
        FindDlg dialog(HWND_DESKTOP, hwndFrame, NULLHANDLE, IDD_FIND, nullptr);
        dialog.Run();
        break;
    }
    case IDM_RECONCILE:
        Reconcile();
        break;
    case IDM_PRODUCTINFO: {
        ProductDlg dialog(HWND_DESKTOP, hwndFrame, NULLHANDLE, IDD_PRODUCT, nullptr);
        dialog.Run();
        break;
    }
    case IDM_FINDNEXT:
        find();
        break;
    default:
        result = WinDefWindowProc(hwnd, msg, mp1, mp2);
        break;
    }
    UpdateMenu();
    WinInvalidateRegion(hwnd, NULLHANDLE, FALSE);
    return result;
}

MRESULT MainWindow::wmControl(HWND hwnd, ULONG, MPARAM mp1, MPARAM mp2)
{
    if (SHORT1FROMMP(mp1) != IDC_REGISTER)
        return 0;
    switch (SHORT2FROMMP(mp1)) {
    case CN_ENTER: {
        auto* notify = static_cast<NOTIFYRECORDENTER*>(PVOIDFROMMP(mp2));
        // Enter on empty space brings no record, and then no dialog opens.
        tempcnri = notify ? reinterpret_cast<PCNRITEM>(notify->pRecord) : nullptr;
        if (tempcnri) {
            ModifyDlg dialog(HWND_DESKTOP, hwndFrm, NULLHANDLE, IDD_ENTRY, nullptr);
            dialog.Run();
            WinInvalidateRegion(hwnd, NULLHANDLE, FALSE);
        }
        break;
    }
    case CN_CONTEXTMENU:
        tempcnri = static_cast<PCNRITEM>(PVOIDFROMMP(mp2));
        // The entry under the pointer is selected because IDM_MODIFY later looks up the selection
        // and sets tempcnri anew. Over empty space there is no entry, yet the menu still opens.
        if (tempcnri)
            WinSendMsg(
                hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(tempcnri), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
        if (hwndPopupMenu == NULLHANDLE)
            hwndPopupMenu = WinLoadMenu(HWND_OBJECT, NULLHANDLE, ID_POPUPMENU);
        // The pointer position comes in desktop coordinates, while WinPopupMenu expects them
        // relative to its parent window, here hwnd.
        WinQueryPointerPos(HWND_DESKTOP, &point);
        WinMapWindowPoints(HWND_DESKTOP, hwnd, &point, 1);
        WinPopupMenu(hwnd, hwnd, hwndPopupMenu, point.x, point.y, 0, PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD);
        break;
    default:
        break;
    }
    return 0;
}

MRESULT MainWindow::wmInitMenu(HWND, ULONG, MPARAM, MPARAM mp2)
{
    hwndMenu = HWNDFROMMP(mp2);
    return 0;
}

void UpdateMenu()
{
    // Zeroed first, so a query that fills nothing in counts as an empty register and disables the
    // items.
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    bool empty = info.cRecords == 0;
    for (USHORT id : {IDM_MODIFY, IDM_DELETE, IDM_SAVEAS, IDM_FIND, IDM_FINDNEXT})
        SetItemAttribute(hwndMenu, id, MIA_DISABLED, empty);
    SetItemAttribute(hwndPopupMenu, IDM_TOGGLECLEARED, MIA_DISABLED, empty);
    SetItemAttribute(hwndMenu, IDM_RECONCILE, MIA_DISABLED, empty);
    SetItemAttribute(hwndMenu, IDM_SAVE, MIA_DISABLED, notsaved == 0);
    SetItemAttribute(hwndMenu, IDM_RECONCILE, MIA_CHECKED, rec != 0);
}
