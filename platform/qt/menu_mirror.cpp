// Building and updating the actions of Qt menus from MenuState.
#include "menu_mirror.h"

#include "mnemonic_text.h"

#include "platform/wm/backend.h"
#include "platform/wm/backend_events.h"
#include "platform/wm/menu_model.h"
#include "platform/wm/window_queries.h"

#include <pm/win.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace pm::qt {

namespace {

// Keeps the actions of a Qt menu in step with a menu window's items and reports openings and
// choices to the window manager. Updates enter through sync_menu: same_layout compares the two
// sides, rebuild replaces the actions when they differ, and apply_item then sets texts and
// attributes before the submenus are synced in turn. Submenu widgets are looked up in the
// registry, so one has to be there before its parent menu can show it as a submenu.
const char* const item_property = "pmItem";

bool is_menu(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    return r && r->window_class && r->window_class->name == WC_MENU;
}

// A bar is told by its place: a WC_MENU window with the id FID_MENU whose parent is a frame. A
// missing window or parent gives false.
bool is_menu_bar(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    const wm::WindowState* p = r ? wm::query_window(r->parent) : nullptr;
    return r && p && r->id == FID_MENU && p->window_class && p->window_class->name == WC_FRAME && r->window_class &&
        r->window_class->name == WC_MENU;
}

// Null for a plain item, and also for a submenu with no QMenu in the registry. In that second case
// same_layout fails at each sync, so the menu is rebuilt until the widget turns up.
QMenu* submenu_widget(const wm::MenuItemState& item, const WidgetRegistry& registry)
{
    return item.submenu ? qobject_cast<QMenu*>(registry.widget(item.submenu)) : nullptr;
}

// Whether the Qt menu has the same items in the same places, so that only
// texts and attributes need updating.
bool same_layout(QWidget* qt_menu, const wm::MenuState& state, const WidgetRegistry& registry)
{
    const QList<QAction*> actions = qt_menu->actions();
    if (static_cast<std::size_t>(actions.size()) != state.items.size())
        return false;
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const wm::MenuItemState& item = state.items[i];
        QAction* a = actions[static_cast<qsizetype>(i)];
        if (item.style & MIS_SEPARATOR) {
            if (!a->isSeparator())
                return false;
        } else if (item.submenu) {
            QMenu* sub = submenu_widget(item, registry);
            if (!sub || a != sub->menuAction())
                return false;
        } else if (a->isSeparator() || !a->property(item_property).toBool() || a->data().toUInt() != item.id) {
            return false;
        }
    }
    return true;
}

void apply_item(QAction* a, const wm::MenuItemState& item)
{
    a->setText(mnemonic_text(item.text));
    a->setEnabled(!(item.attribute & MIA_DISABLED));
    // Only a checked item shows a check box: PM draws no mark for the others.
    bool checked = (item.attribute & MIA_CHECKED) != 0;
    // Checkable has to come first, since Qt ignores setChecked(true) on an action that is not
    // checkable.
    a->setCheckable(checked);
    a->setChecked(checked);
}

void rebuild(HWND menu, QWidget* qt_menu, const wm::MenuState& state, const WidgetRegistry& registry)
{
    // A copy of the list, so removing actions does not disturb the loop.
    const QList<QAction*> old = qt_menu->actions();
    for (QAction* a : old) {
        qt_menu->removeAction(a);
        // Only the actions made below have the menu as their parent. A submenu's action belongs to
        // its own QMenu and must survive to be added again.
        if (a->parent() == qt_menu)
            delete a;
    }
    for (const wm::MenuItemState& item : state.items) {
        if (item.style & MIS_SEPARATOR) {
            auto* separator = new QAction(qt_menu);
            separator->setSeparator(true);
            qt_menu->addAction(separator);
            continue;
        }
        if (QMenu* sub = submenu_widget(item, registry)) {
            qt_menu->addAction(sub->menuAction());
            continue;
        }
        auto* a = new QAction(qt_menu);
        a->setData(QVariant::fromValue<uint>(item.id));
        a->setProperty(item_property, true);
        // Copied for the lambda, which runs long after the loop's reference to the item has ended.
        const USHORT id = item.id;
        // The choice is input: the window manager makes it the item's command
        // when its loop takes it.
        QObject::connect(a, &QAction::triggered, a,
            [menu, id] { wm::post_pointer_input(menu, wm::WM_MENUCHOICE, MPFROMSHORT(id), nullptr); });
        qt_menu->addAction(a);
    }
}

} // namespace

QMenuBar* create_menu_bar(HWND, QWidget* frame)
{
    auto* bar = new QMenuBar(frame);
    // Keeps the bar inside the frame widget, where the desktop might otherwise show it in a menu
    // bar of its own.
    bar->setNativeMenuBar(false);
    return bar;
}

QMenu* create_menu(HWND menu)
{
    // Made without a parent, so no other widget deletes it; the caller has to see to that.
    auto* qt_menu = new QMenu;
    QObject::connect(qt_menu, &QMenu::aboutToShow, qt_menu, [menu] {
        // A pop-up menu was reported by WinPopupMenu already; a submenu (owned by
        // the menu it hangs from) is reported here.
        const wm::WindowState* record = wm::query_window(menu);
        // The window is looked up at each opening, because the handle may have gone stale since
        // the menu was made.
        if (!record || record->destroyed || !is_menu(record->owner))
            return;
        // Only a submenu hanging directly from the bar reports the bar; one nested deeper reports
        // just itself.
        if (is_menu_bar(record->owner))
            wm::menu_opening(record->owner);
        wm::menu_opening(menu);
    });
    return qt_menu;
}

void sync_menu(HWND menu, QWidget* qt_menu, const WidgetRegistry& registry)
{
    const wm::MenuState* state = wm::query_menu(menu);
    if (!state || !qt_menu)
        return;
    // Rebuilding makes exactly one action per item, so the loop below can pair them by index.
    if (!same_layout(qt_menu, *state, registry))
        rebuild(menu, qt_menu, *state, registry);
    const QList<QAction*> actions = qt_menu->actions();
    for (std::size_t i = 0; i < state->items.size() && i < static_cast<std::size_t>(actions.size()); ++i) {
        const wm::MenuItemState& item = state->items[i];
        if (item.style & MIS_SEPARATOR)
            continue;
        apply_item(actions[static_cast<qsizetype>(i)], item);
        // The parent's action is the submenu's own menuAction, so its title was set just above;
        // this call brings its contents up to date.
        if (QMenu* sub = submenu_widget(item, registry))
            sync_menu(item.submenu, sub, registry);
    }
}

} // namespace pm::qt
