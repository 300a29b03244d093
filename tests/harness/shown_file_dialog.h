// The program's own file dialog while it is on the screen, for the tests that
// drive it with real keys.
#pragma once

class QDialog;

namespace harness {

// The file dialog that is up, or null.
QDialog* shown_file_dialog();

} // namespace harness
