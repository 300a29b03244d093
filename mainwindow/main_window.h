// The main window: a standard frame whose client is covered by the register
// view, the refresh on every repaint, the Balance column drawn by the program,
// and the commands, menus and notifications of the register.
#pragma once

#include "dialogs/window.h"
#include "files/document.h" // hwndFrm
#include "files/settings.h" // rClient

extern BOOL done;          // the register view exists; repaints refresh
extern LONG splitbar;      // split-bar position for the register view
extern HWND hwndPopupMenu; // the pop-up menu (resource ID_POPUPMENU)
extern HINI hini;          // the profile while settings are read
extern HWND hwndMenu;      // the menu most recently reported by WM_INITMENU
extern POINTL point;       // where the pop-up menu opens

class MainWindow : public Window {
public:
    MainWindow();
    ~MainWindow() override;

    static void Register();
    MRESULT WndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;

    MRESULT wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmCreate(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmPaint(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmClose(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmSize(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmControl(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmInitMenu(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmEraseBackground(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmDrawItem(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    HWND frame() const { return hwndFrame; }
    HWND client() const { return hwndClient; }

    static CHAR szClassName[14];
    static ULONG initialized;
    DECLARE_MESSAGE_TABLE(MainWindow);
};

// Inserts the seven columns into the register view and applies its settings.
void SetUpContainer();

// Brings the items of the menu last opened, and the pop-up menu, up to date with
// the register.
void UpdateMenu();
