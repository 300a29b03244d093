// The waiting records take about 40 bytes each for a short description, in
// blocks that never move; their order comes from a counting sort on the date
// alone, which keeps the file order within a date: that is the order of their
// creation numbers. A year of 128 or more (only a strange file has one) leaves
// them in file order; the refresh sorts them then.
#include "register/entry_batch.h"

#include "app/pmapp.h"
#include "register/date_order.h"
#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/money.h"
#include "register/register_internal.h"

#include <cstring>

namespace {

// The carried balance (then the entry made), the file position, seven numbers.
constexpr std::size_t kCarried = sizeof(LONGLONG);
constexpr std::size_t kHeader = kCarried + 8 * sizeof(ULONG);
// Entries per insert: the view reads each one it takes, so a chunk is one the
// batch has just touched itself.
constexpr ULONG kChunk = 64;

ULONG number(const unsigned char* record, int i)
{
    ULONG v;
    std::memcpy(&v, record + kCarried + i * sizeof(ULONG), sizeof v);
    return v;
}
// The seven numbers of a waiting record, after its file position.
enum { kPosition, kDeposit, kCleared, kMonth, kDay, kYear, kAmount, kCents };

// Year, month and day as one day number that orders them as pfnSort does, for
// years below 128 (every year the entry dialog takes is below 100).
constexpr std::size_t kDays = 128 * 16 * 32;
bool small_date(ULONG mm, ULONG dd, ULONG yy)
{
    return yy < 128 && mm < 16 && dd < 32;
}
std::size_t day_number(const unsigned char* record)
{
    return (number(record, kYear) * 16 + number(record, kMonth)) * 32 + number(record, kDay);
}

std::size_t record_bytes(const unsigned char* record)
{
    const std::size_t cchCheckNum = std::strlen(reinterpret_cast<const char*>(record + kHeader));
    const std::size_t cchDescription = std::strlen(reinterpret_cast<const char*>(record + kHeader + cchCheckNum + 1));
    return kHeader + cchCheckNum + 1 + cchDescription + 1;
}

bool before(ULONG yy, ULONG mm, ULONG dd, ULONG yy2, ULONG mm2, ULONG dd2)
{
    if (yy != yy2)
        return yy < yy2;
    if (mm != mm2)
        return mm < mm2;
    return dd < dd2;
}

} // namespace

EntryBatch::~EntryBatch()
{
    Build();
}

unsigned char* EntryBatch::room(std::size_t bytes)
{
    if (blocks_.empty() || kBlockBytes - blocks_.back().used < bytes)
        blocks_.push_back({std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes), 0});
    Block& b = blocks_.back();
    unsigned char* p = b.bytes.get() + b.used;
    b.used += bytes;
    return p;
}

template<class F>
void EntryBatch::each_waiting(F f) const
{
    for (const Block& b : blocks_)
        for (std::size_t at = 0; at < b.used; at += record_bytes(b.bytes.get() + at))
            f(b.bytes.get() + at);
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
            PMApp::DisplayMessage("Could not insert record");
            p = next;
        }
        Blnce = made_from_;
        Blnce_cents = made_from_cents_;
    }
    made_ = made_last_ = nullptr;
    made_count_ = 0;
    made_from_ = Blnce;
    made_from_cents_ = Blnce_cents;
}

PCNRITEM EntryBatch::make(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
                          const char* checkNum, std::size_t cchCheckNum, const char* description,
                          std::size_t cchDescription, ULONG position)
{
    PCNRITEM p = MakeEntry(deposit, mm, dd, yy, description, cchDescription, amount, cents, checkNum, cchCheckNum,
                           cleared, static_cast<LONG>(first_index_ + position));
    if (!p) {
        insert_made(); // what is made goes in before the message
        PMApp::DisplayMessage("Could not allocate record");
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
    blocks_.clear();
    waiting_ = 0;
    dates_small_ = true;
    started_ = false;
    added_ = 0;
    in_order_ = true;
    made_at_once_ = 0;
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
                              cchDescription, position))
            append(e);
        ++made_at_once_;
        return;
    }
    if (in_order_) {
        in_order_ = false;
        insert_made(); // the entries made so far are in the view: the balance goes on from theirs
        carried_ = waiting_from_ = PairCents(Blnce, Blnce_cents);
    }
    unsigned char* p = room(kHeader + cchCheckNum + 1 + cchDescription + 1);
    std::memcpy(p, &carried_, kCarried);
    const LONGLONG a = AmountCents(amount, cents);
    carried_ = AddCents(carried_, deposit ? a : -a);
    const ULONG numbers[8] = {position, deposit, cleared, mm, dd, yy, amount, cents};
    std::memcpy(p + kCarried, numbers, 8 * sizeof(ULONG));
    std::memcpy(p + kHeader, checkNum, cchCheckNum);
    p[kHeader + cchCheckNum] = 0;
    std::memcpy(p + kHeader + cchCheckNum + 1, description, cchDescription);
    p[kHeader + cchCheckNum + 1 + cchDescription] = 0;
    ++waiting_;
    if (!small_date(mm, dd, yy))
        dates_small_ = false;
}

