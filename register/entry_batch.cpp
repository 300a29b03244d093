// Between the two readings the batch holds 24 bytes for each of the 65,536
// day numbers and nothing per record. The records of a day are allocated with
// one CM_ALLOCRECORD, day after day, so they lie in memory in date order; within
// a day the second reading takes them in file order, which is the order of
// their creation numbers. A year of 128 or more (only a strange file has one),
// or creation numbers that pass from positive to negative, leave the waiting
// records to be made one by one in file order; the refresh sorts them then.
#include "register/entry_batch.h"

#include "register/amount_text.h"
#include "register/app_base.h"
#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/money.h"
#include "register/packed_texts.h"
#include "register/register_internal.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

// Entries per insert: the view reads each one it takes, so a chunk is one the
// batch has just touched itself.
constexpr ULONG kChunk = 64;

bool before(ULONG yy, ULONG mm, ULONG dd, ULONG yy2, ULONG mm2, ULONG dd2)
{
    if (yy != yy2)
        return yy < yy2;
    if (mm != mm2)
        return mm < mm2;
    return dd < dd2;
}

LONGLONG signed_cents(ULONG deposit, ULONG amount, ULONG cents)
{
    const LONGLONG a = AmountCents(amount, cents);
    return deposit ? a : -a;
}

// The first count records of a chain.
void free_records(PCNRITEM first, std::uint32_t count)
{
    PRECORDCORE some[kChunk];
    ULONG n = 0;
    for (PCNRITEM p = first; p && count; --count) {
        auto* next = reinterpret_cast<PCNRITEM>(p->rc.preccNextRecord);
        some[n++] = &p->rc;
        if (n == kChunk || !next || count == 1) {
            WinSendMsg(hwndCnr, CM_FREERECORD, MPFROMP(some), MPFROMSHORT(n));
            n = 0;
        }
        p = next;
    }
}

} // namespace

EntryBatch::~EntryBatch()
{
    Build();
}

void EntryBatch::insert_made()
{
    if (made_ && !InsertEntries(made_, made_count_)) {
        // The view refused them: they never counted.
        for (PCNRITEM p = made_; p;) {
            auto* next = reinterpret_cast<PCNRITEM>(p->rc.preccNextRecord);
            ReleaseEntryTexts(p);
            PRECORDCORE lost = &p->rc;
            WinSendMsg(hwndCnr, CM_FREERECORD, MPFROMP(&lost), MPFROMSHORT(1));
            AppBase::DisplayMessage("Could not insert record");
            p = next;
        }
        Blnce = made_from_;
        Blnce_cents = made_from_cents_;
        waiting_total_ = chunk_from_total_;
    }
    made_ = made_last_ = nullptr;
    made_count_ = 0;
    made_from_ = Blnce;
    made_from_cents_ = Blnce_cents;
    chunk_from_total_ = waiting_total_;
}

PCNRITEM EntryBatch::make(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
    const char* checkNum, std::size_t cchCheckNum, const char* description, std::size_t cchDescription, ULONG position,
    bool carry)
{
    PCNRITEM p = MakeEntry(deposit, mm, dd, yy, description, cchDescription, amount, cents, checkNum, cchCheckNum,
        cleared, static_cast<LONG>(first_index_ + position - lost_), carry);
    if (!p) {
        ++lost_;       // takes no creation number, as with FillInRecord
        insert_made(); // what is made goes in before the message
        AppBase::DisplayMessage("Could not allocate record");
    }
    return p;
}

void EntryBatch::append(PCNRITEM p)
{
    p->rc.preccNextRecord = nullptr;
    if (made_last_)
        made_last_->rc.preccNextRecord = &p->rc;
    else
        made_ = p;
    made_last_ = p;
    if (++made_count_ == kChunk)
        insert_made();
}

void EntryBatch::clear()
{
    days_.clear();
    days_.shrink_to_fit();
    started_ = false;
    added_ = 0;
    in_order_ = true;
    first_waiting_ = waiting_ = placed_ = lost_ = 0;
    dates_small_ = true;
    text_bytes_ = 0;
    planned_ = false;
    run_ = balances_ = nullptr;
    run_holders_ = 0;
}

