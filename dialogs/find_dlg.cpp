// The find dialog.
#include "dialogs/find_dlg.h"

#include "dialogs/center_dialog.h"
#include "register/register.h"

namespace {
enum : ULONG {
    IdText = 49,
    IdFromCursor = 50,
    IdEntireRegister = 51,
    IdForward = 52,
    IdBackward = 53,
    IdCaseSensitive = 54,
};

ULONG Checked(HWND hwnd, ULONG id)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, nullptr, nullptr));
}
} // namespace

FindDlg::MFT FindDlg::msgFunction[] = {
    {WM_COMMAND, &FindDlg::wmCommand},
    {WM_INITDLG, &FindDlg::wmInitDlg},
    {0, nullptr},
};

MRESULT FindDlg::wmInitDlg(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    CenterDialog(hwnd);
    WinSendDlgItemMsg(hwnd, Local ? IdFromCursor : IdEntireRegister, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendDlgItemMsg(hwnd, Forward ? IdForward : IdBackward, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendDlgItemMsg(hwnd, IdCaseSensitive, BM_SETCHECK, MPFROMSHORT(Case ? 1 : 0), nullptr);
    WinSetWindowText(WinWindowFromID(hwnd, IdText), pszSS);
    WinSendDlgItemMsg(hwnd, IdText, EM_SETTEXTLIMIT, MPFROMSHORT(49), nullptr);
    return MRFROMLONG(FALSE);
}

MRESULT FindDlg::wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT1FROMMP(mp1)) {
    case DID_OK:
        WinQueryWindowText(WinWindowFromID(hwnd, IdText), 50, pszSS);
        Local = Checked(hwnd, IdFromCursor);
        Forward = Checked(hwnd, IdForward);
        Case = Checked(hwnd, IdCaseSensitive);
        find();
        WinDismissDlg(hwnd, 1);
        return 0;
    case DID_CANCEL:
        WinDismissDlg(hwnd, 1);
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
