// The program as a user drives it with the keyboard, on the real Qt half
// (offscreen) with real key events: adding,
// modifying, toggling, deleting, reconciling, finding, menus and closing.
#include "register/view_access.h"
#include "tests/harness/program_fixture.h"

#include "files/document.h"
#include "platform/qt/qt_backend.h"
#include "platform/testing/pm_testing.h"
#include "platform/wm/backend_events.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/message_spy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <tuple>

using namespace program;
using harness::Driver;

size_t ProgramTest_entries_count();

namespace {
// The program on the real Qt half: every key below is a real Qt key event.
class QtProgramTest : public ProgramTest {
protected:
    // The Qt half is chosen here, in the set-up, because run() starts the program later from the
    // test body.
    void SetUp() override
    {
        ProgramTest::SetUp();
        use_qt(true);
    }
};
} // namespace

namespace {
// dialog_up recognises a dialog by its title, so these must change together with the titles the
// program shows.
const char* add_title = "Add Record...";
const char* modify_title = "Modify...";

std::string text_of(HWND hwnd)
{
    return harness::window_title(hwnd);
}

// Used to check the date the add dialog offers. The fields keep the C library's offsets: tm_mon
// counts from 0 and tm_year from 1900.
struct tm today()
{
    time_t now = time(nullptr);
    struct tm t { };
    localtime_r(&now, &t);
    return t;
}

// The title is both the condition and the label of the wait. The result must be checked, since
// keys sent without the dialog would go to whatever has the focus.
bool dialog_up(Driver& d, const char* title)
{
    return d.wait([title] { return harness::active_title_is(title); }, title);
}

// Adds the entries through the add dialog and closes it with Done.
struct NewEntry {
    // The values are what is typed into the fields: months count from 1, the year has two digits,
    // and 80 dollars with 5 cents means $80.05. An entry with deposit false is a payment.
    std::string check;
    int month, day, year;
    std::string description;
    int dollars, cents;
    bool deposit, cleared;
};

// Stops with false at the first step that does not happen, so callers wrap it in ASSERT_TRUE. On
// success the main window is active again and notsaved has been set by the additions.
bool add_entries(Driver& d, HWND frame, const std::vector<NewEntry>& list)
{
    // The count is taken first so that the wait below looks for the growth, and the helper also
    // works on a register that already has entries.
    size_t before = d.get<size_t>([] { return ProgramTest_entries_count(); });
    d.act([] { ProgramTest::press(VK_INSERT); });
    if (!dialog_up(d, add_title))
        return false;
    // The keys of all entries are posted in one go. This works because the dialog stays open after
    // Add, clears its fields and puts the focus back into the check number, where post_entry
    // starts.
    d.act([&] {
        for (const NewEntry& e : list)
            post_entry(e.check, e.month, e.day, e.year, e.description, e.dollars, e.cents, e.deposit, e.cleared);
    });
    if (!d.wait([&] { return ProgramTest_entries_count() == before + list.size(); }, "the entries added"))
        return false;
    d.act([] { ProgramTest::press(VK_ESC); });
    return d.wait([frame] { return harness::active_window() == frame; }, "back in the main window");
}

PCNRITEM selected()
{
    return SelectedEntry();
}
} // namespace

// Asks the container for its number of records. It stands outside the fixture because add_entries
// is a free function and cannot call the protected ProgramTest::entries().
size_t ProgramTest_entries_count()
{
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    return info.cRecords;
}

TEST_F(QtProgramTest, AddThreeEntriesThroughTheDialog)
{
    run([this](Driver& d) {
        d.act([] { press(VK_INSERT); });
        ASSERT_TRUE(dialog_up(d, add_title));
        // The handle is kept to show later that the focus returns to this same control after an
        // entry is added.
        HWND check = d.get<HWND>([this] { return item(IDC_CHECKNUMBER); });
        d.act([&] {
            // post_entry types from the first field onwards, so the focus has to start here or the
            // values would land in the wrong fields.
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), check);
            post_entry("101", 3, 15, 26, "Rent", 500, 25, false, false);
        });
        ASSERT_TRUE(d.wait([] { return entries().size() == 1; }, "the first entry"));
        // The new record can be counted while the dialog still has messages to handle, so the
        // fields are read after they have settled.
        d.settle();
        d.act([&, this] {
            // The fields are ready for the next entry, the focus in the check number.
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), check);
            EXPECT_EQ(text_of(item(IDC_CHECKNUMBER)), "");
            EXPECT_EQ(text_of(item(IDC_DESCRIPTION)), "");
            struct tm t = today();
            // tm_mon is 0 for January, hence the 1 added. For the year, 2026 is stored as 126, and
            // 126 % 100 gives the 26 shown in the field.
            EXPECT_EQ(text_of(item(IDC_MONTH)), std::to_string(t.tm_mon + 1));
            EXPECT_EQ(text_of(item(IDC_DAY)), std::to_string(t.tm_mday));
            EXPECT_EQ(text_of(item(IDC_YEAR)), std::to_string(t.tm_year % 100));
            EXPECT_EQ(text_of(item(IDC_DOLLARS)), "0");
            EXPECT_EQ(text_of(item(IDC_CENTS)), "0");
            // The button's check state is 1 when it is chosen, so a new entry starts as a payment.
            EXPECT_EQ(SHORT1FROMMR(WinSendMsg(item(IDC_PAYMENT), BM_QUERYCHECK, nullptr, nullptr)), 1);
            // Pay is entered second but dated March 1, so it has to move ahead of Rent. Groceries
            // has the same date as Rent and must stay behind it, in the order of entry.
            post_entry("", 3, 1, 26, "Pay", 1200, 0, true, true);
            post_entry("102", 3, 15, 26, "Groceries", 80, 5, false, false);
        });
        ASSERT_TRUE(d.wait([] { return entries().size() == 3; }, "three entries"));
        d.settle();
        d.act([] {
            // Behind the dialog the register is already in date order, with its balances.
            EXPECT_EQ(descriptions(), (std::vector<std::string>{"Pay", "Rent", "Groceries"}));
            // 1200.00 - 500.25 = 699.75, and 699.75 - 80.05 = 619.70. Rent was added first, so its
            // balance had to be worked out again when Pay came in before it.
            EXPECT_EQ(balances(), (std::vector<std::string>{"$1,200.00", "$699.75", "$619.70"}));
            PCNRITEM pay = entries()[0];
            // An empty check number is kept as one blank, not as an empty string.
            EXPECT_STREQ(pay->CheckNum, " ");
            EXPECT_STREQ(pay->Deposit, "$1,200.00");
            EXPECT_EQ(pay->Clrd, 1u);
            EXPECT_EQ(notsaved, 1u);
            press(VK_ESC); // Done
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
        EXPECT_EQ(d.get<size_t>([] { return entries().size(); }), 3u);
    });
}

