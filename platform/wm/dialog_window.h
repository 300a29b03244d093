// Making dialog windows from templates and running them modally; shared by
// WinDlgBox and WinMessageBox.
#pragma once

#include "platform/resources/resource_types.h"

#include <pm/types.h>

#include <functional>

namespace pm::wm {

// Creates the dialog and its controls hidden, sends WM_INITDLG and sets the
// first focus. Positions are dialog units of the template's font.
HWND create_dialog(const res::DialogTemplate& t, HWND parent, HWND owner, PFNWP proc, PVOID create_params);

// Shows the dialog, runs the nested loop until it is dismissed, and hides it;
// on_shown runs once the dialog is on screen.
ULONG process_dialog(HWND dialog, const std::function<void(HWND)>& on_shown = {}, bool modal_to_all = false);

// Pixel size of dialog units for a font ("8.Helv").
POINTL dialog_units_to_pixels(const std::string& font, LONG x, LONG y);

} // namespace pm::wm
