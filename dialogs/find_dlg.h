// The find dialog, template 48: the text to look for and the search options.
#pragma once

#include "app/window.h"

class FindDlg : public Dialog {
public:
    FindDlg(HWND hwndParent1, HWND hwndOwner1, ULONG Resource1, ULONG ulDlgid1, PVOID pCreateParams1);
    ~FindDlg() override;

    int Run(); // always 0
    MRESULT DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;

    MRESULT wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmInitDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    ULONG initialized = FALSE;
    DECLARE_MESSAGE_TABLE(FindDlg);
};
