// Help instances beyond the program's calls (WinCreateHelpInstance and the
// others are declared in <pm/help.h>).
#pragma once

#include <pm/types.h>

namespace pm::help {

// True for a live window made by WinCreateHelpInstance.
bool is_help_instance(HWND hwnd);

// The window WinAssociateHelpInstance tied the instance to, or NULLHANDLE.
HWND associated_window(HWND instance);

} // namespace pm::help