void EntryBatch::Build()
{
    if (!started_)
        return;
    const std::size_t n = waiting_;
    // Creation numbers compare as signed numbers: file order is their order only
    // while they do not pass from positive to negative.
    const bool numbers_ascend =
        static_cast<LONG>(first_index_) <= static_cast<LONG>(first_index_ + (added_ ? added_ - 1 : 0));

    // The waiting records in the order to make them: by day number with a
    // counting sort, which keeps the file order within a day.
    std::vector<const unsigned char*> order(n);
    if (n > 1 && dates_small_ && numbers_ascend) {
        std::vector<ULONG> starts(kDays + 1, 0);
        each_waiting([&](const unsigned char* r) { ++starts[day_number(r) + 1]; });
        for (std::size_t d = 1; d <= kDays; ++d)
            starts[d] += starts[d - 1];
        each_waiting([&](const unsigned char* r) { order[starts[day_number(r)]++] = r; });
    } else {
        std::size_t i = 0;
        each_waiting([&](const unsigned char* r) { order[i++] = r; });
    }

    // Allocated and filled in date order, each from the balance carried before
    // it in file order. The records are read from all over the batch: the ones a
    // few steps ahead are asked for early.
    constexpr std::size_t kAhead = 16;
    bool lost = false;
    for (std::size_t k = 0; k < n; ++k) {
        unsigned char* r = const_cast<unsigned char*>(order[k]);
        if (k + kAhead < n) {
            __builtin_prefetch(order[k + kAhead]);
            __builtin_prefetch(order[k + kAhead] + 64);
        }
        LONGLONG before_it = 0;
        std::memcpy(&before_it, r, kCarried);
        SplitCents(before_it, &Blnce, &Blnce_cents);
        const auto* checkNum = reinterpret_cast<const char*>(r + kHeader);
        const std::size_t cchCheckNum = std::strlen(checkNum);
        const char* description = checkNum + cchCheckNum + 1;
        PCNRITEM e = make(number(r, kDeposit), number(r, kCleared), number(r, kMonth), number(r, kDay),
                          number(r, kYear), number(r, kAmount), number(r, kCents), checkNum, cchCheckNum,
                          description, std::strlen(description), number(r, kPosition));
        lost = lost || !e;
        std::memcpy(r, &e, sizeof e); // the carried balance is used: the entry takes its place
    }
    // The entries in file order, in the place of the records; they lie all over
    // memory in that order, so again the ones ahead are asked for early.
    std::size_t in_file_order = 0;
    each_waiting([&](const unsigned char* r) {
        PCNRITEM e = nullptr;
        std::memcpy(&e, r, sizeof e);
        order[in_file_order++] = reinterpret_cast<const unsigned char*>(e);
    });
    blocks_.clear();

    // Into the view in file order. When a record found no memory, the balances
    // after it are carried again without it, as FillInRecord would have.
    LONGLONG total = waiting_from_;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kAhead < n && order[k + kAhead])
            __builtin_prefetch(order[k + kAhead], 1);
        auto* e = reinterpret_cast<PCNRITEM>(const_cast<unsigned char*>(order[k]));
        if (!e)
            continue;
        if (lost) {
            const LONGLONG a = AmountCents(e->Amt, e->AmtC);
            total = AddCents(total, e->Depst ? a : -a);
            SplitCents(total, &e->currBalance, &e->currBalanceC);
            SetBalanceText(e);
        }
        append(e);
    }
    order.clear();
    order.shrink_to_fit();
    insert_made();
    if (n)
        SplitCents(lost ? total : carried_, &Blnce, &Blnce_cents);
    globalIndex = first_index_ + added_;
    clear();
}
