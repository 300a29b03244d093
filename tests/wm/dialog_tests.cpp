// Dialogs and message boxes: templates, the keyboard interface, modality,
// nested loops, and accelerators that stop while a dialog is up.
#include "resources/quorvell_ids.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/script.h"
#include "tests/wm/keys.h"
#include "tests/wm/wm_fixture.h"

#include "platform/wm/control_editing.h"

#include <algorithm>

using namespace wmtest;
using harness::Delivery;

namespace {

// Runs dialogs and message boxes in their own message loops and checks their answers, the focus
// and which windows are enabled. WinDlgBox and WinMessageBox block until dismissed, so a test
// first queues the user's actions in a harness::Script, then makes the blocking call, then looks
// at what the steps noted. test_dialog_proc stores the dialog's handle in dialog_window and offers
// its messages to dialog_handler before WinDefDlgProc. Both are globals that DialogTest::SetUp
// resets, so one test's handler does not carry over into the next.
HWND dialog_window = 0;
// Returns true when it has dealt with a message, with the answer in the last argument; false
// passes the message on to WinDefDlgProc. The tests' lambdas capture locals by reference, so they
// must not be called after those locals are gone.
std::function<bool(HWND, ULONG, MPARAM, MPARAM, MRESULT*)> dialog_handler;

MRESULT test_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Stored before the handler is called, so item() already works while a handler deals with
    // WM_INITDLG. The handle is kept after the dialog is gone, which lets a test check that it is
    // no longer a window.
    if (msg == WM_INITDLG)
        dialog_window = hwnd;
    MRESULT result = nullptr;
    if (dialog_handler && dialog_handler(hwnd, msg, mp1, mp2, &result))
        return result;
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class DialogTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        dialog_window = 0;
        dialog_handler = nullptr;
    }
    HWND item(ULONG id) const { return WinWindowFromID(dialog_window, id); }
    static HWND focus() { return WinQueryFocus(HWND_DESKTOP); }
};

size_t index_of(const std::vector<harness::Recorded>& r, HWND hwnd, ULONG msg, MPARAM mp1)
{
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].hwnd == hwnd && r[i].msg == msg && r[i].mp1 == mp1)
            return i;
    // Not found gives r.size(), one past the last index, so callers must rule that out before they
    // compare two positions.
    return r.size();
}

} // namespace

TEST_F(DialogTest, MissingTemplateAnswersError)
{
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, 4242, nullptr), DID_ERROR);
    // IDD_PRODUCT has a template, so this second error comes from the forced failure and not from
    // a missing resource.
    pm::testing::fail_next(pm::testing::Failure::WinDlgBox);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_PRODUCT, nullptr), DID_ERROR);
}

TEST_F(DialogTest, TypingAutotabTabAndEscapeInTheEntryTemplate)
{
    dialog_handler = [](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        // With the limit at 5, the five digits typed below exactly fill the field, which is what
        // sets off the automatic tab.
        if (msg == WM_INITDLG)
            WinSendDlgItemMsg(hwnd, IDC_CHECKNUMBER, EM_SETTEXTLIMIT, MPFROMSHORT(5), nullptr);
        return false;
    };
    harness::Script user;
    // The path is check number, month by auto-tab, day by Tab, and month again by Shift+Tab. Each
    // condition checks where the preceding key left the focus before the next key is posted.
    user.then("type a full check number", [] { post_text("12345"); })
        .step(
            "focus moved on to the month", [this] { return focus() == item(IDC_MONTH); }, [] { post_vkey(VK_TAB); })
        .step(
            "focus on the day", [this] { return focus() == item(IDC_DAY); }, [] { post_vkey(VK_TAB, KC_SHIFT); })
        .step(
            "back on the month", [this] { return focus() == item(IDC_MONTH); }, [] { post_vkey(VK_ESC); });
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_ENTRY, nullptr);
    EXPECT_TRUE(user.done()) << user.pending();
    EXPECT_EQ(result, static_cast<ULONG>(DID_CANCEL));
    // WinDlgBox destroys the dialog before it returns, so the stored handle must be dead here.
    EXPECT_FALSE(WinIsWindow(hab, dialog_window));
}

TEST_F(DialogTest, FirstTabStopGetsTheFocusAndTextLimitHolds)
{
    HWND field_text_limit_focus = 0, field = 0;
    std::string typed;
    dialog_handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (msg == WM_INITDLG)
            WinSendDlgItemMsg(hwnd, IDC_FINDTEXT, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr);
        return false;
    };
    harness::Script user;
    user.then("note the focus and type past the limit",
            [&] {
                // Window handles and text have to be read from inside the loop, because the dialog
                // no longer exists once WinDlgBox has returned.
                field_text_limit_focus = focus();
                field = item(IDC_FINDTEXT);
                post_text("abcdef");
            })
        .then("read the field and press Enter", [&] {
            char buffer[16];
            WinQueryWindowText(item(IDC_FINDTEXT), sizeof buffer, buffer);
            typed = buffer;
            post_vkey(VK_NEWLINE);
        });
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_FIND, nullptr);
    EXPECT_EQ(field_text_limit_focus, field);
    // Rules out that the comparison above passed because both handles were still 0.
    EXPECT_NE(field, 0u);
    EXPECT_EQ(typed, "abc");
    EXPECT_EQ(result, static_cast<ULONG>(DID_OK)); // Enter pressed the default button
}

