// Push buttons, check boxes and radio buttons.
#include "control_editing.h"
#include "manager.h"

#include <pm/controls.h>
#include <pm/win.h>

#include <vector>

namespace pm::wm {

namespace {

// Runs the button class: button_window_proc gives each window a ButtonState on WM_CREATE and turns
// messages into changes of it. The helpers write a flag only when it differs and then call
// notify_changed. BM_CLICK, the space key and a mouse release inside the button all end in click,
// which tells the owner. The default emphasis has two flags: is_default is what shows now,
// home_default is where it returns, and default_follows_focus and BM_SETDEFAULT keep them in step.
ULONG kind_of(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    return r ? (r->style & BS_PRIMARYSTYLES) : 0;
}

bool is_radio(HWND hwnd)
{
    ULONG k = kind_of(hwnd);
    return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

void set_check(HWND hwnd, bool checked)
{
    ButtonState* s = button_state(hwnd);
    if (s && s->checked != checked) {
        s->checked = checked;
        notify_changed(hwnd, ChangeState);
    }
}

// The other radio buttons of the group: the siblings from the group's first
// control up to the next group start.
void uncheck_group_siblings(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    WindowRecord* p = r ? find_window(r->parent) : nullptr;
    if (!p)
        return;
    auto& kids = p->children;
    size_t index = 0;
    while (index < kids.size() && kids[index] != hwnd)
        ++index;
    size_t first = index;
    // Walks back to the nearest WS_GROUP control, or to child 0 if there is none. With WS_GROUP on
    // children 2 and 6 and hwnd at 4, first becomes 2 and the loop below covers 2 to 5.
    while (first > 0 && !(find_window(kids[first])->style & WS_GROUP))
        --first;
    for (size_t i = first; i < kids.size(); ++i) {
        // The first control usually carries WS_GROUP itself, so without i > first the loop would
        // end before it began.
        if (i > first && (find_window(kids[i])->style & WS_GROUP))
            break;
        if (kids[i] != hwnd && is_radio(kids[i]))
            set_check(kids[i], false);
    }
}

void click(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || !is_really_enabled(hwnd))
        return;
    ULONG kind = kind_of(hwnd);
    HWND owner = r->owner;
    ULONG id = r->id;
    switch (kind) {
    case BS_AUTOCHECKBOX:
        // The check changes before the message goes out, so an owner that sends BM_QUERYCHECK
        // while handling BN_CLICKED reads the new value.
        set_check(hwnd, !button_state(hwnd)->checked);
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
        break;
    case BS_AUTORADIOBUTTON:
        uncheck_group_siblings(hwnd);
        set_check(hwnd, true);
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
        break;
    // The kinds without AUTO keep their check as it is; the owner decides and sets it with
    // BM_SETCHECK.
    case BS_CHECKBOX:
    case BS_RADIOBUTTON:
        WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, BN_CLICKED), MPFROMHWND(hwnd));
        break;
    default:
        // Sent at once, so that keys typed ahead reach the dialog as it is after
        // the command.
        WinSendMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
        break;
    }
}

bool is_push_button(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    // The class is tested before the kind because the same low style bits mean other things in
    // other classes.
    return r && r->window_class && r->window_class->name == WC_BUTTON && kind_of(hwnd) == BS_PUSHBUTTON;
}

// Shows or hides the default emphasis; the style bit says the same, as PM's does.
void set_emphasis(HWND hwnd, bool on)
{
    ButtonState* s = button_state(hwnd);
    WindowRecord* r = find_window(hwnd);
    if (!s || !r || s->is_default == on)
        return;
    s->is_default = on;
    r->style = on ? (r->style | BS_DEFAULT) : (r->style & ~ULONG(BS_DEFAULT));
    notify_changed(hwnd, ChangeState);
}

// The push buttons among a dialog's controls.
std::vector<HWND> push_buttons_of(HWND dialog)
{
    std::vector<HWND> buttons;
    if (WindowRecord* d = find_window(dialog))
        for (HWND child : d->children)
            if (is_push_button(child))
                buttons.push_back(child);
    return buttons;
}

// The search starts at hwnd itself, so a dialog yields its own handle; 0 means no dialog holds the
// window.
HWND dialog_holding(HWND hwnd)
{
    for (WindowRecord* r = find_window(hwnd); r; r = find_window(r->parent))
        if (r->is_dialog)
            return r->handle;
    return 0;
}

// The push button of the dialog that has the focus, or 0.
HWND focused_push_button(HWND dialog)
{
    HWND focus = manager().focus;
    return is_push_button(focus) && dialog_holding(focus) == dialog ? focus : 0;
}

void set_hilite(HWND hwnd, bool on)
{
    ButtonState* s = button_state(hwnd);
    if (s && s->hilite != on) {
        s->hilite = on;
        notify_changed(hwnd, ChangeState);
    }
}

} // namespace

// Null when the state is missing or is not a ButtonState, so callers test the result.
ButtonState* button_state(HWND hwnd)
{
    return control_state_as<ButtonState>(hwnd);
}

