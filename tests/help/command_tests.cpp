// The program's help: InitHelp, the help commands 57-61 arriving as WM_COMMAND
// (from the menus or, for F1 and Shift+F1, from the accelerator table) through
// the real loop, and DestroyHelpInstance. Headless, with the null viewer.
#include "help_fixture.h"

#include "app/pmapp.h"
#include "dialogs/help.h"
#include "mainwindow/main_window.h"
#include "platform/help/help_instance.h"
#include "platform/help/help_viewer.h"
#include "platform/testing/pm_testing.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/program_state.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

using help_tests::LibraryDir;
using pm::help::testing::shown;

namespace {

// The main window's client as far as help is concerned: commands go to the
// help dispatch.
MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The command id is the low word of mp1, where command() puts it with MPFROMSHORT. WM_CHAR has
    // no branch here, so a key press can reach HelpCommand only after the accelerator table has
    // turned it into a WM_COMMAND.
    if (msg == WM_COMMAND) {
        HelpCommand(SHORT1FROMMP(mp1));
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The library of the tests without panel 902.
const char* const without_902 = R"(.title Test Help
.panel 2100 The register window
.contents 1
.index Register
The register.
)";

// Every test starts with a live queue and a visible frame but without help: it puts a library into
// dir, or leaves that out, and calls InitHelp itself, because the result of that call is part of
// what is tested.
class HelpCommandTest : public harness::ProgramStateTest {
protected:
    void SetUp() override
    {
        // The base class sets up first and tears down last, so the program's globals are changed
        // only between the two.
        harness::ProgramStateTest::SetUp();
        pm::testing::use_null_backend();
        PMApp::hab = WinInitialize(0);
        ASSERT_NE(PMApp::hab, 0u);
        PMApp::hmq = WinCreateMsgQueue(PMApp::hab, 0);
        ASSERT_NE(PMApp::hmq, 0u);
        ASSERT_TRUE(WinRegisterClass(PMApp::hab, "HelpCommandClient", client_proc, 0, 0));
        // FCF_ACCELTABLE makes the frame load the accelerator table of resource id 1. Without it
        // key() would post keys that nobody translates.
        ULONG flags = FCF_TITLEBAR | FCF_ACCELTABLE;
        hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "HelpCommandClient", "", 0, NULLHANDLE, 1, &hwndFrm);
        ASSERT_NE(hwndFrame, NULLHANDLE);
        WinSetWindowPos(hwndFrame, HWND_TOP, 10, 10, 600, 201, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        WinSetFocus(HWND_DESKTOP, hwndFrm);
        pm::help::testing::clear_shown();
    }
    void TearDown() override
    {
        // The help instance is a window of this queue, so it goes before the queue and the anchor
        // block. Some tests have destroyed it by now, so this call must also work with nothing
        // left to release.
        DestroyHelpInstance();
        WinDestroyMsgQueue(PMApp::hmq);
        WinTerminate(PMApp::hab);
        PMApp::hab = PMApp::hmq = 0;
        pm::help::testing::clear_shown();
        harness::ProgramStateTest::TearDown();
    }

