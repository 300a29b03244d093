// What assistive technology (AT-SPI, through QAccessible) sees of the windows:
// each control with its real role and the name the window manager gives it.
//
// Qt's own interfaces serve the widgets whose Qt class has the right role (push
// buttons, check boxes, texts, entry fields, menus); their names come from
// setAccessibleName. The rest get interfaces of ours: frames as windows and
// dialogs, radio buttons (which are not auto-exclusive in Qt, since the window
// manager unchecks their group), group boxes, images, spin buttons (one spin
// box, its field standing for the whole control), the register view as one
// table over all its records (its two panes show no table of their own), and
// menu items named without their key text.
#pragma once

class QAccessibleEvent;

namespace pm::qt {

class ContainerView;

// What readers are told of the register view, while one listens.
enum class TableNews : unsigned {
    None = 0,
    Count = 1u << 0,   // records came or went: the table is read again
    Content = 1u << 1, // records changed or moved
    Cursor = 1u << 2,  // the cursor moved: its row's first cell has the focus
};
void tell_readers(ContainerView* view, unsigned news);

// Where that news goes: to the readers through QAccessible (the default, null),
// or to a function of a test, which hears it whether a reader listens or not.
using NewsSink = void (*)(QAccessibleEvent* event);
void set_news_sink(NewsSink sink);

// Installs the interface factory; once per process, before or after the first
// window.
void install_accessibility();

} // namespace pm::qt
