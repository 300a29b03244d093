// The find dialog, template IDD_FIND: the text to look for and the search options.
#pragma once

#include "dialogs/window.h"

class FindDlg : public ModalDialog<FindDlg> {
public:
    using ModalDialog::ModalDialog;

    MRESULT wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmInitDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    DECLARE_MESSAGE_TABLE(FindDlg);
};
