// Chunks are mapped straight from the system so that their untouched tails cost
// no resident memory and an emptied pool gives everything back at once.
#include "record_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// Hands out zeroed record slots from mapped chunks and takes them back. allocate gets its slot
// from carve, which prefers a freed slot of the same size, then the rest of the newest chunk, then
// a new one from map_chunk. release puts slots on the list for their size, and unmap_all drops
// everything once no record is live. find tells whether a pointer is a live record, using the
// address-sorted chunk list and the state bits in the header. Under AddressSanitizer, memory not
// handed out is poisoned.
#define PM_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PM_POOL_ASAN 1
#endif
#endif

#ifdef PM_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace pm::container {

namespace {

// A free slot keeps its header up to and with preccNextRecord readable: its
// state bits (not live) and, in preccNextRecord, the next free slot of its size.
constexpr std::size_t kFreeKept = offsetof(MINIRECORDCORE, preccNextRecord) + sizeof(PRECORDCORE);
static_assert(sizeof(MINIRECORDCORE) % 8 == 0, "records stay 8-byte aligned");

} // namespace

// The limit is clamped because a chunk's number indexes numbered_, which has kMaxChunks places
// from the start and so need not grow.
RecordPool::RecordPool(std::size_t most_chunks)
    : numbered_(kMaxChunks, nullptr), most_chunks_(std::min(most_chunks, kMaxChunks))
{ }

RecordPool::~RecordPool()
{
    unmap_all();
}

// Leaves live_ to its callers. numbered_ is refilled with nulls, not emptied, so that a table
// pointer from chunk_table stays valid.
void RecordPool::unmap_all()
{
    for (const Chunk& c : chunks_) {
        // Poison marks belong to addresses, so they are lifted before the range goes back and may
        // be mapped for something else.
        POOL_UNPOISON(c.base, c.bytes);
        munmap(c.base, c.bytes);
    }
    chunks_.clear();
    std::fill(numbered_.begin(), numbered_.end(), nullptr);
    mapped_ = 0;
    free_heads_.clear();
    bump_ = bump_end_ = nullptr;
    current_ = nullptr;
}

// Sizes must match exactly: a larger free slot is neither split nor used for a smaller record.
void* RecordPool::carve(std::size_t units)
{
    const std::size_t bytes = units * kUnit;
    if (units < free_heads_.size() && free_heads_[units]) {
        auto* slot = static_cast<PRECORDCORE>(free_heads_[units]);
        // The link lies inside the slot, so it must be read before the memset wipes it.
        free_heads_[units] = slot->preccNextRecord;
        POOL_UNPOISON(slot, bytes);
        std::memset(static_cast<void*>(slot), 0, bytes);
        return slot;
    }
    if (!bump_ || static_cast<std::size_t>(bump_end_ - bump_) < bytes) {
        if (chunks_.size() == most_chunks_)
            return nullptr; // no number left for another chunk
        std::size_t chunk_bytes = 0;
        unsigned char* base = map_chunk(&chunk_bytes);
        if (!base)
            return nullptr;
        // The outgoing chunk's fill level exists only in bump_ until now. Without storing it,
        // each_in_chunk would stop at 0 and miss that chunk's records.
        if (current_)
            for (Chunk& c : chunks_)
                if (c.base == current_)
                    c.used = static_cast<std::size_t>(bump_ - current_);
        // Chunks go only all together, so the count is a free number: 0 for the first, 1 for the
        // second. Refs rely on it staying fixed while the sorted insertion below shifts the
        // entries.
        const Chunk chunk{base, chunk_bytes, 0, chunks_.size()};
        numbered_[chunk.number] = base;
        chunks_.insert(std::upper_bound(chunks_.begin(), chunks_.end(), chunk,
                           [](const Chunk& a, const Chunk& b) { return a.base < b.base; }),
            chunk);
        mapped_ += chunk_bytes;
        POOL_POISON(base, chunk_bytes);
        bump_ = base;
        bump_end_ = base + chunk_bytes;
        current_ = base;
    }
    void* slot = bump_;
    bump_ += bytes;
    POOL_UNPOISON(slot, bytes); // fresh mapped memory is already zero
    return slot;
}

