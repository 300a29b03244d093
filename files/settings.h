// The settings kept in the profile "quorvell.ini": the main window's position
// and size, the split bar and the last register file.
#pragma once

#include <pm/pm.h>

// Writes the three settings of the closing main window (frame hwndFrame), each
// failure with its own message.
void SaveSettings(HWND hwndFrame);