// Opening the dialog and leaving it without Add must not count as a change either, or the user
// would be asked to save an untouched register.
TEST_F(QtProgramTest, DoneRightAwayAddsNothing)
{
    run([this](Driver& d) {
        d.act([] { press(VK_INSERT); });
        ASSERT_TRUE(dialog_up(d, add_title));
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
        d.act([] {
            EXPECT_TRUE(entries().empty());
            EXPECT_EQ(notsaved, 0u);
        });
    });
}

TEST_F(QtProgramTest, ModifyTurnsAPaymentIntoADepositAndCancelChangesNothing)
{
    run([this](Driver& d) {
        ASSERT_TRUE(add_entries(d, frame,
            {{"7", 1, 2, 26, "Refund", 40, 0, false, false}, {"8", 1, 3, 26, "Coffee", 3, 50, false, false}}));
        d.act([this] {
            EXPECT_EQ(balances(), (std::vector<std::string>{"-$40.00", "-$43.50"}));
            select(entries()[0]);
            // Adding the two entries set the flag. It is cleared by hand so that the next check
            // shows whether Cancel sets it again.
            notsaved = 0;
            command(IDM_MODIFY);
        });
        ASSERT_TRUE(dialog_up(d, modify_title));
        d.act([this] {
            EXPECT_EQ(text_of(item(DID_OK)), "OK");
            EXPECT_EQ(text_of(item(DID_CANCEL)), "Cancel");
            EXPECT_EQ(text_of(item(IDC_DESCRIPTION)), "Refund");
            press(VK_ESC);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "main window"));
        d.act([this] {
            EXPECT_EQ(notsaved, 0u);
            EXPECT_EQ(balances(), (std::vector<std::string>{"-$40.00", "-$43.50"}));
            // The first entry is still selected after the cancelled dialog, so the command opens
            // the same one again.
            command(IDM_MODIFY);
        });
        ASSERT_TRUE(dialog_up(d, modify_title));
        d.act([this] {
            // Payment and Deposit are one group of radio buttons, so the Right arrow moves the
            // choice from the first to the second.
            WinSetFocus(HWND_DESKTOP, item(IDC_PAYMENT));
            press(VK_RIGHT); // Deposit
            press(VK_NEWLINE);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "main window"));
        d.settle();
        d.act([] {
            PCNRITEM refund = entries()[0];
            EXPECT_EQ(refund->Depst, 1u);
            // As a deposit the entry loses its check number 7, and the amount moves from the
            // payment column to the deposit column. Both unused texts become a single blank.
            EXPECT_STREQ(refund->CheckNum, " ");
            EXPECT_STREQ(refund->Payment, " ");
            EXPECT_STREQ(refund->Deposit, "$40.00");
            // The following row changes as well: 40.00 - 3.50 = 36.50, where it was -40.00 - 3.50
            // = -43.50 before.
            EXPECT_EQ(balances(), (std::vector<std::string>{"$40.00", "$36.50"}));
            EXPECT_EQ(notsaved, 1u);
        });
    });
}

