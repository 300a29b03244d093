// Compact allocator for container records: every record is carved from large
// mapped chunks; freed records go to free lists by size and are reused.
//
// The container keeps its bookkeeping for a record inside the record's own
// header, in ptlIcon, which has no use in details view (the only view this
// container has): ptlIcon.x holds the record's item position, ptlIcon.y its size
// and state. So a record costs nothing beyond its own bytes; the program must
// leave ptlIcon alone (the header, but for cb, is the container's).
//
// A record is also named in 32 bits (Ref): its chunk's number, in the order the
// chunks were made, and its place in the chunk in 8-byte units. A table of the
// chunks by number turns a Ref into the record's address at once; the item
// order holds Refs, half the size of pointers.
#pragma once

#include <pm/container.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pm::container {

class RecordPool {
public:
    // Largest record (header and extra bytes) the pool hands out.
    static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

    // A record named by its chunk's number and its place in the chunk.
    using Ref = std::uint32_t;
    static constexpr unsigned kPlaceBits = CNR_REF_PLACE_BITS;
    static constexpr Ref kPlaceMask = (Ref{1} << kPlaceBits) - 1;
    // Most chunks a pool maps: 8 MiB of small chunks, then 1016 of 32 MiB, about
    // 32 GiB of records. Beyond it allocate fails.
    static constexpr std::size_t kMaxChunks = std::size_t{1} << (32 - kPlaceBits);

    // A pool that maps at most most_chunks chunks (fewer than kMaxChunks only
    // for tests of what happens at the limit).
    explicit RecordPool(std::size_t most_chunks = kMaxChunks);
    ~RecordPool();
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // A zero-filled record of sizeof(MINIRECORDCORE) + extra bytes, its cb set to
    // sizeof(MINIRECORDCORE); null when it is too large or memory is exhausted.
    PRECORDCORE allocate(std::size_t extra);
    // Returns a record made by allocate. When the last live record goes, every
    // chunk goes back to the system.
    void release(PRECORDCORE record);
    // Gives back every chunk at once; records still out become invalid.
    void release_everything();

    // True when the pointer is a live record of this pool.
    bool owns(const void* record) const { return find(record, nullptr); }
    // Like owns; *ref (when not null) gets the record's Ref.
    bool find(const void* record, Ref* ref) const;
    // The record a Ref of a live record names.
    PRECORDCORE record_of(Ref ref) const { return record_in(numbered_.data(), ref); }
    // The same from the chunk table, for loops that keep it at hand.
    static PRECORDCORE record_in(unsigned char* const* table, Ref ref)
    {
        return reinterpret_cast<PRECORDCORE>(table[ref >> kPlaceBits] + std::size_t{ref & kPlaceMask} * kUnit);
    }
    // The chunks' addresses by number, for CnrItemAt; the table stays where it
    // is as long as the pool.
    unsigned char* const* chunk_table() const { return numbered_.data(); }

    // The bookkeeping kept in a record's ptlIcon.
    static std::uint32_t position(const MINIRECORDCORE* r) { return static_cast<std::uint32_t>(r->ptlIcon.x); }
    static void set_position(PRECORDCORE r, std::size_t p)
    {
        r->ptlIcon.x = static_cast<LONG>(static_cast<std::uint32_t>(p));
    }
    static std::uint32_t bits(const MINIRECORDCORE* r) { return static_cast<std::uint32_t>(r->ptlIcon.y); }
    static void set_bits(PRECORDCORE r, std::uint32_t b) { r->ptlIcon.y = static_cast<LONG>(b); }
    static void add_bits(PRECORDCORE r, std::uint32_t b) { set_bits(r, bits(r) | b); }
    static void clear_bits(PRECORDCORE r, std::uint32_t b) { set_bits(r, bits(r) & ~b); }
    // Bytes of a record made by allocate, header included (at least what was asked).
    static std::size_t record_bytes(const MINIRECORDCORE* r) { return (bits(r) & kUnitsMask) * kUnit; }

    // State bits.
    static constexpr std::uint32_t kLive = 1u << 31;     // allocated, not yet released
    static constexpr std::uint32_t kInView = 1u << 30;   // inserted in the view
    static constexpr std::uint32_t kSetAside = 1u << 29; // by a sort, while it runs
    static constexpr std::uint32_t kUnitsMask = 0x0000ffffu;
    // Marks a record as one of ours, so that a stray pointer is rarely taken for one.
    static constexpr std::uint32_t kMagicMask = 0x0fff0000u;
    static constexpr std::uint32_t kMagic = 0x0a5c0000u;

    std::size_t live() const { return live_; }

    // Calls f(record, ref) for every live record, in the order they lie in memory.
    template <class F> void each_in_memory_order(F f) const
    {
        for (std::size_t c = 0; c < chunks_.size(); ++c)
            each_in_chunk(c, f);
    }
    // The chunks the records lie in, in the order of their addresses; f for
    // every live record of chunk c (f(record, ref)), in the order they lie in it.
    std::size_t chunk_count() const { return chunks_.size(); }
    template <class F> void each_in_chunk(std::size_t chunk, F f) const
    {
        const Chunk& c = chunks_[chunk];
        const unsigned char* end = c.base + (c.base == current_ ? static_cast<std::size_t>(bump_ - c.base) : c.used);
        const Ref number = static_cast<Ref>(c.number) << kPlaceBits;
        for (const unsigned char* p = c.base; p < end;) {
            auto* r = reinterpret_cast<PRECORDCORE>(const_cast<unsigned char*>(p));
            const std::uint32_t b = bits(r);
            const std::size_t units = b & kUnitsMask;
            if (units == 0)
                break; // cannot happen: every carved slot has its size
            if ((b & (kMagicMask | kLive)) == (kMagic | kLive))
                f(r, number | static_cast<Ref>(static_cast<std::size_t>(p - c.base) / kUnit));
            p += units * kUnit;
        }
    }
    std::size_t mapped_bytes() const { return mapped_; }

private:
    static constexpr std::size_t kChunkBytes = 1024 * 1024;
    // Once this much is mapped, chunks are large and backed by huge pages where
    // the system offers them: a register of a million entries then costs a few
    // hundred page faults to build instead of fifty thousand.
    static constexpr std::size_t kLargeFrom = 8 * kChunkBytes;
    static constexpr std::size_t kLargeChunkBytes = 32 * kChunkBytes;
    static constexpr std::size_t kUnit = CNR_REF_UNIT;
    static_assert(kLargeChunkBytes / kUnit <= kPlaceMask + 1, "every place of a chunk has a Ref");

    struct Chunk {
        unsigned char* base;
        std::size_t bytes;
        std::size_t used; // carved from the start; for the newest chunk see bump_
        std::size_t number;
    };

    void* carve(std::size_t units);
    unsigned char* map_chunk(std::size_t* bytes);
    void unmap_all();

    std::vector<Chunk> chunks_;            // sorted by address
    std::vector<unsigned char*> numbered_; // the chunks' bases by number, kMaxChunks long
    std::size_t most_chunks_;
    std::size_t mapped_ = 0;
    unsigned char* current_ = nullptr; // the chunk bump_ carves from
    unsigned char* bump_ = nullptr;    // next free byte of the newest chunk
    unsigned char* bump_end_ = nullptr;
    std::vector<void*> free_heads_; // by size in units
    std::size_t live_ = 0;
};

} // namespace pm::container
