// File handles: a fixed table of slots. A handle carries its slot and a
// generation, so a closed handle stays invalid when its slot is used again, and a
// lookup is two loads with no lock, cheap enough for one call per field.
#include "platform/dos/open_file.h"

#include <array>
#include <atomic>
#include <mutex>

namespace pm::dos {
namespace {

constexpr ULONG kSlotBits = 12;
constexpr ULONG kSlotCount = 1u << kSlotBits;
constexpr ULONG kGenerationLimit = 1u << (32 - kSlotBits);

struct Slot {
    std::atomic<HFILE> handle{0};
    std::atomic<OpenFile*> file{nullptr};
    ULONG generation = 0;
};

std::array<Slot, kSlotCount> slots;
std::mutex table_mutex;
ULONG next_slot = 0;

} // namespace

OpenFile* find_file(HFILE handle)
{
    if (handle == 0)
        return nullptr;
    Slot& slot = slots[handle & (kSlotCount - 1)];
    if (slot.handle.load(std::memory_order_acquire) != handle)
        return nullptr;
    return slot.file.load(std::memory_order_acquire);
}

HFILE add_file(std::unique_ptr<OpenFile> file)
{
    std::lock_guard lock(table_mutex);
    for (ULONG tried = 0; tried < kSlotCount; ++tried) {
        ULONG index = (next_slot + tried) % kSlotCount;
        Slot& slot = slots[index];
        if (slot.handle.load(std::memory_order_relaxed) != 0)
            continue;
        slot.generation = slot.generation + 1 < kGenerationLimit ? slot.generation + 1 : 1;
        HFILE handle = (slot.generation << kSlotBits) | index;
        slot.file.store(file.release(), std::memory_order_release);
        slot.handle.store(handle, std::memory_order_release);
        next_slot = (index + 1) % kSlotCount;
        return handle;
    }
    return 0;
}

std::unique_ptr<OpenFile> remove_file(HFILE handle)
{
    std::lock_guard lock(table_mutex);
    if (handle == 0)
        return nullptr;
    Slot& slot = slots[handle & (kSlotCount - 1)];
    if (slot.handle.load(std::memory_order_relaxed) != handle)
        return nullptr;
    slot.handle.store(0, std::memory_order_release);
    return std::unique_ptr<OpenFile>(slot.file.exchange(nullptr, std::memory_order_acq_rel));
}

} // namespace pm::dos