TEST_F(DialogTest, ArrowsMoveWithinARadioGroupAndChooseSpaceTogglesACheckBox)
{
    // 9 is neither checked nor unchecked, so a value that no step has read fails the checks at the
    // end.
    ULONG forward = 9, backward = 9, checked = 9;
    dialog_handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        // Forward starts out checked, so the arrow has to clear it as well as check Backward.
        if (msg == WM_INITDLG)
            WinSendDlgItemMsg(hwnd, IDC_FORWARD, BM_SETCHECK, MPFROMSHORT(1), nullptr);
        return false;
    };
    harness::Script user;
    user.then("focus Forward", [this] { WinSetFocus(HWND_DESKTOP, item(IDC_FORWARD)); })
        .then("arrow down", [] { post_vkey(VK_DOWN); })
        .step(
            "on Backward", [this] { return focus() == item(IDC_BACKWARD); },
            [&, this] {
                forward = SHORT1FROMMR(WinSendDlgItemMsg(dialog_window, IDC_FORWARD, BM_QUERYCHECK, nullptr, nullptr));
                backward =
                    SHORT1FROMMR(WinSendDlgItemMsg(dialog_window, IDC_BACKWARD, BM_QUERYCHECK, nullptr, nullptr));
                // The focus moves first, because the space goes to whichever control has the focus
                // when it is processed.
                WinSetFocus(HWND_DESKTOP, item(IDC_CASESENSITIVE));
                post_char(' ');
            })
        .then("read the check box and leave", [&, this] {
            checked =
                SHORT1FROMMR(WinSendDlgItemMsg(dialog_window, IDC_CASESENSITIVE, BM_QUERYCHECK, nullptr, nullptr));
            post_vkey(VK_ESC);
        });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_FIND, nullptr);
    EXPECT_EQ(forward, 0u);
    EXPECT_EQ(backward, 1u);
    EXPECT_EQ(checked, 1u);
}

TEST_F(DialogTest, OwnerIsDisabledMeanwhileAndEnabledBeforeTheDialogHides)
{
    HWND owner = create_window(HWND_DESKTOP);
    // Delivers the messages left from creating the owner, so that the spy records just what the
    // dialog causes.
    drain();
    harness::MessageSpy spy;
    spy.ignore(WM_PAINT);
    bool owner_enabled_inside = true;
    harness::Script user;
    user.then("look at the owner, then close", [&] {
        // Has to be read while the dialog is up, since the owner is enabled again by the time
        // WinDlgBox returns.
        owner_enabled_inside = WinIsWindowEnabled(owner);
        post_vkey(VK_ESC);
    });
    WinDlgBox(HWND_DESKTOP, owner, test_dialog_proc, 0, IDD_FIND, nullptr);
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    const auto& r = spy.recorded();
    size_t enabled = index_of(r, owner, WM_ENABLE, MPFROMLONG(TRUE));
    size_t hidden = index_of(r, dialog_window, WM_SHOW, MPFROMLONG(FALSE));
    // Without these checks a missing WM_SHOW would be placed at r.size() and the order test below
    // would pass by mistake.
    ASSERT_LT(enabled, r.size());
    ASSERT_LT(hidden, r.size());
    EXPECT_LT(enabled, hidden);
}

TEST_F(DialogTest, MessageBoxInsideADialogReturnsToTheDialog)
{
    harness::MessageBoxLog boxes;
    // The box is answered by the log, so no key is needed for it and the Escape posted later is
    // meant for the dialog.
    boxes.answer_next(MBID_NO);
    ULONG answer = 0;
    bool dialog_alive_after_box = false;
    dialog_handler = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
        if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 500) {
            answer = WinMessageBox(
                HWND_DESKTOP, hwnd, "Keep going?", "Quorvell", 5, MB_YESNOCANCEL | MB_ICONQUESTION | MB_MOVEABLE);
            dialog_alive_after_box = WinIsWindowVisible(hwnd);
            // Keeps the command from WinDefDlgProc, which dismisses a dialog on WM_COMMAND and
            // would end the test too early.
            return true;
        }
        return false;
    };
    harness::Script user;
    // Posted, so that the command is fetched by the dialog's own loop and the box opens nested
    // inside it. The next step waits for a nonzero answer, which is set when WinMessageBox has
    // returned.
    user.then("ask", [] { WinPostMsg(dialog_window, WM_COMMAND, MPFROMSHORT(500), nullptr); })
        .step(
            "box answered", [&] { return answer != 0; }, [] { post_vkey(VK_ESC); });
    ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_FIND, nullptr);
    EXPECT_EQ(answer, static_cast<ULONG>(MBID_NO));
    EXPECT_TRUE(dialog_alive_after_box);
    EXPECT_EQ(result, static_cast<ULONG>(DID_CANCEL));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Quorvell");
    EXPECT_EQ(boxes.last().owner, dialog_window);
}

