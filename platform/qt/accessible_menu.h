// Assistive technology's view of the items of our menus: each named by its
// text without mnemonic markers and key text, the key text its accelerator.
#pragma once

class QAccessibleInterface;
class QAction;

namespace pm::qt {

// The interface of an item of one of our menus; null for other actions.
QAccessibleInterface* make_menu_item(QAction* action);

} // namespace pm::qt
