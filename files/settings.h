// The settings kept in the profile "quorvell.ini": the main window's position
// and size, the split bar and the last register file.
#pragma once

#include <pm/pm.h>

// Scratch rectangle: the stored window position, the client rectangle.
extern RECTL rClient;

// Reads "WindowPosition" (x, y, width, height) from the open profile; FALSE when
// it is not there whole.
BOOL ReadWindowPosition(HINI profile, RECTL* position);
// Reads "Splitbar"; FALSE when it is not there whole.
BOOL ReadSplitbar(HINI profile, LONG* splitbar);

// Writes the three settings of the closing main window (frame hwndFrame), each
// failure with its own message.
void SaveSettings(HWND hwndFrame);