    // Serves the queue until it is empty, including messages posted meanwhile, and then returns;
    // WinGetMsg would wait for more.
    void pump()
    {
        QMSG q;
        while (WinPeekMsg(PMApp::hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
            WinDispatchMsg(PMApp::hab, &q);
    }
    void command(USHORT id)
    {
        // Posted rather than sent, so that the command takes the way through the queue. mp2 says
        // that it came from a menu and not by the pointer.
        WinPostMsg(hwndFrm, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        pump();
    }
    void key(USHORT vk, USHORT fs = 0)
    {
        // The low word of mp1 holds the key flags and the byte above it the repeat count, here 1.
        // mp2 carries no character, only the virtual key in its high word.
        WinPostMsg(hwndFrm, WM_CHAR, MPFROMLONG(KC_VIRTUALKEY | fs | (1u << 16)), MPFROM2SHORT(0, vk));
        pump();
    }
    // Seven requests for help, five commands and two keys. Tests that expect silence compare the
    // counts before and after it.
    void every_command_and_key()
    {
        for (USHORT id : {IDM_CONTEXTHELP, IDM_HELPCONTENTS, IDM_HELPINDEX, IDM_GENERALHELP, IDM_USINGHELP})
            command(id);
        key(VK_F1);
        key(VK_F1, KC_SHIFT);
    }

    HWND hwndFrame = NULLHANDLE;
    // As a member it is in place before SetUp and outlives TearDown, so InitHelp looks nowhere
    // else. A test that puts nothing into it runs without a library.
    LibraryDir dir;
    harness::MessageBoxLog boxes;
};

TEST_F(HelpCommandTest, WithTheLibraryEveryCommandShowsItsPanel)
{
    dir.put_library(help_tests::full_source);
    InitHelp();
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(fHelpEnabled, 1u);
    ASSERT_TRUE(pm::help::is_help_instance(hwndHelpInstance));
    EXPECT_EQ(pm::help::associated_window(hwndHelpInstance), hwndFrm);

    // Using Help has panel 0 here, an id the help compiler refuses, so it cannot be mistaken for a
    // panel of the library.
    struct Case {
        USHORT id;
        USHORT panel;
        pm::help::Pane pane;
    } cases[] = {
        {IDM_CONTEXTHELP, IDH_POPUPMENU, pm::help::Pane::Contents},
        {IDM_HELPCONTENTS, IDH_MAINWINDOW, pm::help::Pane::Contents},
        {IDM_HELPINDEX, IDH_MAINWINDOW, pm::help::Pane::Index},
        {IDM_GENERALHELP, IDH_MAINWINDOW, pm::help::Pane::Index},
        {IDM_USINGHELP, 0, pm::help::Pane::Index},
    };
    for (const Case& c : cases) {
        // Cleared at the start of each round, not at its end, so entry 0 is the panel of this
        // command and the last one is still there after the loop.
        pm::help::testing::clear_shown();
        command(c.id);
        ASSERT_EQ(shown().size(), 1u) << "command " << c.id;
        EXPECT_EQ(shown()[0].panel, c.panel) << "command " << c.id;
        EXPECT_EQ(shown()[0].pane, c.pane) << "command " << c.id;
        EXPECT_EQ(shown()[0].window_title, "Quorvell Help");
    }
    // This is still the entry of the last case, IDM_USINGHELP.
    EXPECT_EQ(shown()[0].panel_title, "Using Help");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(HelpCommandTest, F1AndShiftF1OpenContentsAndIndex)
{
    dir.put_library(help_tests::full_source);
    InitHelp();
    key(VK_F1);
    key(VK_F1, KC_SHIFT);
    // Exactly two entries: each key press must open help once.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].pane, pm::help::Pane::Contents);
    EXPECT_EQ(shown()[1].pane, pm::help::Pane::Index);
}

TEST_F(HelpCommandTest, OtherCommandsLeaveHelpAlone)
{
    dir.put_library(help_tests::full_source);
    InitHelp();
    // Besides commands of other menus this tries 0, the id just after Using Help, and two panel
    // ids, which must not be taken for commands.
    for (USHORT id : {0, IDM_TOGGLECLEARED, IDM_USINGHELP + 1, IDM_NEW, IDM_PRODUCTINFO, IDH_POPUPMENU, IDH_MAINWINDOW})
        command(id);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(HelpCommandTest, WithoutALibraryHelpSaysSoOnceAndStaysSilent)
{
    InitHelp();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Could NOT load Help");
    EXPECT_EQ(boxes.last().caption, "Message:");
    EXPECT_EQ(fHelpEnabled, 0u);
    EXPECT_EQ(hwndHelpInstance, NULLHANDLE);

    // Seven more requests leave the count at the one box from InitHelp.
    every_command_and_key();
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(shown().empty());
}

TEST_F(HelpCommandTest, ADamagedLibraryIsRefusedLikeAMissingOne)
{
    std::string bytes = help_tests::library_bytes(help_tests::full_source);
    // XOR with a value other than 0 surely changes the byte, while the length of the file stays
    // right.
    bytes[bytes.size() / 2] ^= 0x55;
    dir.put("QUORVELL.HLP", bytes);
    InitHelp();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Could NOT load Help");
    every_command_and_key();
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(shown().empty());
}

// 15.5 MB with an index of 1.5 million entries: far beyond what a help library
// holds, refused at once like a damaged one, and the program goes on.
TEST_F(HelpCommandTest, ALibraryBeyondTheLimitsIsRefusedLikeADamagedOne)
{
    help_tests::LibraryShape shape;
    // The three default panels stay, and the entries refer to them in turn (ids 1, 2, 3, 1 and so
    // on), so each entry is valid in itself and only their number is out of bounds.
    shape.index = 1500000;
    dir.put("QUORVELL.HLP", help_tests::encoded(help_tests::shaped_library(shape)));
    InitHelp();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Could NOT load Help");
    EXPECT_EQ(fHelpEnabled, 0u);
    every_command_and_key();
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(shown().empty());
}

TEST_F(HelpCommandTest, ALibraryWithoutPanel902FailsOnlyThePopUpsHelp)
{
    dir.put_library(without_902);
    InitHelp();
    // The missing panel does not stop InitHelp; it shows only when a command asks for it.
    ASSERT_EQ(fHelpEnabled, 1u);
    command(IDM_CONTEXTHELP);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Context Help could not be opened");
    EXPECT_TRUE(shown().empty());

    command(IDM_GENERALHELP);
    EXPECT_EQ(boxes.count(), 1u);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].panel, IDH_MAINWINDOW);
}

TEST_F(HelpCommandTest, EachFailureHasItsOwnText)
{
    // No contents, no index, no panel 2100 and no 902: all but Using Help fail.
    dir.put_library(".panel 5 Lonely\ntext\n");
    InitHelp();
    ASSERT_EQ(fHelpEnabled, 1u);
    for (USHORT id : {IDM_CONTEXTHELP, IDM_HELPCONTENTS, IDM_HELPINDEX, IDM_GENERALHELP, IDM_USINGHELP})
        command(id);
    std::vector<std::string> expected = {"Context Help could not be opened", "Help Contents could not be opened",
        "Help Index could not be opened", "General Help could not be opened"};
    // Four boxes in the order of the commands: a failure neither turns help off nor keeps the next
    // command from being tried.
    EXPECT_EQ(boxes.texts(), expected);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].panel_title, "Using Help");
}

TEST_F(HelpCommandTest, AnInstanceThatCannotBeAssociatedIsKeptForRelease)
{
    dir.put_library(help_tests::full_source);
    HWND client = hwndFrm;
    hwndFrm = NULLHANDLE; // the main window's client is not known
    InitHelp();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Could NOT associate Help Instance");
    EXPECT_EQ(fHelpEnabled, 0u);
    // Copied now, because DestroyHelpInstance resets the global and the handle is needed
    // afterwards to ask whether the window is gone.
    HWND instance = hwndHelpInstance;
    EXPECT_TRUE(pm::help::is_help_instance(instance));

    // The commands are posted to hwndFrm, so it must be valid again. Help stays off even so, since
    // fHelpEnabled is still 0.
    hwndFrm = client;
    every_command_and_key();
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(shown().empty());

    DestroyHelpInstance();
    EXPECT_FALSE(WinIsWindow(PMApp::hab, instance));
    EXPECT_EQ(hwndHelpInstance, NULLHANDLE);
}

TEST_F(HelpCommandTest, DestroyReleasesTheInstanceAndHelpGoesQuiet)
{
    dir.put_library(help_tests::full_source);
    InitHelp();
    HWND instance = hwndHelpInstance;
    // Opens the help window first, so that there is one for DestroyHelpInstance to close.
    command(IDM_HELPCONTENTS);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(pm::help::testing::closed_count(), 0u);

    DestroyHelpInstance();
    EXPECT_FALSE(WinIsWindow(PMApp::hab, instance));
    EXPECT_EQ(pm::help::testing::closed_count(), 1u) << "the help window goes with the instance";
    every_command_and_key();
    // Still the entry from before: closing does not clear the list, and the seven requests add
    // nothing.
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(boxes.count(), 0u);
    DestroyHelpInstance(); // a second time does nothing
}

} // namespace
