// The find dialog.
#include "dialogs/find_dlg.h"

#include "dialogs/center_dialog.h"
#include "register/register.h"
#include "resources/quorvell_ids.h"

namespace {
// Gives the check state of a button, nonzero when it is checked.
ULONG Checked(HWND hwnd, ULONG id)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, nullptr, nullptr));
}
} // namespace

// The row with message 0 ends the search in DispatchMessageTable, so it must stay last.
FindDlg::MFT FindDlg::msgFunction[] = {
    {WM_COMMAND, &FindDlg::wmCommand},
    {WM_INITDLG, &FindDlg::wmInitDlg},
    {0, nullptr},
};

MRESULT FindDlg::wmInitDlg(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    CenterDialog(hwnd);
    // The search options are globals, so the dialog opens with the choices of the last search.
    WinSendDlgItemMsg(hwnd, Local ? IDC_FROMCURSOR : IDC_ENTIREREGISTER, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendDlgItemMsg(hwnd, Forward ? IDC_FORWARD : IDC_BACKWARD, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendDlgItemMsg(hwnd, IDC_CASESENSITIVE, BM_SETCHECK, MPFROMSHORT(Case ? 1 : 0), nullptr);
    WinSetWindowText(WinWindowFromID(hwnd, IDC_FINDTEXT), pszSS);
    WinSendDlgItemMsg(hwnd, IDC_FINDTEXT, EM_SETTEXTLIMIT, MPFROMSHORT(49), nullptr);
    return MRFROMLONG(FALSE);
}

MRESULT FindDlg::wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT1FROMMP(mp1)) {
    case DID_OK:
        // The size counts the closing null, matching the limit of 49 characters set above; pszSS
        // must have room for 50 bytes.
        WinQueryWindowText(WinWindowFromID(hwnd, IDC_FINDTEXT), 50, pszSS);
        Local = Checked(hwnd, IDC_FROMCURSOR);
        Forward = Checked(hwnd, IDC_FORWARD);
        Case = Checked(hwnd, IDC_CASESENSITIVE);
        // find() takes no arguments, so the text and options must be stored before it. Cancel
        // leaves them as they were.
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