TEST_F(QtProgramTest, EndTogglesDelDeletesAndReconcileCountsOnlyClearedEntries)
{
    run([this](Driver& d) {
        ASSERT_TRUE(add_entries(d, frame,
            {{"", 1, 1, 26, "Salary", 1000, 0, true, false}, {"1", 1, 2, 26, "Rent", 600, 0, false, false},
                {"2", 1, 3, 26, "Food", 50, 0, false, false}}));
        // Toggle in normal mode: the mark changes, no balance does.
        d.act([] {
            // End works on the selected entry, so the selection has to come first.
            select(entries()[0]);
            press(VK_END);
        });
        d.settle();
        d.act([this] {
            EXPECT_EQ(entries()[0]->Clrd, 1u);
            EXPECT_STREQ(entries()[0]->Cleared, "\xFB");
            // 1000 - 600 = 400, and 400 - 50 = 350. Outside reconcile mode the uncleared payments
            // count like the others.
            EXPECT_EQ(balances(), (std::vector<std::string>{"$1,000.00", "$400.00", "$350.00"}));
            command(IDM_RECONCILE); // reconcile mode: only the cleared salary counts
        });
        d.settle();
        d.act([this] {
            ASSERT_GE(boxes->count(), 1u);
            EXPECT_EQ(boxes->last().text,
                "You are now in reconcile mode.  Items that are not cleared will not be "
                "figured into the balance.");
            EXPECT_EQ(boxes->last().caption, "Attention:");
            // An entry that is not cleared repeats the balance of the row above it, so the
            // salary's 1,000.00 runs down through Rent and Food.
            EXPECT_EQ(balances(), (std::vector<std::string>{"$1,000.00", "$1,000.00", "$1,000.00"}));
            select(entries()[2]);
            press(VK_END);
        });
        d.settle();
        d.act([] {
            // Clearing Food now changes its balance at once: 1000 - 50 = 950. Rent is still
            // uncleared and keeps showing 1,000.00.
            EXPECT_EQ(balances(), (std::vector<std::string>{"$1,000.00", "$1,000.00", "$950.00"}));
            select(entries()[1]); // the rent goes; the balances after it no longer count it
            press(VK_DELETE);
        });
        d.settle();
        d.act([this] {
            EXPECT_EQ(descriptions(), (std::vector<std::string>{"Salary", "Food"}));
            // The same command switches the mode off again, with a different message.
            command(IDM_RECONCILE);
        });
        d.settle();
        d.act([this] {
            EXPECT_EQ(boxes->last().text, "All items will now be figured into the balance.");
            // With the rent deleted, 1000 - 50 = 950 holds with all items counted too.
            EXPECT_EQ(balances(), (std::vector<std::string>{"$1,000.00", "$950.00"}));
        });
    });
}

// The entries are given in date order, so their indexes in the list are also their rows in the
// register.
TEST_F(QtProgramTest, FindAndFindNextVisitEachHitThenSayTextNotFound)
{
    run([this](Driver& d) {
        ASSERT_TRUE(add_entries(d, frame,
            {{"1", 1, 1, 26, "Rent January", 600, 0, false, false}, {"2", 1, 2, 26, "Food", 50, 0, false, false},
                {"3", 2, 1, 26, "rent February", 600, 0, false, false},
                {"4", 2, 2, 26, "Rental car", 90, 0, false, false}}));
        d.act([] {
            // The search starts behind the selected row: "Rent January" would match as well, but
            // the first hit has to be row 2.
            select(entries()[0]);
            ctrl('f');
        });
        ASSERT_TRUE(dialog_up(d, "Find..."));
        d.act([] {
            type("RENT");
            press(VK_NEWLINE);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "main window"));
        d.settle();
        d.act([] {
            EXPECT_EQ(selected(), entries()[2]); // from the cursor, forward, any case
            EXPECT_STREQ(ss, "RENT");            // kept as typed
            press(VK_F3);
        });
        d.settle();
        // Taken as a base, so that the check further down proves that the last F3 brought exactly
        // one message.
        size_t boxes_before = d.get<size_t>([this] { return boxes->count(); });
        d.act([] {
            // "Rental car" is a hit because the text may be part of a longer word. It is also the
            // last one, so the next F3 has nowhere to go.
            EXPECT_EQ(selected(), entries()[3]);
            press(VK_F3);
        });
        d.settle();
        d.act([&, this] {
            ASSERT_EQ(boxes->count(), boxes_before + 1);
            EXPECT_EQ(boxes->last().text, "Text not found.");
            EXPECT_EQ(boxes->last().caption, "Message:");
            // The search does not start over at the top, and a miss leaves the selection on the
            // last hit.
            EXPECT_EQ(selected(), entries()[3]);
        });
    });
}

TEST_F(QtProgramTest, MenuRulesFollowTheRegister)
{
    run([this](Driver& d) {
        HWND bar = d.get<HWND>([this] { return WinWindowFromID(frame, FID_MENU); });
        // TRUE in the second half of the parameter makes the query look into the submenus too,
        // which is needed because these items are not in the bar itself. The mask leaves just the
        // disabled bit.
        auto disabled = [bar](USHORT id) {
            return (SHORT1FROMMR(WinSendMsg(bar, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED))) &
                       MIA_DISABLED) != 0;
        };
        d.act([&, this] {
            // The user opens the Update menu, which the rules then reach.
            MENUITEM update{};
            // The query fills in the item's data, from which the handle of the Update submenu is
            // taken for the call below.
            WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(IDM_UPDATE, FALSE), MPFROMP(&update));
            pm::wm::menu_opening(update.hwndSubMenu);
            command(IDM_TOGGLECLEARED); // any command runs the rules
        });
        d.settle();
        d.act([&] {
            // The register is empty here, so there is nothing to modify, delete or reconcile,
            // while Add has to stay available.
            EXPECT_TRUE(disabled(IDM_MODIFY));
            EXPECT_TRUE(disabled(IDM_DELETE));
            EXPECT_TRUE(disabled(IDM_RECONCILE));
            EXPECT_FALSE(disabled(IDM_ADD));
            EXPECT_FALSE(disabled(IDM_TOGGLECLEARED)); // the menu bar's Toggle Cleared always stays
        });
        ASSERT_TRUE(add_entries(d, frame, {{"1", 1, 1, 26, "Rent", 600, 0, false, false}}));
        d.settle();
        d.act([&, this] {
            EXPECT_FALSE(disabled(IDM_MODIFY));
            EXPECT_FALSE(disabled(IDM_DELETE));
            EXPECT_FALSE(disabled(IDM_RECONCILE));
            // Adding the entry set notsaved, and that is what enables Save.
            EXPECT_FALSE(disabled(IDM_SAVE)); // unsaved changes
            command(IDM_RECONCILE);
        });
        d.settle();
        d.act([&] {
            // Reconcile mode is shown by the check mark on its own menu item.
            EXPECT_NE(SHORT1FROMMR(WinSendMsg(
                          bar, MM_QUERYITEMATTR, MPFROM2SHORT(IDM_RECONCILE, TRUE), MPFROMSHORT(MIA_CHECKED))),
                0);
        });
    });
}

