#include "register/register_commands.h"

#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/register_internal.h"
#include "register/view_access.h"

void ToggleCleared()
{
    tempcnri = SelectedEntry();
    if (!tempcnri)
        return;
    if (tempcnri->Clrd) {
        tempcnri->Clrd = 0;
        tempcnri->Cleared = BlankText();
    } else {
        tempcnri->Clrd = 1;
        tempcnri->Cleared = ClearedMarkText();
    }
    notsaved = 1;
}

void DeleteRecord()
{
    PCNRITEM doomed = SelectedEntry();
    tempcnri = doomed;
    if (!doomed)
        return;
    notsaved = 1;

    // Re-run the balances as if its amount were zero: the balance before it
    // carries on to every later entry. Only the balances are touched; the edit
    // buffer's texts are not handed to an entry that is about to go.
    Amt = 0;
    Amt_cnts = 0;
    Blnce = doomed->currBalance;
    Blnce_cents = doomed->currBalanceC;
    const LONGLONG a = AmountCents(doomed->Amt, doomed->AmtC);
    const LONGLONG before = AddCents(PairCents(Blnce, Blnce_cents), doomed->Depst ? -a : a);
    SplitCents(before, &doomed->currBalance, &doomed->currBalanceC);
    RunBalancesAfter(doomed, before);
    tempcnri = nullptr;

    ReleaseEntryTexts(doomed);
    PRECORDCORE one = &doomed->rc;
    WinSendMsg(hwndCnr, CM_REMOVERECORD, MPFROMP(&one), MPFROM2SHORT(1, CMA_FREE));
}

void Reconcile()
{
    const ULONG style = MB_MOVEABLE | MB_ICONEXCLAMATION | MB_OK;
    if (rec) {
        WinMessageBox(
            HWND_DESKTOP, HWND_DESKTOP, "All items will now be figured into the balance.", "Attention:", 5, style);
        rec = 0;
    } else {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP,
            "You are now in reconcile mode.  Items that are not cleared will not be figured into the "
            "balance.",
            "Attention:", 5, style);
        rec = 1;
    }
}

void RemoveAllEntries()
{
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p))
        ReleaseEntryTexts(p);
    WinSendMsg(hwndCnr, CM_REMOVERECORD, MPVOID, MPFROM2SHORT(0, CMA_FREE));
    tempcnri = nullptr;
}
