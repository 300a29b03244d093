// The program's windows under the names the flow tables use, and a spy that
// records, for those windows only, the messages a flow is about.
#pragma once

#include "tests/harness/message_spy.h"

#include <pm/pm.h>

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace flows {

// Symbolic handles: a table can name a window before it exists, and a dialog
// whose real handle changes from run to run. Inside a test body of the flow
// fixture, frame and client are the fixture's real handles; write
// flows::frame and flows::client there for these.
inline constexpr HWND client = 0x7f000001; // the main window's client (window class "Quorvell")
inline constexpr HWND frame = 0x7f000002;  // its frame
inline constexpr HWND cnr = 0x7f000003;    // the register view (container 400 in the client)
inline constexpr HWND dialog = 0x7f000004; // a dialog of the program (product, entry, find)
inline constexpr HWND box = 0x7f000005;    // a message box

// How a message reached the window procedure.
inline constexpr auto Sent = harness::Delivery::Sent;     // sent, also by the window manager
inline constexpr auto Posted = harness::Delivery::Posted; // taken from the queue and dispatched
inline constexpr auto Paint = harness::Delivery::Paint;   // a WM_PAINT made when the queue was read

using harness::CheckMp1;
using harness::CheckMp2;
using harness::Optional;
using Table = std::vector<harness::Expected>;

// The parts of a flow, one after the other.
Table join(std::initializer_list<Table> parts);

// A modal window of the program (a dialog or a message box) coming up over the
// disabled main window, and painted.
Table modal_shown(HWND window);
// That window closed by a button's command, the main window enabled again.
Table modal_closed(HWND window, ULONG button);

// Which of the windows above hwnd is, or 0 for any other (controls, menus).
HWND program_window(HWND hwnd);

// A message spy on the program's windows, named as above, recording only the
// messages given, and of those not the ones left out for one window.
class FlowSpy : public harness::MessageSpy {
public:
    explicit FlowSpy(const std::vector<ULONG>& messages);
    // Not recorded for this window (a dialog's notifications from its own
    // controls, where only the client's notifications matter).
    void leave_out(HWND window, ULONG msg) { m_left_out.insert({window, msg}); }

private:
    std::set<std::pair<HWND, ULONG>> m_left_out;
};

} // namespace flows

// Checks what the spy recorded against a named table; a mismatch names the
// table, the case and the caller's line, and prints both sides row by row.
#define EXPECT_FLOW(spy, table, context) EXPECT_TRUE((spy).matches(table)) << "flow table " #table ", " << (context)
