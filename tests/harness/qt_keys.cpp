// Turning PM key descriptions into real Qt key events.
#include "tests/harness/qt_keys.h"

#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace harness {

namespace {
Qt::Key qt_key_for(USHORT vk)
{
    switch (vk) {
    case VK_BACKSPACE:
        return Qt::Key_Backspace;
    case VK_TAB:
        return Qt::Key_Tab;
    case VK_BACKTAB:
        return Qt::Key_Backtab;
    case VK_NEWLINE:
        return Qt::Key_Return;
    case VK_ENTER:
        return Qt::Key_Enter;
    case VK_ESC:
        return Qt::Key_Escape;
    case VK_SPACE:
        return Qt::Key_Space;
    case VK_PAGEUP:
        return Qt::Key_PageUp;
    case VK_PAGEDOWN:
        return Qt::Key_PageDown;
    case VK_END:
        return Qt::Key_End;
    case VK_HOME:
        return Qt::Key_Home;
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_UP:
        return Qt::Key_Up;
    case VK_RIGHT:
        return Qt::Key_Right;
    case VK_DOWN:
        return Qt::Key_Down;
    case VK_INSERT:
        return Qt::Key_Insert;
    case VK_DELETE:
        return Qt::Key_Delete;
    default:
        if (vk >= VK_F1 && vk <= VK_F12)
            return static_cast<Qt::Key>(Qt::Key_F1 + (vk - VK_F1));
        return Qt::Key_unknown;
    }
}

// Where Qt sends a real keyboard's keys: the open pop-up menu, else the focus
// widget, else the active window. Tests type there, so a focus that Qt left in
// the wrong place shows as keys that go nowhere, as it would for a user.
QWidget* keyboard_receiver()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return pm::qt::widget_for(WinQueryActiveWindow(HWND_DESKTOP));
}
} // namespace

void send_qt_key(USHORT fs, USHORT ch, USHORT vk)
{
    QWidget* target = keyboard_receiver();
    if (!target) {
        ADD_FAILURE() << "no window to type into";
        return;
    }
    Qt::KeyboardModifiers modifiers;
    if (fs & KC_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (fs & KC_CTRL)
        modifiers |= Qt::ControlModifier;
    if (fs & KC_ALT)
        modifiers |= Qt::AltModifier;
    if ((fs & KC_VIRTUALKEY) && vk) {
        Qt::Key key = qt_key_for(vk);
        if (key == Qt::Key_unknown) {
            ADD_FAILURE() << "no Qt key for VK " << vk;
            return;
        }
        QTest::keyClick(target, key, modifiers);
        return;
    }
    char c = static_cast<char>(ch);
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
        // The letter key itself, as the keyboard sends it with Ctrl or Alt.
        char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (c >= 'A' && c <= 'Z')
            modifiers |= Qt::ShiftModifier;
        QTest::keyClick(target, static_cast<Qt::Key>(upper), modifiers);
        return;
    }
    QTest::keyClick(target, c, modifiers);
}

} // namespace harness