TEST_F(DialogTest, PaintingGoesOnInsideAMessageBoxAndADialog)
{
    HWND w = create_window(HWND_DESKTOP);
    drain();
    // Counting starts after drain() has delivered the window's first paint, so a count of 1
    // belongs to the invalidation made under the box.
    int paints = 0;
    handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (hwnd == w && msg == WM_PAINT)
            ++paints;
        return false;
    };
    // In this mode the box stays up until a step dismisses it, which gives its loop time to
    // deliver WM_PAINT to the window beneath.
    harness::MessageBoxLog boxes(harness::MessageBoxLog::Mode::LeaveWaiting);
    harness::Script user;
    user.then("invalidate under the box", [&] { WinInvalidateRect(w, nullptr, FALSE); })
        .step(
            "painted inside the box", [&] { return paints == 1; }, [&] { WinDismissDlg(boxes.last().hwnd, MBID_OK); });
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "text", "Message:", 5, MB_OK);
    // The same script is extended between the two blocking calls, and paints runs on: 1 from the
    // box, 2 from the dialog.
    user.then("invalidate under the dialog", [&] { WinInvalidateRect(w, nullptr, FALSE); })
        .step(
            "painted inside the dialog", [&] { return paints == 2; }, [] { post_vkey(VK_ESC); });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_FIND, nullptr);
    EXPECT_EQ(paints, 2);
    EXPECT_TRUE(user.done()) << user.pending();
}

TEST_F(DialogTest, QuitEndsANestedLoopAndStaysForTheOuterOne)
{
    harness::Script user;
    user.then("quit", [] { WinPostMsg(0, WM_QUIT, nullptr, nullptr); });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_FIND, nullptr);
    QMSG q;
    // WinGetMsg returns FALSE for WM_QUIT, so this shows that the dialog's loop ended on the
    // message but left it for the loop outside.
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
}

TEST_F(DialogTest, MessageBoxTextCaptionStyleAndOwnerAreRecorded)
{
    harness::MessageBoxLog boxes;
    ULONG answer = WinMessageBox(
        HWND_DESKTOP, HWND_DESKTOP, "line one\nline two", "Attention:", 5, MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE);
    EXPECT_EQ(answer, static_cast<ULONG>(MBID_OK));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "line one\nline two");
    EXPECT_EQ(boxes.last().caption, "Attention:");
    // The numeric value of the three flags passed above, so the test also pins down the constants
    // themselves.
    EXPECT_EQ(boxes.last().style, 0x4020u);
    EXPECT_EQ(boxes.last().owner, HWND_DESKTOP);
    EXPECT_EQ(boxes.last().window_id, 5u);
}

TEST_F(DialogTest, EnterAndEscapeAnswerAMessageBoxThroughItsButtons)
{
    harness::MessageBoxLog boxes(harness::MessageBoxLog::Mode::LeaveWaiting);
    harness::Script user;
    // The log counts the boxes of the whole test, so the conditions wait for 1, 2 and 3 in turn. A
    // key is thus posted when its own box is up and not left over for another.
    user.step(
        "box up", [&] { return boxes.count() == 1; }, [] { post_vkey(VK_NEWLINE); });
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Save?", "Quorvell", 5, MB_YESNOCANCEL),
        static_cast<ULONG>(MBID_YES));
    user.step(
        "second box up", [&] { return boxes.count() == 2; }, [] { post_vkey(VK_ESC); });
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Save?", "Quorvell", 5, MB_YESNOCANCEL),
        static_cast<ULONG>(MBID_CANCEL));
    user.step(
        "third box up", [&] { return boxes.count() == 3; }, [] { post_vkey(VK_ESC); });
    // This box has no Cancel button, so Escape answers with its single button, OK.
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Note", "Message:", 5, MB_OK), static_cast<ULONG>(MBID_OK));
}

