// Keys and close requests from Qt through the window manager: accelerators, the
// frame's title-bar close, and keys while a dialog is up.
#include "qt_session.h"

#include "platform/qt/qt_backend.h"
#include "resources/quorvell_ids.h"

#include <QApplication>
#include <QTest>

namespace qt_tests {
namespace {

using pm::qt::widget_for;

// Sends key presses and close requests to Qt widgets and checks which messages the window manager
// delivers to the client. Each test starts with an active frame whose recorder client has the
// focus. After a key, pump_posted runs the loop until everything posted has been dispatched; only
// then do the tests read the shared recording. The dialog test cannot work that way, because
// WinProcessDlg runs its own loop, so its input comes from a ScriptedUser.
class Input : public QtSession {
protected:
    void SetUp() override
    {
        QtSession::SetUp();
        frame = make_frame(hab, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MENU | FCF_ACCELTABLE, &client);
        ASSERT_TRUE(frame);
        WinSetFocus(HWND_DESKTOP, client);
    }

    // Command ids in order of arrival since the recording was last cleared; the id is the low word
    // of mp1.
    std::vector<USHORT> commands() const
    {
        std::vector<USHORT> ids;
        for (const Recorded& r : recorded_of(client, WM_COMMAND))
            ids.push_back(SHORT1FROMMP(r.mp1));
        return ids;
    }

    HWND frame = 0, client = 0;
};

TEST_F(Input, KeysReachTheFocusWindowAsWmChar)
{
    QTest::keyClick(widget_for(client), Qt::Key_A);
    QTest::sendKeyEvent(QTest::Click, widget_for(client), Qt::Key_Eacute, QString::fromUtf8("\u00e9"), Qt::NoModifier);
    // Goes to the frame's widget although the client has the focus: the window manager's focus,
    // not the Qt receiver, decides who gets WM_CHAR.
    QTest::keyClick(widget_for(frame), Qt::Key_Left, Qt::ShiftModifier);
    pump_posted(client);
    auto keys = keys_of(client);
    // The Shift press before Left is filtered out by keys_of, and releases add nothing, so three
    // clicks leave three messages.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(SHORT1FROMMP(keys[0].mp2), 'a');
    EXPECT_TRUE(SHORT1FROMMP(keys[0].mp1) & KC_CHAR);
    EXPECT_EQ(SHORT1FROMMP(keys[1].mp2), 0x82); // code page 437's e acute
    EXPECT_EQ(SHORT2FROMMP(keys[2].mp2), VK_LEFT);
    // KC_KEYUP is in the mask but not in the expected value, so a release would fail here; flags
    // outside the mask are ignored.
    EXPECT_EQ(SHORT1FROMMP(keys[2].mp1) & (KC_VIRTUALKEY | KC_SHIFT | KC_KEYUP), KC_VIRTUALKEY | KC_SHIFT);
}

TEST_F(Input, AcceleratorKeysBecomeCommandsAtTheClient)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        USHORT command;
    };
    // Ctrl+F appears with and without Shift and must give 302 both times.
    const Case cases[] = {
        {Qt::Key_Insert, Qt::NoModifier, 201},
        {Qt::Key_Delete, Qt::NoModifier, 204},
        {Qt::Key_F, Qt::ControlModifier, 302},
        {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, 302},
        {Qt::Key_S, Qt::ControlModifier, 103},
        {Qt::Key_X, Qt::AltModifier, 106},
        {Qt::Key_F1, Qt::ShiftModifier, 59},
        {Qt::Key_End, Qt::NoModifier, 56},
    };
    for (const Case& c : cases) {
        // The recording spans the whole test, so without this the second key would be compared
        // with 201 and 204 together.
        recorded().clear();
        QTest::keyClick(key_receiver() ? key_receiver() : widget_for(frame), c.key, c.modifiers);
        pump_posted(client);
        EXPECT_EQ(commands(), std::vector<USHORT>{c.command}) << c.command;
        for (const Recorded& r : recorded_of(client, WM_COMMAND))
            EXPECT_EQ(SHORT1FROMMP(r.mp2), CMDSRC_ACCELERATOR);
        // A key used as an accelerator is consumed: the client gets the command but no WM_CHAR.
        EXPECT_TRUE(keys_of(client).empty()) << c.command;
    }
}

