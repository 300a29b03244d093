// Posting key presses the way the input side of the window system does.
#pragma once

#include "platform/wm/backend.h"

#include <pm/pm.h>

#include <string>

namespace wmtest {

// Keys go to whatever has the focus when the loop takes them, as typing does;
// with a window given, straight to that window.
inline void post_vkey(USHORT vk, USHORT extra_fs = 0, HWND to = 0)
{
    MPARAM mp1 = MPFROMLONG((KC_VIRTUALKEY | extra_fs) | (1u << 16)), mp2 = MPFROM2SHORT(0, vk);
    if (to)
        WinPostMsg(to, WM_CHAR, mp1, mp2);
    else
        pm::wm::post_keyboard_input(mp1, mp2);
}

inline void post_char(char c, USHORT extra_fs = 0, HWND to = 0)
{
    MPARAM mp1 = MPFROMLONG((KC_CHAR | extra_fs) | (1u << 16));
    MPARAM mp2 = MPFROM2SHORT(static_cast<unsigned char>(c), 0);
    if (to)
        WinPostMsg(to, WM_CHAR, mp1, mp2);
    else
        pm::wm::post_keyboard_input(mp1, mp2);
}

inline void post_text(const std::string& text)
{
    for (char c : text)
        post_char(c);
}

} // namespace wmtest
