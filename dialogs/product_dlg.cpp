// The product information dialog.
#include "dialogs/product_dlg.h"

#include "dialogs/center_dialog.h"
#include "register/app_base.h"

ProductDlg::MFT ProductDlg::msgFunction[] = {
    {WM_COMMAND, &ProductDlg::wmCommand},
    {WM_INITDLG, &ProductDlg::wmInitDlg},
    {0, nullptr},
};

// Hides the Run of ModalDialog, which ignores the result of WinDlgBox; this one reports a dialog
// that could not be shown.
int ProductDlg::Run()
{
    if (WinDlgBox(hwndParent, hwndOwner, DlgCallBack, Resource, ulDlgid, nullptr) == DID_ERROR) {
        AppBase::DisplayMessage("Could Not Display Dialog Box");
        return 0;
    }
    return 1;
}

MRESULT ProductDlg::wmInitDlg(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    CenterDialog(hwnd);
    return MRFROMLONG(FALSE);
}

// The command id is not looked at: any command, OK or Escape alike, closes the dialog.
MRESULT ProductDlg::wmCommand(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    WinDismissDlg(hwnd, 1);
    return 0;
}
