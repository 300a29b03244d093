// Creating and destroying windows; the window tree, texts, styles, words,
// visibility and enabled state.
#include "manager.h"

#include <pm/win.h>

#include <algorithm>
#include <cstring>

namespace pm::wm {

// Keeps the window tree in WindowRecords: a record names its parent and lists its child handles
// topmost first, while the owner is a separate link. The setters change the record first, then
// tell the backend through notify_changed and, for many changes, the window through
// call_procedure. A procedure may destroy windows, so creation and destruction look the handle up
// again after calling one. Destruction marks a window before its children, and a record is freed
// here only when none of its procedures is running.
bool is_desktop(HWND hwnd)
{
    return hwnd == HWND_DESKTOP;
}

// Climbs until the parent is the desktop, the object window or none. A stale handle anywhere on
// the way gives 0.
HWND top_level_of(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    while (r && r->parent && r->parent != HWND_DESKTOP && r->parent != HWND_OBJECT) {
        hwnd = r->parent;
        r = find_window(hwnd);
    }
    return r ? hwnd : 0;
}

// A window counts as its own descendant, which WinSetParent and the focus check in destroy_tree
// rely on.
bool is_descendant(HWND ancestor, HWND hwnd)
{
    while (hwnd) {
        if (hwnd == ancestor)
            return true;
        WindowRecord* r = find_window(hwnd);
        if (!r)
            return false;
        hwnd = r->parent;
    }
    return false;
}

// The window and its ancestors must have WS_VISIBLE, and the climb must end at the desktop. A
// window under HWND_OBJECT, or with an ancestor being destroyed, is therefore not visible whatever
// its own style says.
bool is_really_visible(HWND hwnd)
{
    while (hwnd && hwnd != HWND_DESKTOP) {
        WindowRecord* r = find_window(hwnd);
        if (!r || r->destroyed || !(r->style & WS_VISIBLE) || hwnd == HWND_OBJECT)
            return false;
        hwnd = r->parent;
    }
    return hwnd == HWND_DESKTOP;
}

// One disabled ancestor disables the whole branch. Unlike visibility, reaching the object window
// counts as success.
bool is_really_enabled(HWND hwnd)
{
    while (hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT) {
        WindowRecord* r = find_window(hwnd);
        if (!r || (r->style & WS_DISABLED))
            return false;
        hwnd = r->parent;
    }
    return true;
}

void notify_changed(HWND hwnd, unsigned changes)
{
    if (Backend* b = backend())
        b->window_changed(hwnd, changes);
}

namespace {

// Reads r.parent, so it must run before that field is changed.
void unlink_from_parent(WindowRecord& r)
{
    if (WindowRecord* p = find_window(r.parent))
        std::erase(p->children, r.handle);
}

void link_to_parent(WindowRecord& r, HWND behind)
{
    WindowRecord* p = find_window(r.parent);
    if (!p)
        return;
    auto& kids = p->children;
    // The front of the list is the top of the z-order, and no sibling given means the top.
    if (behind == HWND_TOP || behind == 0) {
        kids.insert(kids.begin(), r.handle);
    } else if (behind == HWND_BOTTOM) {
        kids.push_back(r.handle);
    } else {
        // With children A, B, C and behind = B the result is A, B, new, C. A sibling that is not
        // in this list puts the window at the bottom.
        auto it = std::find(kids.begin(), kids.end(), behind);
        kids.insert(it == kids.end() ? kids.end() : it + 1, r.handle);
    }
}

void destroy_tree(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    // The mark set below stops recursion: a WM_DESTROY handler, or an owner chain that leads back
    // here, finds the window already marked and returns.
    if (!r || r->destroyed)
        return;
    r->destroyed = true;

    // Owned top-level windows go with their owner.
    for (HWND other : all_windows()) {
        // The loop runs over a snapshot of handles, and a recursive call may free some of them, so
        // the record is looked up afresh on every pass.
        WindowRecord* o = find_window(other);
        if (o && !o->destroyed && o->owner == hwnd && o->parent != hwnd &&
            (o->parent == HWND_DESKTOP || o->parent == HWND_OBJECT))
            destroy_tree(other);
    }

    Manager& m = manager();
    // The focus may be on a child, so the whole subtree is tested. It is cleared before the
    // backend hears of it and before WM_DESTROY, so neither finds the focus in a dying window.
    if (m.focus && is_descendant(hwnd, m.focus)) {
        HWND old = m.focus;
        m.focus = 0;
        if (Backend* b = backend())
            b->focus_changed(old, 0);
    }
    if (m.active == hwnd) {
        m.active = 0;
        if (Backend* b = backend())
            b->active_changed(hwnd, 0);
    }

    // WM_DESTROY goes to the window before its children are destroyed; the
    // children are then destroyed bottom-up.
    call_procedure(hwnd, WM_DESTROY, nullptr, nullptr);
    // The WM_DESTROY handler is program code and may have changed the table, so the pointer from
    // before the call is not used again.
    r = find_window(hwnd);
    if (!r)
        return;
    // Copied because a child that is destroyed erases itself from r->children, which would
    // invalidate a loop over the list itself.
    std::vector<HWND> kids = r->children;
    for (HWND child : kids)
        destroy_tree(child);

    r = find_window(hwnd);
    if (!r)
        return;
    // The backend is told while the record still exists and is still linked, so it can look up the
    // window and its native slot.
    if (Backend* b = backend())
        b->window_destroying(hwnd);
    unlink_from_parent(*r);
    // The control's state goes with the record: a control procedure still on
    // the stack (its owner destroyed the dialog from a notification) goes on
    // using it until it returns.
    r->torn_down = true;
    // With a procedure still on the stack the record stays, marked torn_down, since freeing it now
    // would pull the state from under the running code.
    if (r->in_procedure == 0)
        free_window_record(hwnd);
}

} // namespace

} // namespace pm::wm

