// Line editing shared by entry fields and spin buttons, and their pop-up menu.
#include "backend.h"
#include "control_editing.h"
#include "manager.h"
#include "menu_items.h"

#include <pm/win.h>

#include <algorithm>

namespace pm::wm {

namespace {

// Turns keys, pointer input and menu choices into changes of a one-line text and its cursor and
// anchor, between which the selection lies. Keys go to edit_text, which alters the text it is
// given and reports the outcome, leaving notifications and beeps to the control. Pointer input
// moves the cursor directly. The pop-up menu edits nothing itself: its choices are sent back to
// the field as Ctrl keys, and so take the same path as typing. A flag shared by the pointer and
// menu code marks focus changes that come from a click.
enum class ClipboardKey { None, Copy, Cut, Paste };

// Ctrl+Ins / Ctrl+C copy, Shift+Del / Ctrl+X cut, Shift+Ins / Ctrl+V paste.
ClipboardKey clipboard_key(USHORT fs, USHORT ch, USHORT vk)
{
    const USHORT mods = fs & (KC_SHIFT | KC_CTRL | KC_ALT);
    if (fs & KC_VIRTUALKEY) {
        // Modifiers must match exactly here, so Ctrl+Shift+Ins is no clipboard key.
        if (vk == VK_INSERT && mods == KC_CTRL)
            return ClipboardKey::Copy;
        if (vk == VK_INSERT && mods == KC_SHIFT)
            return ClipboardKey::Paste;
        if (vk == VK_DELETE && mods == KC_SHIFT)
            return ClipboardKey::Cut;
    }
    // Shift is masked out for letters, so Ctrl+Shift+C copies too, while Ctrl+Alt+C does not.
    if ((fs & KC_CHAR) && (mods & ~KC_SHIFT) == KC_CTRL) {
        switch (ch) {
        case 'c':
        case 'C':
            return ClipboardKey::Copy;
        case 'x':
        case 'X':
            return ClipboardKey::Cut;
        case 'v':
        case 'V':
            return ClipboardKey::Paste;
        default:
            break;
        }
    }
    return ClipboardKey::None;
}

// What of the clipboard's text a one-line field can take: its first line, no
// control codes, only digits where only digits go. dropped tells whether
// anything was left out.
std::string pastable(const std::string& clip, bool digits_only, bool& dropped)
{
    // npos is the largest size_t, so the minimum is whichever break comes first, or npos when
    // there is none, and substr then takes the whole text. "12\r\n" gives "12" with nothing
    // dropped; "12\r\n34" gives "12" with dropped set.
    const std::size_t line_end = std::min(clip.find('\n'), clip.find('\r'));
    // A line break that only ends the text is no second line.
    dropped = line_end != std::string::npos && clip.find_first_not_of("\r\n", line_end) != std::string::npos;
    std::string out;
    for (char ch : clip.substr(0, line_end)) {
        // Unsigned, because characters above 0x7f could be negative as char and would then count
        // as control codes.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || (digits_only && !(c >= '0' && c <= '9')))
            dropped = true;
        else
            out += ch;
    }
    return out;
}

// Ctrl+A selects the whole text. No accelerator of the program uses it, and
// while a dialog is up no accelerator applies.
bool is_select_all_key(USHORT fs, USHORT ch)
{
    const USHORT mods = fs & (KC_SHIFT | KC_CTRL | KC_ALT);
    return (fs & KC_CHAR) && (mods & ~KC_SHIFT) == KC_CTRL && (ch == 'a' || ch == 'A');
}

// True only while WinSetFocus runs on behalf of a click, so a WM_SETFOCUS handler called within it
// can tell the click from a keyboard move.
bool clicking = false;

// The character a point of the field lies before (the end of the text when the
// backend cannot tell).
std::size_t position_at(HWND hwnd, const WindowRecord& r, MPARAM mp1)
{
    // The casts to SHORT keep the sign of coordinates left of or below the field, which a drag can
    // reach.
    const POINTL point{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
    if (Backend* b = backend())
        if (std::optional<std::size_t> p = b->text_position_at(hwnd, point))
            return std::min(*p, r.text.size());
    return r.text.size();
}

} // namespace

bool focus_comes_from_click()
{
    return clicking;
}

// A press takes the focus, sets the cursor and starts a drag; moves then shift the cursor alone,
// so the selection grows from the anchor until the button is let go.
void field_pointer_input(HWND hwnd, EditCursor& edit, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_BUTTON1UP) {
        edit.dragging = false;
        return;
    }
    if (msg == WM_BUTTON1DOWN && manager().focus != hwnd) {
        clicking = true;
        WinSetFocus(HWND_DESKTOP, hwnd);
        clicking = false;
    }
    // Looked up only after the focus change, whose messages may have destroyed the window. If the
    // focus went elsewhere, the press places no cursor and starts no drag.
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed || manager().focus != hwnd || (msg == WM_MOUSEMOVE && !edit.dragging))
        return;
    const std::size_t at = position_at(hwnd, *r, mp1);
    if (msg == WM_BUTTON1DOWN) {
        // With Shift the old anchor stays, so the click extends the selection to the point.
        if (!(SHORT2FROMMP(mp2) & KC_SHIFT))
            edit.anchor = at;
        edit.dragging = true;
    } else if (at == edit.cursor) {
        return;
    }
    edit.cursor = at;
    notify_changed(hwnd, ChangeState);
}