void default_follows_focus(HWND focus)
{
    const HWND dialog = dialog_holding(focus);
    // Focus on the dialog window itself, or outside dialogs, leaves the emphasis where it is.
    if (!dialog || dialog == focus)
        return;
    const bool on_push_button = is_push_button(focus);
    const std::vector<HWND> buttons = push_buttons_of(dialog);
    // Off first, then on: the dialog never shows two default buttons.
    for (HWND b : buttons) {
        ButtonState* s = button_state(b);
        // With OK as home default, focus on Cancel turns OK off and Cancel on; focus then moving
        // to an entry field turns Cancel off and OK on again.
        if (s && (on_push_button ? b != focus : !s->home_default))
            set_emphasis(b, false);
    }
    for (HWND b : buttons) {
        ButtonState* s = button_state(b);
        if (s && (on_push_button ? b == focus : s->home_default))
            set_emphasis(b, true);
    }
}

MRESULT button_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE: {
        auto state = std::make_unique<ButtonState>();
        WindowRecord* r = find_window(hwnd);
        // Both flags start from the template's BS_DEFAULT. Later that bit follows is_default,
        // while only BM_SETDEFAULT changes home_default.
        state->is_default = (r->style & BS_DEFAULT) != 0;
        state->home_default = state->is_default;
        set_control_state(hwnd, std::move(state));
        return nullptr;
    }
    case BM_CLICK:
        click(hwnd);
        return nullptr;
    case BM_SETCHECK: {
        ButtonState* s = button_state(hwnd);
        ULONG previous = s && s->checked ? 1 : 0;
        bool on = SHORT1FROMMP(mp1) != 0;
        // Only checking clears the group; unchecking leaves the siblings alone. Unlike click, this
        // path sends the owner no WM_CONTROL.
        if (on && is_radio(hwnd) && kind_of(hwnd) == BS_AUTORADIOBUTTON)
            uncheck_group_siblings(hwnd);
        set_check(hwnd, on);
        return MRFROMSHORT(previous);
    }
    case BM_QUERYCHECK: {
        ButtonState* s = button_state(hwnd);
        return MRFROMSHORT(s && s->checked ? 1 : 0);
    }
    case BM_SETHILITE: {
        ButtonState* s = button_state(hwnd);
        ULONG previous = s && s->hilite ? 1 : 0;
        set_hilite(hwnd, SHORT1FROMMP(mp1) != 0);
        return MRFROMSHORT(previous);
    }
    case BM_QUERYHILITE: {
        ButtonState* s = button_state(hwnd);
        return MRFROMSHORT(s && s->hilite ? 1 : 0);
    }
    case BM_SETDEFAULT: {
        // The dialog's own default changes; it shows the emphasis unless another
        // push button has the focus (and so the emphasis) now.
        ButtonState* s = button_state(hwnd);
        if (s) {
            const bool on = SHORT1FROMMP(mp1) != 0;
            const HWND dialog = dialog_holding(hwnd);
            const HWND focused = dialog ? focused_push_button(dialog) : 0;
            if (on && dialog)
                for (HWND other : push_buttons_of(dialog))
                    if (other != hwnd)
                        if (ButtonState* o = button_state(other)) {
                            // The old home default is cleared even while a focused push button
                            // holds the emphasis; otherwise two buttons would claim it once the
                            // focus left.
                            o->home_default = false;
                            if (!focused)
                                set_emphasis(other, false);
                        }
            s->home_default = on;
            // A focused push button keeps the emphasis even when told FALSE. If Cancel has the
            // focus and OK gets TRUE, only OK's home_default changes now.
            if (!focused || focused == hwnd)
                set_emphasis(hwnd, on || focused == hwnd);
        }
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: { // the second press of a double click is a press too
        WindowRecord* r = find_window(hwnd);
        if (!(r->style & BS_NOPOINTERFOCUS))
            WinSetFocus(HWND_DESKTOP, hwnd);
        set_hilite(hwnd, true);
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1UP: {
        ButtonState* s = button_state(hwnd);
        // A release counts only after a press that set the hilite.
        if (!s || !s->hilite)
            return MRFROMLONG(TRUE);
        // The hilite goes off before click, whose WinSendMsg returns only after the owner has
        // handled the message.
        set_hilite(hwnd, false);
        WindowRecord* r = find_window(hwnd);
        // The cast restores the sign: 65535 becomes -1, so a release just left of the button fails
        // x >= 0.
        SHORT x = static_cast<SHORT>(SHORT1FROMMP(mp1)), y = static_cast<SHORT>(SHORT2FROMMP(mp1));
        if (x >= 0 && y >= 0 && x < r->cx && y < r->cy)
            click(hwnd);
        return MRFROMLONG(TRUE);
    }
    case WM_CHAR: {
        USHORT fs = SHORT1FROMMP(mp1);
        // Space acts on the key press, not its release. Other keys, and space with Ctrl or Alt, go
        // through the default procedure to the owner.
        if (!(fs & KC_KEYUP) && (fs & KC_CHAR) && SHORT1FROMMP(mp2) == ' ' && !(fs & (KC_CTRL | KC_ALT))) {
            click(hwnd);
            return MRFROMLONG(TRUE);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::wm
