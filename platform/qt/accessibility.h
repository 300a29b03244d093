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

namespace pm::qt {

// Installs the interface factory; once per process, before or after the first
// window.
void install_accessibility();

} // namespace pm::qt