namespace {

// The pop-up menu's items and the keys they stand for.
struct EditMenuItem {
    // 0 marks a separator, which has no command.
    USHORT id;
    const char* text;
    char key; // with Ctrl
};
constexpr EditMenuItem edit_menu_items[] = {
    {EDIT_MENU_CUT, "Cu~t\tCtrl+X", 'x'},
    {EDIT_MENU_COPY, "~Copy\tCtrl+C", 'c'},
    {EDIT_MENU_PASTE, "~Paste\tCtrl+V", 'v'},
    {0, "", 0},
    {EDIT_MENU_SELECT_ALL, "Select ~All\tCtrl+A", 'a'},
};
// The menu is a child of the field under this id, so later calls find it again instead of creating
// another.
constexpr ULONG edit_menu_id = 0x7ffe;

} // namespace

bool show_edit_menu(HWND field, const EditCursor& edit, bool editable, MPARAM mp1, MPARAM mp2)
{
    // A press of the other button gives the focus as a click does.
    if (manager().focus != field) {
        // Marked as a click so that a field which selects its whole text on keyboard focus keeps
        // its present selection, on which Cut and Copy depend.
        clicking = true;
        WinSetFocus(HWND_DESKTOP, field);
        clicking = false;
    }
    WindowRecord* r = find_window(field);
    // Must come before edit is read, since the focus change may have destroyed the field that
    // holds it.
    if (!r || r->destroyed || manager().focus != field)
        return false;
    HWND menu = WinWindowFromID(field, edit_menu_id);
    if (!menu)
        menu =
            WinCreateWindow(field, WC_MENU, nullptr, 0, 0, 0, 0, 0, field, HWND_BOTTOM, edit_menu_id, nullptr, nullptr);
    MenuState* state = menu ? menu_state(menu) : nullptr;
    if (!state)
        return false;
    const bool selected = edit.anchor != edit.cursor;
    Backend* b = backend();
    const bool clipboard_has_text = b && !b->clipboard_text().empty();
    // Rebuilt each time the menu opens, as what is enabled depends on the selection, the text and
    // the clipboard at that moment.
    state->items.clear();
    for (const EditMenuItem& i : edit_menu_items) {
        MenuItemState item;
        item.id = i.id;
        item.text = i.text;
        if (!i.id) {
            item.style = MIS_SEPARATOR;
        } else {
            item.style = MIS_TEXT;
            bool enabled = true;
            if (i.id == EDIT_MENU_CUT)
                enabled = selected && editable;
            else if (i.id == EDIT_MENU_COPY)
                enabled = selected;
            else if (i.id == EDIT_MENU_PASTE)
                enabled = editable && clipboard_has_text;
            else
                enabled = !r->text.empty();
            item.attribute = enabled ? 0 : MIA_DISABLED;
        }
        state->items.push_back(item);
    }
    notify_changed(menu, ChangeState);
    // At the pointer, or for the keyboard at the field's lower left.
    LONG x = 0, y = 0;
    if (SHORT1FROMMP(mp2)) {
        x = static_cast<SHORT>(SHORT1FROMMP(mp1));
        y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    }
    // The field is also the menu's owner, so the choice reaches it as WM_COMMAND and goes on to
    // edit_menu_command.
    return WinPopupMenu(field, field, menu, x, y, 0, PU_KEYBOARD | PU_MOUSEBUTTON1) != FALSE;
}

bool is_edit_menu_key(USHORT fs, USHORT vk)
{
    return !(fs & KC_KEYUP) && (fs & KC_VIRTUALKEY) && vk == VK_F10 && (fs & (KC_SHIFT | KC_CTRL | KC_ALT)) == KC_SHIFT;
}

bool edit_menu_command(HWND field, USHORT id)
{
    // The test for a nonzero id keeps a command with id 0 from matching the separator.
    for (const EditMenuItem& i : edit_menu_items)
        if (i.id && i.id == id) {
            // Through the field's own keys, with all they do (notifications, limits).
            WinSendMsg(field, WM_CHAR, MPFROMSHORT(KC_CHAR | KC_CTRL), MPFROM2SHORT(i.key, 0));
            return true;
        }
    return false;
}

