// Dialogs: loading templates, the modal loop, dismissing, the default dialog
// procedure with its keyboard interface, and access to dialog items.
#include "control_editing.h"
#include "dialog_window.h"
#include "injected_failures.h"
#include "manager.h"

#include "platform/resources/resource_set.h"

#include <pm/controls.h>
#include <pm/win.h>

#include <algorithm>

namespace pm::wm {

namespace {

bool class_is(HWND hwnd, const char* name)
{
    WindowRecord* r = find_window(hwnd);
    return r && r->window_class && r->window_class->name == name;
}

bool is_push_button(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    return class_is(hwnd, WC_BUTTON) && (r->style & BS_PRIMARYSTYLES) == BS_PUSHBUTTON;
}

bool can_take_focus(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed || !(r->style & WS_VISIBLE) || (r->style & WS_DISABLED))
        return false;
    return !class_is(hwnd, WC_STATIC);
}

std::vector<HWND> children_of(HWND dialog)
{
    WindowRecord* d = find_window(dialog);
    return d ? d->children : std::vector<HWND>{};
}

HWND default_button(HWND dialog)
{
    for (HWND child : children_of(dialog))
        if (is_push_button(child))
            if (ButtonState* s = button_state(child); s && s->is_default)
                return child;
    return 0;
}

// The dialog that holds a control (its nearest ancestor that is a dialog).
HWND dialog_of(HWND hwnd)
{
    while (hwnd) {
        WindowRecord* r = find_window(hwnd);
        if (!r)
            return 0;
        if (r->is_dialog)
            return hwnd;
        hwnd = r->parent;
    }
    return 0;
}

void move_focus(HWND to)
{
    if (!to)
        return;
    WinSetFocus(HWND_DESKTOP, to);
}

void click_button(HWND button)
{
    if (button && is_really_enabled(button))
        WinSendMsg(button, BM_CLICK, MPFROMLONG(FALSE), nullptr);
}

// The letter after "~" in a control's text, upper-cased, or 0.
char mnemonic_of(const std::string& text)
{
    std::size_t at = text.find('~');
    if (at == std::string::npos || at + 1 >= text.size())
        return 0;
    char c = text[at + 1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Acts on the control whose mnemonic is c: a push button is pressed, a check
// box or radio button is chosen, any other control takes the focus (a static
// text gives it to the control after it). False when no control has it.
bool choose_by_mnemonic(HWND dialog, char c)
{
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    if (c == 0 || c == ' ')
        return false;
    std::vector<HWND> kids = children_of(dialog);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        WindowRecord* k = find_window(kids[i]);
        if (!k || mnemonic_of(k->text) != c || !is_really_enabled(kids[i]))
            continue;
        if (class_is(kids[i], WC_BUTTON)) {
            if (!is_push_button(kids[i]))
                move_focus(kids[i]);
            click_button(kids[i]);
            return true;
        }
        if (class_is(kids[i], WC_STATIC)) {
            for (std::size_t j = i + 1; j < kids.size(); ++j)
                if (can_take_focus(kids[j])) {
                    move_focus(kids[j]);
                    return true;
                }
            return false;
        }
        if (can_take_focus(kids[i])) {
            move_focus(kids[i]);
            return true;
        }
    }
    return false;
}

} // namespace

HWND first_tab_stop(HWND dialog)
{
    for (HWND child : children_of(dialog)) {
        WindowRecord* c = find_window(child);
        if ((c->style & WS_TABSTOP) && can_take_focus(child))
            return child;
    }
    return 0;
}

HWND next_tab_stop(HWND dialog, HWND from, bool forward)
{
    std::vector<HWND> stops;
    for (HWND child : children_of(dialog)) {
        WindowRecord* c = find_window(child);
        if ((c->style & WS_TABSTOP) && can_take_focus(child))
            stops.push_back(child);
    }
    if (stops.empty())
        return 0;
    auto it = std::find(stops.begin(), stops.end(), from);
    if (it == stops.end()) {
        // From a control without a tab stop: the next tab stop after it in order.
        auto kids = children_of(dialog);
        auto pos = std::find(kids.begin(), kids.end(), from);
        if (pos != kids.end()) {
            if (forward) {
                for (auto k = pos + 1; k != kids.end(); ++k)
                    if (std::find(stops.begin(), stops.end(), *k) != stops.end())
                        return *k;
            } else {
                for (auto k = pos; k != kids.begin();)
                    if (std::find(stops.begin(), stops.end(), *--k) != stops.end())
                        return *k;
            }
        }
        return forward ? stops.front() : stops.back();
    }
    size_t i = static_cast<size_t>(it - stops.begin());
    size_t n = stops.size();
    return stops[forward ? (i + 1) % n : (i + n - 1) % n];
}

HWND next_in_group(HWND dialog, HWND from, bool forward)
{
    auto kids = children_of(dialog);
    auto pos = std::find(kids.begin(), kids.end(), from);
    if (pos == kids.end())
        return 0;
    size_t index = static_cast<size_t>(pos - kids.begin());
    size_t first = index;
    while (first > 0 && !(find_window(kids[first])->style & WS_GROUP))
        --first;
    size_t last = index;
    while (last + 1 < kids.size() && !(find_window(kids[last + 1])->style & WS_GROUP))
        ++last;
    size_t count = last - first + 1;
    for (size_t step = 1; step < count; ++step) {
        size_t i = forward ? first + (index - first + step) % count : first + (index - first + count - step) % count;
        if (can_take_focus(kids[i]))
            return kids[i];
    }
    return 0;
}

namespace {
FontMetrics dialog_unit_metrics()
{
    FontMetrics m = backend() ? backend()->font_metrics(dialog_unit_font) : FontMetrics{};
    m.average_char_width_64 = std::max<LONG>(m.average_char_width_64, 1);
    m.char_height_64 = std::max<LONG>(m.char_height_64, 1);
    return m;
}

// floor(v * unit_64 / (64 * per)), for negative values too.
LONG scale_down(LONG v, LONG unit_64, LONG per)
{
    const long long num = static_cast<long long>(v) * unit_64, den = 64LL * per;
    long long q = num / den;
    if (num % den != 0 && (num < 0) != (den < 0))
        --q;
    return static_cast<LONG>(q);
}
} // namespace

POINTL dialog_units_to_pixels(LONG x, LONG y)
{
    const FontMetrics m = dialog_unit_metrics();
    return POINTL{scale_down(x, m.average_char_width_64, 4), scale_down(y, m.char_height_64, 8)};
}

POINTL pixels_to_dialog_units(LONG x, LONG y)
{
    const FontMetrics m = dialog_unit_metrics();
    auto to_units = [](LONG px, LONG unit_64, LONG per) {
        const long long num = static_cast<long long>(px) * 64 * per, den = unit_64;
        return static_cast<LONG>(num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
    };
    return POINTL{to_units(x, m.average_char_width_64, 4), to_units(y, m.char_height_64, 8)};
}

namespace {
// The pixel rectangle of a rectangle in dialog units: both edges rounded down.
RECTL dialog_rect(LONG x, LONG y, LONG cx, LONG cy)
{
    const POINTL low = dialog_units_to_pixels(x, y), high = dialog_units_to_pixels(x + cx, y + cy);
    return RECTL{low.x, low.y, high.x, high.y};
}
} // namespace

HWND create_dialog(const res::DialogTemplate& t, HWND parent, HWND owner, PFNWP proc, PVOID create_params)
{
    HWND focus_before = manager().focus;
    HWND active_before = manager().active;
    RECTL frame = dialog_rect(t.x, t.y, t.cx, t.cy);
    // A title cut short in the title bar loses what it says (the product
    // notice): the dialog grows to show it, about its centre.
    LONG widened = 0;
    if ((t.frame_flags & FCF_TITLEBAR) && backend()) {
        const LONG needed = backend()->title_bar_width(t.title);
        if (needed > frame.xRight - frame.xLeft) {
            widened = needed - (frame.xRight - frame.xLeft);
            frame.xLeft -= widened / 2;
            frame.xRight = frame.xLeft + needed;
        }
    }
    HWND dialog = WinCreateWindow(parent, WC_FRAME, t.title.c_str(), t.style & ~WS_VISIBLE, frame.xLeft, frame.yBottom,
        frame.xRight - frame.xLeft, frame.yTop - frame.yBottom, owner, HWND_TOP, t.frame_id, nullptr, nullptr);
    if (!dialog)
        return 0;
    WindowRecord* r = find_window(dialog);
    r->is_dialog = true;
    r->focus_before = focus_before;
    r->active_before = active_before;
    r->frame_flags = t.frame_flags;
    r->proc = proc ? proc : WinDefDlgProc;
    if (!t.font.empty())
        WinSetPresParam(
            dialog, PP_FONTNAMESIZE, static_cast<ULONG>(t.font.size() + 1), const_cast<char*>(t.font.c_str()));
    notify_changed(dialog, ChangeStyle);
    for (const res::ControlTemplate& c : t.controls) {
        const RECTL at = dialog_rect(c.x, c.y, c.cx, c.cy);
        HWND control = WinCreateWindow(dialog, c.window_class.c_str(), c.text.c_str(), c.style, at.xLeft + widened / 2,
            at.yBottom, at.xRight - at.xLeft, at.yTop - at.yBottom, dialog, HWND_BOTTOM, c.id, nullptr, nullptr);
        if (!control) {
            WinDestroyWindow(dialog);
            return 0;
        }
    }
    HWND first = first_tab_stop(dialog);
    MRESULT took_focus = WinSendMsg(dialog, WM_INITDLG, MPFROMHWND(first), create_params);
    if (!find_window(dialog))
        return 0;
    if (!took_focus) {
        HWND focus = first_tab_stop(dialog);
        move_focus(focus ? focus : dialog);
    }
    return dialog;
}

void run_modal_loop(HWND dialog)
{
    HAB hab = manager().hab;
    QMSG q;
    for (;;) {
        WindowRecord* r = find_window(dialog);
        if (!r || r->destroyed || r->dismissed)
            return;
        if (!WinGetMsg(hab, &q, 0, 0, 0)) {
            // WM_QUIT ends this loop and stays set for the loops outside it.
            WinPostMsg(0, WM_QUIT, nullptr, nullptr);
            return;
        }
        WinDispatchMsg(hab, &q);
    }
}

HWND modal_anchor(HWND owner, HWND active, HWND self)
{
    auto usable = [self](HWND hwnd) -> HWND {
        if (!hwnd || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT)
            return 0;
        HWND top = top_level_of(hwnd);
        WindowRecord* t = find_window(top);
        if (!t || t->destroyed || top == self || !(t->style & WS_VISIBLE))
            return 0;
        return top;
    };
    if (HWND top = usable(owner))
        return top;
    return usable(active);
}

// Where the keyboard was before the dialog, unless that window is gone, hidden
// or disabled meanwhile: the keys typed there would go nowhere.
void give_focus_back(HWND dialog, HWND to)
{
    if (to && !is_descendant(dialog, to) && can_take_focus(to))
        WinSetFocus(HWND_DESKTOP, to);
}

ULONG process_dialog(HWND dialog, const std::function<void(HWND)>& on_shown, bool modal_to_all)
{
    WindowRecord* r = find_window(dialog);
    if (!r)
        return DID_ERROR;
    // Dismissed while it was being made (in WM_INITDLG): the dialog is never
    // shown and its result comes back at once.
    if (!r->processed && r->dismissed) {
        r->processed = true;
        const ULONG early = r->dialog_result;
        if (is_descendant(dialog, manager().focus))
            give_focus_back(dialog, r->focus_before);
        return early;
    }
    r->processed = true;
    r->dismissed = false;
    HWND focus_before = r->focus_before;
    HWND active_before = r->active_before;

    // The owner's frame takes no input while the dialog is open; a system-modal
    // dialog or a message box keeps every other window of the program still.
    std::vector<HWND> disabled;
    auto disable = [&](HWND frame) {
        if (frame && frame != dialog && WinIsWindowEnabled(frame)) {
            WinEnableWindow(frame, FALSE);
            disabled.push_back(frame);
        }
    };
    const bool system_modal = (r->style & FS_SYSMODAL) != 0;
    if (system_modal)
        if (Backend* b = backend())
            b->hold_other_windows(true);
    if (modal_to_all || system_modal) {
        if (WindowRecord* desk = find_window(HWND_DESKTOP)) {
            std::vector<HWND> tops = desk->children;
            for (HWND top : tops)
                disable(top);
        }
    } else if (r->owner && r->owner != HWND_DESKTOP && r->owner != HWND_OBJECT) {
        disable(top_level_of(r->owner));
    }

    // What the desktop's window manager is told: the dialog is modal and stays
    // above its owner's window (a system-modal one above every window).
    r->modal = system_modal ? ModalScope::Program : ModalScope::Owner;
    r->stays_above = modal_anchor(r->owner, active_before, dialog);
    WinShowWindow(dialog, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    if (on_shown)
        on_shown(dialog);
    run_modal_loop(dialog);

    // Owners come back before the dialog hides, so that activation returns to them.
    for (HWND h : disabled)
        if (find_window(h))
            WinEnableWindow(h, TRUE);
    if (system_modal)
        if (Backend* b = backend())
            b->hold_other_windows(false);
    r = find_window(dialog);
    ULONG result = r ? r->dialog_result : DID_ERROR;
    if (r && !r->destroyed)
        WinShowWindow(dialog, FALSE);
    if (r) {
        r->modal = ModalScope::None;
        r->stays_above = 0;
    }
    if (active_before && find_window(active_before) && active_before != dialog)
        WinSetActiveWindow(HWND_DESKTOP, active_before);
    give_focus_back(dialog, focus_before);
    return result;
}

} // namespace pm::wm

using namespace pm::wm;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams)
{
    const pm::res::DialogTemplate* t = hmod ? nullptr : pm::res::program_resources().dialog(idDlg);
    if (!t) {
        set_last_error(PMERR_RESOURCE_NOT_FOUND);
        return 0;
    }
    return create_dialog(*t, hwndParent ? hwndParent : HWND_DESKTOP, hwndOwner, pfnDlgProc, pCreateParams);
}

ULONG WinProcessDlg(HWND hwndDlg)
{
    return process_dialog(hwndDlg);
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams)
{
    if (take_injected_failure(pm::testing::Failure::WinDlgBox))
        return DID_ERROR;
    HWND dialog = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (!dialog)
        return DID_ERROR;
    ULONG result = process_dialog(dialog);
    WinDestroyWindow(dialog);
    return result;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult)
{
    WindowRecord* r = find_window(hwndDlg);
    if (!r || !r->is_dialog)
        return FALSE;
    r->dismissed = true;
    r->dialog_result = usResult;
    // Wakes the dialog's loop, which looks at the flag after each message.
    WinPostMsg(hwndDlg, WM_NULL, nullptr, nullptr);
    return TRUE;
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowRecord* r = find_window(hwnd);
    if (!r)
        return nullptr;
    switch (msg) {
    case WM_INITDLG:
        return MRFROMLONG(FALSE);
    case WM_COMMAND:
        WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
        return nullptr;
    case WM_SYSCOMMAND:
        if (SHORT1FROMMP(mp1) == SC_CLOSE) {
            // Closing a dialog is its Cancel.
            WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return nullptr;
        }
        return nullptr;
    case WM_CLOSE:
        WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        return nullptr;
    case WM_CHAR: {
        USHORT fs = SHORT1FROMMP(mp1);
        USHORT vk = SHORT2FROMMP(mp2);
        if (fs & KC_KEYUP)
            return MRFROMLONG(FALSE);
        // A character no control took (or one typed with Alt) chooses the control
        // whose text marks it as its mnemonic.
        bool character = (fs & KC_CHAR) && !(fs & KC_CTRL) && (!(fs & KC_VIRTUALKEY) || vk == VK_SPACE);
        if (character)
            return MRFROMLONG(choose_by_mnemonic(hwnd, static_cast<char>(SHORT1FROMMP(mp2))) ? TRUE : FALSE);
        if (!(fs & KC_VIRTUALKEY))
            return MRFROMLONG(FALSE);
        HWND focus = manager().focus;
        if (focus && dialog_of(focus) != hwnd)
            focus = 0;
        switch (vk) {
        case VK_TAB:
            move_focus(next_tab_stop(hwnd, focus, !(fs & KC_SHIFT)));
            return MRFROMLONG(TRUE);
        case VK_BACKTAB:
            move_focus(next_tab_stop(hwnd, focus, false));
            return MRFROMLONG(TRUE);
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (!focus)
                return MRFROMLONG(FALSE);
            HWND next = next_in_group(hwnd, focus, vk == VK_RIGHT || vk == VK_DOWN);
            if (!next)
                return MRFROMLONG(TRUE);
            move_focus(next);
            // Moving among automatic radio buttons chooses the one moved to.
            WindowRecord* n = find_window(next);
            if (n && class_is(next, WC_BUTTON) && (n->style & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON)
                click_button(next);
            return MRFROMLONG(TRUE);
        }
        case VK_NEWLINE:
        case VK_ENTER:
            // The button that shows the default emphasis: the focused push
            // button, else the dialog's own default (the focus moves it).
            click_button(default_button(hwnd));
            return MRFROMLONG(TRUE);
        case VK_ESC:
            WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return MRFROMLONG(TRUE);
        default:
            return pm::wm::frame_window_proc(hwnd, msg, mp1, mp2);
        }
    }
    default:
        return pm::wm::frame_window_proc(hwnd, msg, mp1, mp2);
    }
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSetWindowText(item, pszText) : FALSE;
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer)
{
    HWND item = WinWindowFromID(hwndDlg, idItem);
    if (!item) {
        if (pchBuffer && cchBufferMax > 0)
            *pchBuffer = 0;
        return 0;
    }
    return static_cast<ULONG>(WinQueryWindowText(item, cchBufferMax, pchBuffer));
}