TEST_F(QtProgramTest, PrintShowsItsMessageAndDoesNotRepaint)
{
    run([this](Driver& d) {
        int paints = 0;
        // The spy lives outside the steps so that it can be started in one, watch while the
        // program settles, and be read and released in another.
        std::unique_ptr<harness::MessageSpy> spy;
        d.act([&, this] {
            spy = std::make_unique<harness::MessageSpy>();
            // Just the client window is watched, and the watch starts before the command so that a
            // repaint caused by it cannot be missed.
            spy->watch(client);
            command(IDM_PRINT);
        });
        d.settle();
        d.act([&, this] {
            for (const auto& r : spy->recorded())
                if (r.msg == WM_PAINT)
                    ++paints;
            spy.reset();
            EXPECT_EQ(paints, 0);
            ASSERT_GE(boxes->count(), 1u);
            EXPECT_EQ(boxes->last().text, "This function will be implemented in v1.10.");
            EXPECT_EQ(boxes->last().caption, "Attention:");
            EXPECT_EQ(boxes->last().style, static_cast<ULONG>(MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE));
        });
    });
}

// Two rounds with the same key: Cancel leaves the program running with its window visible, then No
// ends it without saving.
TEST_F(QtProgramTest, ExitAsksAboutUnsavedChangesAndCancelKeepsRunning)
{
    run([this](Driver& d) {
        d.act([this] {
            // Set by hand, which is enough to bring up the question without adding an entry.
            notsaved = 1;
            // The answer has to be queued before the key is posted, because the box takes it when
            // it comes up.
            boxes->answer_next(MBID_CANCEL);
            // Alt+X as a raw key message. The low word of the first parameter holds the flags, the
            // 1 shifted by 16 is the repeat count, and the character goes into the second
            // parameter.
            WinPostMsg(frame, WM_CHAR, MPFROMLONG(KC_CHAR | KC_ALT | (1u << 16)), MPFROM2SHORT('x', 0));
        });
        d.settle();
        d.act([this] {
            ASSERT_GE(boxes->count(), 1u);
            EXPECT_EQ(boxes->last().text, "The current file is not saved,\nSave?");
            EXPECT_EQ(boxes->last().caption, "Quorvell");
            EXPECT_EQ(boxes->last().style, static_cast<ULONG>(MB_YESNOCANCEL | MB_ICONQUESTION | MB_MOVEABLE));
            EXPECT_TRUE(WinIsWindowVisible(frame));
            boxes->answer_next(MBID_NO);
            WinPostMsg(frame, WM_CHAR, MPFROMLONG(KC_CHAR | KC_ALT | (1u << 16)), MPFROM2SHORT('x', 0));
        });
        EXPECT_TRUE(d.wait([&d] { return false || d.quit_seen(); }, "the loop to end"));
    });
}

TEST_F(QtProgramTest, TabToNoInTheUnsavedChangesPromptShowsNoAsTheDefaultAndEnterAnswersNo)
{
    // The box waits for the keys below (a real user), and a Yes would ask for a
    // file name, which no answer is queued for.
    answer_boxes_with_keys();
    run([this](Driver& d) {
        d.act([] {
            notsaved = 1;
            alt('x');
        });
        // Both conditions are needed: the box must have been recorded, and its window must have a
        // Qt widget, since the steps below take pictures of its buttons.
        ASSERT_TRUE(
            d.wait([this] { return boxes->count() == 1 && pm::qt::widget_for(boxes->last().hwnd); }, "the prompt"));
        HWND box = d.get<HWND>([this] { return boxes->last().hwnd; });
        HWND yes = WinWindowFromID(box, MBID_YES), no = WinWindowFromID(box, MBID_NO);
        // A picture of the button as drawn. Comparing pictures shows that the change can be seen,
        // which isDefault() alone would not prove.
        auto looks = [](HWND button) { return pm::qt::widget_for(button)->grab().toImage(); };
        auto is_default = [](HWND button) {
            return static_cast<QPushButton*>(pm::qt::widget_for(button))->isDefault();
        };
        QImage yes_before, no_before;
        d.act([&] {
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), yes);
            EXPECT_TRUE(is_default(yes));
            EXPECT_FALSE(is_default(no));
            // Both pictures are taken while Yes has the focus, before Tab moves it.
            yes_before = looks(yes);
            no_before = looks(no);
            press(VK_TAB);
        });
        ASSERT_TRUE(d.wait([&] { return WinQueryFocus(HWND_DESKTOP) == no; }, "the focus on No"));
        d.act([&] {
            // What Enter will press is what looks the default now.
            EXPECT_TRUE(is_default(no));
            EXPECT_FALSE(is_default(yes));
            // Both buttons have to change: No gains the look of the default button and Yes loses
            // it.
            EXPECT_NE(looks(no), no_before);
            EXPECT_NE(looks(yes), yes_before);
            press(VK_NEWLINE);
        });
        EXPECT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the loop to end: the prompt answered No"));
        EXPECT_TRUE(file_dialogs.empty());
    });
}