TEST_F(DialogTest, SpinButtonsKeepTheirRangeWrapAndFollowTheirMaster)
{
    LONG value = -1, year = -1;
    BOOL valid = TRUE;
    dialog_handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (msg == WM_INITDLG) {
            // The upper limit comes first and the lower second: months run from 1 to 12. Starting
            // at 12 makes the first arrow up wrap round to 1.
            WinSendDlgItemMsg(hwnd, IDC_MONTH, SPBM_SETLIMITS, MPFROMLONG(12), MPFROMLONG(1));
            WinSendDlgItemMsg(hwnd, IDC_MONTH, SPBM_SETCURRENTVALUE, MPFROMLONG(12), nullptr);
            WinSendDlgItemMsg(hwnd, IDC_MONTH, SPBM_SETTEXTLIMIT, MPFROMSHORT(2), nullptr);
            // Makes the month a servant of the year, so the year's arrows spin whichever of the
            // two has the focus.
            WinSendDlgItemMsg(hwnd, IDC_MONTH, SPBM_SETMASTER, MPFROMHWND(WinWindowFromID(hwnd, IDC_YEAR)), nullptr);
            WinSendDlgItemMsg(hwnd, IDC_YEAR, SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0));
            WinSendDlgItemMsg(hwnd, IDC_YEAR, SPBM_SETCURRENTVALUE, MPFROMLONG(26), nullptr);
        }
        return false;
    };
    harness::Script user;
    user.then("spin the month up past its end",
            [this] {
                WinSetFocus(HWND_DESKTOP, item(IDC_MONTH));
                post_vkey(VK_UP);
            })
        .then("the master's arrow spins the focused servant",
            [&, this] {
                WinSendMsg(item(IDC_MONTH), SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
                // The click is on the year's arrow while the month has the focus, so the month
                // goes from 1 to 2 and the year stays at 26.
                pm::wm::spin_arrow_clicked(item(IDC_YEAR), true);
            })
        .then("type a letter and too many digits",
            [&, this] {
                WinSendMsg(item(IDC_MONTH), SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
                WinSendMsg(item(IDC_YEAR), SPBM_QUERYVALUE, MPFROMP(&year), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
                // Emptied so that the typed text stands alone: of "x123" the letter is refused,
                // "12" is taken and the 3 is past the limit of two digits.
                WinSetWindowText(item(IDC_MONTH), "");
                post_text("x123");
            })
        .then("read it", [&, this] {
            char text[8];
            WinQueryWindowText(item(IDC_MONTH), sizeof text, text);
            EXPECT_STREQ(text, "12"); // no letter, at most two digits
            // 13 is outside 1 to 12, so the query must fail. The typed "12" was never taken over
            // by a query, which is why the value still held is the 2 from spinning.
            WinSetWindowText(item(IDC_MONTH), "13");
            LONG out = 0;
            valid = LONGFROMMR(
                WinSendMsg(item(IDC_MONTH), SPBM_QUERYVALUE, MPFROMP(&out), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID)));
            EXPECT_EQ(out, 2); // the last valid value stays
            post_vkey(VK_ESC);
        });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_ENTRY, nullptr);
    EXPECT_EQ(value, 2); // 12 wrapped to 1, then the master's arrow made it 2
    EXPECT_EQ(year, 26); // the master itself did not move
    EXPECT_FALSE(valid);
}

TEST_F(DialogTest, AMnemonicLetterPressesItsButtonInAMessageBox)
{
    harness::MessageBoxLog boxes(harness::MessageBoxLog::Mode::LeaveWaiting);
    struct Case {
        char key;
        USHORT modifiers;
        ULONG answer;
    } cases[] = {{'n', 0, MBID_NO}, {'Y', 0, MBID_YES}, {'y', KC_ALT, MBID_YES}};
    // The cases try a small letter, a capital, and a letter with Alt; all three must find their
    // button.
    for (const Case& c : cases) {
        // The log is shared by the three boxes, so each round waits for one more than it has seen
        // so far.
        size_t before = boxes.count();
        harness::Script user;
        user.step(
            "box up", [&] { return boxes.count() == before + 1; },
            [&] {
                post_char('q', c.modifiers); // no button has it: nothing happens
                post_char(c.key, c.modifiers);
            });
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Save?", "Quorvell", 5, MB_YESNOCANCEL), c.answer) << c.key;
    }
}

TEST_F(DialogTest, DismissedWhileBeingMadeTheDialogIsNeverShown)
{
    bool shown = false;
    dialog_handler = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT* result) {
        if (msg == WM_INITDLG) {
            // 77 is no button's answer here, so getting it back from WinDlgBox shows that the
            // early dismissal itself supplied the result.
            WinDismissDlg(hwnd, 77);
            *result = MRFROMLONG(FALSE);
            return true;
        }
        // WM_SHOW is sent for hiding too; a nonzero mp1 marks the window as being shown.
        if (msg == WM_SHOW && LONGFROMMP(mp1))
            shown = true;
        return false;
    };
    // Without the fix the dialog waits for the user: Escape ends it then.
    harness::Script user;
    user.then("the dialog waits for the user", [] { post_vkey(VK_ESC); });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_PRODUCT, nullptr), 77u);
    EXPECT_FALSE(shown);
    // The step can run only from a loop that waits for input, so a dialog that ended at once must
    // leave it pending.
    EXPECT_FALSE(user.done());
}

