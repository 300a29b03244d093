// Line editing shared by entry fields and spin buttons.
#include "backend.h"
#include "control_states.h"
#include "manager.h"

#include <pm/win.h>

#include <algorithm>

namespace pm::wm {

namespace {

enum class ClipboardKey { None, Copy, Cut, Paste };

// Ctrl+Ins / Ctrl+C copy, Shift+Del / Ctrl+X cut, Shift+Ins / Ctrl+V paste.
ClipboardKey clipboard_key(USHORT fs, USHORT ch, USHORT vk)
{
    const USHORT mods = fs & (KC_SHIFT | KC_CTRL | KC_ALT);
    if (fs & KC_VIRTUALKEY) {
        if (vk == VK_INSERT && mods == KC_CTRL)
            return ClipboardKey::Copy;
        if (vk == VK_INSERT && mods == KC_SHIFT)
            return ClipboardKey::Paste;
        if (vk == VK_DELETE && mods == KC_SHIFT)
            return ClipboardKey::Cut;
    }
    if ((fs & KC_CHAR) && (mods & ~KC_SHIFT) == KC_CTRL) {
        switch (ch) {
        case 'c': case 'C': return ClipboardKey::Copy;
        case 'x': case 'X': return ClipboardKey::Cut;
        case 'v': case 'V': return ClipboardKey::Paste;
        default: break;
        }
    }
    return ClipboardKey::None;
}

// What of the clipboard's text a one-line field can take: its first line, no
// control codes, only digits where only digits go. dropped tells whether
// anything was left out.
std::string pastable(const std::string& clip, bool digits_only, bool& dropped)
{
    const std::size_t line_end = std::min(clip.find('\n'), clip.find('\r'));
    // A line break that only ends the text is no second line.
    dropped = line_end != std::string::npos && clip.find_first_not_of("\r\n", line_end) != std::string::npos;
    std::string out;
    for (char ch : clip.substr(0, line_end)) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || (digits_only && !(c >= '0' && c <= '9')))
            dropped = true;
        else
            out += ch;
    }
    return out;
}

bool clicking = false;

// The character a point of the field lies before (the end of the text when the
// backend cannot tell).
std::size_t position_at(HWND hwnd, const WindowRecord& r, MPARAM mp1)
{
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
    WindowRecord* r = find_window(hwnd);
    if (!r || r->destroyed || manager().focus != hwnd || (msg == WM_MOUSEMOVE && !edit.dragging))
        return;
    const std::size_t at = position_at(hwnd, *r, mp1);
    if (msg == WM_BUTTON1DOWN) {
        if (!(SHORT2FROMMP(mp2) & KC_SHIFT))
            edit.anchor = at;
        edit.dragging = true;
    } else if (at == edit.cursor) {
        return;
    }
    edit.cursor = at;
    notify_changed(hwnd, ChangeState);
}

EditResult edit_text(std::string& text, EditCursor& e, USHORT fs, USHORT ch, USHORT vk, std::size_t limit,
                     bool digits_only)
{
    EditResult result;
    if (fs & KC_KEYUP)
        return result;
    e.cursor = std::min(e.cursor, text.size());
    e.anchor = std::min(e.anchor, text.size());
    std::size_t from = std::min(e.cursor, e.anchor), to = std::max(e.cursor, e.anchor);
    bool shift = fs & KC_SHIFT;
    auto move_to = [&](std::size_t pos) {
        e.cursor = pos;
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
        const std::size_t room = limit - std::min(limit, text.size() - (to - from));
        if (piece.size() > room) {
            piece.resize(room);
            dropped = true;
        }
        result.rejected = dropped;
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
    if (c < 0x20 || ch > 0xff)
        return result;
    result.handled = true;
    if (digits_only && !(c >= '0' && c <= '9')) {
        result.rejected = true;
        return result;
    }
    if (text.size() - (to - from) >= limit) {
        result.rejected = true;
        return result;
    }
    erase_selection();
    text.insert(e.cursor, 1, static_cast<char>(c));
    e.cursor = e.anchor = e.cursor + 1;
    result.changed = result.inserted = true;
    return result;
}

} // namespace pm::wm
