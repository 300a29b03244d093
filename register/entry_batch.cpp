// The waiting records take about 28 bytes each for a short description, in
// blocks that never move; their order comes from a counting sort on the date
// alone, which keeps the file order within a date: that is the order of their
// creation numbers. A year of 128 or more (only a strange file has one) leaves
// them in file order; the refresh sorts them then.
#include "register/entry_batch.h"

#include "register/app_base.h"
#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/money.h"
#include "register/register_internal.h"

#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

// Entries per insert: the view reads each one it takes, so a chunk is one the
// batch has just touched itself.
constexpr ULONG kChunk = 64;

// A waiting record: the lengths of its numbers, its check number and its
// description (a byte each), the numbers (file position, deposit flag, cleared
// flag, month, day, year, dollars, cents) seven bits to a byte, then the two
// texts without terminators. Once its entry is made, the entry's address takes
// the place of the numbers (eight of them take at least eight bytes).
enum { kPosition, kDeposit, kCleared, kMonth, kDay, kYear, kAmount, kCents, kFields };

std::size_t put_number(unsigned char* out, ULONG v)
{
    std::size_t n = 0;
    while (v >= 0x80) {
        out[n++] = static_cast<unsigned char>(v | 0x80);
        v >>= 7;
    }
    out[n++] = static_cast<unsigned char>(v);
    return n;
}

constexpr std::size_t kNumbersAt = 3;

struct Waiting {
    ULONG field[kFields];
    const char* checkNum;
    std::size_t cchCheckNum;
    const char* description;
    std::size_t cchDescription;
};

Waiting decode(const unsigned char* record)
{
    Waiting w{};
    const unsigned char* p = record + kNumbersAt;
    for (ULONG& v : w.field) {
        v = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char b = *p++;
            v |= static_cast<ULONG>(b & 0x7f) << shift;
            if (!(b & 0x80))
                break;
        }
    }
    w.checkNum = reinterpret_cast<const char*>(record + kNumbersAt + record[0]);
    w.cchCheckNum = record[1];
    w.description = w.checkNum + w.cchCheckNum;
    w.cchDescription = record[2];
    return w;
}

// Year, month and day as one day number that orders them as pfnSort does, for
// years below 128 (every year the entry dialog takes is below 100).
constexpr std::size_t kDays = 128 * 16 * 32;
bool small_date(ULONG mm, ULONG dd, ULONG yy)
{
    return yy < 128 && mm < 16 && dd < 32;
}
std::size_t day_number(const Waiting& w)
{
    return (w.field[kYear] * 16 + w.field[kMonth]) * 32 + w.field[kDay];
}

