// The record is sized for the texts it starts with, which are copied into it, so
// an entry costs one record and no heap text.
#include "register/new_entry.h"

#include "register/amount_text.h"
#include "register/app_base.h"
#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/register_internal.h"

#include <cstring>

namespace {

// Releases a text the new entry took over; the edit buffer no longer points at it.
void release_taken(PSZ text)
{
    if (!text)
        return;
    if (text == szDescription)
        szDescription = nullptr;
    if (text == szCheckNum)
        szCheckNum = nullptr;
    FreeText(text);
}

} // namespace

PCNRITEM MakeEntry(ULONG Deposit, ULONG mm, ULONG dd, ULONG yy, PCSZ Description, std::size_t cchDescription,
    ULONG Amount, ULONG Amt_cents, PCSZ CheckNum, std::size_t cchCheckNum, ULONG Cleared, LONG index, bool carry)
{
    const bool deposit = Deposit != 0;
    char amount[kAmountTextSize];
    const std::size_t cchAmount = FormatCents(amount, AmountCents(Amount, Amt_cents));
    if (deposit)
        cchCheckNum = 0;

    const ULONG extra = EntryExtraBytes(cchCheckNum, cchDescription, cchAmount, deposit);
    auto* p =
        static_cast<PCNRITEM>(PVOIDFROMMR(WinSendMsg(hwndCnr, CM_ALLOCRECORD, MPFROMLONG(extra), MPFROMSHORT(1))));
    if (!p)
        return nullptr;
    InitEntryStorage(p, extra);
    p->rc.cb = sizeof(MINIRECORDCORE);
    p->index = index;

    p->mo = mm;
    p->dy = dd;
    p->yr = yy;
    p->Date.month = static_cast<UCHAR>(mm);
    p->Date.day = static_cast<UCHAR>(dd);
    p->Date.year = static_cast<USHORT>(yy);

    p->Description = PlaceInlineText(p, Description ? Description : "", cchDescription);
    p->Amt = Amount;
    p->AmtC = Amt_cents;
    p->Clrd = Cleared;
    p->Depst = Deposit;
    p->Cleared = Cleared ? ClearedMarkText() : BlankText();

    LONGLONG total = PairCents(Blnce, Blnce_cents);
    const LONGLONG a = AmountCents(Amount, Amt_cents);
    PSZ amountText = PlaceInlineText(p, amount, cchAmount);
    if (deposit) {
        p->CheckNum = BlankText();
        p->Payment = BlankText();
        p->Deposit = amountText;
        total = AddCents(total, a);
    } else {
        p->CheckNum = PlaceInlineText(p, CheckNum ? CheckNum : "", cchCheckNum);
        p->Payment = amountText;
        p->Deposit = BlankText();
        total = AddCents(total, -a);
    }

    if (!carry)
        return p;
    SplitCents(total, &Blnce, &Blnce_cents);
    p->currBalance = Blnce;
    p->currBalanceC = Blnce_cents;
    SetBalanceText(p);
    return p;
}

bool InsertEntries(PCNRITEM first, ULONG count)
{
    RECORDINSERT ri{};
    ri.cb = sizeof(RECORDINSERT);
    ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_END));
    ri.pRecordParent = nullptr;
    ri.fInvalidateRecord = FALSE;
    ri.zOrder = CMA_TOP;
    ri.cRecordsInsert = count;
    return WinSendMsg(hwndCnr, CM_INSERTRECORD, MPFROMP(first), MPFROMP(&ri)) != nullptr;
}

void FillInRecord(ULONG Deposit, ULONG mm, ULONG dd, ULONG yy, PSZ Description, ULONG Amount, ULONG Amt_cents,
    PSZ CheckNum, ULONG Cleared)
{
    const bool deposit = Deposit != 0;
    const std::size_t cchDescription = Description ? strnlen(Description, kDescriptionMax) : 0;
    const std::size_t cchCheckNum = (!deposit && CheckNum) ? strnlen(CheckNum, kCheckNumMax) : 0;
    const LONGLONG before = Blnce;
    const LONG before_cents = Blnce_cents;
    PCNRITEM p = MakeEntry(Deposit, mm, dd, yy, Description, cchDescription, Amount, Amt_cents, CheckNum, cchCheckNum,
        Cleared, static_cast<LONG>(globalIndex));
    // The texts were handed over: they go whether or not an entry keeps them.
    release_taken(Description);
    if (!deposit)
        release_taken(CheckNum);
    if (!p) {
        AppBase::DisplayMessage("Could not allocate record");
        return;
    }
    ++globalIndex;
    if (!InsertEntries(p, 1)) {
        ReleaseEntryTexts(p);
        PRECORDCORE lost = &p->rc;
        WinSendMsg(hwndCnr, CM_FREERECORD, MPFROMP(&lost), MPFROMSHORT(1));
        Blnce = before; // the entry never counted
        Blnce_cents = before_cents;
        AppBase::DisplayMessage("Could not insert record");
    }
}
