// Compact allocator for container records: every record is carved from large
// mapped chunks, with a small hidden tag in front of it for the store's own
// bookkeeping. Freed records go to free lists by size and are reused.
#pragma once

#include <pm/container.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pm::container {

// The hidden bytes in front of every record. The program never sees them.
struct RecordTag {
    std::uint32_t position; // index in item order while the record is in a view
    std::uint32_t bits;     // size in 8-byte units and the state flags below
};

class RecordPool {
public:
    // Largest record (header and extra bytes) the pool hands out.
    static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

    RecordPool() = default;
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
    bool owns(const void* record) const;

    static RecordTag& tag(PRECORDCORE record)
    {
        return *reinterpret_cast<RecordTag*>(reinterpret_cast<unsigned char*>(record) - sizeof(RecordTag));
    }
    static const RecordTag& tag(const MINIRECORDCORE* record)
    {
        return *reinterpret_cast<const RecordTag*>(reinterpret_cast<const unsigned char*>(record) -
                                                   sizeof(RecordTag));
    }

    // Tag flags.
    static constexpr std::uint32_t kLive = 1u << 31;   // allocated, not yet released
    static constexpr std::uint32_t kInView = 1u << 30; // inserted in the view
    static constexpr std::uint32_t kUnitsMask = 0x0000ffffu;
    // Marks a tag as one of ours, so that a stray pointer is rarely taken for a record.
    static constexpr std::uint32_t kMagicMask = 0x0fff0000u;
    static constexpr std::uint32_t kMagic = 0x0a5c0000u;

    std::size_t live() const { return live_; }
    std::size_t mapped_bytes() const { return chunks_.size() * kChunkBytes; }

private:
    static constexpr std::size_t kChunkBytes = 1024 * 1024;
    static constexpr std::size_t kUnit = 8;

    struct Chunk {
        unsigned char* base;
    };

    void* carve(std::size_t units);
    void unmap_all();

    std::vector<Chunk> chunks_;
    unsigned char* bump_ = nullptr; // next free byte of the newest chunk
    unsigned char* bump_end_ = nullptr;
    std::vector<void*> free_heads_; // by size in units
    std::size_t live_ = 0;
};

} // namespace pm::container
