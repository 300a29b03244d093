// The Qt half of the window system: installs the backend that WinInitialize
// uses, and finds the widget that shows a window (for tests and the scripted
// user).
#pragma once

#include <pm/types.h>

#include <QMargins>

class QWidget;

namespace pm::qt {

// Makes WinInitialize run on Qt. The QApplication is made on first use and kept
// for the whole process; every WinInitialize gets a new backend on it.
void install_backend();

// The widget of a window while the Qt backend runs: the top-level widget of a
// frame, the QMenuBar of a frame's menu, the QMenu of a submenu or pop-up menu;
// null for windows that are not shown (object windows) and for stale handles.
QWidget* widget_for(HWND hwnd);

// The decorations the desktop's window manager draws around a top-level
// window: its own once they are known, else those last seen on another of the
// program's windows (none offscreen).
QMargins frame_margins_of(HWND hwnd);

// The decorations about a top-level widget as they are on the screen now: null
// until the desktop's window manager has decorated it.
QMargins decorations_of(const QWidget& window);

} // namespace pm::qt