// Applies one key to the text. A result without handled means the key was not used and the caller
// should pass it on; rejected means that some or all of the input was refused, and can go together
// with changed after a shortened paste.
EditResult edit_text(
    std::string& text, EditCursor& e, USHORT fs, USHORT ch, USHORT vk, std::size_t limit, bool digits_only)
{
    EditResult result;
    if (fs & KC_KEYUP)
        return result;
    // The text can be replaced from outside between keys, so both positions are brought back
    // inside it before use.
    e.cursor = std::min(e.cursor, text.size());
    e.anchor = std::min(e.anchor, text.size());
    // These bounds are taken once and not updated, so erase_selection has to run before any other
    // change to the text.
    std::size_t from = std::min(e.cursor, e.anchor), to = std::max(e.cursor, e.anchor);
    bool shift = fs & KC_SHIFT;
    auto move_to = [&](std::size_t pos) {
        e.cursor = pos;
        // Without Shift the anchor follows and the selection collapses; with Shift it stays and
        // the selection stretches.
        if (!shift)
            e.anchor = pos;
        result.handled = true;
    };
    auto erase_selection = [&]() {
        if (from == to)
            return false;
        text.erase(from, to - from);
        e.cursor = e.anchor = from;
        result.changed = true;
        return true;
    };
    if (is_select_all_key(fs, ch)) {
        e.anchor = 0;
        e.cursor = text.size();
        result.handled = true;
        return result;
    }
    const ClipboardKey clipboard = clipboard_key(fs, ch, vk);
    switch (clipboard) {
    case ClipboardKey::None:
        break;
    case ClipboardKey::Copy:
    case ClipboardKey::Cut: {
        result.handled = true;
        const bool cut = clipboard == ClipboardKey::Cut;
        if (from == to) {
            // Shift+Del with nothing selected deletes as Del does.
            if (cut && (fs & KC_VIRTUALKEY) && e.cursor < text.size()) {
                text.erase(e.cursor, 1);
                result.changed = true;
            }
            return result;
        }
        if (Backend* b = backend())
            b->set_clipboard_text(text.substr(from, to - from));
        if (cut)
            erase_selection();
        return result;
    }
    case ClipboardKey::Paste: {
        result.handled = true;
        Backend* b = backend();
        bool dropped = false;
        std::string piece = pastable(b ? b->clipboard_text() : std::string(), digits_only, dropped);
        // The selection counts as free room because the paste replaces it. With limit 5, four
        // characters and two of them selected, room is 5 - 2 = 3. For a text already over the
        // limit the inner min makes room 0, where a plain unsigned subtraction would wrap.
        const std::size_t room = limit - std::min(limit, text.size() - (to - from));
        if (piece.size() > room) {
            piece.resize(room);
            dropped = true;
        }
        result.rejected = dropped;
        // Returns before erasing, so a paste with nothing usable leaves the selection in place.
        if (piece.empty())
            return result;
        erase_selection();
        text.insert(e.cursor, piece);
        e.cursor = e.anchor = e.cursor + piece.size();
        result.changed = result.inserted = true;
        return result;
    }
    }
    if (fs & KC_VIRTUALKEY) {
        switch (vk) {
        case VK_LEFT:
            // The position is unsigned, so stepping left from 0 would wrap round.
            move_to(e.cursor > 0 ? e.cursor - 1 : 0);
            return result;
        case VK_RIGHT:
            move_to(std::min(e.cursor + 1, text.size()));
            return result;
        case VK_HOME:
            move_to(0);
            return result;
        case VK_END:
            move_to(text.size());
            return result;
        case VK_BACKSPACE:
            result.handled = true;
            // A selection is erased on its own; the character before the cursor goes only when
            // there was none.
            if (!erase_selection() && e.cursor > 0) {
                text.erase(e.cursor - 1, 1);
                e.cursor = e.anchor = e.cursor - 1;
                result.changed = true;
            }
            return result;
        case VK_DELETE:
            result.handled = true;
            if (!erase_selection() && e.cursor < text.size()) {
                text.erase(e.cursor, 1);
                result.changed = true;
            }
            return result;
        default:
            break;
        }
    }
    if (!(fs & KC_CHAR) || (fs & (KC_CTRL | KC_ALT)))
        return result;
    unsigned char c = static_cast<unsigned char>(ch);
    // The full code is tested as well as its low byte, since a code such as 0x141 would otherwise
    // be inserted as 0x41, "A".
    if (c < 0x20 || ch > 0xff)
        return result;
    result.handled = true;
    if (digits_only && !(c >= '0' && c <= '9')) {
        result.rejected = true;
        return result;
    }
    // In a full field a key still replaces selected text: with limit 3 and one of three characters
    // selected, 3 - 1 = 2 is below the limit.
    if (text.size() - (to - from) >= limit) {
        result.rejected = true;
        return result;
    }
    // Leaves the cursor at the start of the erased part, where the new character goes in.
    erase_selection();
    text.insert(e.cursor, 1, static_cast<char>(c));
    e.cursor = e.anchor = e.cursor + 1;
    result.changed = result.inserted = true;
    return result;
}

} // namespace pm::wm
