// Keys go to the window manager's focus window as WM_CHAR, mouse buttons to the
// window under the pointer as WM_BUTTON*, both posted in the order they came.
#include "input_filter.h"

#include "control_widgets.h"
#include "geometry.h"
#include "key_translation.h"
#include "own_mouse_input.h"
#include "window_mirror.h"

#include "platform/wm/backend.h"
#include "platform/wm/control_states.h"
#include "platform/wm/window_queries.h"

#include <pm/win.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <utility>

namespace pm::qt {

namespace {

bool inside_menu(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// Alt and a letter that a menu bar of the window shows as a mnemonic opens that
// menu: Qt's menu bar does that itself.
bool opens_menu_bar(QWidget* receiver, const QKeyEvent* event)
{
    Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier))
        return false;
    QWidget* window = receiver->window();
    if (!window || !window->isEnabled())
        return false;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(event->key())));
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (!bar->isVisible() || !bar->isEnabled())
            continue;
        for (QAction* a : bar->actions())
            if (a->isEnabled() && a->isVisible() && QKeySequence::mnemonic(a->text()) == pressed)
                return true;
    }
    return false;
}

bool is_mouse_button(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick;
}

bool is_key_event(QEvent::Type type)
{
    return type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

HWND key_target()
{
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    return focus ? focus : WinQueryActiveWindow(HWND_DESKTOP);
}

} // namespace

InputFilter::InputFilter(const WindowMirror& mirror) : m_mirror(mirror)
{ }

