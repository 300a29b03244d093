// The real file dialog on the Qt half (offscreen), with names that are not valid
// UTF-8: a file name is the system's bytes, and the dialog lists every one,
// shows it as well as it can be read, and hands the program exactly the bytes of
// the one chosen, through keys as the user gives them.
#include "qt_file_dialog_fixture.h"

#include "files/document.h"
#include "platform/qt/file_chooser.h"
#include "platform/testing/pm_testing.h"
#include "resources/quorvell_ids.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>

using namespace documents;
using harness::Driver;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class QtFileDialogBytesTest : public QtFileDialogTest { };

// Finds the list by its object name, which the dialog must keep. Returns null while no dialog is
// up, so polling conditions can call it at any time.
QListView* list_view()
{
    QDialog* dialog = file_dialog();
    return dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
}

// The names the dialog lists, as shown (UTF-8), in the order shown.
std::vector<std::string> listed()
{
    // Reads the model's top-level rows and keeps their order, because the tests choose by row
    // number. With no dialog or no model the result is empty, so a wait on an expected list simply
    // tries again.
    std::vector<std::string> names;
    QListView* view = list_view();
    if (!view || !view->model())
        return names;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        names.push_back(view->model()->index(row, 0).data().toString().toStdString());
    return names;
}

// In the list: Home, Down `downs` times, then Enter.
void choose_in_list(int downs)
{
    QListView* view = list_view();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    // Home puts the current row at 0 whatever was current before, so the number of Downs is the
    // row chosen: 0 takes the first name, 1 the second.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
}

// The hex escape ends at the full stop, which is not a hex digit; a letter from a to f right after
// it would be taken into the escape.
const std::string kCafeLatin1 = "caf\xe9.qvl";    // "café" in ISO 8859-1: not UTF-8
const std::string kCafeOther = "caf\xe8.qvl";     // shown the same, another file
const std::string kShown = "caf\xef\xbf\xbd.qvl"; // the unreadable byte shown as U+FFFD

} // namespace

