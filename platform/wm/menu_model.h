// Menu windows (WC_MENU): their items as the backend reads them
// (window_queries.h), and the message by which it reports a choice. What
// changes a menu is the window manager's own (menu_items.h).
#pragma once

#include "control_state.h"

#include <pm/types.h>

#include <string>
#include <vector>

namespace pm::wm {

struct MenuItemState {
    USHORT id = 0;
    USHORT style = 0;     // MIS_*
    USHORT attribute = 0; // MIA_*
    std::string text;     // code page 437, "~" before the mnemonic, "\t" before the key text
    HWND submenu = 0;
};

struct MenuState : ControlState {
    std::vector<MenuItemState> items;
};

// The user chose an item of a menu, as the backend posts it (pointer input to
// the menu that holds the item, mp1 the item's id), so it takes its turn
// behind the input before it. The loop takes it as the WM_COMMAND it stands
// for, posted to the menu's command target, or drops it when the item can no
// longer be chosen by then (disabled, gone).
constexpr ULONG WM_MENUCHOICE = 0x0ff4;

} // namespace pm::wm
