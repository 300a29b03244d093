// Posting key presses the way the input side of the window system does.
#pragma once

#include <pm/pm.h>

#include <string>

namespace wmtest {

inline void post_vkey(USHORT vk, USHORT extra_fs = 0, HWND to = 0)
{
    HWND target = to ? to : WinQueryFocus(HWND_DESKTOP);
    WinPostMsg(target, WM_CHAR, MPFROMLONG((KC_VIRTUALKEY | extra_fs) | (1u << 16)), MPFROM2SHORT(0, vk));
}

inline void post_char(char c, USHORT extra_fs = 0, HWND to = 0)
{
    HWND target = to ? to : WinQueryFocus(HWND_DESKTOP);
    WinPostMsg(target, WM_CHAR, MPFROMLONG((KC_CHAR | extra_fs) | (1u << 16)),
               MPFROM2SHORT(static_cast<unsigned char>(c), 0));
}

inline void post_text(const std::string& text)
{
    // Each character goes to whatever has the focus when it arrives, as typing does.
    for (char c : text)
        post_char(c);
}

} // namespace wmtest
