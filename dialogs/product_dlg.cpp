// The product information dialog.
#include "dialogs/product_dlg.h"

#include "app/center_dialog.h"
#include "app/pmapp.h"

ProductDlg::MFT ProductDlg::msgFunction[] = {
    {WM_COMMAND, &ProductDlg::wmCommand},
    {WM_INITDLG, &ProductDlg::wmInitDlg},
    {0, nullptr},
};

ProductDlg::ProductDlg(HWND hwndParent1, HWND hwndOwner1, ULONG Resource1, ULONG ulDlgid1, PVOID pCreateParams1)
    : Dialog(hwndParent1, hwndOwner1, Resource1, ulDlgid1, pCreateParams1)
{
    initialized = TRUE;
    CallBack::dlgThis = this;
}

ProductDlg::~ProductDlg()
{
    initialized = FALSE;
    CallBack::dlgThis = nullptr;
}

int ProductDlg::Run()
{
    if (WinDlgBox(hwndParent, hwndOwner, DlgCallBack, Resource, ulDlgid, nullptr) == DID_ERROR) {
        PMApp::DisplayMessage("Could Not Display Dialog Box");
        return 0;
    }
    return 1;
}

MRESULT ProductDlg::DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return DispatchMessageTable(this, hwnd, msg, mp1, mp2, WinDefDlgProc);
}

MRESULT ProductDlg::wmInitDlg(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    CenterDialog(hwnd);
    return MRFROMLONG(FALSE);
}

MRESULT ProductDlg::wmCommand(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    WinDismissDlg(hwnd, 1);
    return 0;
}
