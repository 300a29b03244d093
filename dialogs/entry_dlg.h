// The entry dialog, template IDD_ENTRY, in its two uses: adding entries (it stays open
// for the next one) and modifying the current entry.
#pragma once

#include "dialogs/window.h"
#include "register/cnritem.h"

class AddDlg : public ModalDialog<AddDlg> {
public:
    using ModalDialog::ModalDialog;

    MRESULT wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmInitDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    DECLARE_MESSAGE_TABLE(AddDlg);
};

class ModifyDlg : public ModalDialog<ModifyDlg> {
public:
    using ModalDialog::ModalDialog;

    MRESULT wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmInitDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    PCNRITEM entry = nullptr; // the entry being edited, kept while the dialog is open
    DECLARE_MESSAGE_TABLE(ModifyDlg);
};
