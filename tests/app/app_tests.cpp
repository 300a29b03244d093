// The application frame: start-up order and its failures, message routing to
// window and dialog objects, the error message box and dialog centring.
#include "app/pmapp.h"
#include "dialogs/center_dialog.h"
#include "dialogs/product_dlg.h"
#include "dialogs/window.h"
#include "mainwindow/main_window.h"
#include "platform/resources/resource_set.h"
#include "platform/testing/pm_testing.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/headless.h"
#include "tests/harness/help_library.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/script.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char* product_title = "Quorvell - Personal Checkbook Register, Version 1.0";

// Posts rather than sends, so the key waits in the queue until the dialog's own message loop
// fetches it. The first parameter holds the virtual-key flag in its low word and a repeat count of
// 1 above it; the second has the key in its high word and no character code.
void post_key_to_focus(USHORT vk)
{
    WinPostMsg(WinQueryFocus(HWND_DESKTOP), WM_CHAR, MPFROMLONG(KC_VIRTUALKEY | (1u << 16)), MPFROM2SHORT(0, vk));
}

// Prints every message box on stderr, where a death test can see it.
void print_boxes()
{
    // Answers at once with OK, so a box never waits for a user and the code that raised it carries
    // on.
    pm::testing::set_message_box_handler([](const pm::testing::MessageBoxInfo& box) -> ULONG {
        std::fprintf(stderr, "BOX[%s]%s\n", box.caption.c_str(), box.text.c_str());
        return MBID_OK;
    });
}

// Starts the program headless and closes the product dialog the way given.
void start_and_close_product_dialog(harness::Script& user, USHORT key)
{
    pm::testing::use_null_backend();
    // The step must be registered before PMApp is constructed, because the constructor runs the
    // dialog modally and returns only after the dialog has closed.
    user.step(
        "product dialog up", [] { return harness::active_title_is(product_title); }, [key] { post_key_to_focus(key); });
}

// Records what the message table delivers to an object, with WinDefWindowProc as the fallback for
// messages that no row names.
class ProbeWindow : public Window {
public:
    MRESULT WndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) override
    {
        return DispatchMessageTable(this, hwnd, msg, mp1, mp2, WinDefWindowProc);
    }
    MRESULT wmCreate(HWND hwnd, ULONG, MPARAM, MPARAM)
    {
        // Read during WM_CREATE itself, to show that the object's pointer is already in the window
        // words when the first handler runs.
        words_at_create = WinQueryWindowPtr(hwnd, 0);
        ++creates;
        return 0;
    }
    MRESULT wmEraseBackground(HWND, ULONG, MPARAM, MPARAM) { return MRFROMLONG(TRUE); }
    MRESULT wmUser(HWND, ULONG, MPARAM, MPARAM)
    {
        ++users;
        // An arbitrary non-zero value, so that a result lost or altered on the way back to
        // WinSendMsg would show.
        return MRFROMLONG(0x1234);
    }
    void* words_at_create = nullptr;
    int creates = 0, users = 0;
    DECLARE_MESSAGE_TABLE(ProbeWindow);
};

// Searched from the top until the first match; the row with the null function ends the table and
// must stay last.
ProbeWindow::MFT ProbeWindow::msgFunction[] = {
    {WM_CREATE, &ProbeWindow::wmCreate},
    {WM_ERASEBACKGROUND, &ProbeWindow::wmEraseBackground},
    {WM_USER, &ProbeWindow::wmUser},
    {WM_USER, &ProbeWindow::wmUser}, // only the first matching row runs
    {0, nullptr},
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness::open_headless(hab, hmq));
        // These tests construct no PMApp, so its static handles are filled in by hand for the code
        // that reads them.
        PMApp::hab = hab;
        PMApp::hmq = hmq;
    }
    void TearDown() override { harness::close_headless(hab, hmq); }
    // Takes messages off the queue and dispatches them until WM_QUIT turns up or the queue is
    // empty. WM_QUIT is consumed, so a second call reports only a further one.
    bool quit_posted()
    {
        QMSG q;
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            if (q.msg == WM_QUIT)
                return true;
            WinDispatchMsg(hab, &q);
        }
        return false;
    }
    HAB hab = 0;
    HMQ hmq = 0;
};

} // namespace

