// Blocks are mapped straight from the system: their untouched tails cost no
// resident memory, and letting them go gives the memory back at once. A small
// register takes 64 KiB blocks; from 1 MiB mapped on they grow to 4 MiB.
#include "register/packed_texts.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace packed_texts {

namespace {

constexpr std::size_t kSmallBlock = 64 * 1024;
constexpr std::size_t kLargeBlock = 4 * 1024 * 1024;
constexpr std::size_t kLargeFrom = 1024 * 1024;
constexpr std::size_t kHugeFrom = 8 * 1024 * 1024;

struct Block {
    char* base;
    std::size_t bytes;
};

// One instance serves the whole program. Nothing here takes a lock, so callers on several threads
// would have to serialize their calls.
struct Room {
    std::vector<Block> blocks; // sorted by address
    std::size_t mapped = 0;
    char* bump = nullptr; // the free part of the newest small/large block
    char* bump_end = nullptr;
    std::size_t holders = 0;
    unsigned long fail_in = 0; // 0: no failure armed
};

Room& room()
{
    static Room r;
    return r;
}

bool armed_failure()
{
    Room& r = room();
    if (r.fail_in == 0)
        return false;
    // FailTake(2) lets one call pass (2 to 1) and fails the next (1 to 0); at 0 the failure is
    // disarmed, so later calls go through again.
    return --r.fail_in == 0;
}

char* map_block(std::size_t bytes)
{
    void* mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED)
        return nullptr;
    Room& r = room();
    const Block b{static_cast<char*>(mem), bytes};
    // Inserting at the upper bound keeps the blocks sorted by address, which the binary search in
    // HoldsSearched depends on.
    r.blocks.insert(std::upper_bound(r.blocks.begin(), r.blocks.end(), b,
                        [](const Block& x, const Block& y) { return x.base < y.base; }),
        b);
    r.mapped += bytes;
    return b.base;
}

void unmap_all()
{
    Room& r = room();
    for (const Block& b : r.blocks)
        munmap(b.base, b.bytes);
    r.blocks.clear();
    r.blocks.shrink_to_fit();
    // Holds tests this range before any search, so a stale one would still claim addresses that
    // are no longer mapped.
    last_block = {};
    r.mapped = 0;
    r.bump = r.bump_end = nullptr;
}

std::size_t page_rounded(std::size_t bytes)
{
    constexpr std::size_t kPage = 4096;
    // Rounds up to whole pages: 4096 stays 4096, 4097 becomes 8192.
    return (bytes + kPage - 1) / kPage * kPage;
}

} // namespace

char* Take(std::size_t bytes)
{
    Room& r = room();
    if (armed_failure())
        return nullptr;
    // When the free part is too short, a new block replaces it and the bytes left over stay
    // unused. Before the first block both pointers are null, so the free part is 0 and the first
    // request maps one.
    if (static_cast<std::size_t>(r.bump_end - r.bump) < bytes) {
        const std::size_t size = std::max(r.mapped < kLargeFrom ? kSmallBlock : kLargeBlock, page_rounded(bytes));
        char* base = map_block(size);
        if (!base)
            return nullptr;
        r.bump = base;
        r.bump_end = base + size;
    }
    char* p = r.bump;
    r.bump += bytes;
    ++r.holders;
    return p;
}

char* TakeRun(std::size_t bytes, std::size_t count)
{
    Room& r = room();
    if (armed_failure())
        return nullptr;
    char* p = nullptr;
    // Up to 16 KiB the run shares the bump block; a larger one gets its own mapping and leaves
    // bump alone, so the rest of the current block still serves later calls.
    if (bytes <= kSmallBlock / 4) {
        if (static_cast<std::size_t>(r.bump_end - r.bump) < bytes) {
            char* base = map_block(kSmallBlock);
            if (!base)
                return nullptr;
            r.bump = base;
            r.bump_end = base + kSmallBlock;
        }
        p = r.bump;
        r.bump += bytes;
    } else {
        p = map_block(page_rounded(bytes));
        if (!p)
            return nullptr;
#ifdef MADV_HUGEPAGE
        if (bytes >= kHugeFrom)
            madvise(p, page_rounded(bytes), MADV_HUGEPAGE); // only advice
#endif
    }
    r.holders += count;
    return p;
}

void Released(std::size_t count)
{
    Room& r = room();
    // A count above the holders left ends at 0 instead of wrapping to a huge number that would
    // keep the blocks mapped.
    r.holders = count < r.holders ? r.holders - count : 0;
    if (r.holders == 0 && !r.blocks.empty())
        unmap_all();
}

LastBlock last_block;

bool HoldsSearched(const void* p)
{
    const Room& r = room();
    const char* c = static_cast<const char*>(p);
    // upper_bound finds the first block that starts beyond p, so the block before it is the one
    // candidate; if there is none, p lies below all of them.
    auto at =
        std::upper_bound(r.blocks.begin(), r.blocks.end(), c, [](const char* x, const Block& b) { return x < b.base; });
    if (at == r.blocks.begin())
        return false;
    --at;
    if (c >= at->base + at->bytes)
        return false;
    last_block = {at->base, at->base + at->bytes};
    return true;
}

std::size_t Holders()
{
    return room().holders;
}

std::size_t MappedBytes()
{
    return room().mapped;
}

void FailTake(unsigned long nth)
{
    room().fail_in = nth;
}

} // namespace packed_texts
