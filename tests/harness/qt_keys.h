// Real Qt key events for a key the tests describe in PM terms.
#pragma once

#include <pm/pm.h>

namespace harness {

// Sends the key (KC_ flags, character, VK_ code) as a Qt key press and release
// to the widget of the program's active window, where the Qt half takes it as
// a user's key.
void send_qt_key(USHORT fs, USHORT ch, USHORT vk);

} // namespace harness