TEST_F(DialogTest, ADialogDismissedOnceRunsAgainWhenProcessedAgain)
{
    // WinLoadDlg makes the dialog without running it, and WinProcessDlg runs it without destroying
    // it, so the same handle serves both rounds and the test has to destroy it itself.
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_FIND, nullptr);
    ASSERT_TRUE(dlg);
    for (int round = 0; round < 2; ++round) {
        harness::Script user;
        user.then("close it", [] { post_vkey(VK_ESC); });
        EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_CANCEL));
        // Shows that the loop really waited for Escape; a dismissal remembered from round 0 would
        // end round 1 before the step ran.
        EXPECT_TRUE(user.done()) << "round " << round;
    }
    WinDestroyWindow(dlg);
}

// The owner destroys the dialog on EN_CHANGE while the entry field's procedure is
// still working on the key; the field must not use its freed state (the
// sanitizer build catches that).
TEST_F(DialogTest, DestroyingTheDialogFromAFieldsNotificationIsSafe)
{
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_ENTRY, nullptr);
    ASSERT_TRUE(dlg);
    HWND field = WinWindowFromID(dlg, IDC_CHECKNUMBER);
    // One digit fills the field at this limit, so the key that sends the notification is also one
    // that would tab onward from a field whose dialog is then gone.
    WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(1), nullptr);
    int changes = 0;
    dialog_handler = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
        // WM_CONTROL packs the control's id into the lower half of mp1 and the notification code
        // into the upper half.
        if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == IDC_CHECKNUMBER && SHORT2FROMMP(mp1) == EN_CHANGE) {
            ++changes;
            WinDestroyWindow(hwnd);
            return true;
        }
        return false;
    };
    WinSetFocus(HWND_DESKTOP, field);
    // The bit at position 16 puts a repeat count of 1 in the upper half of mp1, beside the flags
    // in the lower half.
    WinSendMsg(field, WM_CHAR, MPFROMLONG(KC_CHAR | (1u << 16)), MPFROM2SHORT('1', 0));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(WinIsWindow(hab, dlg));
    EXPECT_FALSE(WinIsWindow(hab, field));
}

TEST_F(DialogTest, FocusDoesNotGoBackToAControlDisabledWhileABoxWasUp)
{
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_ENTRY, nullptr);
    ASSERT_TRUE(dlg);
    WinShowWindow(dlg, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, dlg);
    HWND field = WinWindowFromID(dlg, IDC_CHECKNUMBER);
    WinSetFocus(HWND_DESKTOP, field);
    harness::Script user;
    // The field loses the focus to the box and is disabled while the box is up. Giving the focus
    // back to its former holder would then leave the keyboard in a disabled control.
    user.then("disable the field, answer the box", [&] {
        WinEnableWindow(field, FALSE);
        post_vkey(VK_NEWLINE);
    });
    WinMessageBox(HWND_DESKTOP, dlg, "text", "caption", 5, MB_OK);
    EXPECT_TRUE(user.done());
    EXPECT_NE(focus(), field);
    // Either the dialog itself or a direct child of it may have the focus; which one is left open.
    EXPECT_TRUE(focus() == dlg || WinQueryWindow(focus(), QW_PARENT) == dlg) << "the keyboard stays with the dialog";
    WinDestroyWindow(dlg);
}

