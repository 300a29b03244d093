// The standard file dialog on Qt: a dialog of our own (FileChooser) that lists
// names as the system's bytes, run modally on the window manager's loop.
#pragma once

#include <pm/filedlg.h>

namespace pm::qt {

// Shows the open or save-as dialog that the FILEDLG asks for and waits for it
// on our own loop; sets lReturn and szFullFile (the name as the system's bytes).
// A name too long for szFullFile fills it without a terminator, so the caller
// can refuse it rather than use a shortened name.
void run_file_dialog(HWND owner, FILEDLG& dialog);

} // namespace pm::qt
