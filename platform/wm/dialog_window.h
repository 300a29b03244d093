// Making dialog windows from templates and running them modally; shared by
// WinDlgBox and WinMessageBox.
#pragma once

#include "platform/resources/resource_types.h"

#include <pm/types.h>

#include <functional>

namespace pm::wm {

// Creates the dialog and its controls hidden, sends WM_INITDLG and sets the
// first focus. Positions are dialog units. A dialog with a title bar is made
// wide enough to show its title, its controls staying centred.
HWND create_dialog(const res::DialogTemplate& t, HWND parent, HWND owner, PFNWP proc, PVOID create_params);

// Shows the dialog, runs the nested loop until it is dismissed, and hides it;
// on_shown runs once the dialog is on screen.
ULONG process_dialog(HWND dialog, const std::function<void(HWND)>& on_shown = {}, bool modal_to_all = false);

// Dialog units, as in PM: a quarter of the average character width and an
// eighth of the character height of the system font (not of the dialog's own
// font: templates that use "8.Helv" are laid out for the larger cells of the
// system font). Points round down, so that the edges of neighbouring controls
// meet; sizes are the distance between rounded edges.
inline constexpr const char* dialog_unit_font = "10.System Proportional";
POINTL dialog_units_to_pixels(LONG x, LONG y);
// Pixels as whole dialog units, rounded to the nearest.
POINTL pixels_to_dialog_units(LONG x, LONG y);

} // namespace pm::wm