using namespace pm::wm;

// Checks the arguments, fills and links the record, then sends WM_CREATE, WM_SIZE and, if asked
// for, shows the window. Returns 0 when a check fails, when WM_CREATE refuses, or when the window
// is destroyed during WM_CREATE or WM_SIZE.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy,
    HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams)
{
    if (!initialized() || !pszClass) {
        set_last_error(PMERR_INVALID_PARAMETERS);
        return 0;
    }
    WindowRecord* parent = find_window(hwndParent);
    if (!parent || parent->destroyed) {
        set_last_error(PMERR_INVALID_HWND);
        return 0;
    }
    if (hwndOwner && !find_window(hwndOwner)) {
        set_last_error(PMERR_INVALID_HWND);
        return 0;
    }
    auto it = manager().classes.find(pszClass);
    if (it == manager().classes.end()) {
        set_last_error(PMERR_INVALID_CLASS);
        return 0;
    }
    const WindowClass& cls = it->second;

    WindowRecord& r = new_window_record();
    HWND hwnd = r.handle;
    // Points into the class table, so the class entry must outlive the window.
    r.window_class = &cls;
    r.proc = cls.proc;
    r.parent = hwndParent;
    r.owner = hwndOwner;
    r.id = id;
    // Were the bit set already, WinShowWindow at the end would see no change and skip WM_SHOW and
    // the first invalidation. The create structure still carries the full flStyle.
    r.style = flStyle & ~WS_VISIBLE; // shown after creation
    r.text = pszName ? pszName : "";
    r.x = x;
    r.y = y;
    r.cx = cx;
    r.cy = cy;
    // Zero-filled, and its size is the bound that the word and pointer functions below check
    // against.
    r.words.assign(cls.window_data, 0);
    (void)pPresParams;
    // Linked and announced to the backend before WM_CREATE, so the procedure can already use its
    // handle and create children.
    link_to_parent(r, hwndInsertBehind);
    if (Backend* b = backend())
        b->window_created(hwnd);

    // Lives in this stack frame, so a procedure must copy what it needs during WM_CREATE and not
    // keep the pointer.
    struct CreateStruct {
        PVOID pPresParams;
        PVOID pCtlData;
        ULONG id;
        HWND hwndInsertBehind;
        HWND hwndOwner;
        LONG cy, cx, y, x;
        ULONG flStyle;
        PCSZ pszText;
        PCSZ pszClass;
        HWND hwndParent;
    } create{
        pPresParams, pCtlData, id, hwndInsertBehind, hwndOwner, cy, cx, y, x, flStyle, pszName, pszClass, hwndParent};
    MRESULT refused = call_procedure(hwnd, WM_CREATE, pCtlData, &create);
    // The procedure may have destroyed its own window, so from here on only the handle is used,
    // not r.
    if (!find_window(hwnd))
        return 0;
    // A nonzero answer to WM_CREATE refuses the window. The error is set after the destruction so
    // that nothing done there can replace it.
    if (refused) {
        WinDestroyWindow(hwnd);
        set_last_error(PMERR_CREATE_REFUSED);
        return 0;
    }
    // The old size is reported as 0 by 0. A window created without a size gets no WM_SIZE here.
    if (cx || cy) {
        call_procedure(hwnd, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(cx, cy));
        if (!find_window(hwnd))
            return 0;
    }
    if (flStyle & WS_VISIBLE)
        WinShowWindow(hwnd, TRUE);
    return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) {
        set_last_error(PMERR_INVALID_HWND);
        return FALSE;
    }
    // Destroying a window again, for example from its own WM_DESTROY, succeeds without a second
    // pass.
    if (r->destroyed)
        return TRUE;
    destroy_tree(hwnd);
    return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    return r && !r->destroyed;
}

