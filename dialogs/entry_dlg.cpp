// The entry dialog: adding entries and modifying one.
#include "dialogs/entry_dlg.h"

#include "dialogs/center_dialog.h"
#include "files/document.h"
#include "register/register.h"
#include "resources/quorvell_ids.h"

#include <ctime>

namespace {

struct tm LocalDate()
{
    time_t now = time(nullptr);
    struct tm date { };
    localtime_r(&now, &date);
    return date;
}

// The spin button takes its value as a LONG, so the unsigned fields of an entry are cast by the
// callers.
void SetSpin(HWND hwnd, ULONG id, LONG value)
{
    WinSendDlgItemMsg(hwnd, id, SPBM_SETCURRENTVALUE, MPFROMLONG(value), nullptr);
}

// Limits, text limits and masters: the same in both dialogs.
void SetUpFields(HWND hwnd)
{
    // The 49 characters and the closing null fill the 50-byte description buffer of ReadFields,
    // and the 5 below do the same for its 6-byte check buffer. Change a limit and its buffer
    // together.
    WinSendDlgItemMsg(hwnd, IDC_DESCRIPTION, EM_SETTEXTLIMIT, MPFROMSHORT(49), nullptr);
    WinSendDlgItemMsg(hwnd, IDC_CHECKNUMBER, EM_SETTEXTLIMIT, MPFROMSHORT(5), nullptr);
    struct Spin {
        ULONG id;
        LONG lower, upper;
        USHORT text_limit;
        // The spin button whose arrows also serve this one. Month and day hang on the year,
        // dollars on the cents; 0 marks a field that is itself the master.
        ULONG master;
    } const spins[] = {
        {IDC_MONTH, 1, 12, 2, IDC_YEAR},
        {IDC_DAY, 1, 31, 2, IDC_YEAR},
        {IDC_YEAR, 0, 99, 2, 0},
        {IDC_DOLLARS, 0, 99999, 5, IDC_CENTS},
        {IDC_CENTS, 0, 99, 2, 0},
    };
    for (const Spin& s : spins) {
        // The message wants the upper limit first, the reverse of the order in the table.
        WinSendDlgItemMsg(hwnd, s.id, SPBM_SETLIMITS, MPFROMLONG(s.upper), MPFROMLONG(s.lower));
        WinSendDlgItemMsg(hwnd, s.id, SPBM_SETTEXTLIMIT, MPFROMSHORT(s.text_limit), nullptr);
        if (s.master)
            WinSendDlgItemMsg(hwnd, s.id, SPBM_SETMASTER, MPFROMHWND(WinWindowFromID(hwnd, s.master)), nullptr);
    }
}

// Fills the entry edit buffer from the dialog's controls. A field the user has
// left unchanged yields the value it was given, also one outside its range (an
// entry read from a file), so that nothing changes silently.
void ReadFields(HWND hwnd)
{
    char description[50];
    char check[6];
    WinQueryWindowText(WinWindowFromID(hwnd, IDC_DESCRIPTION), sizeof description, description);
    WinQueryWindowText(WinWindowFromID(hwnd, IDC_CHECKNUMBER), sizeof check, check);
    // Both texts are left in globals, so each call must be followed by ReleaseUntakenTexts once
    // the register has been given them; otherwise the next call overwrites the pointers.
    szDescription = MakeText(description, 255);
    szCheckNum = MakeText(check, 5);
    LONG value = 0;
    struct Field {
        ULONG id;
        ULONG* global;
    } const fields[] = {
        {IDC_MONTH, &Month}, {IDC_DAY, &Day}, {IDC_YEAR, &Year}, {IDC_DOLLARS, &Amt}, {IDC_CENTS, &Amt_cnts}};
    for (const Field& f : fields) {
        // A buffer length of 0 asks for the number itself rather than its text. With
        // SPBQ_UPDATEIFVALID, typed text replaces the current value only if it is valid.
        WinSendDlgItemMsg(hwnd, f.id, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
        *f.global = static_cast<ULONG>(value);
    }
    Clrd = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_CLEARED, BM_QUERYCHECK, nullptr, nullptr));
    // Only the deposit button is read: a payment is an entry with Depst zero.
    Depst = SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_DEPOSIT, BM_QUERYCHECK, nullptr, nullptr));
}

// What the register did not take of the buffer's texts is released.
void ReleaseUntakenTexts()
{
    // Whatever the two globals still point at is freed here, so a text the register keeps must be
    // gone from them before this runs. They are then cleared so that no pointer to a freed text
    // remains.
    FreeText(szCheckNum);
    szCheckNum = nullptr;
    FreeText(szDescription);
    szDescription = nullptr;
}

} // namespace

// ---- Add ---------------------------------------------------------------------------

AddDlg::MFT AddDlg::msgFunction[] = {
    {WM_COMMAND, &AddDlg::wmCommand},
    {WM_INITDLG, &AddDlg::wmInitDlg},
    {0, nullptr},
};

