// Line editing shared by entry fields and spin buttons.
#include "control_states.h"

#include <pm/win.h>

#include <algorithm>

namespace pm::wm {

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
    result.changed = true;
    return result;
}

} // namespace pm::wm