namespace {
// Writes four bytes, lowest first, whatever the size or byte order of ULONG. For example, 500000
// is 0x7A120 and becomes 20 a1 07 00.
void put_ulong(std::string& out, ULONG v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A register file of one payment whose values lie outside the dialog's ranges.
std::string odd_register()
{
    // The layout is a 12-byte mark, the number of entries, then the entries themselves. An entry
    // has seven numbers, a check number of 6 bytes and a description of 50, so 28 + 6 + 50 = 84
    // bytes.
    std::string bytes = "--Quorvell--";
    put_ulong(bytes, 1);
    // Two flags come first, then month 13, day 40, year 126, 500000 dollars and 5 cents.
    for (ULONG v : {0u, 0u, 13u, 40u, 126u, 500000u, 5u})
        put_ulong(bytes, v);
    std::string check = "12";
    // Resizing fills the rest of the fixed width with zeros, which also end the text.
    check.resize(6, '\0');
    std::string description = "Odd entry";
    description.resize(50, '\0');
    return bytes + check + description;
}
} // namespace

TEST_F(QtProgramTest, ModifyKeepsValuesOutsideTheFieldsRangesUnlessTheUserEditsThem)
{
    {
        // The file is written and closed before run() starts the program, so Open finds it
        // complete.
        std::FILE* f = std::fopen(path("odd.qvl").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::string bytes = odd_register();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Provides the answer for the file dialog that the Open command brings up, so it has to be set
    // first.
    choose_file(path("odd.qvl"));
    run([this](Driver& d) {
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(d.wait([] { return entries().size() == 1; }, "the file read"));
        d.act([this] {
            select(entries()[0]);
            command(IDM_MODIFY);
        });
        ASSERT_TRUE(dialog_up(d, modify_title));
        d.act([this] {
            // Shown as stored.
            EXPECT_EQ(text_of(item(IDC_MONTH)), "13");
            EXPECT_EQ(text_of(item(IDC_DAY)), "40");
            EXPECT_EQ(text_of(item(IDC_YEAR)), "126");
            EXPECT_EQ(text_of(item(IDC_DOLLARS)), "500000");
            EXPECT_EQ(text_of(item(IDC_CENTS)), "5");
            // Only the description is edited.
            WinSetFocus(HWND_DESKTOP, item(IDC_DESCRIPTION));
            // Typing replaces the old text "Odd entry" as a whole, which the check for "Odd" after
            // closing confirms.
            type("Odd");
            press(VK_NEWLINE);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "main window"));
        d.settle();
        d.act([this] {
            PCNRITEM e = entries()[0];
            EXPECT_STREQ(e->Description, "Odd");
            // OK stores the entry again, yet the fields nobody touched must keep their numbers and
            // not be pulled into the range of the dialog.
            EXPECT_EQ(e->mo, 13u);
            EXPECT_EQ(e->dy, 40u);
            EXPECT_EQ(e->yr, 126u);
            EXPECT_EQ(e->Amt, 500000u);
            EXPECT_EQ(e->AmtC, 5u);
            command(IDM_MODIFY);
        });
        ASSERT_TRUE(dialog_up(d, modify_title));
        d.act([this] {
            // An edited field takes what was typed.
            WinSetFocus(HWND_DESKTOP, item(IDC_MONTH));
            type("7");
            press(VK_NEWLINE);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "main window"));
        d.settle();
        d.act([] {
            PCNRITEM e = entries()[0];
            // Just the month changes from 13 to 7. The year and the amount remain out of range
            // after a second OK.
            EXPECT_EQ(e->mo, 7u);
            EXPECT_EQ(e->yr, 126u);
            EXPECT_EQ(e->Amt, 500000u);
        });
    });
}

TEST_F(QtProgramTest, DeleteFromThePopUpMenuRemovesTheEntryItOpenedOn)
{
    run([this](Driver& d) {
        ASSERT_TRUE(add_entries(
            d, frame, {{"1", 1, 1, 26, "Rent", 600, 0, false, false}, {"2", 1, 2, 26, "Food", 50, 0, false, false}}));
        d.act([] {
            // The second entry is selected, not the first, so a deletion that ignored the
            // selection would leave the wrong description behind.
            select(entries()[1]);
            press(VK_F10, KC_SHIFT); // the pop-up menu from the keyboard
        });
        // The pop-up opens some time after the key, so the wait is for a visible widget and not
        // just for one that exists.
        ASSERT_TRUE(d.wait(
            [] {
                QWidget* menu = pm::qt::widget_for(hwndPopupMenu);
                return menu && menu->isVisible();
            },
            "the pop-up menu"));
        d.act([] {
            auto* menu = qobject_cast<QMenu*>(pm::qt::widget_for(hwndPopupMenu));
            ASSERT_NE(menu, nullptr);
            QAction* remove = nullptr;
            // The action is found by the start of its label, with "&" marking the mnemonic, so
            // anything after these words does not matter.
            for (QAction* a : menu->actions())
                if (a->text().startsWith("&Delete Record"))
                    remove = a;
            ASSERT_NE(remove, nullptr);
            // A real click at the middle of the item's rectangle, so the menu chooses the action
            // itself and closes as it would for a user.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
        });
        ASSERT_TRUE(d.wait([] { return entries().size() == 1; }, "the entry deleted"));
        d.act([] {
            EXPECT_EQ(descriptions(), std::vector<std::string>{"Rent"});
            EXPECT_EQ(balances(), std::vector<std::string>{"-$600.00"});
            EXPECT_EQ(notsaved, 1u);
        });
    });
}

TEST_F(QtProgramTest, F10GivesTheKeyboardToTheMenuBar)
{
    run([this](Driver& d) {
        d.act([] { press(VK_F10); });
        ASSERT_TRUE(d.wait([] { return QApplication::activePopupWidget() != nullptr; }, "the File menu open"));
        d.act([] {
            // Keys go straight to the open menu, since it has the keyboard while it is up.
            QWidget* popup = QApplication::activePopupWidget();
            // On to the Update menu.
            QTest::keyClick(popup, Qt::Key_Right);
        });
        // Waiting for the title, and not just for some pop-up, makes sure the File menu has been
        // replaced before its first item is examined.
        ASSERT_TRUE(d.wait(
            [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->title() == "&Update";
            },
            "the Update menu open"));
        d.act([] {
            // Opened from the keyboard, the menu has its first item, Add Record, active.
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup->activeAction(), nullptr);
            EXPECT_TRUE(popup->activeAction()->text().startsWith("&Add Record..."));
            // Return must act on the highlighted item, so the add dialog is the proof that the
            // keyboard way works to its end.
            QTest::keyClick(popup, Qt::Key_Return);
        });
        ASSERT_TRUE(dialog_up(d, add_title));
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
    });
}

TEST_F(QtProgramTest, AltPressedAndReleasedAloneGivesTheKeyboardToTheMenuBar)
{
    run([this](Driver& d) {
        // Looks up the active window each time it is called, so the key events reach the widget
        // that is active at that moment.
        auto main_widget = [] { return pm::qt::widget_for(WinQueryActiveWindow(HWND_DESKTOP)); };
        // Alt with another key in between is no lone Alt: Alt+Home opens nothing.
        d.act([&] {
            QWidget* w = main_widget();
            // The order matters: Home comes between pressing and releasing Alt, so the release
            // must no longer count as Alt alone.
            QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyClick(w, Qt::Key_Home, Qt::AltModifier);
            QTest::keyRelease(w, Qt::Key_Alt, Qt::NoModifier);
        });
        // Gives a wrongly opened menu time to appear. Without this the check for no pop-up could
        // pass too early.
        d.settle();
        EXPECT_EQ(d.get<QWidget*>([] { return QApplication::activePopupWidget(); }), nullptr);

        d.act([&] {
            QWidget* w = main_widget();
            // The same press and release with nothing between them, which now has to open the File
            // menu.
            QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(w, Qt::Key_Alt, Qt::NoModifier);
        });
        ASSERT_TRUE(d.wait(
            [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->title() == "&File";
            },
            "the File menu open"));
        d.act([] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); });
        ASSERT_TRUE(d.wait([] { return QApplication::activePopupWidget() == nullptr; }, "the menu closed"));
        // The register still takes its keys: Ins opens the add dialog.
        d.act([] { press(VK_INSERT); });
        ASSERT_TRUE(dialog_up(d, add_title));
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
    });
}

