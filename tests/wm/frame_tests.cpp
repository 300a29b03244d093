// Standard frames: creation with menu and accelerators, closing, accelerators
// that reach the client only while the frame is active.
#include "resources/quorvell_ids.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/script.h"
#include "tests/wm/keys.h"
#include "tests/wm/wm_fixture.h"

#include "platform/wm/backend.h"
#include "platform/wm/backend_events.h"
#include "platform/wm/menu_model.h"

#include <string>
#include <vector>

using namespace wmtest;
using harness::Delivery;

namespace {
// Builds a standard frame with its client, sends it messages the way a user or program would, and
// checks which messages come out at the other end. The fixture shows and activates the frame,
// gives the client the focus and drains the loop, so a test's recording is not mixed with the
// messages of creation. A test then posts or sends input, runs the loop with drain() or a message
// box, and compares what the MessageSpy recorded. The two creation tests use the plain
// HeadlessTest instead, because the creation call itself is what they observe.
class FrameTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        ULONG flags = FCF_STANDARD;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, test_class, "Quorvell", 0, 0, 1, &client);
        ASSERT_NE(frame, 0u);
        // The frame was created with style 0 and is still hidden. One call gives it size, place,
        // visibility and activation; accelerators depend on the last of these.
        WinSetWindowPos(frame, HWND_TOP, 10, 10, 600, 201, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        // Keys posted without a target window go to the focus, so the client must hold it before a
        // test types anything.
        WinSetFocus(HWND_DESKTOP, client);
        drain();
    }
    HWND frame = 0, client = 0;
};

// Collects the command ids in the order of arrival, duplicates included, whether sent or posted.
// The window filter matters: a command that goes through the frame is recorded there and again at
// the client, and would otherwise count twice.
std::vector<USHORT> commands_at(const harness::MessageSpy& spy, HWND hwnd)
{
    std::vector<USHORT> ids;
    for (const auto& r : spy.recorded())
        if (r.hwnd == hwnd && r.msg == WM_COMMAND)
            ids.push_back(SHORT1FROMMP(r.mp1));
    return ids;
}
} // namespace

TEST_F(HeadlessTest, ClientGetsWmCreateDuringStdWindowCreation)
{
    // The spy has to exist before the creation call, because WM_CREATE arrives while that call is
    // still running.
    harness::MessageSpy spy;
    spy.ignore(WM_PAINT);
    spy.ignore(WM_PRESPARAMCHANGED);
    HWND client = 0;
    ULONG flags = FCF_STANDARD;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, test_class, "", 0, 0, 1, &client);
    ASSERT_NE(frame, 0u);
    ASSERT_NE(client, 0u);
    EXPECT_EQ(WinQueryWindow(client, QW_PARENT), frame);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    EXPECT_NE(WinWindowFromID(frame, FID_MENU), 0u);
    EXPECT_NE(WinQueryAccelTable(hab, frame), 0u);
    bool created = false;
    // The client's handle is known only after the call returns, so the recording is searched
    // afterwards instead of watching one window from the start.
    for (const auto& r : spy.recorded())
        if (r.hwnd == client && r.msg == WM_CREATE)
            created = true;
    EXPECT_TRUE(created);
    EXPECT_FALSE(WinIsWindowVisible(frame)); // style 0: invisible until placed
}

TEST_F(HeadlessTest, StdWindowWithoutItsMenuResourceFails)
{
    ULONG flags = FCF_STANDARD;
    HWND client = 0;
    // FCF_STANDARD asks for a menu, and there is none under id 4711. The whole creation fails: no
    // frame is returned and no client handle is left behind.
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, test_class, "", 0, 0, 4711, &client), 0u);
    EXPECT_EQ(client, 0u);
}

TEST_F(FrameTest, TitleBarCloseAndAltF4ReachTheClientAsWmClose)
{
    harness::MessageSpy spy;
    spy.watch(client);
    // The close command goes to the frame, yet the check below expects WM_CLOSE at the client, and
    // posted rather than sent.
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
    // The default procedure of the test client answers WM_CLOSE with WM_QUIT.
    EXPECT_TRUE(drain());
    EXPECT_SEQUENCE(spy, "close box", {client, WM_CLOSE, Delivery::Posted});
    // Without this the messages of the close box would still stand at the head of the Alt+F4
    // sequence.
    spy.clear();
    WinPostMsg(client, WM_CHAR, MPFROMLONG(KC_VIRTUALKEY | KC_ALT | (1u << 16)), MPFROM2SHORT(0, VK_F4));
    drain();
    // The key itself still reaches the client as WM_CHAR; the close request follows as a second
    // posted message.
    EXPECT_SEQUENCE(spy, "Alt+F4", {client, WM_CHAR, Delivery::Posted}, {client, WM_CLOSE, Delivery::Posted});
}

