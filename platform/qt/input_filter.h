// The application-wide event filter that turns Qt input on our widgets into PM
// messages posted to the window manager, so that Qt widgets never act on input
// by themselves. Menus are left to Qt while they are open.
#pragma once

#include <pm/types.h>

#include <QObject>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace pm::qt {

class WindowMirror;

class InputFilter final : public QObject {
public:
    explicit InputFilter(const WindowMirror& mirror);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key_press(QWidget* receiver, QKeyEvent* event);
    bool shortcut_override(QWidget* receiver, QKeyEvent* event);
    bool mouse_button(QWidget* receiver, QMouseEvent* event);
    bool mouse_move(QWidget* receiver, QMouseEvent* event);
    MPARAM window_point(QWidget* receiver, QMouseEvent* event, HWND hwnd) const;
    void key_release(QKeyEvent* event);

    const WindowMirror& m_mirror;
    // Alt is down and nothing else was pressed since: its release is a lone key.
    bool m_lone_alt = false;
};

} // namespace pm::qt
