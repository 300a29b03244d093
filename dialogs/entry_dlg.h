// The entry dialog, template 300, in its two uses: adding entries (it stays open
// for the next one) and modifying the current entry.
#pragma once

#include "app/window.h"
#include "register/cnritem.h"

class AddDlg : public Dialog {
public:
    AddDlg(HWND hwndParent1, HWND hwndOwner1, ULONG Resource1, ULONG ulDlgid1, PVOID pCreateParams1);
    ~AddDlg() override;

    int Run(); // always 0
    MRESULT DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;

    MRESULT wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmInitDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    ULONG initialized = FALSE;
    DECLARE_MESSAGE_TABLE(AddDlg);
};

class ModifyDlg : public Dialog {
public:
    ModifyDlg(HWND hwndParent1, HWND hwndOwner1, ULONG Resource1, ULONG ulDlgid1, PVOID pCreateParams1);
    ~ModifyDlg() override;

    int Run(); // always 0
    MRESULT DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;

    MRESULT wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmInitDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    ULONG initialized = FALSE;
    PCNRITEM entry = nullptr; // the entry being edited, kept while the dialog is open
    DECLARE_MESSAGE_TABLE(ModifyDlg);
};