// A fast second click, already queued when the first opened a dialog, must not
// reach the window that the dialog disabled.
TEST_F(DialogTest, QueuedClicksForAWindowDisabledSinceAreDropped)
{
    ULONG fcf = FCF_TITLEBAR;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, test_class, "main", 0, 0, 1, &client);
    ASSERT_TRUE(frame && client);
    WinSetWindowPos(frame, 0, 0, 0, 300, 200, SWP_SIZE | SWP_MOVE | SWP_ACTIVATE | SWP_SHOW);
    drain();
    int downs = 0, downs_while_disabled = 0, dialogs = 0;
    handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (hwnd != client || msg != WM_BUTTON1DOWN)
            return false;
        // Counted before the dialog opens, because WinDlgBox blocks inside this handler. A second
        // click delivered by the dialog's loop would enter the handler again and find the frame
        // disabled.
        ++downs;
        if (!WinIsWindowEnabled(frame))
            ++downs_while_disabled;
        if (downs == 1) {
            ++dialogs;
            WinDlgBox(HWND_DESKTOP, frame, test_dialog_proc, 0, IDD_PRODUCT, nullptr);
        }
        return true;
    };
    harness::Script user;
    // The frame is the dialog's owner, so its being disabled is the sign that the dialog is up.
    user.step(
        "dialog is up", [&] { return !WinIsWindowEnabled(frame); }, [] { post_vkey(VK_ESC); });
    // Both clicks are queued before drain() delivers either, so the second is already waiting when
    // the first one opens the dialog.
    pm::wm::post_pointer_input(client, WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), nullptr);
    pm::wm::post_pointer_input(client, WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), nullptr);
    drain();
    handler = nullptr;
    EXPECT_TRUE(user.done());
    EXPECT_EQ(downs_while_disabled, 0);
    EXPECT_EQ(dialogs, 1);
    // Clicks made once the frame is enabled again arrive as usual.
    pm::wm::post_pointer_input(client, WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), nullptr);
    handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT*) {
        if (hwnd == client && msg == WM_BUTTON1DOWN)
            ++downs;
        return false;
    };
    // The new click is measured against the count so far, so the result does not depend on how the
    // earlier clicks were counted.
    const int before = downs;
    drain();
    handler = nullptr;
    EXPECT_EQ(downs, before + 1);
    WinDestroyWindow(frame);
}

// A dialog dismissed in WM_INITDLG leaves the keyboard where it was.
TEST_F(DialogTest, DismissedWhileBeingMadeTheDialogLeavesTheFocusWhereItWas)
{
    ULONG fcf = FCF_TITLEBAR;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, test_class, "main", 0, 0, 1, &client);
    ASSERT_TRUE(frame && client);
    WinSetActiveWindow(HWND_DESKTOP, frame);
    WinSetFocus(HWND_DESKTOP, client);
    ASSERT_EQ(focus(), client);
    dialog_handler = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT* result) {
        if (msg == WM_INITDLG) {
            WinDismissDlg(hwnd, 77);
            *result = MRFROMLONG(FALSE);
            return true;
        }
        return false;
    };
    // The entry template has fields that would normally take the focus, and the owner is the frame
    // whose client holds it now, so a dialog that went on opening would show up in the next check.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, test_dialog_proc, 0, IDD_ENTRY, nullptr), 77u);
    EXPECT_EQ(focus(), client) << "focus is " << focus();
    WinDestroyWindow(frame);
}

// A repeat of a held spin arrow after the user has tabbed out of its group
// neither spins nor pulls the focus back.
TEST_F(DialogTest, ASpinArrowRepeatAfterTabbingOutOfTheGroupDoesNothing)
{
    HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_ENTRY, nullptr);
    ASSERT_TRUE(dlg);
    WinShowWindow(dlg, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, dlg);
    WinSendMsg(item(IDC_MONTH), SPBM_SETMASTER, MPFROMHWND(item(IDC_YEAR)), nullptr);
    WinSendMsg(item(IDC_YEAR), SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0));
    WinSendMsg(item(IDC_YEAR), SPBM_SETCURRENTVALUE, MPFROMLONG(26), nullptr);
    // The check number field is outside the group of month and year, as after the user has tabbed
    // away with the arrow still held.
    WinSetFocus(HWND_DESKTOP, item(IDC_CHECKNUMBER));
    EXPECT_EQ(focus(), item(IDC_CHECKNUMBER));
    WinSendMsg(item(IDC_YEAR), pm::wm::WM_SPINARROW, MPFROMLONG(TRUE), MPFROMLONG(TRUE)); // a repeat tick
    EXPECT_EQ(focus(), item(IDC_CHECKNUMBER)) << "a held arrow's tick took the focus from the check number field";
    LONG year = 0;
    // SPBQ_DONOTUPDATE reads the value without taking over the field's text, so the query cannot
    // itself change what is being checked.
    WinSendMsg(item(IDC_YEAR), SPBM_QUERYVALUE, MPFROMP(&year), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    EXPECT_EQ(year, 26);
    WinDestroyWindow(dlg);
}