// Once menu mode is over, by F10 and Escape twice or by a menu opened with the
// mouse and closed with Escape, keys are the register's again: a plain letter
// that is a menu's mnemonic opens no menu, Escape reaches the window.
TEST_F(QtProgramTest, LeavingMenuModeGivesTheKeyboardBackToTheRegister)
{
    run([this](Driver& d) {
        auto no_popup = [] { return QApplication::activePopupWidget() == nullptr; };
        auto bar = [this] { return qobject_cast<QMenuBar*>(pm::qt::widget_for(WinWindowFromID(frame, FID_MENU))); };
        // A closed menu is not enough. The bar can still have an active item, and as long as it
        // does, letters and arrows belong to the menus.
        auto menu_mode_over = [&] { return no_popup() && bar() && !bar()->activeAction(); };
        // Run after both ways of leaving menu mode. U is the mnemonic of the Update menu, so a bar
        // that still held the keyboard would open it. Ins must then reach the register and open
        // the add dialog.
        auto plain_u_opens_nothing_and_ins_works = [&] {
            d.act([] { type("u"); });
            d.settle();
            EXPECT_TRUE(d.get<bool>(no_popup)) << "a plain u opened a menu";
            d.act([] { press(VK_ESC); });
            // Closes a menu that the plain u may have opened after all, so that Ins below is still
            // tried on the window.
            d.act([] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    QTest::keyClick(popup, Qt::Key_Escape);
            });
            d.act([] { press(VK_INSERT); });
            ASSERT_TRUE(dialog_up(d, add_title));
            d.act([] { press(VK_ESC); });
            ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
        };

        d.act([] { press(VK_F10); });
        ASSERT_TRUE(d.wait([] { return QApplication::activePopupWidget() != nullptr; }, "a menu open"));
        // The first Escape closes the menu but leaves the bar lit. The second one leaves the bar.
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait(no_popup, "the menu closed"));
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait(menu_mode_over, "out of the menu bar"));
        plain_u_opens_nothing_and_ins_works();

        d.act([&] {
            QMenuBar* b = bar();
            // Item 1 is the second menu, Update, counting from 0. The click goes to the middle of
            // its place in the bar.
            QTest::mouseClick(b, Qt::LeftButton, {}, b->actionGeometry(b->actions()[1]).center());
        });
        ASSERT_TRUE(d.wait([] { return QApplication::activePopupWidget() != nullptr; }, "the Update menu open"));
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait(no_popup, "the menu closed"));
        // After a menu opened with the mouse, the bar may or may not still hold the focus with a
        // lit item. Escape is sent just in the first case, so it does not go to the register by
        // mistake.
        d.act([] {
            if (QMenuBar* b = qobject_cast<QMenuBar*>(QApplication::focusWidget()); b && b->activeAction())
                QTest::keyClick(b, Qt::Key_Escape);
        });
        ASSERT_TRUE(d.wait(menu_mode_over, "out of the menu bar"));
        plain_u_opens_nothing_and_ins_works();
    });
}

