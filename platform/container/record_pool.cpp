// Chunks are mapped straight from the system so that their untouched tails cost
// no resident memory and an emptied pool gives everything back at once.
#include "record_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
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

static_assert(sizeof(RecordTag) == 8, "the tag keeps records 8-byte aligned");

RecordPool::~RecordPool()
{
    unmap_all();
}

void RecordPool::unmap_all()
{
    for (const Chunk& c : chunks_) {
        POOL_UNPOISON(c.base, kChunkBytes);
        munmap(c.base, kChunkBytes);
    }
    chunks_.clear();
    free_heads_.clear();
    bump_ = bump_end_ = nullptr;
}

void* RecordPool::carve(std::size_t units)
{
    const std::size_t bytes = units * kUnit;
    if (units < free_heads_.size() && free_heads_[units]) {
        void* slot = free_heads_[units];
        // A free slot keeps the next free slot of its size right after its tag.
        void* next;
        std::memcpy(&next, static_cast<unsigned char*>(slot) + sizeof(RecordTag), sizeof next);
        free_heads_[units] = next;
        POOL_UNPOISON(slot, bytes);
        std::memset(slot, 0, bytes);
        return slot;
    }
    if (!bump_ || static_cast<std::size_t>(bump_end_ - bump_) < bytes) {
        void* mem = mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED)
            return nullptr;
        auto* base = static_cast<unsigned char*>(mem);
        auto at = std::upper_bound(chunks_.begin(), chunks_.end(), base,
                                   [](const unsigned char* b, const Chunk& c) { return b < c.base; });
        chunks_.insert(at, Chunk{base});
        POOL_POISON(base, kChunkBytes);
        bump_ = base;
        bump_end_ = base + kChunkBytes;
    }
    void* slot = bump_;
    bump_ += bytes;
    POOL_UNPOISON(slot, bytes); // fresh mapped memory is already zero
    return slot;
}

PRECORDCORE RecordPool::allocate(std::size_t extra)
{
    if (extra > kMaxRecordBytes - sizeof(MINIRECORDCORE))
        return nullptr;
    const std::size_t units = (sizeof(RecordTag) + sizeof(MINIRECORDCORE) + extra + kUnit - 1) / kUnit;
    void* slot = carve(units);
    if (!slot)
        return nullptr;
    auto* t = static_cast<RecordTag*>(slot);
    t->position = 0;
    t->bits = static_cast<std::uint32_t>(units) | kMagic | kLive;
    auto* record = reinterpret_cast<PRECORDCORE>(static_cast<unsigned char*>(slot) + sizeof(RecordTag));
    record->cb = sizeof(MINIRECORDCORE);
    ++live_;
    return record;
}

void RecordPool::release(PRECORDCORE record)
{
    RecordTag& t = tag(record);
    const std::size_t units = t.bits & kUnitsMask;
    t.bits = static_cast<std::uint32_t>(units) | kMagic; // no longer live
    t.position = 0;
    auto* slot = reinterpret_cast<unsigned char*>(&t);
    if (units >= free_heads_.size())
        free_heads_.resize(units + 1, nullptr);
    void* next = free_heads_[units];
    std::memcpy(slot + sizeof(RecordTag), &next, sizeof next);
    free_heads_[units] = slot;
    // Everything past the tag and the free-list link is off limits until reused.
    constexpr std::size_t kKept = sizeof(RecordTag) + sizeof(void*);
    POOL_POISON(slot + kKept, units * kUnit - kKept);
    if (--live_ == 0)
        unmap_all();
}

void RecordPool::release_everything()
{
    unmap_all();
    live_ = 0;
}

bool RecordPool::owns(const void* record) const
{
    auto* p = static_cast<const unsigned char*>(record);
    auto at = std::upper_bound(chunks_.begin(), chunks_.end(), p,
                               [](const unsigned char* b, const Chunk& c) { return b < c.base; });
    if (at == chunks_.begin())
        return false;
    --at;
    if (p < at->base + sizeof(RecordTag) || p >= at->base + kChunkBytes)
        return false;
    if ((reinterpret_cast<std::uintptr_t>(p) % kUnit) != 0)
        return false;
    if (bump_ && p >= bump_ + sizeof(RecordTag) && p < bump_end_)
        return false; // not carved yet
    const auto& t = tag(static_cast<const MINIRECORDCORE*>(record));
    return (t.bits & (kMagicMask | kLive)) == (kMagic | kLive);
}

} // namespace pm::container
