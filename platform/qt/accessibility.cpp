// The interface factory and the interfaces of ours. Every name is asked of the
// window manager when it is read; the roles follow the window's kind.
#include "accessibility.h"

#include "container_pane.h"
#include "container_view.h"
#include "container_cells.h"
#include "control_widgets.h"
#include "cp437.h"
#include "qt_window_system.h"
#include "window_mirror.h"

#include "platform/container/record_store.h"
#include "platform/wm/accessible_names.h"
#include "platform/wm/control_states.h"
#include "platform/wm/menu_model.h"
#include "platform/wm/window_record.h"

#include <pm/container.h>
#include <pm/win.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

#include <climits>
#include <unordered_map>
#include <vector>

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
// field, which has the keyboard focus when the control has.
QWidgetList shown_children(const QWidget* widget)
{
    QWidgetList list;
    if (!widget)
        return list;
    for (QObject* o : widget->children()) {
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
    WindowAccessible(QWidget* widget, HWND hwnd, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
        , m_hwnd(hwnd)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? name_of(m_hwnd) : QAccessibleWidget::text(t);
    }

    QAccessible::Role role() const override
    {
        // A frame becomes a dialog only after it was made.
        const QAccessible::Role made = QAccessibleWidget::role();
        if (made == QAccessible::Window || made == QAccessible::Dialog) {
            wm::WindowRecord* r = wm::find_window(m_hwnd);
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
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index])
                                                     : nullptr;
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
    SpinAccessible(QWidget* widget, HWND hwnd)
        : QAccessibleWidget(widget, QAccessible::SpinBox)
        , m_hwnd(hwnd)
    {
    }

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
            wm::WindowRecord* r = wm::find_window(m_hwnd);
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
        wm::SpinButtonState* s = wm::spin_button_state(m_hwnd);
        return s ? QVariant(static_cast<int>(s->value)) : QVariant();
    }
    // The value is the window manager's: it changes by the keys and arrows.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override
    {
        wm::SpinButtonState* s = wm::spin_button_state(m_hwnd);
        return s ? QVariant(static_cast<int>(s->upper)) : QVariant();
    }
    QVariant minimumValue() const override
    {
        wm::SpinButtonState* s = wm::spin_button_state(m_hwnd);
        return s ? QVariant(static_cast<int>(s->lower)) : QVariant();
    }
    QVariant minimumStepSize() const override { return 1; }

private:
    HWND m_hwnd;
};

// ---- The register view -------------------------------------------------------------------

class RegisterTable;

// A cell of the register, or (row -1) a column's title.
class RegisterCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    RegisterCell(RegisterTable* table, int row, int column)
        : m_table(table)
        , m_row(row)
        , m_column(column)
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableCellInterface && m_row >= 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    int row() const { return m_row; }
    int column() const { return m_column; }
    const RegisterTable* owner() const { return m_table; }

private:
    RegisterTable* m_table;
    int m_row;
    int m_column;
};

