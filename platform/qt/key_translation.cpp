// The virtual keys PM knows, and the character a key press carries.
#include "key_translation.h"

#include "cp437.h"

#include <pm/win.h>

#include <QList>

namespace pm::qt {

namespace {

// Turns a Qt key press into the flags, character, virtual key and scan code of a WM_CHAR message.
// translate_key asks both virtual_key and character about the key and gives up only when neither
// has an answer. KeyMessage then packs the result into two message parameters. Nothing is
// remembered between calls, and a virtual key of 0 means there is none.
USHORT virtual_key(int key)
{
    // Relies on both sets of codes being consecutive: F3 becomes VK_F1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<USHORT>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Backtab:
        return VK_BACKTAB;
    case Qt::Key_Return:
        return VK_NEWLINE;
    case Qt::Key_Enter:
        return VK_ENTER; // the keypad's Enter
    case Qt::Key_Escape:
        return VK_ESC;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_PageUp:
        return VK_PAGEUP;
    case Qt::Key_PageDown:
        return VK_PAGEDOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Backspace:
        return VK_BACKSPACE;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CTRL;
    case Qt::Key_Alt:
        return VK_ALT;
    default:
        return 0;
    }
}

std::optional<USHORT> character(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Answered before the modifier test: 0x20 fails the range check below, so Ctrl+Space would
    // otherwise carry no character.
    if (key == Qt::Key_Space)
        return USHORT(' ');
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
        // The text of a Ctrl or Alt press is a control code or nothing; the key
        // itself tells which character was meant.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            // Qt gives a letter the same key code with or without Shift, so the case comes from
            // the modifier: Ctrl+F is 'a' + 5, 'f'.
            char base = (modifiers & Qt::ShiftModifier) ? 'A' : 'a';
            return USHORT(base + (key - Qt::Key_A));
        }
        if (key > 0x20 && key < 0x7f)
            return USHORT(key);
        return std::nullopt;
    }
    if (text.isEmpty())
        return std::nullopt;
    // UCS-4 joins a surrogate pair into one code point. Only the first one counts.
    char32_t c = text.toUcs4().value(0);
    // Keys such as Escape or Backspace can bring a control code as their text; they go out as
    // virtual keys alone.
    if (c < 0x20 || c == 0x7f)
        return std::nullopt;
    if (auto b = unicode_to_cp437(c))
        return USHORT(*b);
    return std::nullopt;
}

} // namespace

MPARAM KeyMessage::mp1() const
{
    // With repeat 1 and scan code 0x41 the high word is 0x4101.
    return MPFROM2SHORT(flags, static_cast<USHORT>(repeat | (scan_code << 8)));
}

MPARAM KeyMessage::mp2() const
{
    return MPFROM2SHORT(character, virtual_key);
}

USHORT modifier_flags(Qt::KeyboardModifiers modifiers)
{
    USHORT fs = 0;
    if (modifiers & Qt::ShiftModifier)
        fs |= KC_SHIFT;
    if (modifiers & Qt::ControlModifier)
        fs |= KC_CTRL;
    if (modifiers & Qt::AltModifier)
        fs |= KC_ALT;
    return fs;
}

std::optional<KeyMessage> translate_key(
    int qt_key, Qt::KeyboardModifiers modifiers, const QString& text, bool auto_repeat)
{
    // The context-menu key asks what Shift+F10 asks: the menu of the cursored item.
    if (qt_key == Qt::Key_Menu) {
        // Replaced before the lookups and the flags, so all of them see Shift+F10.
        qt_key = Qt::Key_F10;
        modifiers |= Qt::ShiftModifier;
    }
    KeyMessage m;
    m.virtual_key = virtual_key(qt_key);
    std::optional<USHORT> ch = character(qt_key, modifiers, text);
    // A letter has only a character, an arrow only a virtual key, the space bar both.
    if (!m.virtual_key && !ch)
        return std::nullopt;
    m.flags = modifier_flags(modifiers) | KC_SCANCODE;
    if (m.virtual_key)
        m.flags |= KC_VIRTUALKEY;
    if (ch) {
        m.flags |= KC_CHAR;
        m.character = *ch;
    }
    if (auto_repeat)
        m.flags |= KC_PREVDOWN;
    // The low byte of Qt's key code, not a hardware code: 0x41 for the A key.
    m.scan_code = static_cast<UCHAR>(qt_key & 0xff);
    return m;
}

} // namespace pm::qt
