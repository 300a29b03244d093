// An entry costs one record of the register view and its texts packed in the
// text room: no heap text.
#include "register/new_entry.h"

#include "register/amount_text.h"
#include "register/app_base.h"
#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/packed_texts.h"
#include "register/register_internal.h"

#include <cstring>

namespace {

// Releases a text the new entry took over; the edit buffer no longer points at it.
void release_taken(PSZ text)
{
    // The text may be the edit buffer's own pointer, so its address is compared with both globals
    // before FreeText runs; otherwise a global would be left pointing at a freed text.
    if (!text)
        return;
    if (text == szDescription)
        szDescription = nullptr;
    if (text == szCheckNum)
        szCheckNum = nullptr;
    FreeText(text);
}

} // namespace

PCNRITEM AllocateEntry()
{
    // CM_ALLOCRECORD is told just the bytes beyond MINIRECORDCORE, since the container adds its
    // own record core to that size.
    constexpr ULONG kFields = sizeof(CNRITEM) - sizeof(MINIRECORDCORE);
    auto* p =
        static_cast<PCNRITEM>(PVOIDFROMMR(WinSendMsg(hwndCnr, CM_ALLOCRECORD, MPFROMLONG(kFields), MPFROMSHORT(1))));
    if (p)
        p->rc.cb = sizeof(MINIRECORDCORE);
    return p;
}

void FillEntry(PCNRITEM p, char* balance, char* room, ULONG Deposit, ULONG mm, ULONG dd, ULONG yy, PCSZ Description,
    std::size_t cchDescription, ULONG Amount, ULONG Amt_cents, PCSZ CheckNum, std::size_t cchCheckNum, ULONG Cleared,
    LONG index, const char* amount, std::size_t cchAmount)
{
    p->index = index;
    p->mo = mm;
    p->dy = dd;
    p->yr = yy;
    // The date is kept twice: mo, dy and yr hold the full values, while Date gets them narrowed to
    // the smaller types of its fields.
    p->Date.month = static_cast<UCHAR>(mm);
    p->Date.day = static_cast<UCHAR>(dd);
    p->Date.year = static_cast<USHORT>(yy);
    p->Amt = Amount;
    p->AmtC = Amt_cents;
    p->Clrd = Cleared;
    p->Depst = Deposit;
    PlaceEntryTexts(p, balance, room, CheckNum, cchCheckNum, Description, cchDescription, amount, cchAmount);
}

PCNRITEM MakeEntry(ULONG Deposit, ULONG mm, ULONG dd, ULONG yy, PCSZ Description, std::size_t cchDescription,
    ULONG Amount, ULONG Amt_cents, PCSZ CheckNum, std::size_t cchCheckNum, ULONG Cleared, LONG index, bool carry)
{
    const bool deposit = Deposit != 0;
    char amount[kAmountTextSize];
    const std::size_t cchAmount = FormatCents(amount, AmountCents(Amount, Amt_cents));
    // The length is cleared before the room is sized, so a deposit takes no bytes for a number it
    // does not keep.
    if (deposit)
        cchCheckNum = 0;

    PCNRITEM p = AllocateEntry();
    if (!p)
        return nullptr;
    char* room = packed_texts::Take(EntryTextBytes(cchCheckNum, cchDescription, cchAmount, deposit));
    if (!room) {
        // The record is not in the view yet, so it goes back through CM_FREERECORD; the
        // accumulator is still untouched at this point.
        PRECORDCORE lost = &p->rc;
        WinSendMsg(hwndCnr, CM_FREERECORD, MPFROMP(&lost), MPFROMSHORT(1));
        return nullptr;
    }
    FillEntry(p, nullptr, room, Deposit, mm, dd, yy, Description, cchDescription, Amount, Amt_cents, CheckNum,
        cchCheckNum, Cleared, index, amount, cchAmount);
    if (!carry)
        return p;
    const LONGLONG a = AmountCents(Amount, Amt_cents);
    // A deposit adds and a payment subtracts: from a balance of 1200.00, a payment of 500.25 gives
    // 120000 - 50025 = 69975 cents, stored as (699, 75).
    SplitCents(AddCents(PairCents(Blnce, Blnce_cents), deposit ? a : -a), &Blnce, &Blnce_cents);
    p->currBalance = Blnce;
    p->currBalanceC = Blnce_cents;
    SetBalanceText(p);
    return p;
}

bool InsertEntries(PCNRITEM first, ULONG count)
{
    RECORDINSERT ri{};
    ri.cb = sizeof(RECORDINSERT);
    // CMA_END travels in the pointer field in place of a real record, which puts the new records
    // after the last one.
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
    // MakeEntry moves the accumulator before the view has accepted the record, so the old pair is
    // remembered for a refused insert.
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
    // The number counts as used even when the insert below fails; that leaves a gap but does not
    // hand out a number twice.
    ++globalIndex;
    if (!InsertEntries(p, 1)) {
        // The texts go first, while the record that points at them still exists.
        ReleaseEntryTexts(p);
        PRECORDCORE lost = &p->rc;
        WinSendMsg(hwndCnr, CM_FREERECORD, MPFROMP(&lost), MPFROMSHORT(1));
        Blnce = before; // the entry never counted
        Blnce_cents = before_cents;
        AppBase::DisplayMessage("Could not insert record");
    }
}
