// What the X server and its window manager know about windows, read the way
// the window manager reads it: window properties and the root's lists,
// through a connection of the test's own.
#pragma once

#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace x11test {

class XDisplay {
public:
    XDisplay(); // connects to $DISPLAY
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool connected() const { return m_connection != nullptr; }
    // True when a window manager has announced itself (_NET_SUPPORTING_WM_CHECK).
    bool has_window_manager();

    // A window's 32-bit property values (windows, atoms, cardinals); empty when
    // it has none.
    std::vector<std::uint32_t> property(std::uint32_t window, const std::string& name);
    std::uint32_t atom(const std::string& name);

    std::vector<std::uint32_t> stacking(); // _NET_CLIENT_LIST_STACKING, bottom first
    std::uint32_t active_window();         // _NET_ACTIVE_WINDOW
    std::uint32_t transient_for(std::uint32_t window);
    bool has_state(std::uint32_t window, const std::string& state); // in _NET_WM_STATE
    bool is_managed(std::uint32_t window);                          // listed, and its frame extents set
    // The window with its decorations (_NET_FRAME_EXTENTS), in root coordinates.
    QRect outer_frame(std::uint32_t window);
    QRect work_area(); // of the current desktop (_NET_WORKAREA)

    // Makes the window manager answer a request behind everything sent so far;
    // caught_up() is true once it has (it handles events in order).
    void ask_window_manager();
    bool caught_up();

private:
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_probe = 0; // an unmapped window whose frame extents the window manager sets
};

} // namespace x11test