void EntryBatch::Add(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
    const char* checkNum, const char* description)
{
    if (!started_) {
        started_ = true;
        first_index_ = globalIndex;
        made_from_ = Blnce;
        made_from_cents_ = Blnce_cents;
    }
    const ULONG position = added_++;
    const std::size_t cchCheckNum = strnlen(checkNum, kCheckNumMax);
    const std::size_t cchDescription = strnlen(description, kDescriptionMax);
    if (in_order_ && (position == 0 || !before(yy, mm, dd, last_yy_, last_mm_, last_dd_))) {
        last_yy_ = yy;
        last_mm_ = mm;
        last_dd_ = dd;
        if (PCNRITEM e = make(deposit, cleared, mm, dd, yy, amount, cents, checkNum, cchCheckNum, description,
                cchDescription, position, true))
            append(e);
        return;
    }
    if (in_order_) {
        in_order_ = false;
        insert_made(); // the entries made so far are in the view: the balance goes on from theirs
        first_waiting_ = position;
    }
    ++waiting_;
    // Only counted: each day's records and the room of their texts.
    if (!small_date(mm, dd, yy)) {
        dates_small_ = false;
        return;
    }
    if (!dates_small_)
        return;
    if (days_.empty()) {
        try {
            days_.resize(kDays);
        } catch (const std::bad_alloc&) {
            dates_small_ = false; // no day table: made one by one as they come back
            return;
        }
    }
    Day& day = days_[day_number(mm, dd, yy)];
    // The balance slots lie apart, so that a refresh walks them densely.
    const std::size_t bytes =
        EntryTextBytes(cchCheckNum, cchDescription, CentsTextLength(AmountCents(amount, cents)), deposit != 0) -
        kBalanceSlot;
    ++day.count_or_at;
    day.bytes += static_cast<std::uint32_t>(bytes);
    text_bytes_ += bytes;
}

void EntryBatch::plan()
{
    planned_ = true;
    waiting_total_ = chunk_from_total_ = PairCents(Blnce, Blnce_cents);
    // Creation numbers compare as signed numbers: file order is their order only
    // while they do not pass from positive to negative.
    const bool numbers_ascend =
        static_cast<LONG>(first_index_) <= static_cast<LONG>(first_index_ + (added_ ? added_ - 1 : 0));
    if (!dates_small_ || !numbers_ascend || days_.empty() || text_bytes_ > std::numeric_limits<std::uint32_t>::max()) {
        days_.clear();
        days_.shrink_to_fit();
        return;
    }
    balances_ = packed_texts::TakeRun(std::size_t{waiting_} * kBalanceSlot, waiting_);
    run_ = balances_ ? packed_texts::TakeRun(text_bytes_, 0) : nullptr;
    if (balances_ && !run_)
        packed_texts::Released(waiting_);
    if (!run_) {
        days_.clear(); // made one by one, each asking for its room
        days_.shrink_to_fit();
        return;
    }
    run_holders_ = waiting_;
    constexpr ULONG kFields = sizeof(CNRITEM) - sizeof(MINIRECORDCORE);
    std::uint32_t at = 0;
    std::uint32_t slot = 0;
    for (Day& day : days_) {
        const std::uint32_t count = day.count_or_at;
        day.count_or_at = at;
        at += day.bytes;
        day.slot = slot;
        slot += count;
        if (count == 0)
            continue;
        // One message asks for at most 65,535 records; a day whose records
        // find no memory together has them made one by one as they come back.
        PCNRITEM* tail = &day.records;
        bool contiguous = count < kContiguous;
        for (std::uint32_t left = count; left > 0;) {
            const std::uint32_t ask = left < 0xffff ? left : 0xffff;
            auto* some = static_cast<PCNRITEM>(
                PVOIDFROMMR(WinSendMsg(hwndCnr, CM_ALLOCRECORD, MPFROMLONG(kFields), MPFROMSHORT(ask))));
            if (!some)
                break;
            left -= ask;
            contiguous = contiguous && tail == &day.records; // a second piece is chained
            *tail = some;
            PCNRITEM p = some;
            for (;; p = reinterpret_cast<PCNRITEM>(p->rc.preccNextRecord)) {
                p->rc.cb = sizeof(MINIRECORDCORE);
                if (!p->rc.preccNextRecord)
                    break;
                contiguous = contiguous && reinterpret_cast<PCNRITEM>(p->rc.preccNextRecord) == p + 1;
            }
            day.left += ask;
            tail = reinterpret_cast<PCNRITEM*>(&p->rc.preccNextRecord);
        }
        if (contiguous && day.left)
            day.left |= kContiguous;
    }
}