// Follows one unreadable name all the way: shown with a replacement character, chosen by key,
// opened under its real bytes, and stored in the settings as those bytes.
TEST_F(QtFileDialogBytesTest, OpenListsANameThatIsNotUtf8AndOpensThatFile)
{
    put(kCafeLatin1, register_bytes(A));
    put("plain.qvl", register_bytes(B));
    run([&, this](Driver& d) {
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(dialog_up(d));
        EXPECT_TRUE(d.wait(
            [] {
                // Comparing the whole list also fixes the order, which makes row 0 the unreadable
                // name when it is chosen next.
                return listed() == std::vector<std::string>{kShown, "plain.qvl"};
            },
            "both files listed"))
            << "listed: " << ::testing::PrintToString(d.get<std::vector<std::string>>(listed));
        d.act([] { choose_in_list(0); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        EXPECT_EQ(state(d), named(path(kCafeLatin1), 0, entries_of(A)));
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_TRUE(exit_program(d));
    });
    // The last file is stored as its bytes too.
    EXPECT_EQ(profile_items()["LastFile"], path(kCafeLatin1));
}

// The shown text cannot tell these files apart, so a dialog that turned the text back into a name
// could not open both. The different contents, A and B, prove which one was read.
TEST_F(QtFileDialogBytesTest, TwoNamesShownAlikeOpenEachItsOwnFile)
{
    put(kCafeOther, register_bytes(B));
    put(kCafeLatin1, register_bytes(A));
    run([&, this](Driver& d) {
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(dialog_up(d));
        // Both rows read the same, so this wait shows only that two files are listed; the opens
        // that follow check their order.
        EXPECT_TRUE(d.wait([] { return listed() == std::vector<std::string>{kShown, kShown}; }, "both listed"));
        // Alike as shown, in the order of their bytes: \xe8 first.
        d.act([] { choose_in_list(1); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        EXPECT_EQ(state(d), named(path(kCafeLatin1), 0, entries_of(A)));
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(dialog_up(d));
        d.act([] { choose_in_list(0); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        // Row 0 this time, after row 1 above: the second Open must give the other file and replace
        // the first one's entries.
        EXPECT_EQ(state(d), named(path(kCafeOther), 0, entries_of(B)));
        EXPECT_TRUE(exit_program(d));
    });
}

TEST_F(QtFileDialogBytesTest, ADirectoryWhoseNameIsNotUtf8IsEnteredAndItsFileOpened)
{
    // The byte 0xFF never occurs in UTF-8, so the name is unreadable under any reading of it as
    // such. Mode 0700 lets the owner enter the directory and create the file in it.
    ASSERT_EQ(mkdir(path("d\xff").c_str(), 0700), 0);
    put("d\xff/inner.qvl", register_bytes(A));
    run([&, this](Driver& d) {
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(dialog_up(d));
        // The directory is the only row, so choosing row 0 enters it, and no row for the parent
        // directory is expected.
        EXPECT_TRUE(d.wait([] { return listed() == std::vector<std::string>{"d\xef\xbf\xbd"}; }, "the directory"));
        d.act([] { choose_in_list(0); });
        // Each change of directory is waited for before the next key; otherwise the key could act
        // on the rows of the directory just left.
        EXPECT_TRUE(d.wait([] { return listed() == std::vector<std::string>{"inner.qvl"}; }, "its file"));
        // Backspace goes back up, and Enter into it again.
        d.act([] { QTest::keyClick(list_view(), Qt::Key_Backspace); });
        EXPECT_TRUE(d.wait([] { return listed() == std::vector<std::string>{"d\xef\xbf\xbd"}; }, "back up"));
        d.act([] { choose_in_list(0); });
        EXPECT_TRUE(d.wait([] { return listed() == std::vector<std::string>{"inner.qvl"}; }, "its file again"));
        d.act([] { choose_in_list(0); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        // The path must hold the directory's raw byte, not the three bytes of the character shown
        // for it.
        EXPECT_EQ(state(d), named(path("d\xff/inner.qvl"), 0, entries_of(A)));
        EXPECT_TRUE(exit_program(d));
    });
}

TEST_F(QtFileDialogBytesTest, SaveAsOverANameThatIsNotUtf8ReplacesThatFile)
{
    put(kCafeLatin1, register_bytes(B));
    run([&, this](Driver& d) {
        typed_entries(d);
        const size_t before = d.get<size_t>([this] { return boxes->count(); });
        d.act([this] {
            // Queued before the dialog opens, because the question about replacing comes up while
            // the dialog is still running.
            boxes->answer_next(MBID_YES);
            command(IDM_SAVEAS);
        });
        ASSERT_TRUE(dialog_up(d));
        d.act([] { choose_in_list(0); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        const pm::testing::MessageBoxInfo box = d.get<pm::testing::MessageBoxInfo>([this] { return boxes->last(); });
        EXPECT_EQ(d.get<size_t>([this] { return boxes->count(); }), before + 1) << "asked before replacing";
        // Only the text after the name is compared, so the test does not fix how the unreadable
        // name appears in the question.
        EXPECT_NE(box.text.find(" already exists.\nDo you want to replace it?"), std::string::npos) << box.text;
        EXPECT_EQ(state(d), named(path(kCafeLatin1), 0, entries_of(TYPED)));
        EXPECT_EQ(contents(kCafeLatin1), register_bytes(TYPED));
        // A name rebuilt from the shown text would have made a second file beside the old one, and
        // the listing would then have two names.
        EXPECT_EQ(files(), std::vector<std::string>{kCafeLatin1}) << "no other file was made";
        EXPECT_TRUE(exit_program(d));
    });
}

TEST_F(QtFileDialogBytesTest, OpenOfANameThatIsNotThereSaysSoAndStaysInTheDialog)
{
    put("a.qvl", register_bytes(A));
    run([&, this](Driver& d) {
        // Empties the record of boxes, so the one read after the dialog's message is that message
        // alone.
        new_boxes(d);
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(dialog_up(d));
        d.act([] {
            auto* edit = file_dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            QTest::keyClicks(edit, QStringLiteral("missing.qvl"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // Both conditions are needed: the message must have been shown, and the dialog must be up
        // again to receive the Escape sent below.
        EXPECT_TRUE(d.wait([&, this] { return boxes->count() > 0 && file_dialog() != nullptr; },
            "the message, then the dialog again"));
        EXPECT_EQ(
            new_boxes(d), std::vector<std::string>{"missing.qvl\nFile not found.\nCheck the name and try again."});
        d.act([] { QTest::keyClick(file_dialog(), Qt::Key_Escape); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        EXPECT_EQ(state(d), unnamed(0, {}, ""));
        EXPECT_TRUE(exit_program(d));
    });
}

// Calls the matcher directly, without starting the program. "*" may take no bytes, as in ".qvl",
// and "?" takes exactly one: with "?.qvl" and "ab.qvl" it takes the a, and the full stop then
// fails against the b. For "a*b*c", "aXbYbZc" fits because the stars can take "X" and "YbZ"'s
// parts around a b, while "aXbYbZ" has no final c.
TEST(FileDialogMask, MatchesBytesWithLettersOfEitherCase)
{
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.QVL", "a.qvl", true}, {"*.QVL", "a.QvL", true}, {"*.QVL", "a.qvl.txt", false},
        {"*.QVL", "caf\xe9.qvl", true}, {"*.QVL", ".qvl", true}, {"?.qvl", "ab.qvl", false},
        {"?.qvl", "\xe9.qvl", true}, {"*", "", true}, {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},
        {"\xe9*", "\xc9x", false}, // only a-z fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(pm::qt::mask_matches(c.mask, c.name), c.matches) << c.mask << " / " << c.name;
}
