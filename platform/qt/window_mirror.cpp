// Making and deleting the widgets of windows, their geometry, visibility,
// stacking, focus and activation.
#include "window_mirror.h"

#include "client_widget.h"
#include "container_view.h"
#include "control_widgets.h"
#include "frame_widget.h"
#include "geometry.h"
#include "menu_mirror.h"
#include "qt_backend.h"

#include "platform/wm/window_queries.h"

#include <pm/controls.h>
#include <pm/win.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace pm::qt {

namespace {

// An entry field with ES_MARGIN has its border in a margin around its
// rectangle, as PM draws it.
constexpr int entry_margin = 2;

LONG screen_height()
{
    const wm::WindowState* desktop = wm::query_window(HWND_DESKTOP);
    return desktop ? desktop->cy : 0;
}

// The height of a line of a widget's font, as the font's own (unrounded)
// ascent and descent make it.
int line_height(const QWidget* w)
{
    return static_cast<int>(std::ceil(QFontMetricsF(w->font()).height()));
}

// Makes a rectangle at least the given height, growing it evenly about its middle.
void grow_to_height(QRect& rect, int height)
{
    const int missing = height - rect.height();
    if (missing > 0)
        rect.adjust(0, -missing / 2, 0, missing - missing / 2);
}

bool is_top_level(const wm::WindowState& r)
{
    return r.parent == HWND_DESKTOP;
}

// Brings a top-level window to the front and gives it the keyboard. Headless
// platforms have no stacking to change (and complain when asked).
void activate(QWidget* w)
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        w->raise();
    w->activateWindow();
}

} // namespace

WindowMirror::~WindowMirror()
{
    // Children go with their parents; menus are windows of their own.
    for (HWND hwnd : m_registry.handles())
        if (QWidget* w = m_registry.widget(hwnd); w && w->isWindow())
            delete m_registry.take(hwnd);
    for (HWND hwnd : m_registry.handles())
        delete m_registry.take(hwnd);
}

WindowKind WindowMirror::kind(HWND hwnd) const
{
    auto it = m_kinds.find(hwnd);
    return it == m_kinds.end() ? WindowKind::Other : it->second;
}

ClientWidget* WindowMirror::client(HWND hwnd) const
{
    return kind(hwnd) == WindowKind::Client ? static_cast<ClientWidget*>(widget(hwnd)) : nullptr;
}

QWidget* WindowMirror::make_widget(HWND hwnd, WindowKind k, QWidget* parent)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    switch (k) {
    case WindowKind::Frame:
        if (!parent)
            return new FrameWidget(hwnd);
        return new QWidget(parent);
    case WindowKind::Client:
        return new ClientWidget(parent);
    case WindowKind::PushButton: {
        auto* b = new PushButtonWidget(parent);
        b->setAutoDefault(false);
        return b;
    }
    case WindowKind::CheckBox: {
        auto* b = new CheckBoxWidget(parent);
        b->setStyle(compact_button_style());
        return b;
    }
    case WindowKind::RadioButton: {
        // The window manager unchecks the group's other buttons itself.
        auto* b = new RadioButtonWidget(parent);
        b->setAutoExclusive(false);
        b->setStyle(compact_button_style());
        return b;
    }
    case WindowKind::StaticText: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case WindowKind::GroupBox:
        return new GroupBoxWidget(parent);
    case WindowKind::StaticBitmap:
        return new StaticBitmapWidget(parent);
    case WindowKind::StaticIcon: {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
    case WindowKind::StaticRect: {
        auto* rect = new QWidget(parent);
        rect->setAutoFillBackground(true);
        return rect;
    }
    case WindowKind::EntryField:
        return new DisplayLineEdit(parent);
    case WindowKind::SpinButton:
        return new SpinButtonWidget(parent, r && (r->style & SPBS_MASTER));
    case WindowKind::MenuBar:
        return create_menu_bar(hwnd, parent);
    case WindowKind::Menu:
        return create_menu(hwnd);
    case WindowKind::Container:
        return new ContainerView(hwnd, parent);
    case WindowKind::Other:
        return new QWidget(parent);
    }
    return nullptr;
}

void WindowMirror::created(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    if (!r)
        return;
    WindowKind k = window_kind(*r);
    QWidget* parent = nullptr;
    if (k != WindowKind::Menu && !is_top_level(*r)) {
        // Object windows and the children of windows without a widget (or of
        // menus) are not shown.
        parent = m_registry.widget(r->parent);
        if (!parent || qobject_cast<QMenu*>(parent) || qobject_cast<QMenuBar*>(parent))
            return;
    }
    QWidget* w = make_widget(hwnd, k, parent);
    if (!w)
        return;
    m_kinds[hwnd] = k;
    m_registry.add(hwnd, w);
    if (!is_menu_kind(k)) {
        // Focus is the window manager's: Qt only shows it where it is told.
        w->setFocusPolicy(Qt::NoFocus);
        w->setVisible(false);
    }
    apply_all(hwnd);
    if (parent)
        restack_children(r->parent);
}