// One table for the whole view, over every record of the store (not only those
// on the screen): the column titles first, then the cells row by row.
class RegisterTable final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    RegisterTable(ContainerView* view, HWND hwnd)
        : QAccessibleWidget(view, QAccessible::Table)
        , m_hwnd(hwnd)
    {
    }

    ~RegisterTable() override { forget_cells(); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? name_of(m_hwnd) : QAccessibleWidget::text(t);
    }

    int childCount() const override
    {
        const int columns = columnCount();
        return columns + rowCount() * columns;
    }

    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        if (index < columns)
            return cell(-1, index);
        return cell((index - columns) / columns, (index - columns) % columns);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* c = dynamic_cast<const RegisterCell*>(child);
        if (!c || c->owner() != this || !c->isValid())
            return -1;
        const int columns = columnCount();
        return c->row() < 0 ? c->column() : columns + c->row() * columns + c->column();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const container::RecordStore* s = store();
        ContainerView* v = view();
        if (!s || !v)
            return nullptr;
        const QPoint at(x, y);
        const int columns = columnCount();
        for (int c = 0; c < columns; ++c)
            if (v->title_on_screen(store_column(c)).contains(at))
                return cell(-1, c);
        const long row_height = std::max(1L, s->row_height());
        const long first = s->scroll_offset() / row_height;
        const long rows = s->viewport_height() / row_height + 2;
        for (long p = first; p < first + rows && p < rowCount(); ++p)
            for (int c = 0; c < columns; ++c)
                if (v->cell_on_screen(static_cast<std::size_t>(p), store_column(c)).contains(at))
                    return cell(static_cast<int>(p), c);
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const container::RecordStore* s = store();
        if (!s || !view()->hasFocus() || !s->cursored() || columnCount() == 0)
            return nullptr;
        const long p = s->position_of(s->cursored());
        return p >= 0 && p < rowCount() ? cell(static_cast<int>(p), 0) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        return row >= 0 && row < rowCount() && column >= 0 && column < columnCount() ? cell(row, column) : nullptr;
    }
    int selectedCellCount() const override { return selected_row() >= 0 ? columnCount() : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        if (const int row = selected_row(); row >= 0)
            for (int c = 0; c < columnCount(); ++c)
                cells.append(cell(row, c));
        return cells;
    }
    QString columnDescription(int column) const override
    {
        const container::RecordStore* s = store();
        if (!s || column < 0 || column >= columnCount())
            return {};
        // The titles' lines read as one line.
        return title_text(*s->columns()[store_column(column)]).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selected_row() >= 0 ? 1 : 0; }
    int columnCount() const override { return static_cast<int>(shown_columns().size()); }
    int rowCount() const override
    {
        const container::RecordStore* s = store();
        const int columns = std::max(1, columnCount());
        if (!s)
            return 0;
        return static_cast<int>(std::min<std::size_t>(s->size(), static_cast<std::size_t>(INT_MAX / columns - 1)));
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        const int row = selected_row();
        return row >= 0 ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && row == selected_row(); }
    // The selection is the window manager's: it changes by the keys and the mouse.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // For the cells.
    QString cell_name(int row, int column) const
    {
        if (row < 0)
            return columnDescription(column);
        const container::RecordStore* s = store();
        if (!s || row >= rowCount() || column < 0 || column >= columnCount())
            return {};
        return from_cp437(cell_text(s->at(static_cast<std::size_t>(row)), *s->columns()[store_column(column)]));
    }
    QRect cell_rect(int row, int column) const
    {
        ContainerView* v = view();
        if (!v || column < 0 || column >= columnCount())
            return {};
        const std::size_t c = store_column(column);
        return row < 0 ? v->title_on_screen(c) : v->cell_on_screen(static_cast<std::size_t>(row), c);
    }
    int selected_row() const
    {
        const container::RecordStore* s = store();
        const long p = s && s->selected() ? s->position_of(s->selected()) : -1;
        return p >= 0 && p < rowCount() ? static_cast<int>(p) : -1;
    }
    bool cursored(int row) const
    {
        const container::RecordStore* s = store();
        return s && row >= 0 && row < rowCount() && s->cursored() == s->at(static_cast<std::size_t>(row));
    }
    bool has_focus() const { return view() && view()->hasFocus(); }

    QAccessibleInterface* cell(int row, int column) const
    {
        const long long key = (static_cast<long long>(row) + 1) * 4096 + column;
        if (auto it = m_cells.find(key); it != m_cells.end())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(it->second))
                return known;
        // A reader walking a large register would keep a cell for every record;
        // the cells are made again when asked for.
        if (m_cells.size() >= max_cells)
            forget_cells();
        auto* made = new RegisterCell(const_cast<RegisterTable*>(this), row, column);
        m_cells[key] = QAccessible::registerAccessibleInterface(made);
        return made;
    }

private:
    static constexpr std::size_t max_cells = 20000;

    ContainerView* view() const { return static_cast<ContainerView*>(widget()); }
    const container::RecordStore* store() const { return view() ? view()->store() : nullptr; }

    // The store's columns that are shown (CFA_INVISIBLE ones are not).
    std::vector<std::size_t> shown_columns() const
    {
        std::vector<std::size_t> shown;
        if (const container::RecordStore* s = store())
            for (std::size_t i = 0; i < s->columns().size(); ++i)
                if (!(s->columns()[i]->flData & CFA_INVISIBLE))
                    shown.push_back(i);
        return shown;
    }
    std::size_t store_column(int column) const { return shown_columns()[static_cast<std::size_t>(column)]; }

    void forget_cells() const
    {
        const auto cells = std::exchange(m_cells, {});
        for (const auto& [key, id] : cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    HWND m_hwnd;
    mutable std::unordered_map<long long, QAccessible::Id> m_cells;
};

bool RegisterCell::isValid() const
{
    return m_table->isValid() && m_column < m_table->columnCount() && m_row < m_table->rowCount();
}

QWindow* RegisterCell::window() const
{
    return m_table->window();
}

QAccessibleInterface* RegisterCell::parent() const
{
    return m_table;
}

QAccessibleInterface* RegisterCell::table() const
{
    return m_table;
}

QString RegisterCell::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? m_table->cell_name(m_row, m_column) : QString();
}