// The owner destroys the dialog from the notifications of a click in a field
// and of a spin arrow; nothing touches freed memory (the sanitizer build
// checks).
TEST_F(DialogTest, DestroyedFromTheNotificationsOfAClickOrASpin)
{
    // A click in the second field makes the first one send EN_KILLFOCUS and the second
    // EN_SETFOCUS, so the two rounds destroy the dialog at different points of the same click.
    for (USHORT code : {USHORT(EN_SETFOCUS), USHORT(EN_KILLFOCUS)}) {
        HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_ENTRY, nullptr);
        ASSERT_TRUE(dlg);
        WinShowWindow(dlg, TRUE);
        WinSetActiveWindow(HWND_DESKTOP, dlg);
        HWND a = item(IDC_CHECKNUMBER), b = item(IDC_DESCRIPTION);
        WinSetFocus(HWND_DESKTOP, a);
        // Set after the first field has the focus; otherwise that field's own EN_SETFOCUS would
        // destroy the dialog before the click.
        dialog_handler = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
            if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == code) {
                // Cleared first, so that notifications sent during the destruction do not destroy
                // the dialog a second time. This also ends the running lambda's captures, so from
                // here on it may use its parameters but not code.
                dialog_handler = nullptr;
                WinDestroyWindow(hwnd);
                return true;
            }
            return false;
        };
        pm::wm::post_pointer_input(b, WM_BUTTON1DOWN, MPFROM2SHORT(2, 2), nullptr);
        // The rest of the click is queued already, so it is still waiting for the field when the
        // button-down has destroyed it.
        pm::wm::post_pointer_input(b, WM_MOUSEMOVE, MPFROM2SHORT(5, 2), nullptr);
        pm::wm::post_pointer_input(b, WM_BUTTON1UP, MPFROM2SHORT(5, 2), nullptr);
        drain();
        EXPECT_FALSE(WinIsWindow(hab, dlg));
    }
    for (USHORT code : {USHORT(SPBN_SETFOCUS), USHORT(SPBN_UPARROW), USHORT(SPBN_CHANGE), USHORT(EN_KILLFOCUS)}) {
        HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_ENTRY, nullptr);
        ASSERT_TRUE(dlg);
        WinShowWindow(dlg, TRUE);
        WinSetActiveWindow(HWND_DESKTOP, dlg);
        WinSendMsg(item(IDC_MONTH), SPBM_SETMASTER, MPFROMHWND(item(IDC_YEAR)), nullptr);
        WinSendMsg(item(IDC_MONTH), SPBM_SETLIMITS, MPFROMLONG(12), MPFROMLONG(1));
        WinSendMsg(item(IDC_YEAR), SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0));
        // For the two focus codes the focus starts outside the group, so that the arrow has to
        // move it in. For the other two it starts on the month, which the arrow can spin directly.
        WinSetFocus(
            HWND_DESKTOP, code == EN_KILLFOCUS || code == SPBN_SETFOCUS ? item(IDC_CHECKNUMBER) : item(IDC_MONTH));
        HWND master = item(IDC_YEAR);
        dialog_handler = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM, MRESULT*) {
            if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == code) {
                dialog_handler = nullptr;
                WinDestroyWindow(hwnd);
                return true;
            }
            return false;
        };
        // The empty second parameter makes this a first press and not a repeat, so it may bring
        // the focus into the group. The second press is still queued when the first destroys the
        // dialog.
        pm::wm::post_pointer_input(master, pm::wm::WM_SPINARROW, MPFROMLONG(TRUE), nullptr);
        pm::wm::post_pointer_input(master, pm::wm::WM_SPINARROW, MPFROMLONG(TRUE), nullptr);
        drain();
        EXPECT_FALSE(WinIsWindow(hab, dlg)) << code;
        // If the notification never came, the handler would still refer to this round's code after
        // the loop has moved on.
        dialog_handler = nullptr;
    }
}

namespace {

// The push buttons of a dialog that show the default emphasis.
std::vector<ULONG> emphasised_buttons(HWND dialog)
{
    std::vector<ULONG> ids;
    // Covers the buttons of the dialogs and of the message boxes used here; ids that the window
    // lacks are skipped below.
    for (ULONG id : {ULONG(DID_OK), ULONG(DID_CANCEL), ULONG(MBID_YES), ULONG(MBID_NO), ULONG(MBID_CANCEL)}) {
        HWND button = WinWindowFromID(dialog, id);
        pm::wm::ButtonState* s = button ? pm::wm::button_state(button) : nullptr;
        // DID_CANCEL and MBID_CANCEL share one value, so without the search a Cancel button would
        // be listed twice.
        if (!s || !s->is_default || std::find(ids.begin(), ids.end(), id) != ids.end())
            continue;
        // The style bit says the same as the state.
        EXPECT_TRUE(WinQueryWindowULong(button, QWL_STYLE) & BS_DEFAULT) << id;
        ids.push_back(id);
    }
    return ids;
}

struct DefaultCase {
    const char* name;
    int tabs;         // negative: Shift+Tab
    ULONG emphasised; // the one button that shows the default emphasis
};

void press_tabs(int tabs)
{
    // The sign gives the direction and the size the number of keys: -3 posts Shift+Tab three
    // times, 0 posts nothing.
    for (int i = 0; i < std::abs(tabs); ++i)
        post_vkey(VK_TAB, tabs < 0 ? KC_SHIFT : 0);
}

} // namespace