std::size_t record_bytes(const unsigned char* record)
{
    return kNumbersAt + record[0] + record[1] + record[2];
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

// The blocks are mapped by themselves, so that each one's memory goes back to
// the system the moment it is let go, before the register grows further.
EntryBatch::Block::Block()
    : bytes(static_cast<unsigned char*>(
          mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
{
    if (bytes == MAP_FAILED)
        bytes = nullptr;
}

EntryBatch::Block::Block(Block&& other) noexcept : bytes(other.bytes), used(other.used)
{
    other.bytes = nullptr;
    other.used = 0;
}

EntryBatch::Block::~Block()
{
    release();
}

void EntryBatch::Block::release()
{
    if (bytes)
        munmap(bytes, kBlockBytes);
    bytes = nullptr;
    used = 0;
}

unsigned char* EntryBatch::room(std::size_t bytes)
{
    if (blocks_.empty() || kBlockBytes - blocks_.back().used < bytes) {
        Block fresh;
        if (!fresh.bytes)
            throw std::bad_alloc();
        blocks_.push_back(std::move(fresh));
    }
    Block& b = blocks_.back();
    unsigned char* p = b.bytes + b.used;
    b.used += bytes;
    return p;
}

template <class F> void EntryBatch::each_waiting(F f)
{
    for (Block& b : blocks_)
        for (std::size_t at = 0; at < b.used; at += record_bytes(b.bytes + at))
            f(b.bytes + at);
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
    }
    made_ = made_last_ = nullptr;
    made_count_ = 0;
    made_from_ = Blnce;
    made_from_cents_ = Blnce_cents;
}

PCNRITEM EntryBatch::make(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
    const char* checkNum, std::size_t cchCheckNum, const char* description, std::size_t cchDescription, ULONG position,
    bool carry)
{
    PCNRITEM p = MakeEntry(deposit, mm, dd, yy, description, cchDescription, amount, cents, checkNum, cchCheckNum,
        cleared, static_cast<LONG>(first_index_ + position), carry);
    if (!p) {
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
    blocks_.clear();
    waiting_ = 0;
    dates_small_ = true;
    day_starts_.clear();
    day_starts_.shrink_to_fit();
    started_ = false;
    added_ = 0;
    in_order_ = true;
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
        return;
    }
    if (in_order_) {
        in_order_ = false;
        insert_made(); // the entries made so far are in the view: the balance goes on from theirs
        waiting_from_ = PairCents(Blnce, Blnce_cents);
    }
    unsigned char numbers[kFields * 5];
    std::size_t cchNumbers = 0;
    for (ULONG v : {position, deposit, cleared, mm, dd, yy, amount, cents})
        cchNumbers += put_number(numbers + cchNumbers, v);
    unsigned char* p = room(kNumbersAt + cchNumbers + cchCheckNum + cchDescription);
    p[0] = static_cast<unsigned char>(cchNumbers);
    p[1] = static_cast<unsigned char>(cchCheckNum);
    p[2] = static_cast<unsigned char>(cchDescription);
    std::memcpy(p + kNumbersAt, numbers, cchNumbers);
    unsigned char* texts = p + kNumbersAt + cchNumbers;
    std::memcpy(texts, checkNum, cchCheckNum);
    std::memcpy(texts + cchCheckNum, description, cchDescription);
    ++waiting_;
    // The days are counted as they come, for the counting sort of Build.
    if (!small_date(mm, dd, yy))
        dates_small_ = false;
    else if (dates_small_) {
        if (day_starts_.empty())
            day_starts_.assign(kDays + 1, 0);
        ++day_starts_[(yy * 16 + mm) * 32 + dd + 1];
    }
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

    // The entry made from a waiting record takes the place of its numbers.
    auto make_in_place = [&](unsigned char* r) {
        const Waiting w = decode(r);
        PCNRITEM e =
            make(w.field[kDeposit], w.field[kCleared], w.field[kMonth], w.field[kDay], w.field[kYear], w.field[kAmount],
                w.field[kCents], w.checkNum, w.cchCheckNum, w.description, w.cchDescription, w.field[kPosition], false);
        std::memcpy(r + kNumbersAt, &e, sizeof e);
    };
    constexpr std::size_t kAhead = 16;
    if (n > 1 && dates_small_ && numbers_ascend && blocks_.size() <= kMaxBlocks) {
        // The waiting records in the order to make them, by day number with a
        // counting sort, which keeps the file order within a day; each named
        // by its block and its place in it, in four bytes.
        std::vector<std::uint32_t> order(n);
        {
            std::vector<ULONG>& starts = day_starts_;
            for (std::size_t d = 1; d <= kDays; ++d)
                starts[d] += starts[d - 1];
            for (std::size_t b = 0; b < blocks_.size(); ++b)
                for (std::size_t at = 0; at < blocks_[b].used; at += record_bytes(blocks_[b].bytes + at))
                    order[starts[day_number(decode(blocks_[b].bytes + at))]++] =
                        static_cast<std::uint32_t>(b << kBlockBits | at);
            day_starts_.clear();
            day_starts_.shrink_to_fit();
        }
        auto record = [this](
                          std::uint32_t ref) { return blocks_[ref >> kBlockBits].bytes + (ref & (kBlockBytes - 1)); };
        // Allocated and filled in date order; the records are read from all
        // over the batch, so the ones a few steps ahead are asked for early.
        for (std::size_t k = 0; k < n; ++k) {
            if (k + kAhead < n) {
                const unsigned char* ahead = record(order[k + kAhead]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            make_in_place(record(order[k]));
        }
    } else {
        each_waiting(make_in_place);
    }

    // Into the view in file order, with the balance carried in file order, as
    // FillInRecord gives it (a record without memory counts in none). The
    // entries lie all over memory in that order, so the ones ahead are asked
    // for early; each block of waiting records goes once its entries are in.
    LONGLONG total = waiting_from_;
    std::vector<PCNRITEM> entries;
    for (Block& b : blocks_) {
        entries.clear();
        for (std::size_t at = 0; at < b.used; at += record_bytes(b.bytes + at)) {
            PCNRITEM e = nullptr;
            std::memcpy(&e, b.bytes + at + kNumbersAt, sizeof e);
            entries.push_back(e);
        }
        b.release();
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (k + kAhead < entries.size() && entries[k + kAhead]) {
                // Its header, amount and balance, and its balance text room.
                const unsigned char* ahead = reinterpret_cast<const unsigned char*>(entries[k + kAhead]);
                __builtin_prefetch(ahead, 1);
                __builtin_prefetch(ahead + 64, 1);
                __builtin_prefetch(ahead + 128, 1);
            }
            PCNRITEM e = entries[k];
            if (!e)
                continue;
            const LONGLONG a = AmountCents(e->Amt, e->AmtC);
            total = AddCents(total, e->Depst ? a : -a);
            SplitCents(total, &e->currBalance, &e->currBalanceC);
            SetBalanceText(e);
            append(e);
        }
    }
    blocks_.clear();
    insert_made();
    if (n)
        SplitCents(total, &Blnce, &Blnce_cents);
    globalIndex = first_index_ + added_;
    clear();
}