// The system clipboard in the entry dialog: a paste is cut to the field's limit
// (and moves on from a full check number), a numeric field takes only the
// digits, and a selection copied with Ctrl+C is on the clipboard.
TEST_F(QtProgramTest, TheEntryDialogPastesAndCopiesThroughTheClipboard)
{
    run([this](Driver& d) {
        d.act([] { press(VK_INSERT); });
        ASSERT_TRUE(dialog_up(d, add_title));
        d.act([] {
            QGuiApplication::clipboard()->setText(QStringLiteral("1234567"));
            // Pasted into the check number, which has the focus when the dialog opens. Five of the
            // seven digits fit, so 67 is dropped.
            ctrl('v');
        });
        d.settle();
        EXPECT_EQ(d.get<std::string>([this] { return text_of(item(IDC_CHECKNUMBER)); }), "12345");
        EXPECT_EQ(d.get<HWND>([] { return WinQueryFocus(HWND_DESKTOP); }), d.get<HWND>([this] {
            return item(IDC_MONTH);
        })) << "a full check number moves on, as typing does";
        d.act([this] {
            WinSetFocus(HWND_DESKTOP, item(IDC_DOLLARS));
            QGuiApplication::clipboard()->setText(QStringLiteral("$1,250"));
            // The field starts with "0". End and Backspace remove it, so that the result holds the
            // pasted digits alone.
            press(VK_END);
            press(VK_BACKSPACE);
            // Shift+Ins is the second way to paste. The dollar sign and the comma are left out,
            // and $1,250 becomes 1250.
            press(VK_INSERT, KC_SHIFT);
        });
        d.settle();
        EXPECT_EQ(d.get<std::string>([this] { return text_of(item(IDC_DOLLARS)); }), "1250");
        d.act([this] {
            WinSetFocus(HWND_DESKTOP, item(IDC_DESCRIPTION));
            type("Cafe rent");
            press(VK_HOME);
            // From the start of the text, four steps to the right with Shift held select "Cafe",
            // the first four characters.
            for (int i = 0; i < 4; ++i)
                press(VK_RIGHT, KC_SHIFT);
            ctrl('c');
        });
        d.settle();
        EXPECT_EQ(d.get<QString>([] { return QGuiApplication::clipboard()->text(); }), QStringLiteral("Cafe"));
        // What comes from the clipboard is turned into the program's code page:
        // the euro sign has no place there and is left out.
        d.act([] {
            QGuiApplication::clipboard()->setText(QStringLiteral(" \u00e9t\u00e9 \u20ac5"));
            // End drops the selection and moves to the end of the text, so the paste is added
            // there and does not replace "Cafe".
            press(VK_END);
            ctrl('v');
        });
        d.settle();
        // Each accented letter becomes the single byte 0x82, and the blank before the euro sign
        // and the 5 after it both stay.
        EXPECT_EQ(d.get<std::string>([this] { return text_of(item(IDC_DESCRIPTION)); }), "Cafe rent \x82t\x82 5");
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
    });
}

TEST_F(QtProgramTest, AnIdleWindowDoesNotRepaintByItself)
{
    run([this](Driver& d) {
        ASSERT_TRUE(add_entries(d, frame, {{"1", 1, 1, 26, "Rent", 600, 0, false, false}}));
        // The repainting caused by the new entry has to be over before the spy starts, or it would
        // be taken for idle work.
        d.settle();
        std::unique_ptr<harness::MessageSpy> spy;
        d.act([&, this] {
            spy = std::make_unique<harness::MessageSpy>();
            spy->watch(client);
            // The container has a window of its own inside the client, so it must be watched
            // separately.
            spy->watch(hwndCnr);
        });
        // Many turns of an idle loop: nothing asks for a repaint, so none comes.
        for (int i = 0; i < 200; ++i)
            d.settle();
        d.act([&] {
            // Stricter than counting repaints: no recorded message of any kind is accepted for the
            // two windows.
            EXPECT_TRUE(spy->recorded().empty()) << spy->recorded().size() << " messages while idle";
            spy.reset();
        });
    });
}

// In menu mode after F10 and one Escape (the bar lit, no menu open), the arrows
// and a menu's letter still work the menus: they are not taken for the window.
TEST_F(QtProgramTest, MenuKeysStillWorkWhileTheBarIsLit)
{
    run([this](Driver& d) {
        auto bar = [this] { return qobject_cast<QMenuBar*>(pm::qt::widget_for(WinWindowFromID(frame, FID_MENU))); };
        d.act([] { press(VK_F10); });
        ASSERT_TRUE(d.wait([] { return QApplication::activePopupWidget() != nullptr; }, "a menu open"));
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait([] { return QApplication::activePopupWidget() == nullptr; }, "the menu closed"));
        // The bar is lit on File after the Escape, so one step to the right must light the second
        // item without opening it.
        d.act([] { press(VK_RIGHT); });
        d.settle();
        EXPECT_EQ(d.get<QAction*>([&] { return bar()->activeAction(); }), d.get<QAction*>([&] {
            return bar()->actions().value(1);
        })) << "Right moved to the second menu";
        d.act([] { press(VK_DOWN); });
        EXPECT_TRUE(d.wait([] { return QApplication::activePopupWidget() != nullptr; }, "Down opened it"));
        // Back to a lit bar with no menu open, which is the state in which a letter without Alt
        // may open a menu.
        d.act([] { press(VK_ESC); });
        d.settle();
        d.act([] { type("f"); });
        EXPECT_TRUE(d.wait(
            [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->title() == "&File";
            },
            "f opened the File menu"));
        // Leaves in the same two stages, menu first and then bar. A pop-up still open after that
        // is closed directly, so that Ins can reach the register.
        d.act([] { press(VK_ESC); });
        d.settle();
        d.act([] { press(VK_ESC); });
        d.settle();
        d.act([] {
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
        });
        d.act([] { press(VK_INSERT); });
        ASSERT_TRUE(dialog_up(d, add_title));
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
    });
}

