// The kinds of windows the Qt half shows differently, by class and style.
#pragma once

#include <pm/types.h>

namespace pm::wm {
struct WindowState;
}

namespace pm::qt {

enum class WindowKind {
    Frame,
    Client, // a window of one of the program's own classes
    PushButton,
    CheckBox,
    RadioButton,
    StaticText,
    GroupBox,
    StaticBitmap,
    StaticIcon,
    StaticRect,
    EntryField,
    SpinButton,
    MenuBar, // a frame's FID_MENU
    Menu,    // a submenu or a pop-up menu
    Container,
    Other, // a system class without a look of its own
};

WindowKind window_kind(const wm::WindowState& record);

inline bool is_menu_kind(WindowKind kind)
{
    return kind == WindowKind::MenuBar || kind == WindowKind::Menu;
}

} // namespace pm::qt
