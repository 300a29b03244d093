// Numeric spin buttons: a field with a value in a range, spun by the arrow
// keys or by the arrows of its group's master.
#include "control_editing.h"
#include "manager.h"

#include <pm/controls.h>
#include <pm/win.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace pm::wm {

// Keeps a number twice, as the stored value and as the field's text. Setting or spinning the value
// rewrites the text, while typing changes only the text until a spin or SPBM_QUERYVALUE reads it
// back through the parser. Grouped buttons share one master, which lists its servants and sends an
// arrow click to whichever of them has the focus. Messages arrive in the window procedure, which
// leaves keys and pointer input to the shared line editing and tells the owner of changes through
// WM_CONTROL.
SpinButtonState* spin_button_state(HWND hwnd)
{
    return control_state_as<SpinButtonState>(hwnd);
}

namespace {

// Sent, not posted, so the owner's code runs before this returns and may change or destroy
// windows. Callers therefore should not lean on a state or record pointer fetched before the call.
// A window without an owner tells nobody.
void notify_owner(HWND hwnd, USHORT code)
{
    WindowRecord* r = find_window(hwnd);
    if (r && r->owner)
        WinSendMsg(r->owner, WM_CONTROL, MPFROM2SHORT(r->id, code), MPFROMHWND(hwnd));
}

void show_value(HWND hwnd)
{
    SpinButtonState* s = spin_button_state(hwnd);
    WindowRecord* r = find_window(hwnd);
    if (!s || !r)
        return;
    r->text = std::to_string(s->value);
    // Cursor and anchor go together to the end, so no selection is left pointing into the old
    // text.
    s->edit.cursor = s->edit.anchor = r->text.size();
    notify_changed(hwnd, ChangeText | ChangeState);
}

// The value the text stands for, when it is a number within the limits.
bool parse_value(const std::string& text, const SpinButtonState& s, LONG& value)
{
    if (text.empty())
        return false;
    long long v = 0;
    // from_chars takes a leading minus but no plus sign or blanks, and stops at the first
    // character that does not fit. Comparing end with the text's end is what turns down "12a". On
    // failure the caller's value stays untouched.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    if (v < s.lower || v > s.upper)
        return false;
    value = static_cast<LONG>(v);
    return true;
}

void spin(HWND hwnd, LONG steps)
{
    SpinButtonState* s = spin_button_state(hwnd);
    WindowRecord* r = find_window(hwnd);
    // Limits the wrong way round would give a span of zero or less, and the modulo below needs a
    // positive one.
    if (!s || !r || s->upper < s->lower)
        return;
    // A value typed but not yet taken counts as the starting point.
    LONG typed;
    if (parse_value(r->text, *s, typed))
        s->value = typed;
    // Worked out in long long because the distance between two LONG limits may not fit a LONG.
    long long span = static_cast<long long>(s->upper) - s->lower + 1;
    long long v = static_cast<long long>(s->value) - s->lower;
    if (v < 0 || v >= span)
        v = steps > 0 ? -1 : span;          // from outside the range, spin onto its nearest end
    // With limits 1 to 10, up from 10 gives v = 9, then 10 % 10 = 0, so 1. Down from 1 gives -1 %
    // 10 = -1, and adding the span makes 9, so 10. The second modulo is needed because C++ keeps
    // the sign of a negative remainder.
    v = ((v + steps) % span + span) % span; // the value wraps at either end
    s->value = static_cast<LONG>(v + s->lower);
    // The text is rewritten before the owner hears of it, so an owner that queries the value in
    // its handler reads the new one.
    show_value(hwnd);
    notify_owner(hwnd, steps > 0 ? SPBN_UPARROW : SPBN_DOWNARROW);
    notify_owner(hwnd, SPBN_CHANGE);
}

} // namespace

// Takes the master's handle, even when a servant is the one to spin. A servant is spun only if it
// already has the focus; otherwise the master takes the focus and spins itself.
void spin_arrow_clicked(HWND master, bool up)
{
    SpinButtonState* s = spin_button_state(master);
    if (!s || !is_really_enabled(master))
        return;
    HWND focus = manager().focus;
    HWND target = master;
    if (std::find(s->servants.begin(), s->servants.end(), focus) != s->servants.end())
        target = focus;
    // The focus moves first, so the field losing it has sent its notifications before the value
    // changes.
    if (focus != target)
        WinSetFocus(HWND_DESKTOP, target);
    spin(target, up ? 1 : -1);
}

