// The connection per test, the loop helpers, the recording class and the
// scripted user's steps.
#include "qt_session.h"

#include "platform/qt/qt_backend.h"
#include "tests/harness/run_loop.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace qt_tests {

namespace {

// Every test of this executable runs headless.
const bool offscreen = [] {
    // Runs during static initialisation, before main, because Qt reads the variable when the
    // application object is constructed. The last argument 0 keeps a value already set in the
    // environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

// One list for all recorder windows, in order of arrival. The parameters are stored as raw values,
// so a pointer in them may no longer be valid when a test reads it.
std::vector<Recorded> messages;

MRESULT recorder_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Recorded before it is handled, so messages sent during the handling come after it in the
    // list.
    messages.push_back(Recorded{hwnd, msg, mp1, mp2});
    switch (msg) {
    case WM_CLOSE:
    case marker_message:
        return nullptr;
    case WM_PAINT: {
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        RECTL corner{0, 0, 10, 10};
        WinFillRect(hps, &corner, CLR_RED);
        WinEndPaint(hps);
        return nullptr;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

void QtSession::SetUp()
{
    ASSERT_TRUE(offscreen);
    // The order matters: the queue needs the handle from WinInitialize. TearDown releases the two
    // in reverse.
    pm::qt::install_backend();
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    messages.clear();
}

void QtSession::TearDown()
{
    // Googletest calls TearDown even when SetUp failed, so either handle may still be 0.
    if (hmq)
        WinDestroyMsgQueue(hmq);
    if (hab)
        WinTerminate(hab);
    // Comes last because destroying windows can itself send messages to the recorder.
    messages.clear();
}

bool QtSession::pump_until(const std::function<bool()>& condition)
{
    return harness::run_loop_until(condition);
}

void QtSession::pump_posted(HWND hwnd)
{
    // The queue keeps its order: once the marker has arrived, everything posted
    // before it has been dispatched.
    std::size_t seen = recorded_of(hwnd, marker_message).size();
    // The window must be a recorder, or the marker is never seen. Comparing counts keeps markers
    // from earlier calls from ending the wait.
    WinPostMsg(hwnd, marker_message, nullptr, nullptr);
    EXPECT_TRUE(pump_until([&] { return recorded_of(hwnd, marker_message).size() > seen; }));
}

void register_recorder(HAB hab)
{
    // ASSERT_TRUE returns without a value, so it needs a void function; make_frame, which returns
    // a handle, could not use it directly.
    ASSERT_TRUE(WinRegisterClass(hab, recorder_class, recorder_proc, CS_SIZEREDRAW, sizeof(void*)));
}

std::vector<Recorded>& recorded()
{
    return messages;
}

// Returns copies, so the result stays valid while further messages arrive or the list is cleared.
std::vector<Recorded> recorded_of(HWND hwnd, ULONG msg)
{
    std::vector<Recorded> found;
    for (const Recorded& r : messages)
        if (r.hwnd == hwnd && r.msg == msg)
            found.push_back(r);
    return found;
}

std::vector<Recorded> keys_of(HWND hwnd)
{
    std::vector<Recorded> keys = recorded_of(hwnd, WM_CHAR);
    std::erase_if(keys, [](const Recorded& r) {
        USHORT vk = SHORT2FROMMP(r.mp2);
        // The virtual key counts only when KC_VIRTUALKEY is set. Shift+Left arrives as VK_SHIFT
        // and then VK_LEFT, and only the second is kept.
        return (SHORT1FROMMP(r.mp1) & KC_VIRTUALKEY) && (vk == VK_SHIFT || vk == VK_CTRL || vk == VK_ALT);
    });
    return keys;
}

HWND make_frame(HAB hab, ULONG flags, HWND* client, LONG x, LONG y, LONG cx, LONG cy)
{
    register_recorder(hab);
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, recorder_class, "Test frame", 0, 0, 1, client);
    if (frame)
        WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE);
    return frame;
}

ScriptedUser::ScriptedUser(std::vector<Step> steps, int stuck_after_ms) : m_count(steps.size())
{
    for (std::size_t i = 0; i < steps.size(); ++i)
        m_user.push("step " + std::to_string(i), [this, step = std::move(steps[i])] {
            // A step that answers false is called again from its start, so one that sends input
            // should answer true the first time.
            if (!step())
                return harness::User::Answer::NotYet;
            ++m_next;
            return harness::User::Answer::Done;
        });
    // A guard against a hang, not a measure of speed: one timer, no polling.
    m_watchdog.setSingleShot(true);
    QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
        if (finished())
            return;
        // ADD_FAILURE does not return, so the dialog is still dismissed afterwards.
        ADD_FAILURE() << "the scripted user got stuck at step " << m_next;
        m_user.abandon();
        HWND active = WinQueryActiveWindow(HWND_DESKTOP);
        WinDismissDlg(active, DID_ERROR);
        WinPostMsg(active, WM_NULL, nullptr, nullptr); // wakes the loop to see it
    });
    // Started once, so the limit covers all steps together, not each one.
    m_watchdog.start(stuck_after_ms);
}

QWidget* key_receiver()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

} // namespace qt_tests