MRESULT cancel_only_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(Input, AcceleratorsDoNothingWhileADialogIsUp)
{
    HWND dialog = WinLoadDlg(HWND_DESKTOP, client, cancel_only_proc, 0, IDD_FIND, nullptr);
    ASSERT_TRUE(dialog);
    std::size_t markers = 0;
    // The steps run inside WinProcessDlg and use these locals by reference, so the locals must
    // outlive that call.
    ScriptedUser user({
        [&] { return widget_for(dialog)->isVisible(); },
        [&] {
            // The owner's frame is disabled meanwhile.
            EXPECT_FALSE(widget_for(frame)->isEnabled());
            QTest::keyClick(key_receiver(), Qt::Key_Insert);
            QTest::keyClick(widget_for(frame), Qt::Key_Insert);
            // Does what pump_posted does, split over two steps because the modal loop is already
            // running. Once the marker arrives, any command the two Insert keys had posted would
            // have been recorded too.
            markers = recorded_of(client, marker_message).size();
            WinPostMsg(client, marker_message, nullptr, nullptr);
            return true;
        },
        [&] { return recorded_of(client, marker_message).size() > markers; },
        [&] {
            QTest::keyClick(key_receiver(), Qt::Key_Escape);
            return true;
        },
    });
    // Escape ends the dialog through the default procedure; a run stopped by the watchdog
    // dismisses with DID_ERROR instead.
    EXPECT_EQ(WinProcessDlg(dialog), ULONG(DID_CANCEL));
    EXPECT_TRUE(user.finished()) << "stopped at step " << user.step();
    WinDestroyWindow(dialog);
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(widget_for(frame)->isEnabled());

    // Back in the main window the key works again.
    QTest::keyClick(widget_for(client), Qt::Key_Insert);
    // Shows that the accelerator itself works, so the silence before was due to the dialog.
    // Nothing was cleared, so the single 201 also covers the earlier keys.
    pump_posted(client);
    EXPECT_EQ(commands(), std::vector<USHORT>{201});
}

TEST_F(Input, TitleBarCloseReachesTheClientAsWmClose)
{
    QWidget* w = widget_for(frame);
    EXPECT_FALSE(w->close()); // Qt does not close it: the window manager decides
    EXPECT_TRUE(w->isVisible());
    ASSERT_TRUE(pump_until([&] { return !recorded_of(client, WM_CLOSE).empty(); }));
    // The frame survives because the recorder answers WM_CLOSE itself and does not pass it to the
    // default procedure.
    EXPECT_TRUE(WinIsWindow(hab, frame));
}

TEST_F(Input, AltF4ClosesTheFrameLikeItsCloseButton)
{
    WinSetFocus(HWND_DESKTOP, frame);
    QTest::keyClick(widget_for(frame), Qt::Key_F4, Qt::AltModifier);
    ASSERT_TRUE(pump_until([&] { return !recorded_of(client, WM_CLOSE).empty(); }));
}

TEST_F(Input, QtFocusFollowsTheWindowManager)
{
    HWND field =
        WinCreateWindow(client, WC_ENTRYFIELD, "", WS_VISIBLE, 10, 10, 100, 20, client, HWND_TOP, 3, nullptr, nullptr);
    ASSERT_TRUE(field);
    WinSetFocus(HWND_DESKTOP, field);
    EXPECT_TRUE(pump_until([&] { return QApplication::focusWidget() == widget_for(field); }));
    // Typing goes to the window manager, which edits the field.
    QTest::keyClicks(key_receiver(), "Rent");
    // The marker goes to the client, not the field, because only recorder windows record it; both
    // share one queue, so the order still holds.
    pump_posted(client);
    char text[16] = {};
    WinQueryWindowText(field, sizeof text, text);
    EXPECT_STREQ(text, "Rent");
    WinSetFocus(HWND_DESKTOP, client);
    EXPECT_TRUE(pump_until([&] { return QApplication::focusWidget() == widget_for(client); }));
}

} // namespace
} // namespace qt_tests