void WindowMirror::destroying(HWND hwnd)
{
    m_kinds.erase(hwnd);
    m_guessed.erase(hwnd);
    delete m_registry.take(hwnd);
}

void WindowMirror::changed(HWND hwnd, unsigned changes)
{
    QWidget* w = widget(hwnd);
    const wm::WindowState* r = wm::query_window(hwnd);
    if (!w || !r)
        return;
    WindowKind k = kind(hwnd);
    if (k == WindowKind::Menu) {
        if (changes & wm::ChangeState)
            sync_menu(hwnd, w, m_registry);
        return;
    }
    if (changes & wm::ChangeStyle)
        apply_style(hwnd);
    if (changes & wm::ChangePresParams)
        apply_font(hwnd);
    if (changes & wm::ChangeGeometry)
        apply_geometry(hwnd);
    if (changes & wm::ChangeText)
        apply_text(hwnd);
    if (changes & wm::ChangeEnabled)
        apply_enabled(hwnd);
    if (changes & wm::ChangeState)
        apply_state(hwnd);
    if (changes & wm::ChangeZOrder)
        restack_children(r->parent);
    if (changes & wm::ChangeVisibility) {
        // Controls set part of their state while they are being created, without
        // telling; a window that comes on screen shows all of it.
        if (r->style & WS_VISIBLE) {
            apply_text(hwnd);
            apply_state(hwnd);
        }
        apply_visibility(hwnd);
    }
    if (changes & wm::ChangeContent)
        w->update();
}

void WindowMirror::apply_all(HWND hwnd)
{
    if (kind(hwnd) == WindowKind::Menu) {
        sync_menu(hwnd, widget(hwnd), m_registry);
        return;
    }
    apply_style(hwnd);
    apply_font(hwnd);
    apply_geometry(hwnd);
    apply_text(hwnd);
    apply_enabled(hwnd);
    apply_state(hwnd);
    apply_visibility(hwnd);
}

QRect WindowMirror::window_rect(HWND hwnd) const
{
    const wm::WindowState* r = wm::query_window(hwnd);
    if (!r)
        return {};
    LONG parent_cy = screen_height();
    if (!is_top_level(*r))
        if (const wm::WindowState* p = wm::query_window(r->parent))
            parent_cy = p->cy;
    return qt_rect(r->x, r->y, r->cx, r->cy, parent_cy);
}

QRect WindowMirror::widget_rect(HWND hwnd) const
{
    QRect rect = window_rect(hwnd);
    const wm::WindowState* r = wm::query_window(hwnd);
    QWidget* w = widget(hwnd);
    if (!r || !w)
        return rect;
    switch (kind(hwnd)) {
    case WindowKind::EntryField:
        if (r->style & ES_MARGIN)
            rect.adjust(-entry_margin, -entry_margin, entry_margin, entry_margin);
        // Room for a line of the font, descenders included.
        grow_to_height(rect, line_height(w) + ((r->style & ES_MARGIN) ? 2 * entry_margin : 0));
        break;
    case WindowKind::CheckBox:
    case WindowKind::RadioButton:
        // The texts of templates are measured for PM's narrower indicators and
        // font: a text a little too long for its button shows whole, and a
        // button lower than a line of its font grows to one.
        rect.setWidth(std::max(rect.width(), w->sizeHint().width()));
        grow_to_height(rect, line_height(w));
        break;
    case WindowKind::StaticText: {
        // Template texts are often lower than a line of the font: the text shows
        // whole, growing away from the edge it is aligned to.
        int lines = 1 + static_cast<int>(std::count(r->text.begin(), r->text.end(), '\n'));
        const QFontMetricsF metrics(w->font());
        int needed = static_cast<int>(std::ceil(metrics.height() + (lines - 1) * metrics.lineSpacing()));
        int missing = needed - rect.height();
        if (missing > 0) {
            if (r->style & DT_VCENTER)
                rect.adjust(0, -missing / 2, 0, missing - missing / 2);
            else if (r->style & DT_BOTTOM)
                rect.adjust(0, -missing, 0, 0);
            else
                rect.adjust(0, 0, 0, missing);
        }
        break;
    }
    default:
        break;
    }
    return rect;
}

void WindowMirror::apply_geometry(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    QWidget* w = widget(hwnd);
    WindowKind k = kind(hwnd);
    if (!r || !w || k == WindowKind::Menu)
        return;
    QRect rect = widget_rect(hwnd);
    if (is_top_level(*r)) {
        bool resizable = k == WindowKind::Frame && !r->is_dialog && (r->frame_flags & FCF_SIZEBORDER);
        if (resizable) {
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            w->setFixedSize(rect.size());
        }
        auto* frame = dynamic_cast<FrameWidget*>(w);
        if (!frame || !frame->is_reporting())
            w->setGeometry(rect);
    } else {
        w->setGeometry(rect);
    }
    place_children(hwnd);
    if (k == WindowKind::StaticIcon)
        apply_image(hwnd);
}

