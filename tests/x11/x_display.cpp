// Reading X properties over xcb.
#include "tests/x11/x_display.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace x11test {

// Queries windows over a private xcb connection, with nearly every answer built on property(),
// which fetches one property in a blocking round trip and yields an empty vector on failure. The
// other queries turn that emptiness into 0, false or an empty rectangle. Nothing is cached, so
// each call sees the server's current state. A failed connect leaves m_connection null, and the
// queries don't test for it, so connected() has to be checked first. ask_window_manager() comes
// before polling caught_up(); both share m_probe.
XDisplay::XDisplay()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

XDisplay::~XDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::uint32_t XDisplay::atom(const std::string& name)
{
    // The 0 is only_if_exists, so an unknown name gets a new atom; 0 comes back only when the
    // request fails.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    std::uint32_t a = reply ? reply->atom : 0;
    std::free(reply);
    return a;
}

std::vector<std::uint32_t> XDisplay::property(std::uint32_t window, const std::string& name)
{
    std::vector<std::uint32_t> values;
    // Offset and length count 32-bit units, so at most the first 4096 values are returned.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 16 bytes give 4 values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

bool XDisplay::has_window_manager()
{
    return !property(m_root, "_NET_SUPPORTING_WM_CHECK").empty();
}

std::vector<std::uint32_t> XDisplay::stacking()
{
    return property(m_root, "_NET_CLIENT_LIST_STACKING");
}

std::uint32_t XDisplay::active_window()
{
    std::vector<std::uint32_t> v = property(m_root, "_NET_ACTIVE_WINDOW");
    return v.empty() ? 0 : v.front();
}

std::uint32_t XDisplay::transient_for(std::uint32_t window)
{
    std::vector<std::uint32_t> v = property(window, "WM_TRANSIENT_FOR");
    return v.empty() ? 0 : v.front();
}

bool XDisplay::has_state(std::uint32_t window, const std::string& state)
{
    std::vector<std::uint32_t> v = property(window, "_NET_WM_STATE");
    return std::find(v.begin(), v.end(), atom(state)) != v.end();
}

bool XDisplay::is_managed(std::uint32_t window)
{
    std::vector<std::uint32_t> list = stacking();
    return std::find(list.begin(), list.end(), window) != list.end() &&
        property(window, "_NET_FRAME_EXTENTS").size() == 4;
}

QRect XDisplay::outer_frame(std::uint32_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    // Geometry positions are relative to the parent, which may be a window manager's frame, so the
    // window's own origin is translated to root coordinates instead.
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
    QRect inner;
    if (geometry && at)
        inner = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(at);
    std::vector<std::uint32_t> e = property(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    // With extents 1, 1, 20, 1, a 200x50 window at (100, 100) becomes 202x71 at (99, 80).
    if (e.size() == 4)
        inner.adjust(-static_cast<int>(e[0]), -static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
    return inner;
}

QRect XDisplay::work_area()
{
    std::vector<std::uint32_t> current = property(m_root, "_NET_CURRENT_DESKTOP");
    std::vector<std::uint32_t> areas = property(m_root, "_NET_WORKAREA");
    const std::size_t desktop = current.empty() ? 0 : current.front();
    // Each desktop takes four values: desktop 1 needs at least 8 and starts at index 4.
    if (areas.size() < 4 * (desktop + 1))
        return {};
    const std::uint32_t* a = &areas[4 * desktop];
    return QRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3]));
}

void XDisplay::ask_window_manager()
{
    if (!m_probe) {
        m_probe = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_probe, m_root, 0, 0, 10, 10, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    // Clears the previous answer, which caught_up() would otherwise take for the new one.
    xcb_delete_property(m_connection, m_probe, atom("_NET_FRAME_EXTENTS"));
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = m_probe;
    event.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    // Sent to the root with the substructure masks, the event reaches the client that manages
    // top-level windows.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    // xcb buffers requests, and no reply is awaited here to push this one out.
    xcb_flush(m_connection);
}

bool XDisplay::caught_up()
{
    // False until the first ask creates the probe.
    return m_probe && property(m_probe, "_NET_FRAME_EXTENTS").size() == 4;
}

} // namespace x11test