// With children A, B, C from the top, QW_NEXT of B is C, QW_NEXT of C is 0 and QW_PREV of A is 0.
// QW_TOP and QW_BOTTOM ask about the window's children, not its siblings.
HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return 0;
    switch (cmd) {
    case QW_PARENT:
        return r->parent;
    case QW_OWNER:
        return r->owner;
    case QW_TOP:
        return r->children.empty() ? 0 : r->children.front();
    case QW_BOTTOM:
        return r->children.empty() ? 0 : r->children.back();
    case QW_NEXT:
    case QW_PREV: {
        WindowRecord* p = find_window(r->parent);
        if (!p)
            return 0;
        auto& kids = p->children;
        auto it = std::find(kids.begin(), kids.end(), hwnd);
        if (it == kids.end())
            return 0;
        if (cmd == QW_NEXT)
            return (it + 1 == kids.end()) ? 0 : *(it + 1);
        return it == kids.begin() ? 0 : *(it - 1);
    }
    default:
        return 0;
    }
}

// Searches direct children only, topmost first, so of two children with the same id the upper one
// is found.
HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
    WindowRecord* p = find_window(hwndParent);
    if (!p)
        return 0;
    for (HWND child : p->children) {
        WindowRecord* c = find_window(child);
        if (c && !c->destroyed && c->id == id)
            return child;
    }
    return 0;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL)
{
    WindowRecord* r = find_window(hwnd);
    // Moving a window under itself or its own descendant would make a loop in the parent chain,
    // and the climbing functions above would never end.
    if (!r || !find_window(hwndNewParent) || is_descendant(hwnd, hwndNewParent))
        return FALSE;
    // Unlink, change the parent, link: both helpers read r->parent, so this order takes the handle
    // out of the old list and puts it in the new one. x and y are kept and now count from the new
    // parent.
    unlink_from_parent(*r);
    r->parent = hwndNewParent;
    link_to_parent(*r, HWND_TOP);
    notify_changed(hwnd, ChangeGeometry | ChangeZOrder);
    return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || (hwndNewOwner && !find_window(hwndNewOwner)))
        return FALSE;
    r->owner = hwndNewOwner;
    return TRUE;
}

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed)
        return FALSE;
    r->text = pszText ? pszText : "";
    notify_changed(hwnd, ChangeText);
    // Controls adjust their own state (cursor, selection) to the new text.
    call_procedure(hwnd, WM_SETWINDOWPARAMS, nullptr, nullptr);
    return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || cchBufferMax <= 0 || !pchBuffer)
        return 0;
    // One byte is kept for the terminator: "Window" with a buffer of 5 gives "Wind" and returns 4.
    // A buffer of 1 gets only the terminator.
    LONG n = std::min<LONG>(static_cast<LONG>(r->text.size()), cchBufferMax - 1);
    std::memcpy(pchBuffer, r->text.data(), n);
    pchBuffer[n] = 0;
    return n;
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    return r ? static_cast<LONG>(r->text.size()) : 0;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return 0;
    if (index == QWL_STYLE)
        return r->style;
    // The whole value must fit: with 8 bytes of words and a 4-byte ULONG, index 4 is accepted and
    // 5 is not. The 0 returned on failure looks the same as a stored 0.
    if (index < 0 || static_cast<size_t>(index) + sizeof(ULONG) > r->words.size())
        return 0;
    ULONG value;
    // Copied bytewise because an index need not be aligned for the type.
    std::memcpy(&value, r->words.data() + index, sizeof value);
    return value;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return FALSE;
    // Replaces the whole style, so a caller that wants to change one bit must first read the
    // others.
    if (index == QWL_STYLE) {
        ULONG old = r->style;
        r->style = ul;
        if ((old ^ ul) & WS_VISIBLE)
            WinShowWindow(hwnd, (ul & WS_VISIBLE) != 0);
        notify_changed(hwnd, ChangeStyle);
        return TRUE;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(ULONG) > r->words.size())
        return FALSE;
    std::memcpy(r->words.data() + index, &ul, sizeof ul);
    return TRUE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return 0;
    // Only the low 16 bits of the id fit: 0x12345 comes back as 0x2345.
    if (index == QWS_ID)
        return static_cast<USHORT>(r->id);
    if (index < 0 || static_cast<size_t>(index) + sizeof(USHORT) > r->words.size())
        return 0;
    USHORT value;
    std::memcpy(&value, r->words.data() + index, sizeof value);
    return value;
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index)
{
    WindowRecord* r = find_window(hwnd);
    // A pointer takes sizeof(PVOID) bytes, so on a 64-bit build slots must lie 8 bytes apart.
    if (!r || index < 0 || static_cast<size_t>(index) + sizeof(PVOID) > r->words.size())
        return nullptr;
    PVOID value;
    std::memcpy(&value, r->words.data() + index, sizeof value);
    return value;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || index < 0 || static_cast<size_t>(index) + sizeof(PVOID) > r->words.size())
        return FALSE;
    std::memcpy(r->words.data() + index, &p, sizeof p);
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed || hwnd == HWND_DESKTOP)
        return FALSE;
    bool visible = (r->style & WS_VISIBLE) != 0;
    // Compares the window's own bit only, so a child of a hidden parent can be shown and appears
    // with it. Without a change no message is sent.
    if (visible == (fShow != 0))
        return TRUE;
    if (fShow)
        r->style |= WS_VISIBLE;
    else
        r->style &= ~WS_VISIBLE;
    notify_changed(hwnd, ChangeVisibility);
    call_procedure(hwnd, WM_SHOW, MPFROMLONG(fShow ? TRUE : FALSE), nullptr);
    // Showing makes the window itself invalid. Hiding uncovers what lies behind it, so the parent
    // is invalidated instead, unless that is the desktop.
    if (fShow)
        invalidate_all(hwnd, true);
    else if (WindowRecord* p = find_window(r->parent); p && r->parent != HWND_DESKTOP)
        invalidate_all(r->parent, false);
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    return is_really_visible(hwnd) ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed)
        return FALSE;
    bool enabled = !(r->style & WS_DISABLED);
    // A repeated call sends no second WM_ENABLE. Children keep their own bit, and
    // is_really_enabled takes the ancestors into account.
    if (enabled == (fEnable != 0))
        return TRUE;
    if (fEnable)
        r->style &= ~WS_DISABLED;
    else
        r->style |= WS_DISABLED;
    notify_changed(hwnd, ChangeEnabled);
    call_procedure(hwnd, WM_ENABLE, MPFROMLONG(fEnable ? TRUE : FALSE), nullptr);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    // Tests the window's own bit only, so a child of a disabled parent still reports enabled.
    return r && !(r->style & WS_DISABLED);
}

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || (cbParam && !pbParam))
        return FALSE;
    auto* bytes = static_cast<unsigned char*>(pbParam);
    // Replaces an earlier value. A length of 0 stores an empty value rather than removing it, and
    // WinQueryPresParam then stops at that entry.
    r->pres_params[id].assign(bytes, bytes + cbParam);
    notify_changed(hwnd, ChangePresParams);
    call_procedure(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG)
{
    // Looks the parameter up in the window and then in its owners' chain of parents.
    for (HWND h = hwnd; h && h != HWND_DESKTOP;) {
        WindowRecord* r = find_window(h);
        if (!r)
            break;
        // Both ids are tried in one window before going up, so a child's id2 wins over its
        // parent's id1. An id of 0 is skipped.
        for (ULONG id : {id1, id2}) {
            if (!id)
                continue;
            auto it = r->pres_params.find(id);
            if (it != r->pres_params.end()) {
                // A short buffer gets a cut value: 9 stored bytes with cbBuf 4 return 4.
                ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(it->second.size()));
                if (pbBuf && n)
                    std::memcpy(pbBuf, it->second.data(), n);
                if (pulId)
                    *pulId = id;
                return n;
            }
        }
        h = r->parent;
    }
    return 0;
}