// A register file whose entries lie in no date order, more than a block of
// them (so it is read twice, the second time over two blocks), opened from the
// menu: the window shows them in date order with their running balances, keeps
// the file's name and says nothing; changed and saved, the file holds them in
// that order.
TEST_F(QtProgramTest, OpenOfAFileOutOfDateOrderShowsItInDateOrderAndSavesItSo)
{
    // A compile-time constant, so the lambdas below can use it without capturing it.
    constexpr ULONG n = 1500;
    std::string bytes = "--Quorvell--";
    put_ulong(bytes, n);
    for (ULONG i = 0; i < n; ++i) {
        // 37 and 1500 have no common factor, so i * 37 % 1500 gives each number from 0 to 1499
        // once. For i = 1 it is 37, and for i = 41 it is 1517 - 1500 = 17.
        const ULONG d = (i * 37) % n; // every day once, in a scattered order
        // Day number d is turned into a date with months of 28 days and years of 336, so it is
        // valid and unique. For d = 400: 400 / 28 = 14 and 14 % 12 + 1 = month 3, 1 + 400 % 28 =
        // day 9, 90 + 400 / 336 = year 91. The amounts grow with i, so a misplaced entry changes
        // the balances.
        for (ULONG v : {i % 2, i % 3 == 0 ? 1u : 0u, 1 + d / 28 % 12, 1 + d % 28, 90 + d / 336, i + 1, i % 100})
            put_ulong(bytes, v);
        std::string check = i % 2 ? " " : std::to_string(100 + i);
        check.resize(6, '\0');
        std::string description = "e" + std::to_string(i);
        description.resize(50, '\0');
        bytes += check + description;
    }
    {
        std::FILE* f = std::fopen(path("scattered.qvl").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    choose_file(path("scattered.qvl"));
    run([this](Driver& d) {
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(d.wait([] { return entries().size() == n; }, "the file read"));
        d.settle();
        d.act([this] {
            // Putting the entries in order is done silently, without a message box.
            EXPECT_EQ(boxes->count(), 0u);
            EXPECT_EQ(std::string(FileName), path("scattered.qvl"));
            const std::vector<PCNRITEM> shown = entries();
            long long total = 0;
            for (std::size_t k = 0; k < shown.size(); ++k) {
                const PCNRITEM e = shown[k];
                if (k > 0) {
                    const PCNRITEM b = shown[k - 1];
                    // The dates are all different, so the order must be strict: an equal pair
                    // would mean an entry shown twice.
                    ASSERT_LT(std::make_tuple(b->yr, b->mo, b->dy), std::make_tuple(e->yr, e->mo, e->dy)) << k;
                }
                // Everything is added up in cents with 64 bits, so the expected balance does not
                // depend on the program's split into dollars and cents.
                const long long amount = 100LL * e->Amt + e->AmtC;
                total += e->Depst ? amount : -amount;
                // The two stored parts must add up to the signed total, so negative balances are
                // checked as well.
                ASSERT_EQ(100LL * e->currBalance + e->currBalanceC, total) << k;
                const long long m = total < 0 ? -total : total;
                char text[40];
                std::snprintf(text, sizeof text, "%s$%lld.%02lld", total < 0 ? "-" : "", m / 100, m % 100);
                std::string expected = text; // with a comma between groups of three
                // Goes from the decimal point to the left in steps of three while more than three
                // digits remain before the position. "$1234567.05" gets its commas at 5 and then 2
                // and becomes "$1,234,567.05"; "$123.00" gets none.
                for (std::size_t dot = expected.find('.'), at = dot; at > expected.find('$') + 4; at -= 3)
                    expected.insert(at - 3, ",");
                if (m < 100)
                    expected.erase(expected.find('$') + 1, 1); // "$.05"
                ASSERT_EQ(std::string(e->Balance), expected) << k;
            }
            // A change, so that Save writes: the first entry's cleared mark.
            select(shown[0]);
            press(VK_END);
        });
        d.settle();
        d.act([this] {
            // The save below would prove nothing without a change to write, so the test stops here
            // if the toggle did not set the flag.
            ASSERT_EQ(notsaved, 1u);
            command(IDM_SAVE);
        });
        d.settle();
        d.act([this] {
            // The file already has a name, so Save must write it without asking or reporting
            // anything.
            EXPECT_EQ(boxes->count(), 0u);
            std::FILE* f = std::fopen(path("scattered.qvl").c_str(), "rb");
            ASSERT_NE(f, nullptr);
            // The size follows from the layout: 12 bytes of mark and 4 of count make 16, then 84
            // for each entry. A shorter file fails the read.
            std::string saved(16 + 84 * n, '\0');
            ASSERT_EQ(std::fread(saved.data(), 1, saved.size(), f), saved.size());
            std::fclose(f);
            const std::vector<PCNRITEM> shown = entries();
            // The description lies 34 bytes into an entry, after 28 bytes of numbers and 6 of
            // check number, so for k = 2 it starts at 16 + 168 + 34 = 218. The zeros that fill it
            // up end the string. Equal descriptions row by row show that the file has the order of
            // the window.
            for (ULONG k = 0; k < n; ++k)
                ASSERT_EQ(std::string(saved.c_str() + 16 + 84 * k + 34), shown[k]->Description) << k;
        });
    });
}
