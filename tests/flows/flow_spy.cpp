// Naming the program's windows for the flow tables.
#include "tests/flows/flow_spy.h"

#include <cstring>
#include <string>

namespace flows {

namespace {
std::string class_of(HWND hwnd)
{
    // Zeroed, so that the name reads as empty if the query writes nothing.
    char name[64] = {};
    WinQueryClassName(hwnd, sizeof name, name);
    return name;
}

// The ids the program's resources give its dialog frames, and the one every
// message box of the program has.
constexpr USHORT dialog_frame_id = 100;
constexpr USHORT message_box_id = 5;
} // namespace

HWND program_window(HWND hwnd)
{
    // A handle whose window is already destroyed maps to 0, like no window at all.
    if (!hwnd || !WinIsWindow(0, hwnd))
        return 0;
    std::string cls = class_of(hwnd);
    if (cls == "Quorvell")
        return client;
    USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    if (cls == WC_CONTAINER)
        return id == 400 && class_of(parent) == "Quorvell" ? cnr : 0;
    if (cls != WC_FRAME || parent != HWND_DESKTOP)
        return 0;
    // The main frame is told by its client's class before the ids are compared, so its own id
    // cannot make it pass for a dialog or a box.
    HWND inner = WinWindowFromID(hwnd, FID_CLIENT);
    if (inner && class_of(inner) == "Quorvell")
        return frame;
    if (id == dialog_frame_id)
        return dialog;
    if (id == message_box_id)
        return box;
    return 0;
}

Table join(std::initializer_list<Table> parts)
{
    Table all;
    for (const Table& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Table modal_shown(HWND window)
{
    return {
        {window, WM_INITDLG, Sent},
        {frame, WM_ENABLE, Sent, CheckMp1, MPFROMSHORT(FALSE)},
        {window, WM_SHOW, Sent},
        {window, WM_PAINT, Paint},
    };
}

Table modal_closed(HWND window, ULONG button)
{
    // The main window is enabled before the closing window gets its WM_SHOW. That row leaves the
    // parameter unchecked, so it looks the same as the one in modal_shown.
    return {
        {window, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(button)},
        {frame, WM_ENABLE, Sent, CheckMp1, MPFROMSHORT(TRUE)},
        {window, WM_SHOW, Sent},
    };
}

FlowSpy::FlowSpy(const std::vector<ULONG>& messages)
{
    for (ULONG msg : messages)
        only(msg);
    classify([this](HWND hwnd, ULONG msg) {
        HWND window = program_window(hwnd);
        // Looked up for each message, so leave_out also works after construction, from the next
        // message on. The lambda holds this, so the spy must stay at its address while in use.
        return m_left_out.count({window, msg}) ? 0 : window;
    });
    name(client, "client");
    name(frame, "frame");
    name(cnr, "cnr");
    name(dialog, "dialog");
    name(box, "box");
}

} // namespace flows