TEST_F(FrameTest, AcceleratorsBecomeCommandsForTheClient)
{
    harness::MessageSpy spy;
    // One key press and the command it must give. Virtual keys leave ch at 0 and character keys
    // leave vk at 0. Shift is significant for F1, which gives another command with it, while
    // Ctrl+F and Alt+X give the same command with and without it.
    struct Case {
        USHORT fs;
        USHORT ch;
        USHORT vk;
        USHORT command;
    } cases[] = {
        {KC_VIRTUALKEY, 0, VK_INSERT, IDM_ADD},
        {KC_VIRTUALKEY, 0, VK_DELETE, IDM_DELETE},
        {KC_VIRTUALKEY, 0, VK_END, IDM_TOGGLECLEARED},
        {KC_VIRTUALKEY, 0, VK_F3, IDM_FINDNEXT},
        {KC_VIRTUALKEY, 0, VK_F1, IDM_HELPCONTENTS},
        {KC_VIRTUALKEY | KC_SHIFT, 0, VK_F1, IDM_HELPINDEX},
        {KC_CHAR | KC_CTRL, 'f', 0, IDM_FIND},
        {KC_CHAR | KC_CTRL | KC_SHIFT, 'F', 0, IDM_FIND},
        {KC_CHAR | KC_CTRL, 's', 0, IDM_SAVE},
        {KC_CHAR | KC_ALT, 'x', 0, IDM_EXIT},
        {KC_CHAR | KC_ALT | KC_SHIFT, 'X', 0, IDM_EXIT},
    };
    std::vector<USHORT> expected;
    for (const Case& c : cases) {
        // The key flags take the low half of mp1; mp2 holds the character first and the virtual
        // key second. The keys are queued before the loop runs, so the final comparison checks
        // their order as well as their ids.
        WinPostMsg(client, WM_CHAR, MPFROMLONG(c.fs | (1u << 16)), MPFROM2SHORT(c.ch, c.vk));
        expected.push_back(c.command);
    }
    // Keys that are not in the table stay keys.
    WinPostMsg(client, WM_CHAR, MPFROMLONG(KC_CHAR | (1u << 16)), MPFROM2SHORT('f', 0));
    // Insert alone is an accelerator, but Ctrl+Insert is not: an extra modifier prevents the
    // match.
    WinPostMsg(client, WM_CHAR, MPFROMLONG(KC_VIRTUALKEY | KC_CTRL | (1u << 16)), MPFROM2SHORT(0, VK_INSERT));
    drain();
    // Exact equality also proves that the last two keys added no command.
    EXPECT_EQ(commands_at(spy, client), expected);
}

TEST_F(FrameTest, AcceleratorsDoNothingWhileAMessageBoxIsUp)
{
    harness::MessageSpy spy;
    // The box must stay open until the script dismisses it, so the log is told not to answer it.
    harness::MessageBoxLog boxes(harness::MessageBoxLog::Mode::LeaveWaiting);
    int keys_at_client = 0;
    // Counts keys that arrive untranslated. Returning false leaves the message to the normal
    // processing.
    handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (hwnd == client && msg == WM_CHAR)
            ++keys_at_client;
        return false;
    };
    // The steps have to be set up before the box opens, because WinMessageBox does not return
    // until the box is dismissed. The second step waits for the key to be counted at the client,
    // and only then closes the box.
    harness::Script user;
    user.step(
            "box up", [&] { return boxes.count() == 1; },
            [this] { WinPostMsg(client, WM_CHAR, MPFROMLONG(KC_VIRTUALKEY | (1u << 16)), MPFROM2SHORT(0, VK_INSERT)); })
        .step(
            "key arrived as a key", [&] { return keys_at_client == 1; },
            [&] { WinDismissDlg(boxes.last().hwnd, MBID_OK); });
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text not found.", "Message:", 5, MB_OK | MB_ICONHAND | MB_MOVEABLE);
    EXPECT_TRUE(commands_at(spy, client).empty());
    // Once the box is gone the frame is active again and the key works.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
    WinPostMsg(client, WM_CHAR, MPFROMLONG(KC_VIRTUALKEY | (1u << 16)), MPFROM2SHORT(0, VK_INSERT));
    drain();
    // The spy was not cleared, so a single IDM_ADD covers both presses: none from the one under
    // the box, one from the one after it.
    EXPECT_EQ(commands_at(spy, client), std::vector<USHORT>{IDM_ADD});
}

