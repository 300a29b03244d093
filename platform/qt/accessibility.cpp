// The interface factory, and our interfaces of windows and controls (the
// register view's are in accessible_register.cpp, menu items' in
// accessible_menu.cpp). Every name is asked of the window manager when it is
// read; the roles follow the window's kind.
#include "accessibility.h"

#include "accessible_menu.h"
#include "accessible_register.h"
#include "container_pane.h"
#include "container_view.h"
#include "control_widgets.h"
#include "cp437.h"
#include "qt_window_system.h"
#include "window_mirror.h"

#include "platform/wm/accessible_names.h"
#include "platform/wm/control_states.h"
#include "platform/wm/window_queries.h"

#include <pm/win.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>

namespace pm::qt {

namespace {

const WindowMirror* mirror()
{
    QtBackend* backend = QtBackend::current();
    return backend ? &backend->mirror() : nullptr;
}

QString name_of(HWND hwnd)
{
    return from_cp437(wm::accessible_name(hwnd));
}

// The widgets that stand for a widget's children: a spin button is shown by its
// field, which has the keyboard focus when the control has. They come in the
// window manager's order of the children (a dialog's is its template's, which
// Tab follows), not in Qt's, which is the stacking and puts the last on top.
QWidgetList shown_children(const QWidget* widget)
{
    QWidgetList list;
    const WindowMirror* m = mirror();
    if (!widget || !m)
        return list;
    QList<QObject*> ordered;
    if (const wm::WindowState* r = wm::query_window(m->registry().hwnd_of(widget)))
        for (HWND child : r->children)
            if (QWidget* w = m->widget(child); w && w->parentWidget() == widget)
                ordered.append(w);
    for (QObject* o : widget->children()) // widgets of no window of ours, after those
        if (!ordered.contains(o))
            ordered.append(o);
    for (QObject* o : ordered) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || qobject_cast<QMenu*>(child))
            continue;
        if (auto* spin = dynamic_cast<SpinButtonWidget*>(child))
            child = spin->field();
        list.append(child);
    }
    return list;
}

// ---- Windows and controls ------------------------------------------------------------

class WindowAccessible final : public QAccessibleWidget {
public:
    WindowAccessible(QWidget* widget, HWND hwnd, QAccessible::Role role) : QAccessibleWidget(widget, role), m_hwnd(hwnd)
    { }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? name_of(m_hwnd) : QAccessibleWidget::text(t);
    }

    QAccessible::Role role() const override
    {
        // A frame becomes a dialog only after it was made.
        const QAccessible::Role made = QAccessibleWidget::role();
        if (made == QAccessible::Window || made == QAccessible::Dialog) {
            const wm::WindowState* r = wm::query_window(m_hwnd);
            return r && r->is_dialog ? QAccessible::Dialog : QAccessible::Window;
        }
        return made;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (role() == QAccessible::RadioButton) {
            auto* button = qobject_cast<QAbstractButton*>(widget());
            s.checkable = true;
            s.checked = button && button->isChecked();
        }
        return s;
    }

    int childCount() const override { return static_cast<int>(shown_children(widget()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QWidgetList children = shown_children(widget());
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(shown_children(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    HWND m_hwnd;
};

// A spin button, on the control's widget or on its field (which stands for it
// among its parent's children).
class SpinAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    SpinAccessible(QWidget* widget, HWND hwnd) : QAccessibleWidget(widget, QAccessible::SpinBox), m_hwnd(hwnd) { }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return name_of(m_hwnd);
        if (t == QAccessible::Value) {
            const wm::WindowState* r = wm::query_window(m_hwnd);
            return r ? from_cp437(r->text) : QString();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.focusable = true;
        return s;
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QAccessibleInterface* parent() const override
    {
        QWidget* p = widget() ? widget()->parentWidget() : nullptr;
        if (p && dynamic_cast<SpinButtonWidget*>(p))
            p = p->parentWidget();
        return p ? QAccessible::queryAccessibleInterface(p) : QAccessibleWidget::parent();
    }

    QVariant currentValue() const override
    {
        const wm::SpinButtonState* s = wm::query_spin_button(m_hwnd);
        return s ? QVariant(static_cast<int>(s->value)) : QVariant();
    }
    // The value is the window manager's: it changes by the keys and arrows.
    void setCurrentValue(const QVariant&) override { }
    QVariant maximumValue() const override
    {
        const wm::SpinButtonState* s = wm::query_spin_button(m_hwnd);
        return s ? QVariant(static_cast<int>(s->upper)) : QVariant();
    }
    QVariant minimumValue() const override
    {
        const wm::SpinButtonState* s = wm::query_spin_button(m_hwnd);
        return s ? QVariant(static_cast<int>(s->lower)) : QVariant();
    }
    QVariant minimumStepSize() const override { return 1; }

private:
    HWND m_hwnd;
};
QAccessibleInterface* make_interface(const QString&, QObject* object)
{
    const WindowMirror* m = mirror();
    if (!m || !object)
        return nullptr;
    if (auto* action = qobject_cast<QAction*>(object))
        return make_menu_item(action);
    if (!object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    const HWND hwnd = m->registry().hwnd_of(w);
    QWidget* shown = hwnd ? m->widget(hwnd) : nullptr;
    if (!shown)
        return nullptr;
    if (w != shown) {
        // Parts of a control's widget.
        if (auto* spin = dynamic_cast<SpinButtonWidget*>(shown); spin && spin->field() == w)
            return new SpinAccessible(w, hwnd);
        if (dynamic_cast<PaneView*>(w))
            return new QAccessibleWidget(w, QAccessible::Pane); // the view is the table, not each pane
        return nullptr;
    }
    switch (m->kind(hwnd)) {
    case WindowKind::Frame:
        return new WindowAccessible(w, hwnd, QAccessible::Window);
    case WindowKind::Client:
        return new WindowAccessible(w, hwnd, QAccessible::Pane);
    case WindowKind::RadioButton:
        return new WindowAccessible(w, hwnd, QAccessible::RadioButton);
    case WindowKind::GroupBox:
        return new WindowAccessible(w, hwnd, QAccessible::Grouping);
    case WindowKind::StaticBitmap:
    case WindowKind::StaticIcon:
    case WindowKind::StaticRect:
        return new WindowAccessible(w, hwnd, QAccessible::Graphic);
    case WindowKind::SpinButton:
        return new SpinAccessible(w, hwnd);
    case WindowKind::Container:
        if (auto* view = dynamic_cast<ContainerView*>(w))
            return make_register_table(view, hwnd);
        return nullptr;
    default:
        // Push buttons, check boxes, texts, entry fields and menus: Qt's own,
        // named through accessibleName.
        return nullptr;
    }
}

} // namespace

void install_accessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(make_interface);
        return true;
    }();
    (void)installed;
}

} // namespace pm::qt