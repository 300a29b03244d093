// Menu windows (WC_MENU): their items, and the entry points through which the
// backend reports what the user does with a menu.
#pragma once

#include "control_state.h"

#include <pm/types.h>

#include <string>
#include <vector>

namespace pm::wm {

struct MenuItemState {
    USHORT id = 0;
    USHORT style = 0; // MIS_*
    USHORT attribute = 0; // MIA_*
    std::string text; // code page 437, "~" before the mnemonic, "\t" before the key text
    HWND submenu = 0;
};

struct MenuState : ControlState {
    std::vector<MenuItemState> items;
};

MenuState* menu_state(HWND menu);

// The window that receives a menu's commands and WM_INITMENU: the owner of the
// outermost menu that the given menu hangs from.
HWND menu_command_target(HWND menu);

// Called by the backend: a menu (the bar, a submenu or a pop-up) is about to
// open; the user chose an item; a pop-up menu was closed.
void menu_opening(HWND menu);
void menu_item_chosen(HWND menu, USHORT id);

} // namespace pm::wm