TEST_F(FrameTest, MenuItemAttributesAndInitMenu)
{
    HWND menu = WinWindowFromID(frame, FID_MENU);
    ASSERT_NE(menu, 0u);
    // TRUE in the second half of mp1 extends the search to submenus, where IDM_MODIFY lives. The
    // two halves of mp2 are the mask and the new value.
    EXPECT_TRUE(LONGFROMMR(
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_MODIFY, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED))));
    EXPECT_EQ(
        SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(IDM_MODIFY, TRUE), MPFROMSHORT(MIA_DISABLED))),
        MIA_DISABLED);
    // Not searched in the submenus, the item is not found.
    EXPECT_FALSE(LONGFROMMR(
        WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_MODIFY, FALSE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED))));
    char text[64];
    // The buffer size travels in the second half of mp1. The tilde in the expected text marks the
    // mnemonic and is part of the stored text.
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(IDM_SAVEAS, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "Save ~as...");
    MENUITEM item{};
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(IDM_UPDATE, FALSE), MPFROMP(&item))));
    ASSERT_NE(item.hwndSubMenu, 0u);
    harness::MessageSpy spy;
    spy.watch(client);
    // Stands in for the user opening the submenu. WM_INITMENU must be sent, not posted, so that
    // the client has handled it before this call returns.
    pm::wm::menu_opening(item.hwndSubMenu);
    EXPECT_SEQUENCE(spy, "menu opening",
        {client, WM_INITMENU, Delivery::Sent, harness::CheckMp1 | harness::CheckMp2, MPFROMSHORT(200),
            MPFROMHWND(item.hwndSubMenu)});
}

// A menu choice is input: its command keeps the choice's turn behind the keys
// typed before it and ahead of those typed after it (which may go to a dialog
// the command opens), and an item disabled before the loop takes the choice
// gives no command.
TEST_F(FrameTest, AMenuChoiceTakesItsTurnAmongTheKeys)
{
    HWND menu = WinWindowFromID(frame, FID_MENU);
    ASSERT_NE(menu, 0u);
    harness::MessageSpy spy;
    spy.watch(client);
    spy.watch(frame);
    auto key = [](char c) { pm::wm::post_keyboard_input(MPFROMLONG(KC_CHAR | (1u << 16)), MPFROM2SHORT(c, 0)); };
    auto choose = [menu](
                      USHORT id) { pm::wm::post_pointer_input(menu, pm::wm::WM_MENUCHOICE, MPFROMSHORT(id), nullptr); };
    // Turns the recording into readable steps: keys as seen by the client, commands as seen by the
    // frame. A command that was not posted, or does not name the menu as its source, gets a
    // different text and so fails the comparison.
    auto order = [&] {
        std::vector<std::string> seen;
        for (const auto& r : spy.recorded())
            if (r.hwnd == client && r.msg == WM_CHAR)
                seen.push_back(std::string("key ") + char(SHORT1FROMMP(r.mp2)));
            else if (r.hwnd == frame && r.msg == WM_COMMAND) { // the frame passes it on to the client
                const bool from_menu = SHORT1FROMMP(r.mp2) == CMDSRC_MENU && r.how == Delivery::Posted;
                seen.push_back("command " + std::to_string(SHORT1FROMMP(r.mp1)) +
                    (from_menu ? " posted from the menu" : " otherwise"));
            }
        return seen;
    };
    key('a');
    choose(IDM_ADD);
    key('b');
    drain();
    const std::string add = "command " + std::to_string(IDM_ADD) + " posted from the menu";
    EXPECT_EQ(order(), (std::vector<std::string>{"key a", add, "key b"}));

    spy.clear();
    // The choice is queued while the item is still enabled, and the item is disabled at once by
    // the sent message below. The state that counts is the one when the loop takes the choice, so
    // no command results.
    choose(IDM_MODIFY);
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_MODIFY, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    choose(IDM_UPDATE); // a submenu, not a command
    key('c');
    drain();
    // Three inputs were queued but only the key shows: one item was disabled in time and the other
    // opens a submenu.
    EXPECT_EQ(order(), (std::vector<std::string>{"key c"}));
}
