// Qt menus for the window manager's menu windows: a frame's menu bar as a
// QMenuBar, submenus and pop-up menus as QMenus. Qt runs them while they are
// open; opening and choosing are reported to the window manager.
#pragma once

#include "widget_registry.h"

#include <pm/types.h>

class QMenu;
class QMenuBar;
class QWidget;

namespace pm::qt {

QMenuBar* create_menu_bar(HWND bar, QWidget* frame);
// A submenu reports its opening, and its bar's too when it hangs from the menu
// bar, so that WM_INITMENU comes for the bar first. (WinPopupMenu reports a
// pop-up menu itself.)
QMenu* create_menu(HWND menu);

// Brings the Qt menu's items, and those of its submenus, up to date with the
// menu window's items. Items stay the same QActions while only their texts and
// attributes change.
void sync_menu(HWND menu, QWidget* qt_menu, const WidgetRegistry& registry);

} // namespace pm::qt
