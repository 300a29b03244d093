// Maps the CM_* messages onto the window's RecordStore, which lives in the
// window record as its control state.
#include "container_proc.h"

#include "container_input.h"

#include "platform/wm/control_state_store.h"

#include <pm/container.h>
#include <pm/win.h>

#include <memory>

namespace pm {

namespace {

// Serves the window messages of a container. container_window_proc hands the CM_* range to
// container_message and the input messages to container_input, both working on the ContainerState
// that state_of finds; what is left goes to WinDefWindowProc. WM_CREATE sets the state as the
// window's control state, and state_of makes one if it is missing. A single cached handle and
// pointer shorten the lookup, so forget_cached must run before a state is replaced or torn down.
// After WM_DESTROY the state is empty and marked destroyed, and both lookups then answer null.
struct ContainerState final : wm::ControlState {
    container::RecordStore store;
    container::InputState input;
    // Set by WM_DESTROY and not reset. It lets state_of tell a window on its way out from one that
    // has no state yet, so a late message does not build a fresh store.
    bool destroyed = false;
};

// The container last reached. Window handles are never reused, so a handle that
// matches still names the same window; the entry is dropped when that window is
// destroyed or gets a new state.
HWND cached_hwnd = 0;
// Does not own the state: the window's control state does. Null while nothing is cached.
ContainerState* cached_state = nullptr;

// Clears the entry only when it belongs to hwnd, so destroying one container leaves another's
// entry in place.
void forget_cached(HWND hwnd)
{
    if (cached_hwnd == hwnd) {
        cached_hwnd = 0;
        cached_state = nullptr;
    }
}

ContainerState* state_of(HWND hwnd)
{
    // The pointer is tested too because an empty cache holds handle 0, which a call with hwnd 0
    // would match.
    if (hwnd == cached_hwnd && cached_state)
        return cached_state->destroyed ? nullptr : cached_state;
    // The unchecked cast relies on this procedure's windows carrying a ContainerState.
    // container_store, which accepts any handle, uses dynamic_cast instead.
    auto* state = static_cast<ContainerState*>(wm::control_state(hwnd));
    if (!state) {
        // A container whose WM_CREATE went elsewhere still gets its records.
        auto fresh = std::make_unique<ContainerState>();
        state = fresh.get();
        wm::set_control_state(hwnd, std::move(fresh));
        // Ownership has moved into the call above, so the raw pointer may be used only if the
        // window really kept the object. Reading it back settles that.
        if (wm::control_state(hwnd) != state)
            return nullptr;
    }
    if (state->destroyed)
        return nullptr;
    cached_hwnd = hwnd;
    cached_state = state;
    return state;
}

MRESULT bool_result(bool b)
{
    return MRFROMLONG(b ? TRUE : FALSE);
}

// Negative results survive the trip through the unsigned type: the -1 of a failed removal arrives
// as a ULONG with all bits set, and casting that to LONG gives -1 again.
MRESULT long_result(long v)
{
    return MRFROMLONG(static_cast<ULONG>(static_cast<LONG>(v)));
}

// Relies on the numeric order of the CM_* values. A value inside the range that has no case in
// container_message gets a null result there and does not reach WinDefWindowProc.
bool is_container_message(ULONG msg)
{
    return msg >= CM_ALLOCDETAILFIELDINFO && msg <= CM_SORTRECORD;
}

MRESULT container_message(container::RecordStore& store, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case CM_ALLOCRECORD:
        return MRFROMP(store.allocate_records(LONGFROMMP(mp1), SHORT1FROMMP(mp2)));

    case CM_INSERTRECORD: {
        auto* ri = static_cast<const RECORDINSERT*>(PVOIDFROMMP(mp2));
        // The caller states its structure's size in cb. A shorter one is refused before the store
        // reads members it may not have; a longer one is accepted.
        if (!ri || ri->cb < sizeof(RECORDINSERT))
            return long_result(0);
        if (!store.insert(static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)), *ri))
            return long_result(0);
        // The count is taken after the insertion and covers the whole store: adding 3 records to 5
        // returns 8.
        return long_result(static_cast<long>(store.size()));
    }

    case CM_QUERYRECORD: {
        const USHORT cmd = SHORT1FROMMP(mp2);
        const USHORT order = SHORT2FROMMP(mp2);
        // In details view z-order and item order are the same.
        if (order != CMA_ITEMORDER && order != CMA_ZORDER)
            return nullptr;
        auto* record = static_cast<PRECORDCORE>(PVOIDFROMMP(mp1));
        switch (cmd) {
        case CMA_FIRST:
            return MRFROMP(store.first());
        case CMA_LAST:
            return MRFROMP(store.last());
        case CMA_NEXT:
            return MRFROMP(store.next(record));
        case CMA_PREV:
            return MRFROMP(store.previous(record));
        default:
            return nullptr;
        }
    }

    case CM_QUERYRECORDEMPHASIS: {
        auto* after = static_cast<PRECORDCORE>(PVOIDFROMMP(mp1));
        // CMA_FIRST comes as a small number in the place of a pointer. It must become null here,
        // before the store takes it for the address of a record.
        if (reinterpret_cast<ULONG_PTR>(mp1) == CMA_FIRST)
            after = nullptr;
        return MRFROMP(store.query_emphasis(after, SHORT1FROMMP(mp2)));
    }