MRESULT spin_button_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        set_control_state(hwnd, std::make_unique<SpinButtonState>());
        // Needs the state set on the line above; without it show_value would return and leave the
        // text unset.
        show_value(hwnd);
        return nullptr;
    case WM_DESTROY: {
        SpinButtonState* s = spin_button_state(hwnd);
        // Takes the window out of its master's list, so that the list does not keep a dead handle.
        // The master may be gone already, hence the second lookup.
        if (s && s->master)
            if (SpinButtonState* m = spin_button_state(s->master))
                std::erase(m->servants, hwnd);
        return nullptr;
    }
    case SPBM_SETLIMITS: {
        SpinButtonState* s = spin_button_state(hwnd);
        if (!s)
            return MRFROMLONG(FALSE);
        // The upper limit comes first, in mp1. The stored value is not pulled into the new limits;
        // the next spin brings it in.
        s->upper = static_cast<LONG>(LONGFROMMP(mp1));
        s->lower = static_cast<LONG>(LONGFROMMP(mp2));
        notify_changed(hwnd, ChangeState);
        return MRFROMLONG(TRUE);
    }
    case SPBM_QUERYLIMITS: {
        SpinButtonState* s = spin_button_state(hwnd);
        // Either pointer may be null when the caller wants just one of the limits.
        if (s && PVOIDFROMMP(mp1))
            *static_cast<LONG*>(PVOIDFROMMP(mp1)) = s->upper;
        if (s && PVOIDFROMMP(mp2))
            *static_cast<LONG*>(PVOIDFROMMP(mp2)) = s->lower;
        return MRFROMLONG(s ? TRUE : FALSE);
    }
    case SPBM_SETCURRENTVALUE: {
        // Any value is shown as given; the answer tells whether it lies within the
        // limits.
        SpinButtonState* s = spin_button_state(hwnd);
        if (!s)
            return MRFROMLONG(FALSE);
        s->value = static_cast<LONG>(LONGFROMMP(mp1));
        show_value(hwnd);
        return MRFROMLONG(s->value >= s->lower && s->value <= s->upper);
    }
    case SPBM_QUERYVALUE: {
        SpinButtonState* s = spin_button_state(hwnd);
        WindowRecord* r = find_window(hwnd);
        if (!s || !r)
            return MRFROMLONG(FALSE);
        LONG typed = 0;
        bool valid = parse_value(r->text, *s, typed);
        USHORT how = SHORT2FROMMP(mp2);
        // Typed text becomes the stored value here unless the caller asks for no update. Text that
        // does not parse never replaces it.
        if (valid && how != SPBQ_DONOTUPDATE)
            s->value = typed;
        // Puts the last stored value back over text that is no valid number; the other modes leave
        // what was typed on the screen.
        if (!valid && how == SPBQ_ALWAYSUPDATE)
            show_value(hwnd);
        if (LONG* out = static_cast<LONG*>(PVOIDFROMMP(mp1)))
            *out = s->value;
        return MRFROMLONG(valid ? TRUE : FALSE);
    }
    case SPBM_SETTEXTLIMIT: {
        SpinButtonState* s = spin_button_state(hwnd);
        if (!s)
            return MRFROMLONG(FALSE);
        s->limit = SHORT1FROMMP(mp1);
        notify_changed(hwnd, ChangeState);
        return MRFROMLONG(TRUE);
    }
    case SPBM_SETMASTER: {
        SpinButtonState* s = spin_button_state(hwnd);
        HWND master = HWNDFROMMP(mp1);
        if (!s)
            return MRFROMLONG(FALSE);
        // Leaving the old list first also keeps a window from being listed twice when the same
        // master is set again.
        if (s->master)
            if (SpinButtonState* old = spin_button_state(s->master))
                std::erase(old->servants, hwnd);
        SpinButtonState* m = spin_button_state(master);
        // A handle that is no spin button, 0 included, leaves the window without a master, and the
        // answer is FALSE.
        s->master = m ? master : 0;
        if (m)
            m->servants.push_back(hwnd);
        notify_changed(hwnd, ChangeState);
        if (m)
            notify_changed(master, ChangeState);
        return MRFROMLONG(m ? TRUE : FALSE);
    }
    case SPBM_SPINUP:
        // A count of 0 spins by one step.
        spin(hwnd, static_cast<LONG>(LONGFROMMP(mp1) ? LONGFROMMP(mp1) : 1));
        return MRFROMLONG(TRUE);
    case SPBM_SPINDOWN:
        spin(hwnd, -static_cast<LONG>(LONGFROMMP(mp1) ? LONGFROMMP(mp1) : 1));
        return MRFROMLONG(TRUE);
    case WM_SETWINDOWPARAMS: {
        SpinButtonState* s = spin_button_state(hwnd);
        WindowRecord* r = find_window(hwnd);
        // The new text may be shorter than the old one, so the cursor and anchor are set afresh
        // from its length.
        if (s && r)
            s->edit.cursor = s->edit.anchor = r->text.size();
        return MRFROMLONG(TRUE);
    }
    case WM_SETFOCUS:
        if (SHORT1FROMMP(mp2)) {
            SpinButtonState* s = spin_button_state(hwnd);
            WindowRecord* r = find_window(hwnd);
            // Focus that comes by keyboard selects the whole text, so typing replaces it. After a
            // click the pointer code places the cursor itself, and selecting here would get in its
            // way.
            if (s && r && !focus_comes_from_click()) {
                s->edit.anchor = 0;
                s->edit.cursor = r->text.size();
                notify_changed(hwnd, ChangeState);
            }
            notify_owner(hwnd, SPBN_SETFOCUS);
        } else {
            notify_owner(hwnd, SPBN_KILLFOCUS);
        }
        return nullptr;
    case WM_BUTTON1DOWN:
    case WM_MOUSEMOVE:
    case WM_BUTTON1UP:
        if (SpinButtonState* s = spin_button_state(hwnd))
            field_pointer_input(hwnd, s->edit, msg, mp1, mp2);
        return MRFROMLONG(TRUE);
    case WM_SPINARROW:
        // A repeat (mp2 TRUE) goes on only while the focus is still in the group.
        if (LONGFROMMP(mp2)) {
            SpinButtonState* s = spin_button_state(hwnd);
            HWND focus = manager().focus;
            // Without this check a held arrow would pull the focus back to the group after the
            // user had moved on.
            if (!s || (focus != hwnd && std::find(s->servants.begin(), s->servants.end(), focus) == s->servants.end()))
                return MRFROMLONG(TRUE);
        }
        spin_arrow_clicked(hwnd, LONGFROMMP(mp1) != 0);
        return MRFROMLONG(TRUE);
    case WM_CONTEXTMENU:
        if (SpinButtonState* s = spin_button_state(hwnd))
            return MRFROMLONG(
                show_edit_menu(hwnd, s->edit, !(find_window(hwnd)->style & SPBS_READONLY), mp1, mp2) ? TRUE : FALSE);
        return MRFROMLONG(FALSE);
    case WM_COMMAND:
        // The pop-up menu's commands come back to this procedure as WM_CHAR; other ids go to the
        // default handling.
        if (edit_menu_command(hwnd, SHORT1FROMMP(mp1)))
            return nullptr;
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CHAR: {
        SpinButtonState* s = spin_button_state(hwnd);
        WindowRecord* r = find_window(hwnd);
        USHORT fs = SHORT1FROMMP(mp1), vk = SHORT2FROMMP(mp2);
        if (!s || !r || (fs & KC_KEYUP))
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (is_edit_menu_key(fs, vk)) {
            show_edit_menu(hwnd, s->edit, !(r->style & SPBS_READONLY), nullptr, MPFROM2SHORT(FALSE, 0));
            return MRFROMLONG(TRUE);
        }
        // Taken before edit_text, which does not handle these two keys. With Ctrl or Alt they fall
        // through to the default procedure.
        if ((fs & KC_VIRTUALKEY) && (vk == VK_UP || vk == VK_DOWN) && !(fs & (KC_CTRL | KC_ALT))) {
            spin(hwnd, vk == VK_UP ? 1 : -1);
            return MRFROMLONG(TRUE);
        }
        bool digits = (r->style & SPBS_NUMERICONLY) != 0;
        EditResult e = edit_text(r->text, s->edit, fs, SHORT1FROMMP(mp2), vk, s->limit, digits);
        if (!e.handled)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (e.rejected && backend())
            backend()->beep(1000, 30);
        // The stored value is not touched here, since half-typed text may lie outside the limits:
        // with limits 10 to 99, the "4" on the way to "42" is no valid value yet.
        notify_changed(hwnd, e.changed ? (ChangeText | ChangeState) : ChangeState);
        if (e.changed)
            notify_owner(hwnd, SPBN_CHANGE);
        return MRFROMLONG(TRUE);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::wm
