// Menu items of our menus, named by the window manager's item texts.
#include "accessible_menu.h"

#include "cp437.h"
#include "qt_window_system.h"
#include "window_mirror.h"

#include "platform/wm/accessible_names.h"
#include "platform/wm/menu_model.h"
#include "platform/wm/window_queries.h"

#include <pm/win.h>

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

#include <string>

namespace pm::qt {

namespace {

// Gives each action of a menu or menu bar known to the window mirror an accessible object of its
// own. make_menu_item finds the widget that shows the action and wraps the two together. Place and
// state are then read live from Qt, while name and accelerator come from the window manager's menu
// state, searched by item_text at each question. Actions go back through Qt's trigger and
// setActiveAction. The mirror belongs to the current backend and is null without one, so its users
// test it first.
const WindowMirror* mirror()
{
    QtBackend* backend = QtBackend::current();
    return backend ? &backend->mirror() : nullptr;
}

// A menu item: named by its text without the key text, which is its
// accelerator.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QWidget* owner) : m_action(action), m_owner(owner) { }

    bool isValid() const override { return m_action && m_owner; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override
    {
        return m_owner && m_owner->window() ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The one possible child is the submenu. A point on the item itself, or on an item without
        // a submenu, gives null.
        QAccessibleInterface* sub = child(0);
        return sub && sub->rect().contains(x, y) ? sub : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_owner); }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && m_action && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu())
                                                          : nullptr;
    }
    int childCount() const override { return m_action && m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && m_action && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        // Name and accelerator are both cut from this one string, fetched anew, so a changed item
        // text shows at the next question.
        const std::string pm_text = item_text();
        switch (t) {
        case QAccessible::Name:
            return from_cp437(wm::spoken_text(pm_text));
        case QAccessible::Accelerator:
            return from_cp437(wm::key_text(pm_text));
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!m_action)
            return {};
        // actionGeometry counts from the owner's top left corner; the shift by the owner's place
        // on the screen gives the screen coordinates that accessibility asks for.
        if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
            return bar->actionGeometry(m_action).translated(bar->mapToGlobal(QPoint(0, 0)));
        if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
            return menu->actionGeometry(m_action).translated(menu->mapToGlobal(QPoint(0, 0)));
        return {};
    }

    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_action || !m_owner)
            return s;
        if (!m_owner->isVisible() || !m_action->isVisible())
            s.invisible = true;
        // A separator counts as disabled even if its action is enabled, since it cannot be chosen.
        if (m_action->isSeparator() || !m_action->isEnabled())
            s.disabled = true;
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        // Focus here is the active action of the owner, so at most one item of a menu reports it.
        if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
            s.focused = bar->activeAction() == m_action;
        else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
            s.focused = menu->activeAction() == m_action;
        if (m_action->menu())
            s.hasPopup = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_action || m_action->isSeparator())
            return {};
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }

    // As a click on the item: Qt runs the open menus, and a chosen item
    // reaches the window manager as the menu's choice.
    void doAction(const QString& name) override
    {
        if (!m_action || !m_action->isEnabled())
            return;
        // Obeys just the pairing that actionNames offers: press for a plain item, show menu for
        // one with a submenu. Any other name, or the wrong one of the two, does nothing.
        if (name == pressAction() && !m_action->menu()) {
            m_action->trigger();
        } else if (name == showMenuAction() && m_action->menu()) {
            if (auto* bar = qobject_cast<QMenuBar*>(m_owner.data()))
                bar->setActiveAction(m_action);
            else if (auto* menu = qobject_cast<QMenu*>(m_owner.data()))
                menu->setActiveAction(m_action);
        }
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        const QString key = text(QAccessible::Accelerator);
        return name == pressAction() && !key.isEmpty() ? QStringList{key} : QStringList{};
    }

private:
    // The item's text as the window manager keeps it.
    std::string item_text() const
    {
        const WindowMirror* m = mirror();
        if (!m || !m_action || !m_owner)
            return {};
        const wm::MenuState* state = wm::query_menu(m->registry().hwnd_of(m_owner));
        if (!state)
            return {};
        // A submenu is known by its window handle and a plain item by the id kept in the action's
        // data.
        const HWND submenu = m_action->menu() ? m->registry().hwnd_of(m_action->menu()) : 0;
        const USHORT id = static_cast<USHORT>(m_action->data().toUInt());
        for (const wm::MenuItemState& item : state->items) {
            if (item.style & MIS_SEPARATOR)
                continue;
            // The kind of item must agree as well as the key. A plain action with id 100 passes
            // over an item that opens a submenu, even if that item's id is 100 too, and takes the
            // first plain item with 100.
            if (submenu ? item.submenu == submenu : !item.submenu && item.id == id)
                return item.text;
        }
        return {};
    }

    // Both pointers turn null when Qt destroys their object. A reader may still hold this
    // interface then, so the methods test them before use and isValid reports the loss.
    QPointer<QAction> m_action;
    QPointer<QWidget> m_owner;
};

// The menu bar or menu of ours that shows the action.
QWidget* menu_of(const WindowMirror& m, QAction* action)
{
    // An action can be associated with several objects. The lookup must work both ways, from
    // widget to handle and from that handle back to the same widget, so that item_text can later
    // find the menu by its handle.
    for (QObject* o : action->associatedObjects()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w)) && m.registry().hwnd_of(w) &&
            m.widget(m.registry().hwnd_of(w)) == w)
            return w;
    }
    return nullptr;
}

} // namespace

// The action must not be null, since menu_of reads it unchecked. The object is made with new and
// passes to the caller.
QAccessibleInterface* make_menu_item(QAction* action)
{
    const WindowMirror* m = mirror();
    QWidget* owner = m ? menu_of(*m, action) : nullptr;
    return owner ? new MenuItemAccessible(action, owner) : nullptr;
}

} // namespace pm::qt
