// Every balance is taken in 64-bit cents and split into its pair only to be
// stored, so no register can overflow it.
#include "register/balances.h"

#include "register/date_order.h"
#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/register_internal.h"
#include "register/search.h"
#include "register/view_access.h"

namespace {

LONGLONG signed_amount(const CNRITEM* entry)
{
    const LONGLONG a = AmountCents(entry->Amt, entry->AmtC);
    return entry->Depst ? a : -a;
}

// Balance always is the text of (currBalance, currBalanceC), so an entry whose
// balance comes out the same keeps its text: a repaint of an unchanged register
// writes no text at all. (The marker of a text that found no memory is made
// again.)
void store_balance(PCNRITEM entry, LONGLONG total)
{
    LONGLONG dollars;
    LONG cents;
    SplitCents(total, &dollars, &cents);
    if (entry->Balance && dollars == entry->currBalance && cents == entry->currBalanceC &&
        entry->Balance != NoMemoryBalanceText())
        return;
    entry->currBalance = dollars;
    entry->currBalanceC = cents;
    SetBalanceText(entry);
}

// The walk reads the view's item order directly: no entry moves meanwhile.
void recompute(bool cleared_only)
{
    const CNRITEMORDER walk = CnrQueryItemOrder(hwndCnr);
    if (walk.cRecords == 0)
        return;
    LONGLONG total = 0;
    for (ULONG i = 0; i < walk.cRecords; ++i) {
        auto* p = reinterpret_cast<PCNRITEM>(CnrItemAt(walk, i));
        if (!cleared_only || p->Clrd)
            total = AddCents(total, signed_amount(p));
        store_balance(p, total);
    }
    SplitCents(total, &Blnce, &Blnce_cents);
    tempcnri = nullptr;
}

} // namespace

void RunBalancesAfter(PCNRITEM entry, LONGLONG total)
{
    for (PCNRITEM p = NextEntry(entry); p; p = NextEntry(p)) {
        total = AddCents(total, signed_amount(p));
        store_balance(p, total);
    }
    SplitCents(total, &Blnce, &Blnce_cents);
}

void reconcile()
{
    recompute(true);
}

void unreconcile()
{
    recompute(false);
}

void RefreshContainer()
{
    Sort();
    if (rec)
        reconcile();
    else
        unreconcile();
    WinSendMsg(hwndCnr, CM_INVALIDATERECORD, MPVOID, MPFROM2SHORT(0, 0));
    scroll();
}

void update()
{
    PCNRITEM entry = tempcnri;
    if (!entry)
        return;

    // 1. The balance before the entry: undo its stored amount.
    LONGLONG total = AddCents(PairCents(Blnce, Blnce_cents), -signed_amount(entry));

    // 2. Cleared state.
    entry->Clrd = Clrd;
    entry->Cleared = Clrd ? ClearedMarkText() : BlankText();

    // 3. Kind, amount and own balance. The amount text moves to its new column,
    // overwriting the old one where it fits.
    PSZ amountText = entry->Depst ? entry->Deposit : entry->Payment;
    entry->Amt = Amt;
    entry->AmtC = Amt_cnts;
    if (Depst) {
        ReplaceEntryText(entry, &entry->CheckNum, BlankText());
        entry->Payment = BlankText();
        entry->Deposit = amountText;
        SetAmountText(entry, &entry->Deposit);
    } else {
        TakeEntryText(entry, &entry->CheckNum, szCheckNum, kCheckNumMax);
        szCheckNum = nullptr; // the entry has it now
        entry->Deposit = BlankText();
        entry->Payment = amountText;
        SetAmountText(entry, &entry->Payment);
    }
    total = AddCents(total, Depst ? AmountCents(Amt, Amt_cnts) : -AmountCents(Amt, Amt_cnts));
    store_balance(entry, total);

    // 4. Other fields; the creation number stays, so the entry keeps its place
    // among the entries of its date.
    entry->rc.cb = sizeof(MINIRECORDCORE);
    entry->mo = Month;
    entry->dy = Day;
    entry->yr = Year;
    entry->Date.month = static_cast<UCHAR>(Month);
    entry->Date.day = static_cast<UCHAR>(Day);
    entry->Date.year = static_cast<USHORT>(Year);
    TakeEntryText(entry, &entry->Description, szDescription, kDescriptionMax);
    szDescription = nullptr;
    entry->Depst = Depst;

    // 5. Every entry after it, counted whatever its state and the mode.
    RunBalancesAfter(entry, total);

    // 6.
    tempcnri = nullptr;
}