// Starts a blank payment dated today. Returning FALSE leaves it to the window system to set the
// initial focus.
MRESULT AddDlg::wmInitDlg(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    struct tm today = LocalDate();
    CenterDialog(hwnd);
    WinSendDlgItemMsg(hwnd, IDC_PAYMENT, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    SetUpFields(hwnd);
    // tm_mon counts from 0, so January, 0, is shown as 1.
    SetSpin(hwnd, IDC_MONTH, today.tm_mon + 1);
    SetSpin(hwnd, IDC_DAY, today.tm_mday);
    // The year of the century: the field holds two digits.
    SetSpin(hwnd, IDC_YEAR, today.tm_year % 100);
    SetSpin(hwnd, IDC_DOLLARS, 0);
    SetSpin(hwnd, IDC_CENTS, 0);
    return MRFROMLONG(FALSE);
}

// OK adds an entry and leaves the dialog open, reset for the next one; only Cancel dismisses it
// here.
MRESULT AddDlg::wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT1FROMMP(mp1)) {
    case DID_OK: {
        notsaved = 1;
        // Asked for again at each OK, so a dialog left open past midnight goes back to the new
        // date.
        struct tm today = LocalDate();
        ReadFields(hwnd);
        // Apart from the call order nothing ties this to the dialog: the arguments are the globals
        // that ReadFields has just filled.
        FillInRecord(Depst, Month, Day, Year, szDescription, Amt, Amt_cnts, szCheckNum, Clrd);
        ReleaseUntakenTexts();
        // From here on the controls are put back to their starting state, with the focus on the
        // check number, where typing the next entry begins.
        WinSetWindowText(WinWindowFromID(hwnd, IDC_CHECKNUMBER), "");
        WinSetWindowText(WinWindowFromID(hwnd, IDC_DESCRIPTION), "");
        WinSendDlgItemMsg(hwnd, IDC_PAYMENT, BM_SETCHECK, MPFROMSHORT(1), nullptr);
        WinSendDlgItemMsg(hwnd, IDC_CLEARED, BM_SETCHECK, MPFROMSHORT(0), nullptr);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_CHECKNUMBER));
        SetSpin(hwnd, IDC_MONTH, today.tm_mon + 1);
        SetSpin(hwnd, IDC_DAY, today.tm_mday);
        // tm_year counts from 1900: 2024 is 124, and 124 % 100 gives 24.
        SetSpin(hwnd, IDC_YEAR, today.tm_year % 100);
        SetSpin(hwnd, IDC_DOLLARS, 0);
        SetSpin(hwnd, IDC_CENTS, 0);
        RefreshContainer();
        return 0;
    }
    case DID_CANCEL:
        WinDismissDlg(hwnd, 1);
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// ---- Modify ------------------------------------------------------------------------

ModifyDlg::MFT ModifyDlg::msgFunction[] = {
    {WM_COMMAND, &ModifyDlg::wmCommand},
    {WM_INITDLG, &ModifyDlg::wmInitDlg},
    {0, nullptr},
};

MRESULT ModifyDlg::wmInitDlg(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    // The entry is kept: repaints behind the dialog move the shared current entry.
    entry = tempcnri;
    // The template is shared with AddDlg, so the title and buttons get their wording for this use
    // here.
    WinSetWindowText(hwnd, "Modify...");
    WinSetWindowText(WinWindowFromID(hwnd, DID_OK), "OK");
    WinSetWindowText(WinWindowFromID(hwnd, DID_CANCEL), "Cancel");
    CenterDialog(hwnd);
    // With no current entry the fields stay unfilled, and OK then closes the dialog without
    // changing the register.
    if (!entry)
        return MRFROMLONG(FALSE);
    WinSendDlgItemMsg(hwnd, entry->Depst ? IDC_DEPOSIT : IDC_PAYMENT, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    if (entry->Clrd)
        WinSendDlgItemMsg(hwnd, IDC_CLEARED, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendDlgItemMsg(hwnd, IDC_DESCRIPTION, EM_SETTEXTLIMIT, MPFROMSHORT(49), nullptr);
    WinSendDlgItemMsg(hwnd, IDC_CHECKNUMBER, EM_SETTEXTLIMIT, MPFROMSHORT(5), nullptr);
    WinSetWindowText(WinWindowFromID(hwnd, IDC_DESCRIPTION), entry->Description);
    WinSetWindowText(WinWindowFromID(hwnd, IDC_CHECKNUMBER), entry->CheckNum);
    SetUpFields(hwnd);
    SetSpin(hwnd, IDC_MONTH, static_cast<LONG>(entry->mo));
    SetSpin(hwnd, IDC_DAY, static_cast<LONG>(entry->dy));
    SetSpin(hwnd, IDC_YEAR, static_cast<LONG>(entry->yr));
    SetSpin(hwnd, IDC_DOLLARS, static_cast<LONG>(entry->Amt));
    SetSpin(hwnd, IDC_CENTS, static_cast<LONG>(entry->AmtC));
    return MRFROMLONG(FALSE);
}

MRESULT ModifyDlg::wmCommand(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (SHORT1FROMMP(mp1)) {
    case DID_OK:
        if (entry) {
            notsaved = 1;
            ReadFields(hwnd);
            // The shared current entry may have moved since the dialog opened. update() takes no
            // arguments, so the kept entry and its balance are put back into the globals first.
            tempcnri = entry;
            Blnce = entry->currBalance;
            Blnce_cents = entry->currBalanceC;
            update();
            // Comes after update(), which needs the texts that ReadFields made.
            ReleaseUntakenTexts();
        }
        // Reached with or without an entry: unlike in AddDlg, OK ends the dialog.
        WinDismissDlg(hwnd, 1);
        return 0;
    case DID_CANCEL:
        WinDismissDlg(hwnd, 1);
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