void EntryBatch::Place(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
    const char* checkNum, const char* description)
{
    if (!started_ || placed_ >= waiting_)
        return;
    if (!planned_)
        plan();
    const ULONG position = first_waiting_ + placed_++;
    const std::size_t cchCheckNum = deposit ? 0 : strnlen(checkNum, kCheckNumMax);
    const std::size_t cchDescription = strnlen(description, kDescriptionMax);
    if (!days_.empty() && small_date(mm, dd, yy)) {
        Day& day = days_[day_number(mm, dd, yy)];
        const std::size_t bytes =
            EntryTextBytes(cchCheckNum, cchDescription, CentsTextLength(AmountCents(amount, cents)), deposit != 0) -
            kBalanceSlot;
        if ((day.left & ~kContiguous) && bytes <= day.bytes) {
            // The day's next record and room; filled a few records later, once
            // their memory has been fetched.
            PCNRITEM e = day.records;
            --day.left;
            day.records = !(day.left & ~kContiguous) ? nullptr
                : (day.left & kContiguous)           ? e + 1
                                                     : reinterpret_cast<PCNRITEM>(e->rc.preccNextRecord);
            char* room = run_ + day.count_or_at;
            char* balance = balances_ + std::size_t{day.slot++} * kBalanceSlot;
            day.count_or_at += static_cast<std::uint32_t>(bytes);
            day.bytes -= static_cast<std::uint32_t>(bytes);
            --run_holders_;
            for (int line = 0; line < 3; ++line)
                __builtin_prefetch(reinterpret_cast<char*>(e) + 64 * line, 1);
            __builtin_prefetch(room, 1);
            __builtin_prefetch(room + bytes - 1, 1);
            __builtin_prefetch(balance, 1);
            if (pending_count_ == kAhead) {
                fill(pending_[pending_first_]);
                pending_first_ = (pending_first_ + 1) % kAhead;
                --pending_count_;
            }
            pending_[(pending_first_ + pending_count_++) % kAhead] = Pending{e, balance, room, deposit, cleared, mm, dd,
                yy, amount, cents, first_index_ + position - lost_, checkNum, cchCheckNum, description, cchDescription};
            return;
        }
    }
    // No place planned for it: made by itself, after those before it.
    flush();
    PCNRITEM e = make(deposit, cleared, mm, dd, yy, amount, cents, checkNum, cchCheckNum, description, cchDescription,
        position, false);
    if (!e)
        return; // counts in no balance
    carry(e, deposit, amount, cents);
}

void EntryBatch::carry(PCNRITEM e, ULONG deposit, ULONG amount, ULONG cents)
{
    waiting_total_ = AddCents(waiting_total_, signed_cents(deposit, amount, cents));
    SplitCents(waiting_total_, &e->currBalance, &e->currBalanceC);
    SetBalanceText(e);
    append(e);
}

void EntryBatch::fill(const Pending& p)
{
    char amountText[kAmountTextSize];
    const std::size_t cchAmount = FormatCents(amountText, AmountCents(p.amount, p.cents));
    FillEntry(p.entry, p.balance, p.room, p.deposit, p.mm, p.dd, p.yy, p.description, p.cchDescription, p.amount,
        p.cents, p.checkNum, p.cchCheckNum, p.cleared, static_cast<LONG>(p.index), amountText, cchAmount);
    carry(p.entry, p.deposit, p.amount, p.cents);
}

void EntryBatch::flush()
{
    for (; pending_count_; --pending_count_) {
        fill(pending_[pending_first_]);
        pending_first_ = (pending_first_ + 1) % kAhead;
    }
    pending_first_ = 0;
}

void EntryBatch::EndOfBlock()
{
    flush();
}

void EntryBatch::give_back_planned()
{
    for (Day& day : days_)
        if (day.left & ~kContiguous) {
            free_records(day.records, day.left & ~kContiguous);
            day.records = nullptr;
            day.left = 0;
        }
    if (run_holders_)
        packed_texts::Released(run_holders_);
    run_holders_ = 0;
}

void EntryBatch::Build()
{
    if (!started_)
        return;
    flush();
    give_back_planned();
    insert_made();
    if (planned_)
        SplitCents(waiting_total_, &Blnce, &Blnce_cents);
    // Records that waited and never came back are no entries and take no
    // creation number.
    globalIndex = first_index_ + (waiting_ ? first_waiting_ + placed_ : added_) - lost_;
    clear();
}
