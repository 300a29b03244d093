// Parts of the Qt half's composite widgets that Qt drives with the mouse itself
// (a scroll bar, a split bar) while the rest of the widget's mouse input goes to
// the window manager as PM messages.
#pragma once

class QWidget;

namespace pm::qt {

void set_own_mouse_input(QWidget* widget);
// True for such a part, or for a widget inside one (up to its window).
bool has_own_mouse_input(const QWidget* widget);

} // namespace pm::qt