void WindowMirror::place_children(HWND parent)
{
    const wm::WindowState* r = wm::query_window(parent);
    if (!r)
        return;
    for (HWND child : r->children) {
        QWidget* w = widget(child);
        if (w && kind(child) != WindowKind::Menu)
            w->setGeometry(widget_rect(child));
    }
}

void WindowMirror::apply_visibility(HWND hwnd)
{
    const wm::WindowState* r = wm::query_window(hwnd);
    QWidget* w = widget(hwnd);
    if (!r || !w || kind(hwnd) == WindowKind::Menu)
        return;
    bool visible = (r->style & WS_VISIBLE) != 0;
    if (w->isHidden() == !visible)
        return;
    if (visible && w->isWindow())
        announce_stacking(*r, w);
    if (!visible && w->isWindow())
        note_margins(w); // the next window may be placed before any other is on the screen
    w->setVisible(visible);
    if (visible && w->isWindow()) {
        if (wm::active_window() == hwnd)
            activate(w);
        sync_focus();
    }
}

void WindowMirror::note_margins(const QWidget* w)
{
    if (!w->isVisible())
        return;
    const QMargins margins = decorations_of(*w);
    if (!margins.isNull())
        m_seen_margins = margins;
}

QMargins WindowMirror::frame_margins(HWND hwnd)
{
    for (HWND top : m_registry.handles())
        if (QWidget* w = widget(top); w && w->isWindow() && kind(top) == WindowKind::Frame)
            note_margins(w);
    QWidget* w = widget(hwnd);
    if (w && w->isWindow() && w->isVisible() && w->frameGeometry() != w->geometry())
        return decorations_of(*w);
    if (w && w->isWindow())
        m_guessed[hwnd] = m_seen_margins;
    return m_seen_margins;
}

std::vector<HWND> WindowMirror::take_placed_on_guess()
{
    std::vector<HWND> known;
    for (auto it = m_guessed.begin(); it != m_guessed.end();) {
        QWidget* w = widget(it->first);
        if (!w) {
            it = m_guessed.erase(it);
            continue;
        }
        if (!w->isVisible() || w->frameGeometry() == w->geometry()) {
            ++it; // not on the screen yet, or not decorated yet
            continue;
        }
        if (decorations_of(*w) != it->second)
            known.push_back(it->first);
        it = m_guessed.erase(it);
    }
    return known;
}

void WindowMirror::announce_stacking(const wm::WindowState& r, QWidget* w) const
{
    // Told while the window is hidden: Qt passes both on when it maps the window.
    // Modality here only shows what our own loop does (the owner is disabled
    // there); it makes the window manager keep the dialog above and focused.
    switch (r.modal) {
    case wm::ModalScope::None:
        w->setWindowModality(Qt::NonModal);
        break;
    case wm::ModalScope::Owner:
        w->setWindowModality(Qt::WindowModal);
        break;
    case wm::ModalScope::Program:
        w->setWindowModality(Qt::ApplicationModal);
        break;
    }
    QWidget* above = r.stays_above ? widget(r.stays_above) : nullptr;
    if (above)
        above = above->window();
    w->winId(); // makes the native window, so that it can have a transient parent
    if (QWindow* window = w->windowHandle())
        window->setTransientParent(above && above != w ? above->windowHandle() : nullptr);
}

void WindowMirror::restack_children(HWND parent)
{
    const wm::WindowState* r = wm::query_window(parent);
    QWidget* pw = widget(parent);
    if (!r || !pw)
        return;
    // PM lists children top first; Qt stacks the last raised on top.
    for (auto it = r->children.rbegin(); it != r->children.rend(); ++it)
        if (QWidget* w = widget(*it); w && w->parentWidget() == pw)
            w->raise();
    // A group box only draws a frame around its neighbours: it stays under them.
    for (HWND child : r->children)
        if (kind(child) == WindowKind::GroupBox)
            if (QWidget* w = widget(child))
                w->lower();
}

void WindowMirror::sync_focus() const
{
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    QWidget* w = widget(focus);
    if (!w || is_menu_kind(kind(focus)))
        return;
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    if (target->isEnabled() && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

void WindowMirror::focus_changed(HWND old_focus, HWND new_focus)
{
    // Fields show their selection only while they have the focus, buttons
    // their focus mark.
    apply_field(old_focus);
    apply_field(new_focus);
    apply_focus_mark(old_focus);
    apply_focus_mark(new_focus);
    if (!new_focus) {
        QWidget* w = widget(old_focus);
        if (w && w->hasFocus())
            w->clearFocus();
        return;
    }
    sync_focus();
}

void WindowMirror::active_changed(HWND new_active)
{
    QWidget* w = widget(new_active);
    if (w && w->isWindow() && w->isVisible())
        activate(w);
    sync_focus();
}

void WindowMirror::popup(HWND menu, POINTL desktop_position)
{
    auto* qt_menu = qobject_cast<QMenu*>(widget(menu));
    if (!qt_menu)
        return;
    sync_menu(menu, qt_menu, m_registry);
    qt_menu->popup(qt_point(desktop_position, screen_height()));
}

} // namespace pm::qt