TEST_F(AppTest, ObjectGetsWmCreateWithItsWordsJustSetAndResultsComeBackExactly)
{
    // The extra window bytes give room for one pointer, the object's, at offset 0.
    ASSERT_TRUE(WinRegisterClass(hab, "Probe", WinCallBack, 0, sizeof(PVOID)));
    ProbeWindow probe;
    // Must be set before WinCreateWindow, since WM_CREATE arrives during that call and WinCallBack
    // has to know the object by then.
    CallBack::winThis = &probe;
    HWND w = WinCreateWindow(HWND_DESKTOP, "Probe", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(probe.creates, 1);
    EXPECT_EQ(probe.words_at_create, &probe);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_ERASEBACKGROUND, nullptr, nullptr)), static_cast<ULONG>(TRUE));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, nullptr, nullptr)), 0x1234u);
    // One message counts once although two rows name WM_USER.
    EXPECT_EQ(probe.users, 1);
    // WM_CLOSE is in no row: the default procedure answers it with WM_QUIT.
    WinSendMsg(w, WM_CLOSE, nullptr, nullptr);
    EXPECT_TRUE(quit_posted());
    WinDestroyWindow(w); // before the object goes
    CallBack::winThis = nullptr;
}

TEST_F(AppTest, MessagesBeforeTheObjectIsKnownGetDefaultProcessing)
{
    ASSERT_TRUE(WinRegisterClass(hab, "Probe", WinCallBack, 0, sizeof(PVOID)));
    CallBack::winThis = nullptr;
    HWND w = WinCreateWindow(HWND_DESKTOP, "Probe", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(w, 0u);
    // With no object announced, the window words stay null and WinCallBack must not go through
    // them.
    EXPECT_EQ(WinQueryWindowPtr(w, 0), nullptr);
    EXPECT_EQ(WinCallBack(w, WM_USER, nullptr, nullptr), nullptr);
    WinCallBack(w, WM_CLOSE, nullptr, nullptr);
    EXPECT_TRUE(quit_posted());
}

TEST_F(AppTest, ProductDialogRunsModallyAndClearsTheCurrentDialog)
{
    // Enter and Esc both have to end the dialog with the same result, 1.
    for (USHORT key : {USHORT(VK_NEWLINE), USHORT(VK_ESC)}) {
        harness::Script user;
        user.step(
            "product dialog up", [] { return harness::active_title_is(product_title); },
            [key] { post_key_to_focus(key); });
        int result;
        {
            ProductDlg dialog(HWND_DESKTOP, HWND_DESKTOP, NULLHANDLE, IDD_PRODUCT, nullptr);
            // The constructor already announces the object, before Run creates the dialog window.
            EXPECT_EQ(CallBack::dlgThis, &dialog);
            result = dialog.Run();
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(CallBack::dlgThis, nullptr);
        EXPECT_TRUE(user.done());
    }
}

TEST_F(AppTest, ProductDialogClosesOnAClickOnOk)
{
    harness::Script user;
    user.step(
        "product dialog up", [] { return harness::active_title_is(product_title); },
        [] {
            // The click is posted as a press and a release at a point inside the button, in the
            // button's own coordinates.
            HWND ok = WinWindowFromID(harness::active_window(), DID_OK);
            WinPostMsg(ok, WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), nullptr);
            WinPostMsg(ok, WM_BUTTON1UP, MPFROM2SHORT(5, 5), nullptr);
        });
    ProductDlg dialog(HWND_DESKTOP, HWND_DESKTOP, NULLHANDLE, IDD_PRODUCT, nullptr);
    EXPECT_EQ(dialog.Run(), 1);
}

TEST_F(AppTest, ProductDialogWithoutItsTemplateSaysSo)
{
    harness::MessageBoxLog boxes;
    // Hides the template for the whole process, so restore_all must follow before another test
    // needs the dialog.
    pm::res::testing::hide_dialog(IDD_PRODUCT);
    ProductDlg dialog(HWND_DESKTOP, HWND_DESKTOP, NULLHANDLE, IDD_PRODUCT, nullptr);
    EXPECT_EQ(dialog.Run(), 0);
    pm::res::testing::restore_all();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Could Not Display Dialog Box");
    EXPECT_EQ(boxes.last().caption, "Message:");
    EXPECT_EQ(boxes.last().style, static_cast<ULONG>(MB_OK | MB_ICONHAND | MB_MOVEABLE));
    EXPECT_EQ(boxes.last().owner, HWND_DESKTOP);
}

TEST_F(AppTest, MessageOf255CharactersIsShownWhole)
{
    harness::MessageBoxLog boxes;
    // With the next test this fixes the limit: 255 characters still fit, 256 do not.
    std::string text(255, 'x');
    PMApp::DisplayMessage("%s", text.c_str());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, text);
    EXPECT_EQ(boxes.last().window_id, 5u);
}