QRect RegisterCell::rect() const
{
    return m_table->cell_rect(m_row, m_column);
}

QAccessible::State RegisterCell::state() const
{
    QAccessible::State s;
    if (rect().isEmpty())
        s.offscreen = true;
    if (m_row >= 0) {
        s.selectable = true;
        s.selected = isSelected();
        s.focused = m_table->has_focus() && m_table->cursored(m_row);
    }
    return s;
}

bool RegisterCell::isSelected() const
{
    return m_table->isRowSelected(m_row);
}

QList<QAccessibleInterface*> RegisterCell::columnHeaderCells() const
{
    return {m_table->cell(-1, m_column)};
}

// ---- Menu items ---------------------------------------------------------------------------

// A menu item: named by its text without the key text, which is its
// accelerator.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QWidget* owner)
        : m_action(action)
        , m_owner(owner)
    {
    }

    bool isValid() const override { return m_action && m_owner; }
    QObject* object() const override { return m_action; }
    QWindow* window() const override
    {
        return m_owner && m_owner->window() ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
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
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!m_action)
            return {};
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
        if (m_action->isSeparator() || !m_action->isEnabled())
            s.disabled = true;
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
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
        wm::MenuState* state = wm::menu_state(m->registry().hwnd_of(m_owner));
        if (!state)
            return {};
        const HWND submenu = m_action->menu() ? m->registry().hwnd_of(m_action->menu()) : 0;
        const USHORT id = static_cast<USHORT>(m_action->data().toUInt());
        for (const wm::MenuItemState& item : state->items) {
            if (item.style & MIS_SEPARATOR)
                continue;
            if (submenu ? item.submenu == submenu : !item.submenu && item.id == id)
                return item.text;
        }
        return {};
    }

    QPointer<QAction> m_action;
    QPointer<QWidget> m_owner;
};

// The menu bar or menu of ours that shows the action.
QWidget* menu_of(const WindowMirror& m, QAction* action)
{
    for (QObject* o : action->associatedObjects()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w)) && m.registry().hwnd_of(w) &&
            m.widget(m.registry().hwnd_of(w)) == w)
            return w;
    }
    return nullptr;
}

QAccessibleInterface* make_interface(const QString&, QObject* object)
{
    const WindowMirror* m = mirror();
    if (!m || !object)
        return nullptr;
    if (auto* action = qobject_cast<QAction*>(object)) {
        QWidget* owner = menu_of(*m, action);
        return owner ? new MenuItemAccessible(action, owner) : nullptr;
    }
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
            return new RegisterTable(view, hwnd);
        return nullptr;
    default:
        // Push buttons, check boxes, texts, entry fields and menus: Qt's own,
        // named through accessibleName.
        return nullptr;
    }
}

} // namespace

namespace {

NewsSink news_sink = nullptr;

void send(QAccessibleEvent& event)
{
    if (news_sink)
        news_sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

} // namespace

void set_news_sink(NewsSink sink)
{
    news_sink = sink;
}

void tell_readers(ContainerView* view, unsigned news)
{
    if (!view || !news || (!news_sink && !QAccessible::isActive()))
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    if (!table || !table->tableInterface())
        return;
    if (news & static_cast<unsigned>(TableNews::Count)) {
        QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
        send(reset);
    } else if (news & static_cast<unsigned>(TableNews::Content)) {
        const int rows = table->tableInterface()->rowCount();
        const int columns = table->tableInterface()->columnCount();
        if (rows > 0 && columns > 0) {
            QAccessibleTableModelChangeEvent changed(view, QAccessibleTableModelChangeEvent::DataChanged);
            changed.setFirstRow(0);
            changed.setLastRow(rows - 1);
            changed.setFirstColumn(0);
            changed.setLastColumn(columns - 1);
            send(changed);
        }
    }
    if (news & static_cast<unsigned>(TableNews::Cursor))
        if (QAccessibleInterface* cell = table->focusChild()) {
            QAccessibleEvent focus(cell, QAccessible::Focus);
            send(focus);
        }
}

void install_accessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(make_interface);
        return true;
    }();
    (void)installed;
}

} // namespace pm::qt