bool InputFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::FocusOut:
        // Alt+Tab and the like: the release, if it comes, is no lone Alt.
        m_lone_alt = false;
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        break;
    default:
        return false;
    }
    if (is_key_event(event->type()))
        if (auto* bar = qobject_cast<QMenuBar*>(receiver);
            bar && !bar->activeAction() && !QApplication::activePopupWidget()) {
            // Menu mode is over, but Qt left its focus on the bar, which would
            // open a menu on a plain letter: the key is the window's, and Qt's
            // focus goes back to the window manager's focus window.
            m_mirror.sync_focus();
            receiver = bar->window();
        }
    if (inside_menu(receiver) || !m_mirror.registry().hwnd_of(receiver))
        return false;
    if ((is_mouse_button(event->type()) || event->type() == QEvent::MouseMove) && has_own_mouse_input(receiver))
        return false;
    // The pointer moving with button 1 down is a drag, the window's business;
    // other moves (hovering) are left to Qt.
    if (event->type() == QEvent::MouseMove &&
        (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) || dynamic_cast<SpinArrows*>(receiver)))
        return false;

    switch (event->type()) {
    case QEvent::ShortcutOverride:
        return shortcut_override(receiver, static_cast<QKeyEvent*>(event));
    case QEvent::KeyPress:
        return key_press(receiver, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        m_lone_alt = false;
        return mouse_button(receiver, static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return mouse_move(receiver, static_cast<QMouseEvent*>(event));
    case QEvent::KeyRelease:
        key_release(static_cast<QKeyEvent*>(event));
        return true;
    default:
        // Context-menu requests and input-method text: the window manager has
        // had what it needs from the presses.
        event->accept();
        return true;
    }
}

bool InputFilter::shortcut_override(QWidget* receiver, QKeyEvent* event)
{
    if (opens_menu_bar(receiver, event))
        return false;
    // Taken as an ordinary key press: no Qt shortcut of a widget may act on it;
    // accelerators are the window manager's.
    event->accept();
    return true;
}

bool InputFilter::key_press(QWidget*, QKeyEvent* event)
{
    event->accept();
    if (!event->isAutoRepeat())
        m_lone_alt = event->key() == Qt::Key_Alt &&
            (event->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    std::optional<KeyMessage> key =
        translate_key(event->key(), event->modifiers(), event->text(), event->isAutoRepeat());
    HWND target = key_target();
    if (!key || !target || !wm::is_really_enabled(target))
        return true;
    // The window manager gives the key to the focus of the moment it takes it, so
    // keys typed ahead follow focus changes that earlier keys cause.
    wm::post_keyboard_input(key->mp1(), key->mp2());
    return true;
}

// Of the releases only a lone Alt's is the window manager's business: it gives
// the keyboard to the menu bar, as F10 does.
void InputFilter::key_release(QKeyEvent* event)
{
    event->accept();
    if (event->isAutoRepeat() || event->key() != Qt::Key_Alt || !std::exchange(m_lone_alt, false))
        return;
    HWND target = key_target();
    if (!target || !wm::is_really_enabled(target))
        return;
    KeyMessage key;
    key.flags = KC_VIRTUALKEY | KC_KEYUP | KC_LONEKEY;
    key.virtual_key = VK_ALT;
    wm::post_keyboard_input(key.mp1(), key.mp2());
}

bool InputFilter::mouse_button(QWidget* receiver, QMouseEvent* event)
{
    event->accept();
    HWND hwnd = m_mirror.registry().hwnd_of(receiver);
    QWidget* control = m_mirror.widget(hwnd);
    const wm::WindowState* r = wm::query_window(hwnd);
    if (auto* arrows = dynamic_cast<SpinArrows*>(receiver);
        arrows && event->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonRelease)
        arrows->stop_repeat();
    if (!r || !control || !wm::is_really_enabled(hwnd))
        return true;

    // The arrows of a master spin button spin its group's focused field.
    // Held down, they go on spinning.
    if (auto* arrows = dynamic_cast<SpinArrows*>(receiver); arrows && event->button() == Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonRelease) {
            arrows->stop_repeat();
            return true;
        }
        const MPARAM up = MPFROMLONG(arrows->is_up(event->position().toPoint()) ? TRUE : FALSE);
        wm::post_pointer_input(hwnd, wm::WM_SPINARROW, up, nullptr);
        arrows->start_repeat([hwnd, up] { wm::post_pointer_input(hwnd, wm::WM_SPINARROW, up, MPFROMLONG(TRUE)); });
        return true;
    }

    ULONG msg = 0;
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    if (event->button() == Qt::LeftButton)
        msg = press ? WM_BUTTON1DOWN : dbl ? WM_BUTTON1DBLCLK : WM_BUTTON1UP;
    else if (event->button() == Qt::RightButton)
        msg = press ? WM_BUTTON2DOWN : dbl ? WM_BUTTON2DBLCLK : WM_BUTTON2UP;
    if (!msg)
        return true;

    MPARAM mp1 = window_point(receiver, event, hwnd);
    MPARAM mp2 = MPFROM2SHORT(0, modifier_flags(event->modifiers()));
    wm::post_pointer_input(hwnd, msg, mp1, mp2);
    if (msg == WM_BUTTON2DOWN)
        wm::post_pointer_input(hwnd, WM_CONTEXTMENU, mp1, MPFROM2SHORT(TRUE, 0));
    return true;
}

bool InputFilter::mouse_move(QWidget* receiver, QMouseEvent* event)
{
    event->accept();
    HWND hwnd = m_mirror.registry().hwnd_of(receiver);
    if (!wm::query_window(hwnd) || !m_mirror.widget(hwnd) || !wm::is_really_enabled(hwnd))
        return true;
    wm::post_pointer_input(
        hwnd, WM_MOUSEMOVE, window_point(receiver, event, hwnd), MPFROM2SHORT(0, modifier_flags(event->modifiers())));
    return true;
}

// The pointer's position in the window's own PM coordinates, as mp1 of the
// pointer messages: the widget may extend a little beyond the window's
// rectangle.
MPARAM InputFilter::window_point(QWidget* receiver, QMouseEvent* event, HWND hwnd) const
{
    QWidget* control = m_mirror.widget(hwnd);
    const wm::WindowState* r = wm::query_window(hwnd);
    QPoint in_control =
        receiver == control ? event->position().toPoint() : receiver->mapTo(control, event->position().toPoint());
    QPoint offset = m_mirror.widget_rect(hwnd).topLeft() - m_mirror.window_rect(hwnd).topLeft();
    POINTL at = pm_point(in_control + offset, r->cy);
    return MPFROM2SHORT(static_cast<SHORT>(at.x), static_cast<SHORT>(at.y));
}

} // namespace pm::qt