TEST(AppDeathTest, MessageOf256CharactersOverflowsAndEndsTheProgram)
{
    std::string text(256, 'x');
    // EXPECT_EXIT runs the block in a child process, so ending the program there leaves the other
    // tests running. The box text must reach stderr, where the pattern is matched.
    EXPECT_EXIT(
        {
            pm::testing::use_null_backend();
            print_boxes();
            PMApp::DisplayMessage("%s", text.c_str());
        },
        ::testing::ExitedWithCode(255), "BOX\\[Message:\\]String Buffer Overflow");
}

TEST_F(AppTest, CenterDialogPlacesALargerDialogAtANegativePosition)
{
    // The expected position fits a desktop of 1024 by 768: (1024 - 1031) / 2 is -3.5, cut toward
    // zero to -3, and (768 - 100) / 2 is 334. The size must not change.
    HWND w = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 5, 5, 1031, 100, 0, HWND_TOP, 1, nullptr, nullptr);
    CenterDialog(w);
    SWP swp;
    WinQueryWindowPos(w, &swp);
    EXPECT_EQ(swp.x, -3);
    EXPECT_EQ(swp.y, 334);
    EXPECT_EQ(swp.cx, 1031);
    EXPECT_EQ(swp.cy, 100);
}

// Runs a test in a fresh empty directory, where the program's profile goes.
class InScratchDirectory {
public:
    InScratchDirectory() : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
    ~InScratchDirectory()
    {
        std::error_code ec;
        // The destructor's body runs before dir_ is destroyed, so the process has left the
        // directory by then. The error_code form keeps a failure from throwing out of the
        // destructor.
        std::filesystem::current_path(old_, ec);
        EXPECT_FALSE(ec) << "back to " << old_;
    }

private:
    // Declared before old_, so the scratch directory exists before the constructor's body enters
    // it.
    test_support::ScratchDir dir_;
    std::filesystem::path old_;
};

TEST(StartupTest, ProductDialogIsTheFirstWindowAndTheMainWindowFollowsOk)
{
    InScratchDirectory scratch;
    harness::use_built_help_library();
    harness::Script user;
    // Both start with values the step cannot produce, so a step that never ran fails the checks
    // below.
    int windows_with_dialog = -1;
    HWND dialog_owner = 1234;
    pm::testing::use_null_backend();
    user.step(
        "product dialog up", [] { return harness::active_title_is(product_title); },
        [&] {
            HWND dialog = harness::active_window();
            dialog_owner = WinQueryWindow(dialog, QW_OWNER);
            windows_with_dialog = 0;
            // Walks the top-level windows in z-order and counts the visible ones; 1 means that the
            // dialog stands alone and no main window is up yet.
            for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
                if (WinIsWindowVisible(h))
                    ++windows_with_dialog;
            post_key_to_focus(VK_NEWLINE);
        });
    {
        // Runs the product dialog inside the constructor, so the step above has finished when the
        // next line is reached.
        PMApp app;
        EXPECT_TRUE(user.done());
        EXPECT_EQ(windows_with_dialog, 1);
        EXPECT_EQ(dialog_owner, HWND_DESKTOP);
        MainWindow main_window;
        HWND frame = main_window.frame();
        EXPECT_TRUE(WinIsWindowVisible(frame));
        EXPECT_EQ(harness::window_title(frame), "Quorvell");
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
        SWP swp;
        WinQueryWindowPos(frame, &swp);
        // Centred as well: (1024 - 600) / 2 = 212 and (768 - 201) / 2 = 283.5, cut to 283.
        EXPECT_EQ(swp.x, 212);
        EXPECT_EQ(swp.y, 283);
        EXPECT_EQ(swp.cx, 600);
        EXPECT_EQ(swp.cy, 201);
        // Exit through the frame's close: WM_CLOSE reaches the client, the loop ends.
        WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
        // The close is already in the queue, so the loop finds it and returns instead of waiting
        // for input.
        EXPECT_FALSE(PMApp::Run());
    }
}