TEST_F(DialogTest, TheDefaultEmphasisFollowsTheFocusAmongPushButtonsAndEnterPressesIt)
{
    // The find dialog: the text field, four radio buttons, the check box, OK, Cancel.
    const DefaultCase cases[] = {
        {"on the text field", 0, DID_OK},
        {"on the check box", 5, DID_OK},
        {"on OK", 6, DID_OK},
        {"on Cancel", 7, DID_CANCEL},
        {"back on the text field after Cancel", 8, DID_OK},
        {"on Cancel from behind", -1, DID_CANCEL},
        {"back from Cancel to the check box", -3, DID_OK},
    };
    // Counting from the text field at 0, the radio buttons are tabs 1 to 4, the check box 5, OK 6
    // and Cancel 7, and tab 8 wraps round to the text field. Backwards, -1 is Cancel, -2 OK and -3
    // the check box. Away from the push buttons the emphasis returns to OK.
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ULONG> shown;
        harness::Script user;
        user.then("tab", [&] { press_tabs(c.tabs); }).then("look and press Enter", [&, this] {
            // The buttons have to be read before Enter is posted, because Enter closes the dialog
            // and takes them with it.
            shown = emphasised_buttons(dialog_window);
            post_vkey(VK_NEWLINE);
        });
        ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_FIND, nullptr);
        EXPECT_TRUE(user.done()) << user.pending();
        EXPECT_EQ(shown, std::vector<ULONG>{c.emphasised});
        EXPECT_EQ(result, c.emphasised); // Enter pressed the button that looked the default
    }
}

TEST_F(DialogTest, InAMessageBoxTabMovesTheDefaultAndEnterAnswersWithIt)
{
    harness::MessageBoxLog boxes(harness::MessageBoxLog::Mode::LeaveWaiting);
    struct BoxCase {
        DefaultCase keys;
        ULONG style;
    };
    const BoxCase cases[] = {
        {{"Yes, as opened", 0, MBID_YES}, MB_YESNOCANCEL},
        {{"Tab to No", 1, MBID_NO}, MB_YESNOCANCEL},
        {{"Tab to Cancel", 2, MBID_CANCEL}, MB_YESNOCANCEL},
        {{"Shift+Tab round to Cancel", -1, MBID_CANCEL}, MB_YESNOCANCEL},
        {{"No, the second default, as opened", 0, MBID_NO}, MB_YESNOCANCEL | MB_DEFBUTTON2},
        {{"from No back to Yes", -1, MBID_YES}, MB_YESNOCANCEL | MB_DEFBUTTON2},
    };
    // The buttons stand in the order Yes, No, Cancel, and tabs count from the one that starts as
    // default. One Shift+Tab therefore goes from Yes round to Cancel, but from No, with
    // MB_DEFBUTTON2, back to Yes.
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.keys.name);
        const size_t before = boxes.count();
        std::vector<ULONG> shown;
        harness::Script user;
        user.step(
                "box up", [&] { return boxes.count() == before + 1; }, [&] { press_tabs(c.keys.tabs); })
            .then("look and press Enter", [&] {
                // A message box does not go through test_dialog_proc, so its window comes from the
                // log and not from dialog_window.
                shown = emphasised_buttons(boxes.last().hwnd);
                post_vkey(VK_NEWLINE);
            });
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Save?", "Quorvell", 5, c.style), c.keys.emphasised);
        EXPECT_TRUE(user.done()) << user.pending();
        EXPECT_EQ(shown, std::vector<ULONG>{c.keys.emphasised});
    }
}

TEST_F(DialogTest, ASetDefaultWhileAnotherPushButtonHasTheFocusWaitsForTheFocusToLeave)
{
    std::vector<ULONG> while_on_ok, after_leaving;
    harness::Script user;
    user.then("focus OK and make Cancel the dialog's default",
            [this] {
                WinSetFocus(HWND_DESKTOP, item(DID_OK));
                // OK has the focus and keeps the emphasis for now; Cancel becomes the default that
                // applies once no push button has the focus.
                WinSendMsg(item(DID_CANCEL), BM_SETDEFAULT, MPFROMSHORT(TRUE), nullptr);
            })
        .then("look, then leave the push buttons",
            [&, this] {
                while_on_ok = emphasised_buttons(dialog_window);
                // The text field is no push button, so the emphasis must now pass to Cancel, and
                // the Enter posted next must press it.
                WinSetFocus(HWND_DESKTOP, item(IDC_FINDTEXT));
            })
        .then("look and press Enter", [&, this] {
            after_leaving = emphasised_buttons(dialog_window);
            post_vkey(VK_NEWLINE);
        });
    // DID_CANCEL comes from Enter in the text field, so the new default decides the answer as well
    // as the look.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, test_dialog_proc, 0, IDD_FIND, nullptr), ULONG(DID_CANCEL));
    EXPECT_EQ(while_on_ok, std::vector<ULONG>{DID_OK});
    EXPECT_EQ(after_leaving, std::vector<ULONG>{DID_CANCEL});
}
