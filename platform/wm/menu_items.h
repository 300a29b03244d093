// The items of menu windows as the window manager changes them, and what
// choosing one does. Only platform/wm includes it; the backend reads a menu
// through window_queries.h and reports a choice as WM_MENUCHOICE.
#pragma once

#include "menu_model.h"

#include <pm/types.h>

namespace pm::wm {

MenuState* menu_state(HWND menu);

// The window that receives a menu's commands and WM_INITMENU: the owner of the
// outermost menu that the given menu hangs from.
HWND menu_command_target(HWND menu);

// Where a choice of the item id of menu goes (its command target), or 0 when
// that item cannot be chosen (no such item, disabled, a separator or a submenu).
HWND chosen_item_target(HWND menu, USHORT id);
// The user chose an item: posts its WM_COMMAND (CMDSRC_MENU) to the target.
void menu_item_chosen(HWND menu, USHORT id);

} // namespace pm::wm