namespace {
// Registered with atexit, so it prints after any box text and gives the final count even though
// the program ends inside a constructor.
void exit_reporting_beeps()
{
    std::fprintf(stderr, "BEEPS:%u\n", pm::testing::beep_count());
}
} // namespace

TEST(StartupDeathTest, ConnectionFailureBeepsAndEndsWithoutABox)
{
    // The pattern is anchored at both ends, so the beep count must be all of stderr. A message box
    // would abort the child, which is not an exit with code 1.
    EXPECT_EXIT(
        {
            pm::testing::set_message_box_handler([](const pm::testing::MessageBoxInfo&) -> ULONG { std::abort(); });
            std::atexit(exit_reporting_beeps);
            pm::testing::use_null_backend();
            pm::testing::fail_next(pm::testing::Failure::WinInitialize);
            PMApp app;
        },
        ::testing::ExitedWithCode(1), "^BEEPS:1\n$");
}

TEST(StartupDeathTest, QueueFailureBeepsAndSaysCouldNotInitialize)
{
    // The box line comes first because the beeps are printed only at exit; the anchors rule out a
    // second box.
    EXPECT_EXIT(
        {
            print_boxes();
            std::atexit(exit_reporting_beeps);
            pm::testing::use_null_backend();
            pm::testing::fail_next(pm::testing::Failure::WinCreateMsgQueue);
            PMApp app;
        },
        ::testing::ExitedWithCode(1), "^BOX\\[Message:\\]Could Not Initialize\nBEEPS:1\n$");
}

TEST(StartupDeathTest, ProductDialogFailureSaysBothMessages)
{
    // Two boxes in this order: the dialog reports its own failure, then start-up gives up with the
    // general message. There is still one beep.
    EXPECT_EXIT(
        {
            print_boxes();
            std::atexit(exit_reporting_beeps);
            pm::testing::use_null_backend();
            pm::testing::fail_next(pm::testing::Failure::WinDlgBox);
            PMApp app;
        },
        ::testing::ExitedWithCode(1),
        "^BOX\\[Message:\\]Could Not Display Dialog Box\nBOX\\[Message:\\]Could Not Initialize\nBEEPS:1\n$");
}

TEST(StartupDeathTest, ClassRegistrationAndWindowCreationFailures)
{
    struct Case {
        pm::testing::Failure failure;
        const char* message;
    } cases[] = {
        {pm::testing::Failure::WinRegisterClass, "BOX\\[Message:\\]Could Not Register Class\n$"},
        {pm::testing::Failure::WinCreateStdWindow, "BOX\\[Message:\\]Could Not Create Main Window\n$"},
    };
    for (const Case& c : cases) {
        // Each case has its own child process and so a fresh start. The failure is armed only
        // after PMApp is complete, so that it hits a call made by MainWindow and not one made
        // during start-up.
        EXPECT_EXIT(
            {
                harness::Script user;
                start_and_close_product_dialog(user, VK_ESC);
                PMApp app;
                print_boxes();
                pm::testing::fail_next(c.failure);
                MainWindow main_window;
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}
