// Centring a dialog on the screen.
#pragma once

#include <pm/pm.h>

// Moves the dialog (not its size or z-order) to the middle of the screen.
void CenterDialog(HWND hDlg);
