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
} // namespace

WindowRecord* find_window(HWND hwnd)
{
    auto& records = table();
    auto it = records.find(hwnd);
    if (it == records.end())
        return nullptr;
    return it->second.get();
}

WindowRecord& new_window_record()
{
    auto record = std::make_unique<WindowRecord>();
    record->handle = next_handle++;
    auto& slot = table()[record->handle];
    slot = std::move(record);
    return *slot;
}

WindowRecord& fixed_window_record(HWND handle)
{
    auto record = std::make_unique<WindowRecord>();
    record->handle = handle;
    auto& slot = table()[handle];
    slot = std::move(record);
    return *slot;
}

void free_window_record(HWND hwnd)
{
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