unsigned char* RecordPool::map_chunk(std::size_t* bytes)
{
    // Eight chunks of 1 MiB bring mapped_ to 8 MiB, so the ninth is the first large one.
    if (mapped_ < kLargeFrom) {
        void* mem = mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED)
            return nullptr;
        *bytes = kChunkBytes;
        return static_cast<unsigned char*>(mem);
    }
    // Mapped with room to spare so that the chunk can start on a huge page.
    constexpr std::size_t kHuge = 2 * 1024 * 1024;
    void* mem = mmap(nullptr, kLargeChunkBytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED)
        return nullptr;
    auto* raw = static_cast<unsigned char*>(mem);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(raw);
    // With raw at 3 MiB, head is 1 MiB: the chunk runs from 4 to 36 MiB, and the last 1 MiB of the
    // 34 mapped is cut off below. The outer remainder makes head 0 when raw is already aligned.
    const std::size_t head = (kHuge - at % kHuge) % kHuge;
    if (head)
        munmap(raw, head);
    if (kHuge - head)
        munmap(raw + head + kLargeChunkBytes, kHuge - head);
    unsigned char* base = raw + head;
#ifdef MADV_HUGEPAGE
    madvise(base, kLargeChunkBytes, MADV_HUGEPAGE); // only advice: without it, plain pages
#endif
    *bytes = kLargeChunkBytes;
    return base;
}

PRECORDCORE RecordPool::allocate(std::size_t extra)
{
    // Comparing before adding keeps a huge extra from wrapping around to a small size.
    if (extra > kMaxRecordBytes - sizeof(MINIRECORDCORE))
        return nullptr;
    // Rounds up to whole units: with 8-byte units, 61 bytes take 8 units, or 64 bytes. The size
    // limit keeps the count within kUnitsMask.
    const std::size_t units = (sizeof(MINIRECORDCORE) + extra + kUnit - 1) / kUnit;
    auto* record = static_cast<PRECORDCORE>(carve(units));
    if (!record)
        return nullptr;
    record->cb = sizeof(MINIRECORDCORE);
    set_position(record, 0);
    set_bits(record, static_cast<std::uint32_t>(units) | kMagic | kLive);
    ++live_;
    return record;
}

// Does not check its argument: the record must be live and from this pool, since its size is read
// from its own header.
void RecordPool::release(PRECORDCORE record)
{
    const std::size_t units = bits(record) & kUnitsMask;
    // The size stays in the header because each_in_chunk needs it to step over the free slot.
    set_bits(record, static_cast<std::uint32_t>(units) | kMagic); // no longer live
    set_position(record, 0);
    if (units >= free_heads_.size())
        free_heads_.resize(units + 1, nullptr);
    record->preccNextRecord = static_cast<PRECORDCORE>(free_heads_[units]);
    free_heads_[units] = record;
    // Everything past the kept header is off limits until the slot is reused.
    POOL_POISON(reinterpret_cast<unsigned char*>(record) + kFreeKept, units * kUnit - kFreeKept);
    // This unmaps the slot just linked as well, so nothing may touch record afterwards.
    if (--live_ == 0)
        unmap_all();
}

void RecordPool::release_everything()
{
    unmap_all();
    live_ = 0;
}

bool RecordPool::find(const void* record, Ref* ref) const
{
    auto* p = static_cast<const unsigned char*>(record);
    // Finds the first chunk that starts above p; the one before it is the only chunk that can
    // contain p.
    auto at = std::upper_bound(
        chunks_.begin(), chunks_.end(), p, [](const unsigned char* x, const Chunk& c) { return x < c.base; });
    if (at == chunks_.begin())
        return false;
    const Chunk& chunk = *(at - 1);
    // The whole header must lie in the chunk, because its state bits are read below.
    if (p + sizeof(MINIRECORDCORE) > chunk.base + chunk.bytes)
        return false;
    if ((reinterpret_cast<std::uintptr_t>(p) % kUnit) != 0)
        return false;
    if (bump_ && p >= bump_ && p < bump_end_)
        return false; // not carved yet
    const std::uint32_t b = bits(static_cast<const MINIRECORDCORE*>(record));
    // A released slot keeps the magic but has lost kLive, so it fails here.
    if ((b & (kMagicMask | kLive)) != (kMagic | kLive))
        return false;
    // In chunk number 3, a record 4096 bytes from the base has place 512 with 8-byte units, giving
    // 3 << kPlaceBits | 512.
    if (ref)
        *ref = static_cast<Ref>(chunk.number << kPlaceBits) |
            static_cast<Ref>(static_cast<std::size_t>(p - chunk.base) / kUnit);
    return true;
}

} // namespace pm::container
