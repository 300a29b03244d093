// The product information dialog: the logo and the product notice, one OK.
#pragma once

#include "app/window.h"

class ProductDlg : public Dialog {
public:
    ProductDlg(HWND hwndParent1, HWND hwndOwner1, ULONG Resource1, ULONG ulDlgid1, PVOID pCreateParams1);
    ~ProductDlg() override;

    // TRUE after the dialog was shown and closed, FALSE when it could not be shown.
    int Run();
    MRESULT DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override;

    MRESULT wmInitDlg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    ULONG initialized = FALSE;
    DECLARE_MESSAGE_TABLE(ProductDlg);
};
