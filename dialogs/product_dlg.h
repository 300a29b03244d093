// The product information dialog: the logo and the product notice, one OK.
#pragma once

#include "dialogs/window.h"

class ProductDlg : public ModalDialog<ProductDlg> {
public:
    using ModalDialog::ModalDialog;

    // TRUE after the dialog was shown and closed, FALSE when it could not be shown.
    int Run();

    MRESULT wmInitDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    DECLARE_MESSAGE_TABLE(ProductDlg);
};
