// Input of the container: every decision is made from the record store's own
// geometry, so the hit tests agree with CM_QUERYRECORDRECT whatever draws it.
#include "container_input.h"

#include "platform/wm/backend.h"
#include "platform/wm/control_state_store.h"

#include <pm/container.h>
#include <pm/win.h>

#include <algorithm>

namespace pm::container {

namespace {

constexpr long wheel_notch = 120;
constexpr long wheel_rows_per_notch = 3;

void notify_owner(HWND hwnd, USHORT code, MPARAM data)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (!owner || owner == HWND_DESKTOP || owner == HWND_OBJECT)
        return;
    WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), data);
}

void notify_enter(HWND hwnd, PRECORDCORE record, bool from_key)
{
    NOTIFYRECORDENTER enter{};
    enter.hwndCnr = hwnd;
    enter.fKey = from_key ? TRUE : FALSE;
    enter.pRecord = record;
    notify_owner(hwnd, CN_ENTER, MPFROMP(&enter));
}

void notify_context_menu(HWND hwnd, PRECORDCORE record)
{
    notify_owner(hwnd, CN_CONTEXTMENU, MPFROMP(record));
}

LONG point_x(MPARAM mp1)
{
    return static_cast<SHORT>(SHORT1FROMMP(mp1));
}

LONG window_y(MPARAM mp1)
{
    return static_cast<SHORT>(SHORT2FROMMP(mp1));
}

// A pointer's height in the viewport's frame: the horizontal scroll bars, when
// shown, lie below the viewport.
LONG point_y(const RecordStore& store, MPARAM mp1)
{
    return window_y(mp1) - store.bottom_margin();
}

// Below the titles, above the scroll bars and inside the window: the rows, or
// empty space below them.
bool in_viewport(const RecordStore& store, LONG x, LONG y)
{
    return x >= 0 && x < store.window_width() && y >= 0 && y < store.viewport_height();
}

// The record the keyboard works from: the cursored one, else the selected one.
PRECORDCORE key_record(const RecordStore& store)
{
    if (PRECORDCORE r = store.cursored())
        return r;
    return store.selected();
}

void move_to(RecordStore& store, PRECORDCORE record)
{
    if (!record)
        return;
    store.set_emphasis(record, true, CRA_SELECTED | CRA_CURSORED);
    scroll_into_view(store, record);
}

// The record `rows` positions from the keyboard's record, clamped to the ends;
// with no such record the first one.
PRECORDCORE moved_by(const RecordStore& store, long rows)
{
    if (store.size() == 0)
        return nullptr;
    PRECORDCORE from = key_record(store);
    const long p = from ? store.position_of(from) : -1;
    if (p < 0)
        return store.first();
    const long last = static_cast<long>(store.size()) - 1;
    return store.at(static_cast<std::size_t>(std::clamp(p + rows, 0L, last)));
}

long page_rows(const RecordStore& store)
{
    return std::max(1L, store.viewport_height() / std::max(1L, store.row_height()));
}

bool handle_key(HWND hwnd, RecordStore& store, MPARAM mp1, MPARAM mp2)
{
    const USHORT fs = SHORT1FROMMP(mp1);
    if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY))
        return false;
    const USHORT vk = SHORT2FROMMP(mp2);
    const USHORT shift_ctrl_alt = fs & (KC_SHIFT | KC_CTRL | KC_ALT);
    if (vk == VK_F10 && shift_ctrl_alt == KC_SHIFT) {
        notify_context_menu(hwnd, key_record(store));
        return true;
    }
    // Keys held with Ctrl or Alt are the owner's (accelerators, menus).
    if (fs & (KC_CTRL | KC_ALT))
        return false;
    switch (vk) {
    case VK_UP:
        move_to(store, moved_by(store, -1));
        return true;
    case VK_DOWN:
        move_to(store, moved_by(store, 1));
        return true;
    case VK_PAGEUP:
        move_to(store, moved_by(store, -page_rows(store)));
        return true;
    case VK_PAGEDOWN:
        move_to(store, moved_by(store, page_rows(store)));
        return true;
    case VK_HOME:
        move_to(store, store.first());
        return true;
    case VK_NEWLINE:
    case VK_ENTER:
        notify_enter(hwnd, key_record(store), true);
        return true;
    default:
        return false;
    }
}

} // namespace

bool is_input_message(ULONG msg)
{
    switch (msg) {
    case WM_CHAR:
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DOWN:
    case WM_CONTEXTMENU:
    case WM_SETFOCUS:
    case WM_CNRWHEEL:
    case WM_CNRSCROLLTO:
    case WM_CNRSPLITBAR:
        return true;
    default:
        return false;
    }
}

PRECORDCORE record_at_point(const RecordStore& store, LONG x, LONG y)
{
    return in_viewport(store, x, y) ? store.record_at(y) : nullptr;
}

void scroll_into_view(RecordStore& store, PRECORDCORE record)
{
    RECTL r{};
    if (!store.record_rect(record, false, &r))
        return;
    const long top = store.viewport_height();
    if (top <= 0)
        return;
    // A row taller than the viewport shows its top.
    if (r.yTop > top || r.yTop - r.yBottom > top)
        store.scroll_vertically(-(static_cast<long>(r.yTop) - top));
    else if (r.yBottom < 0)
        store.scroll_vertically(-static_cast<long>(r.yBottom));
}

MRESULT container_input(HWND hwnd, RecordStore* store, InputState& input, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!store)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_BUTTON1DOWN: {
        WinSetFocus(HWND_DESKTOP, hwnd);
        if (PRECORDCORE r = record_at_point(*store, point_x(mp1), point_y(*store, mp1)))
            store->set_emphasis(r, true, CRA_SELECTED | CRA_CURSORED);
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1DBLCLK: {
        const LONG x = point_x(mp1), y = point_y(*store, mp1);
        if (in_viewport(*store, x, y))
            notify_enter(hwnd, store->record_at(y), false);
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON2DOWN:
        WinSetFocus(HWND_DESKTOP, hwnd);
        return MRFROMLONG(TRUE);
    case WM_CONTEXTMENU: {
        const bool from_pointer = SHORT1FROMMP(mp2) != 0;
        PRECORDCORE r = from_pointer ? record_at_point(*store, point_x(mp1), point_y(*store, mp1)) : key_record(*store);
        notify_context_menu(hwnd, r);
        return MRFROMLONG(TRUE);
    }
    case WM_CHAR:
        if (handle_key(hwnd, *store, mp1, mp2))
            return MRFROMLONG(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:
        // The cursor is drawn with focus emphasis only while the view has the focus.
        wm::notify_changed(hwnd, wm::ChangeContent);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CNRWHEEL: {
        input.wheel_rest += static_cast<LONG>(LONGFROMMP(mp1));
        const long notches = input.wheel_rest / wheel_notch;
        input.wheel_rest -= notches * wheel_notch;
        if (notches)
            store->scroll_vertically(-notches * wheel_rows_per_notch * store->row_height());
        return MRFROMLONG(TRUE);
    }
    case WM_CNRSCROLLTO:
        store->scroll_vertically(static_cast<LONG>(LONGFROMMP(mp1)) - store->scroll_offset());
        return MRFROMLONG(TRUE);
    case WM_CNRSPLITBAR: {
        CNRINFO info = store->info();
        info.xVertSplitbar = static_cast<LONG>(LONGFROMMP(mp1));
        return MRFROMLONG(store->set_info(info, CMA_XVERTSPLITBAR) ? TRUE : FALSE);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::container
