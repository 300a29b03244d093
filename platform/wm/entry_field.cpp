// Entry fields: one line of editable text with a length limit.
#include "control_editing.h"
#include "manager.h"

#include <pm/controls.h>
#include <pm/win.h>

#include <algorithm>

namespace pm::wm {

// Runs a one-line text control from its window messages. The text sits in the window record, while
// anchor, cursor, limit and changed flag sit in the state that WM_CREATE attaches, so the editing
// code works on the two together. Keys go through edit_text, which reports what it did; from that
// the field signals notify_changed and sends its owner a WM_CONTROL.
EntryFieldState* entry_field_state(HWND hwnd)
{
    return control_state_as<EntryFieldState>(hwnd);
}

namespace {
// The code is sent, not posted, so the owner's handler has finished, with whatever it did to the
// field, before this returns. A field without an owner stays silent.
void notify_owner(HWND hwnd, USHORT code)
{
    WindowRecord* r = find_window(hwnd);
    if (r && r->owner)
        WinSendMsg(r->owner, WM_CONTROL, MPFROM2SHORT(r->id, code), MPFROMHWND(hwnd));
}
} // namespace

MRESULT entry_field_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE: {
        auto state = std::make_unique<EntryFieldState>();
        WindowRecord* r = find_window(hwnd);
        state->edit.cursor = state->edit.anchor = r->text.size();
        set_control_state(hwnd, std::move(state));
        return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
        EntryFieldState* s = entry_field_state(hwnd);
        WindowRecord* r = find_window(hwnd);
        if (s && r) {
            // The old offsets may lie past the end of a shorter new text, so both collapse to its
            // end, which also drops the selection. The changed flag is left as it was.
            s->edit.cursor = s->edit.anchor = r->text.size();
            notify_changed(hwnd, ChangeState);
        }
        return MRFROMLONG(TRUE);
    }
    case EM_SETTEXTLIMIT: {
        EntryFieldState* s = entry_field_state(hwnd);
        if (!s)
            return MRFROMLONG(FALSE);
        // Text already longer than a lowered limit is not cut here; the limit is applied when
        // edit_text handles the next key.
        s->limit = SHORT1FROMMP(mp1);
        notify_changed(hwnd, ChangeState);
        return MRFROMLONG(TRUE);
    }
    case EM_QUERYCHANGED: {
        EntryFieldState* s = entry_field_state(hwnd);
        // Reading the flag also clears it: a second query with no edit in between answers FALSE.
        bool changed = s && s->changed;
        if (s)
            s->changed = false;
        return MRFROMLONG(changed ? TRUE : FALSE);
    }
    case EM_QUERYSEL: {
        EntryFieldState* s = entry_field_state(hwnd);
        if (!s)
            return nullptr;
        // The cursor lies before the anchor when the selection runs backwards; anchor 7 and cursor
        // 3 are reported as 3 and 7.
        return MRFROM2SHORT(std::min(s->edit.anchor, s->edit.cursor), std::max(s->edit.anchor, s->edit.cursor));
    }
    case EM_SETSEL: {
        EntryFieldState* s = entry_field_state(hwnd);
        WindowRecord* r = find_window(hwnd);
        if (!s || !r)
            return MRFROMLONG(FALSE);
        // Both ends are clamped to the text length, so 0 and 65535 select all of a five-character
        // text as 0 to 5.
        s->edit.anchor = std::min<size_t>(SHORT1FROMMP(mp1), r->text.size());
        s->edit.cursor = std::min<size_t>(SHORT2FROMMP(mp1), r->text.size());
        notify_changed(hwnd, ChangeState);
        return MRFROMLONG(TRUE);
    }
    case WM_SETFOCUS:
        if (SHORT1FROMMP(mp2)) {
            // Coming into a field selects its whole text, so typing replaces it;
            // a click puts the caret where it lands instead.
            EntryFieldState* s = entry_field_state(hwnd);
            WindowRecord* r = find_window(hwnd);
            if (s && r && !focus_comes_from_click()) {
                s->edit.anchor = 0;
                s->edit.cursor = r->text.size();
                notify_changed(hwnd, ChangeState);
            }
            // Sent after the selection is set, so an owner that queries it while handling
            // EN_SETFOCUS sees the new one.
            notify_owner(hwnd, EN_SETFOCUS);
        } else {
            notify_owner(hwnd, EN_KILLFOCUS);
        }
        return nullptr;
    case WM_BUTTON1DOWN:
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
        if (EntryFieldState* s = entry_field_state(hwnd))
            field_pointer_input(hwnd, s->edit, msg, mp1, mp2);
        return MRFROMLONG(TRUE);
    case WM_CONTEXTMENU: {
        EntryFieldState* s = entry_field_state(hwnd);
        WindowRecord* r = find_window(hwnd);
        if (!s || !r)
            return MRFROMLONG(FALSE);
        return MRFROMLONG(show_edit_menu(hwnd, s->edit, !(r->style & ES_READONLY), mp1, mp2) ? TRUE : FALSE);
    }
    case WM_COMMAND:
        if (edit_menu_command(hwnd, SHORT1FROMMP(mp1)))
            return nullptr;
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR: {
        EntryFieldState* s = entry_field_state(hwnd);
        WindowRecord* r = find_window(hwnd);
        // Tested ahead of the read-only check below, so the keyboard opens the menu in a read-only
        // field too.
        if (s && r && is_edit_menu_key(SHORT1FROMMP(mp1), SHORT2FROMMP(mp2))) {
            show_edit_menu(hwnd, s->edit, !(r->style & ES_READONLY), nullptr, MPFROM2SHORT(FALSE, 0));
            return MRFROMLONG(TRUE);
        }
        if (!s || !r || (r->style & ES_READONLY))
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        EditResult e =
            edit_text(r->text, s->edit, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), s->limit, false);
        if (!e.handled)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (e.rejected && backend())
            backend()->beep(1000, 30);
        if (e.changed) {
            // Set before EN_CHANGE goes out, so an owner that sends EM_QUERYCHANGED from its
            // handler gets TRUE.
            s->changed = true;
            notify_changed(hwnd, ChangeText | ChangeState);
            notify_owner(hwnd, EN_CHANGE);
        } else {
            notify_changed(hwnd, ChangeState);
        }
        // A field that auto-tabs passes the focus on once it is full.
        r = find_window(hwnd);
        // The record is looked up again because the owner's EN_CHANGE handler may have destroyed
        // the field. Requiring an insertion keeps cursor keys in a full field from moving the
        // focus; with a limit of 3, typing the third character does.
        if (r && e.inserted && (r->style & ES_AUTOTAB) && r->text.size() >= s->limit) {
            if (HWND next = next_tab_stop(r->parent, hwnd, true))
                WinSetFocus(HWND_DESKTOP, next);
        }
        return MRFROMLONG(TRUE);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::wm
