// The records wait in a compact form (about 40 bytes for a short description,
// in blocks that never move), and their order comes from a stable counting
// sort on the date alone: the records are in file order already, and that is
// the order of their creation numbers. A date too wide to pack (only a strange
// file has one) leaves the batch in file order; the refresh sorts it then.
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

struct Dated {
    std::uint32_t date;  // year, month, day
    std::uint32_t index; // file position
    const unsigned char* record;
};

// Stable LSD counting sort by date, a byte at a time; a byte that every date
// shares costs no pass.
void sort_by_date(std::vector<Dated>& v)
{
    std::vector<Dated> buffer(v.size());
    for (int d = 0; d < 4; ++d) {
        std::size_t counts[256] = {};
        for (const Dated& x : v)
            ++counts[(x.date >> (8 * d)) & 0xff];
        if (counts[(v[0].date >> (8 * d)) & 0xff] == v.size())
            continue;
        std::size_t sum = 0;
        for (std::size_t& c : counts) {
            const std::size_t k = c;
            c = sum;
            sum += k;
        }
        for (const Dated& x : v)
            buffer[counts[(x.date >> (8 * d)) & 0xff]++] = x;
        v.swap(buffer);
    }
}

ULONG number(const unsigned char* record, int i)
{
    ULONG v;
    std::memcpy(&v, record + i * sizeof(ULONG), sizeof v);
    return v;
}

} // namespace

unsigned char* EntryBatch::room(std::size_t bytes)
{
    if (kBlockBytes - block_used_ < bytes) {
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes));
        block_used_ = 0;
    }
    unsigned char* p = blocks_.back().get() + block_used_;
    block_used_ += bytes;
    return p;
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
    records_.push_back(p);
    if (yy > 0xffff || mm > 0xff || dd > 0xff)
        dates_packable_ = false;
}

void EntryBatch::Build()
{
    const std::size_t n = records_.size();
    std::vector<Dated> order;
    const ULONG firstIndex = globalIndex;
    // Creation numbers compare as signed numbers: file order is their order only
    // while they do not pass from positive to negative.
    const bool numbers_ascend =
        n == 0 || static_cast<LONG>(firstIndex) <= static_cast<LONG>(firstIndex + static_cast<ULONG>(n - 1));
    if (n > 1 && dates_packable_ && numbers_ascend) {
        // The pointers are not needed beside the order: they go before the
        // entries take their memory.
        order.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char* r = records_[i];
            order[i] = {number(r, 4) << 16 | number(r, 2) << 8 | number(r, 3), static_cast<std::uint32_t>(i), r};
        }
        sort_by_date(order);
        records_.clear();
        records_.shrink_to_fit();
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
        const std::size_t i = order.empty() ? k : order[k].index;
        const unsigned char* r = order.empty() ? records_[k] : order[k].record;
        if (!order.empty() && k + kAhead < n) {
            __builtin_prefetch(order[k + kAhead].record);
            __builtin_prefetch(order[k + kAhead].record + 64);
        }
        const auto* checkNum = reinterpret_cast<const char*>(r + kNumbers);
        const std::size_t cchCheckNum = std::strlen(checkNum);
        const char* description = checkNum + cchCheckNum + 1;
        PCNRITEM p = MakeEntry(number(r, 0), number(r, 2), number(r, 3), number(r, 4), description,
                               std::strlen(description), number(r, 5), number(r, 6), checkNum, cchCheckNum,
                               number(r, 1), static_cast<LONG>(firstIndex + static_cast<ULONG>(i)));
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

    records_.clear();
    records_.shrink_to_fit();
    blocks_.clear();
    block_used_ = kBlockBytes;
    dates_packable_ = true;
}
