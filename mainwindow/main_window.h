// The main window: a standard frame whose client holds the register view.
#pragma once

#include "app/window.h"

extern HWND hwndFrm;
extern HWND hwndPopupMenu;
extern RECTL rClient;

class MainWindow : public Window {
public:
    MainWindow();
    ~MainWindow() override;

    static void Register();
    MRESULT WndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;

    MRESULT wmCreate(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmPaint(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmClose(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmEraseBackground(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    HWND frame() const { return hwndFrame; }
    HWND client() const { return hwndClient; }

    static CHAR szClassName[14];
    static ULONG initialized;
    DECLARE_MESSAGE_TABLE(MainWindow);
};