    case CM_SETRECORDEMPHASIS:
        return bool_result(
            store.set_emphasis(static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2) != 0, SHORT2FROMMP(mp2)));

    case CM_REMOVERECORD:
        return long_result(
            store.remove(static_cast<PRECORDCORE*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));

    case CM_FREERECORD:
        return bool_result(store.free_records(static_cast<PRECORDCORE*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2)));

    case CM_INVALIDATERECORD:
        store.invalidate();
        return bool_result(true);

    case CM_SORTRECORD:
        store.sort(reinterpret_cast<PFNSORT>(PVOIDFROMMP(mp1)), PVOIDFROMMP(mp2));
        return bool_result(true);

    case CM_QUERYCNRINFO:
        return long_result(
            static_cast<long>(store.query_info(static_cast<CNRINFO*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2))));

    case CM_SETCNRINFO: {
        auto* info = static_cast<const CNRINFO*>(PVOIDFROMMP(mp1));
        if (!info)
            return bool_result(false);
        return bool_result(store.set_info(*info, LONGFROMMP(mp2)));
    }

    case CM_ALLOCDETAILFIELDINFO:
        return MRFROMP(store.allocate_fields(SHORT1FROMMP(mp1)));

    case CM_INSERTDETAILFIELDINFO: {
        auto* fii = static_cast<const FIELDINFOINSERT*>(PVOIDFROMMP(mp2));
        if (!fii || fii->cb < sizeof(FIELDINFOINSERT))
            return long_result(0);
        return long_result(store.insert_fields(static_cast<PFIELDINFO>(PVOIDFROMMP(mp1)), *fii));
    }

    case CM_REMOVEDETAILFIELDINFO:
        return long_result(
            store.remove_fields(static_cast<PFIELDINFO*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));

    case CM_FREEDETAILFIELDINFO:
        return bool_result(store.free_fields(static_cast<PFIELDINFO*>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2)));

    case CM_QUERYDETAILFIELDINFO:
        return MRFROMP(store.query_field(static_cast<PFIELDINFO>(PVOIDFROMMP(mp1)), SHORT1FROMMP(mp2)));

    case CM_INVALIDATEDETAILFIELDINFO:
        store.invalidate_fields();
        return bool_result(true);

    case CM_QUERYRECORDRECT: {
        auto* out = static_cast<PRECTL>(PVOIDFROMMP(mp1));
        auto* q = static_cast<const QUERYRECORDRECT*>(PVOIDFROMMP(mp2));
        if (!out || !q || q->cb < sizeof(QUERYRECORDRECT))
            return bool_result(false);
        return bool_result(store.record_rect(q->pRecord, q->fRightSplitWindow != 0, out));
    }

    case CM_QUERYVIEWPORTRECT: {
        auto* out = static_cast<PRECTL>(PVOIDFROMMP(mp1));
        const USHORT which = SHORT1FROMMP(mp2);
        const bool right = SHORT2FROMMP(mp2) != 0;
        // The right-hand rectangle is given only when pFieldInfoLast names a column; without one
        // the request fails and *out stays untouched.
        if (!out || (which != CMA_WINDOW && which != CMA_WORKSPACE) || (right && !store.info().pFieldInfoLast))
            return bool_result(false);
        *out = store.viewport_rect(right);
        return bool_result(true);
    }

    case CM_SCROLLWINDOW:
        if (SHORT1FROMMP(mp1) != CMA_VERTICAL)
            return bool_result(false);
        // The cast to LONG restores the sign: a distance of -20 would otherwise reach the store as
        // a huge positive number.
        store.scroll_vertically(static_cast<LONG>(LONGFROMMP(mp2)));
        return bool_result(true);

    default:
        return nullptr;
    }
}

} // namespace

// Unlike state_of, this neither creates a state nor uses the cache. The dynamic_cast turns a
// window with another kind of state, or none, into null.
container::RecordStore* container_store(HWND hwnd)
{
    auto* state = dynamic_cast<ContainerState*>(wm::control_state(hwnd));
    return state && !state->destroyed ? &state->store : nullptr;
}

MRESULT container_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        // Must come before the new state is set, or the cache could go on pointing at the one it
        // replaces.
        forget_cached(hwnd);
        wm::set_control_state(hwnd, std::make_unique<ContainerState>());
        return WinDefWindowProc(hwnd, msg, mp1, mp2);

    case WM_SIZE:
        // The state is null once the window is being destroyed, and the size is then ignored.
        if (ContainerState* state = state_of(hwnd))
            state->store.set_window_size(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
        return nullptr;

    case WM_DESTROY:
        forget_cached(hwnd);
        // Looks the state up directly, because state_of would create one for a window that has
        // none just to destroy it.
        if (auto* state = dynamic_cast<ContainerState*>(wm::control_state(hwnd))) {
            state->store.clear(); // every record and column goes now
            // The object stays attached to the window, so messages that still arrive find this
            // mark instead of records.
            state->destroyed = true;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);

    default:
        if (is_container_message(msg)) {
            ContainerState* state = state_of(hwnd);
            if (!state)
                return nullptr;
            return container_message(state->store, msg, mp1, mp2);
        }
        if (container::is_input_message(msg)) {
            ContainerState* state = state_of(hwnd);
            // container_input takes its InputState by reference, so one is needed even without a
            // state. With a null store it goes straight to WinDefWindowProc and leaves this one
            // unused.
            container::InputState no_input;
            return container::container_input(
                hwnd, state ? &state->store : nullptr, state ? state->input : no_input, msg, mp1, mp2);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm

CNRITEMORDER CnrQueryItemOrder(HWND hwndCnr)
{
    pm::container::RecordStore* store = pm::container_store(hwndCnr);
    // A handle that is not a live container gets an order of null, 0, null, so the caller needs no
    // separate error result.
    return store ? store->item_order() : CNRITEMORDER{nullptr, 0, nullptr};
}
