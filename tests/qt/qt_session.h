// What the Qt-side tests share: a connection on the Qt backend for each test,
// the real loop run until a condition holds, a window class that records its
// messages, and a scripted user that acts while a modal loop runs.
#pragma once

#include "tests/harness/user.h"

#include <pm/pm.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QWidget;

namespace qt_tests {

class QtSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the loop until the condition holds, sleeping while nothing happens
    // (see harness::run_loop_until). False when it still does not hold after a
    // generous time.
    bool pump_until(const std::function<bool()>& condition);
    // Runs the loop until everything posted so far has been dispatched.
    void pump_posted(HWND hwnd);

    HAB hab = 0;
    HMQ hmq = 0;
};

// The messages that windows of the class "QtTestRecorder" receive. The class
// answers WM_CLOSE without ending the loop and paints a red square into the
// lower-left corner.
struct Recorded {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};
inline constexpr const char* recorder_class = "QtTestRecorder";
inline constexpr ULONG marker_message = WM_USER + 77;
void register_recorder(HAB hab);
std::vector<Recorded>& recorded();
std::vector<Recorded> recorded_of(HWND hwnd, ULONG msg);
// The WM_CHAR messages of a window but those of Shift, Ctrl and Alt pressed
// alone (which come before every key pressed with them).
std::vector<Recorded> keys_of(HWND hwnd);

// A standard frame with the given flags and resources 1, a recorder client,
// placed at x, y with size cx, cy, shown and active.
HWND make_frame(HAB hab, ULONG flags, HWND* client, LONG x = 100, LONG y = 100, LONG cx = 400, LONG cy = 300);

// Acts like a user while a modal loop runs: the steps run in order, each looked
// at whenever the loop is idle until it answers true (the scripted user of
// tests/harness/user.h). When the steps take longer than stuck_after_ms the
// dialog that is active is dismissed with DID_ERROR, so that the loop ends.
class ScriptedUser {
public:
    using Step = std::function<bool()>;
    explicit ScriptedUser(std::vector<Step> steps, int stuck_after_ms = 10000);

    bool finished() const { return m_next == m_count; }
    std::size_t step() const { return m_next; }

private:
    harness::User m_user{harness::User::Feed::Ahead};
    QTimer m_watchdog;
    std::size_t m_count = 0;
    std::size_t m_next = 0;
};

// The widget that Qt gives key presses to: the focus widget, else the active
// window.
QWidget* key_receiver();

} // namespace qt_tests
