// Handle table: maps window handles to records; handles are never reused.
#include "manager.h"

#include <unordered_map>

namespace pm::wm {

namespace {
std::unordered_map<HWND, std::unique_ptr<WindowRecord>>& table()
{
    static std::unordered_map<HWND, std::unique_ptr<WindowRecord>> records;
    return records;
}
// Handles below this value are the fixed ones (desktop, object window, z-order
// places). The counter survives WinTerminate, so even a later connection in the
// same process never sees an old handle again.
HWND next_handle = 0x00010001;

// The window last looked up: a walk of a register sends thousands of messages in
// a row to the same window, and each send looks its window up several times.
// Records never move (each is its own allocation), so the pointer stays good
// until the record is erased, which forgets it.
HWND last_hwnd = 0;
WindowRecord* last_record = nullptr;

void forget_last(HWND hwnd)
{
    if (hwnd == last_hwnd || hwnd == 0) {
        last_hwnd = 0;
        last_record = nullptr;
    }
}
} // namespace

WindowRecord* find_window(HWND hwnd)
{
    if (hwnd == last_hwnd && last_record)
        return last_record;
    auto& records = table();
    auto it = records.find(hwnd);
    if (it == records.end())
        return nullptr;
    last_hwnd = hwnd;
    last_record = it->second.get();
    return last_record;
}

WindowRecord& new_window_record()
{
    auto record = std::make_unique<WindowRecord>();
    record->handle = next_handle++;
    forget_last(record->handle);
    auto& slot = table()[record->handle];
    slot = std::move(record);
    return *slot;
}

WindowRecord& fixed_window_record(HWND handle)
{
    auto record = std::make_unique<WindowRecord>();
    record->handle = handle;
    forget_last(handle); // a fixed handle's record may be replaced
    auto& slot = table()[handle];
    slot = std::move(record);
    return *slot;
}

void free_window_record(HWND hwnd)
{
    forget_last(hwnd);
    table().erase(hwnd);
}

std::vector<HWND> all_windows()
{
    std::vector<HWND> handles;
    for (auto& [handle, record] : table())
        handles.push_back(handle);
    return handles;
}

void clear_window_records()
{
    forget_last(0);
    table().clear();
}

ControlState* control_state(HWND hwnd)
{
    WindowRecord* record = find_window(hwnd);
    return record ? record->control.get() : nullptr;
}

void set_control_state(HWND hwnd, std::unique_ptr<ControlState> state)
{
    if (WindowRecord* record = find_window(hwnd))
        record->control = std::move(state);
}

} // namespace pm::wm
