// Qt key presses as PM's WM_CHAR parameters.
#pragma once

#include <pm/types.h>

#include <QString>
#include <Qt>

#include <optional>

namespace pm::qt {

struct KeyMessage {
    USHORT flags = 0; // KC_*
    UCHAR repeat = 1;
    UCHAR scan_code = 0;
    USHORT character = 0;   // code page 437
    USHORT virtual_key = 0; // VK_*

    // mp1: flags in the low word, the repeat count and the scan code above them.
    MPARAM mp1() const;
    // mp2: the character in the low word, the virtual key in the high word.
    MPARAM mp2() const;
};

// The WM_CHAR of a key press, or nothing for a key that PM has no code for (a
// typed character outside code page 437, say). With Ctrl or Alt held the
// character is the key's own letter: 'f' for Ctrl+F, 'F' for Ctrl+Shift+F.
std::optional<KeyMessage> translate_key(
    int qt_key, Qt::KeyboardModifiers modifiers, const QString& text, bool auto_repeat);

// The KC_SHIFT, KC_CTRL and KC_ALT flags of Qt's modifiers.
USHORT modifier_flags(Qt::KeyboardModifiers modifiers);

} // namespace pm::qt
