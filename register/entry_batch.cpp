// The records wait in a compact form (about 40 bytes for a short description,
// in blocks that never move), and their order comes from a counting sort on the
// date alone, which keeps the file order within a date: that is the order of
// their creation numbers. A year of 128 or more (only a strange file has one)
// leaves the batch in file order; the refresh sorts it then.
#include "register/entry_batch.h"

#include "app/pmapp.h"
#include "register/cnritem.h"
#include "register/entry_texts.h"
#include "register/globals.h"
#include "register/register_internal.h"

#include <cstring>

namespace {

constexpr std::size_t kNumbers = 7 * sizeof(ULONG);
constexpr ULONG kChunk = 4096; // entries per insert

ULONG number(const unsigned char* record, int i)
{
    ULONG v;
    std::memcpy(&v, record + i * sizeof(ULONG), sizeof v);
    return v;
}

// Year, month and day as one day number that orders them as pfnSort does, for
// years below 128 (every year the entry dialog takes is below 100).
constexpr std::size_t kDays = 128 * 16 * 32;
bool small_date(ULONG mm, ULONG dd, ULONG yy)
{
    return yy < 128 && mm < 16 && dd < 32;
}
std::size_t day_number(const unsigned char* record)
{
    return (number(record, 4) * 16 + number(record, 2)) * 32 + number(record, 3);
}

std::size_t record_bytes(const unsigned char* record)
{
    const std::size_t cchCheckNum = std::strlen(reinterpret_cast<const char*>(record + kNumbers));
    const std::size_t cchDescription = std::strlen(reinterpret_cast<const char*>(record + kNumbers + cchCheckNum + 1));
    return kNumbers + cchCheckNum + 1 + cchDescription + 1;
}

} // namespace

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
void EntryBatch::each_record(F f) const
{
    for (const Block& b : blocks_)
        for (std::size_t at = 0; at < b.used; at += record_bytes(b.bytes.get() + at))
            f(b.bytes.get() + at);
}

void EntryBatch::clear()
{
    blocks_.clear();
    count_ = 0;
    dates_small_ = true;
}

void EntryBatch::Add(ULONG deposit, ULONG cleared, ULONG mm, ULONG dd, ULONG yy, ULONG amount, ULONG cents,
                     const char* checkNum, const char* description)
{
    const std::size_t cchCheckNum = strnlen(checkNum, kCheckNumMax);
    const std::size_t cchDescription = strnlen(description, kDescriptionMax);
    unsigned char* p = room(kNumbers + cchCheckNum + 1 + cchDescription + 1);
    const ULONG numbers[7] = {deposit, cleared, mm, dd, yy, amount, cents};
    std::memcpy(p, numbers, kNumbers);
    std::memcpy(p + kNumbers, checkNum, cchCheckNum);
    p[kNumbers + cchCheckNum] = 0;
    std::memcpy(p + kNumbers + cchCheckNum + 1, description, cchDescription);
    p[kNumbers + cchCheckNum + 1 + cchDescription] = 0;
    ++count_;
    if (!small_date(mm, dd, yy))
        dates_small_ = false;
}

void EntryBatch::Build()
{
    const std::size_t n = count_;
    const ULONG firstIndex = globalIndex;
    // Creation numbers compare as signed numbers: file order is their order only
    // while they do not pass from positive to negative.
    const bool numbers_ascend =
        n == 0 || static_cast<LONG>(firstIndex) <= static_cast<LONG>(firstIndex + static_cast<ULONG>(n - 1));

    // The records in the order to build them, with their file positions: by day
    // number with a counting sort, which keeps the file order within a day.
    std::vector<const unsigned char*> order(n);
    std::vector<ULONG> position;
    if (n > 1 && dates_small_ && numbers_ascend) {
        std::vector<ULONG> starts(kDays + 1, 0);
        each_record([&](const unsigned char* r) { ++starts[day_number(r) + 1]; });
        for (std::size_t d = 1; d <= kDays; ++d)
            starts[d] += starts[d - 1];
        position.resize(n);
        ULONG i = 0;
        each_record([&](const unsigned char* r) {
            const ULONG at = starts[day_number(r)]++;
            order[at] = r;
            position[at] = i++;
        });
    } else {
        std::size_t i = 0;
        each_record([&](const unsigned char* r) { order[i++] = r; });
    }

    PCNRITEM chunk = nullptr; // built, not yet inserted
    PCNRITEM chunk_last = nullptr;
    ULONG chunk_size = 0;
    LONGLONG chunk_balance = Blnce;
    LONG chunk_balance_cents = Blnce_cents;
    auto insert_chunk = [&] {
        if (chunk && !InsertEntries(chunk, chunk_size)) {
            // The view refused them: they never counted.
            for (PCNRITEM p = chunk; p;) {
                auto* next = reinterpret_cast<PCNRITEM>(p->rc.preccNextRecord);
                ReleaseEntryTexts(p);
                PRECORDCORE lost = &p->rc;
                WinSendMsg(hwndCnr, CM_FREERECORD, MPFROMP(&lost), MPFROMSHORT(1));
                PMApp::DisplayMessage("Could not insert record");
                p = next;
            }
            Blnce = chunk_balance;
            Blnce_cents = chunk_balance_cents;
        }
        chunk = chunk_last = nullptr;
        chunk_size = 0;
        chunk_balance = Blnce;
        chunk_balance_cents = Blnce_cents;
    };
    // In date order the records are read from all over the batch: the ones a few
    // steps ahead are asked for early.
    constexpr std::size_t kAhead = 16;
    for (std::size_t k = 0; k < n; ++k) {
        const unsigned char* r = order[k];
        if (k + kAhead < n) {
            __builtin_prefetch(order[k + kAhead]);
            __builtin_prefetch(order[k + kAhead] + 64);
        }
        const ULONG i = position.empty() ? static_cast<ULONG>(k) : position[k];
        const auto* checkNum = reinterpret_cast<const char*>(r + kNumbers);
        const std::size_t cchCheckNum = std::strlen(checkNum);
        const char* description = checkNum + cchCheckNum + 1;
        PCNRITEM p = MakeEntry(number(r, 0), number(r, 2), number(r, 3), number(r, 4), description,
                               std::strlen(description), number(r, 5), number(r, 6), checkNum, cchCheckNum,
                               number(r, 1), static_cast<LONG>(firstIndex + i));
        if (!p) {
            insert_chunk(); // what is built goes in before the message
            PMApp::DisplayMessage("Could not allocate record");
            continue;
        }
        p->rc.preccNextRecord = nullptr;
        if (chunk_last)
            chunk_last->rc.preccNextRecord = &p->rc;
        else
            chunk = p;
        chunk_last = p;
        if (++chunk_size == kChunk)
            insert_chunk();
    }
    insert_chunk();
    globalIndex = firstIndex + static_cast<ULONG>(n);
    clear();
}
