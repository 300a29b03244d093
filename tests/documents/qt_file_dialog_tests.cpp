// The real file dialog on the Qt half (offscreen): Open lists register files
// whatever the case of their extension, a name typed and Enter opens it, Escape
// cancels, Save as asks before it replaces a file, Enter presses the push
// button that has the focus and only opens a directory chosen in the list, and
// a quit ends the dialog, all on the program's own loop.
#include "qt_file_dialog_fixture.h"

#include "files/document.h"
#include "platform/testing/pm_testing.h"
#include "resources/quorvell_ids.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>

using namespace documents;
using harness::Driver;

namespace {

// The names the dialog lists in the directory it shows, sorted.
std::vector<std::string> listed()
{
    // Returns the names in byte order, so tests can compare them without relying on the view's
    // order. The list is empty while there is no dialog or model, which lets a wait poll it.
    std::vector<std::string> names;
    QDialog* dialog = file_dialog();
    auto* view = dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
    if (!view || !view->model())
        return names;
    QAbstractItemModel* model = view->model();
    // Rows are counted under the view's root index, the directory on show; without it the model
    // would give its own top level.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names.push_back(model->index(row, 0, view->rootIndex()).data().toString().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

// Types a name into the dialog's name field as the user does, then Enter.
void type_name_and_enter(const std::string& name)
{
    auto* edit = file_dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting everything first makes the typed keys replace what the field holds. This matters
    // when a name is typed a second time into the same dialog.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(name));
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Checks the filter and the modal state together: two register files listed, the text file left
// out, and the main window disabled until the dialog has gone.
TEST_F(QtFileDialogTest, OpenListsRegisterFilesOfEitherCaseAndOpensTheOneTyped)
{
    put("upper.QVL", register_bytes(A));
    put("lower.qvl", register_bytes(B));
    put("notes.txt", "not a register");
    run([&, this](Driver& d) {
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(dialog_up(d));
        EXPECT_TRUE(d.wait(
            [] {
                // The whole list is compared, so notes.txt showing up would fail the wait as
                // surely as a missing register.
                return listed() == std::vector<std::string>{"lower.qvl", "upper.QVL"};
            },
            "lower.qvl and upper.QVL listed, notes.txt not"))
            << "listed: " << ::testing::PrintToString(d.get<std::vector<std::string>>(listed));
        EXPECT_FALSE(d.get<bool>([this] { return WinIsWindowEnabled(frame) != 0; }))
            << "the main window takes no input behind the dialog";
        // Only the bare name is typed; the dialog completes it with the directory it shows, as the
        // full path in the state below proves.
        d.act([] { type_name_and_enter("upper.QVL"); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        EXPECT_EQ(state(d), named(path("upper.QVL"), 0, entries_of(A)));
        // The window must take input again once the dialog is closed, or the program could not be
        // used any further.
        EXPECT_TRUE(d.get<bool>([this] { return WinIsWindowEnabled(frame) != 0; }));
        EXPECT_TRUE(exit_program(d));
    });
}

TEST_F(QtFileDialogTest, EscapeCancelsOpenAndChangesNothing)
{
    put("a.qvl", register_bytes(A));
    run([&, this](Driver& d) {
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(dialog_up(d));
        d.act([] { QTest::keyClick(file_dialog(), Qt::Key_Escape); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        // Still the state of a fresh start: no entries, no changes and an empty name.
        EXPECT_EQ(state(d), unnamed(0, {}, ""));
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_TRUE(exit_program(d));
    });
}

// Enter on a button that has the focus presses that button, as Space does.
void enter_on_button(const QString& text)
{
    // Buttons are found by their label without the "&" that marks the access key. The label is a
    // copy, so removing the "&" leaves the button as it is. A label that is not found fails the
    // assertion before the null pointer is used.
    QPushButton* found = nullptr;
    for (QPushButton* b : file_dialog()->findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')) == text)
            found = b;
    ASSERT_NE(found, nullptr) << text.toStdString();
    found->setFocus();
    QTest::keyClick(found, Qt::Key_Return);
}

// Tries both buttons in one run. Cancel goes first, while the register is still empty, so a
// wrongly opened file would show in the state before Open is tried.
TEST_F(QtFileDialogTest, EnterOnTheFocusedOpenOrCancelButtonPressesIt)
{
    put("a.qvl", register_bytes(A));
    run([&, this](Driver& d) {
        // Cancel first: the dialog goes, nothing is opened.
        d.act([this] { command(102); });
        ASSERT_TRUE(dialog_up(d));
        d.act([] { enter_on_button(QStringLiteral("Cancel")); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed by Cancel"));
        d.settle();
        EXPECT_EQ(state(d), unnamed(0, {}, ""));
        // Open, with the name in the field.
        d.act([this] { command(102); });
        ASSERT_TRUE(dialog_up(d));
        d.act([] {
            auto* edit = file_dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            // The text is set directly, with no Enter in the field, so the dialog can only be
            // accepted by the key on the button.
            edit->setText(QStringLiteral("a.qvl"));
            enter_on_button(QStringLiteral("Open"));
        });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed by Open"));
        d.settle();
        EXPECT_EQ(state(d), named(path("a.qvl"), 0, entries_of(A)));
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_TRUE(exit_program(d));
    });
}

// Answers the question first with No and then with Yes in the same dialog. No must return to the
// dialog with the old file intact; Yes must write the register and close it.
TEST_F(QtFileDialogTest, SaveAsAsksBeforeReplacingAFile)
{
    put("old.qvl", register_bytes(B));
    run([&, this](Driver& d) {
        typed_entries(d);
        // Counted after the entries are typed, so the later checks for one and two more boxes
        // cover only the questions asked here.
        const size_t before = d.get<size_t>([this] { return boxes->count(); });
        // No: back in the dialog, the old file untouched.
        d.act([this] {
            boxes->answer_next(MBID_NO);
            command(IDM_SAVEAS);
        });
        ASSERT_TRUE(dialog_up(d));
        d.act([] { type_name_and_enter("old.qvl"); });
        // The count shows that the question was asked, and the dialog being up shows that No led
        // back to it; the second name is typed into it below.
        EXPECT_TRUE(d.wait([&, this] { return boxes->count() == before + 1 && file_dialog() != nullptr; },
            "the question, then the dialog again"));
        {
            const pm::testing::MessageBoxInfo box =
                d.get<pm::testing::MessageBoxInfo>([this] { return boxes->last(); });
            EXPECT_EQ(box.text, "old.qvl already exists.\nDo you want to replace it?");
            // Only these style bits are compared, leaving others such as the icon free. With the
            // second button as the default, Enter alone answers No and replaces nothing.
            EXPECT_EQ(box.style & (MB_YESNO | MB_DEFBUTTON2), ULONG(MB_YESNO | MB_DEFBUTTON2));
        }
        EXPECT_EQ(contents("old.qvl"), register_bytes(B));
        // Yes: replaced by the register.
        d.act([this] {
            // The dialog is already up, so the answer and the name go in one step, with the answer
            // queued before Enter raises the question.
            boxes->answer_next(MBID_YES);
            type_name_and_enter("old.qvl");
        });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        // Two in all: the question is asked again for the second try, as the earlier No is not
        // remembered.
        EXPECT_EQ(d.get<size_t>([this] { return boxes->count(); }), before + 2);
        EXPECT_EQ(state(d), named(path("old.qvl"), 0, entries_of(TYPED)));
        EXPECT_EQ(contents("old.qvl"), register_bytes(TYPED));
        EXPECT_TRUE(exit_program(d));
    });
}

// The counterpart of replacing: a name no file has yet is saved with no box shown, and the program
// then exits with no answer queued.
TEST_F(QtFileDialogTest, SaveAsToANewNameAsksNothing)
{
    run([&, this](Driver& d) {
        typed_entries(d);
        new_boxes(d);
        d.act([this] { command(IDM_SAVEAS); });
        ASSERT_TRUE(dialog_up(d));
        d.act([] { type_name_and_enter("fresh.qvl"); });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_EQ(contents("fresh.qvl"), register_bytes(TYPED));
        EXPECT_TRUE(exit_program(d));
    });
}

namespace {

// Returns null when there is no dialog or no such button, so a wait can call it while the dialog
// changes.
QPushButton* dialog_button(const QString& text)
{
    QDialog* dialog = file_dialog();
    for (QPushButton* b : dialog ? dialog->findChildren<QPushButton*>() : QList<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')) == text)
            return b;
    return nullptr;
}

// A name in the field, as typed, without Enter.
void type_name(const std::string& name)
{
    // Leaves the focus in the name field, which is where the Tab keys in the next test start
    // counting.
    auto* edit = file_dialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(name));
}

} // namespace

// Guards against Enter acting on Save while the focus is on Cancel. A name is typed first, so that
// a wrongly pressed Save would really write a file.
TEST_F(QtFileDialogTest, TabToCancelTakesTheEmphasisAndEnterCancelsWithANameTyped)
{
    run([&, this](Driver& d) {
        typed_entries(d); // something to save
        d.act([this] { command(104); });
        ASSERT_TRUE(dialog_up(d));
        d.act([] {
            type_name("kept.qvl");
            // The focus widget is looked up again for every key, since each Tab moves the focus; a
            // pointer kept from the first would send the next keys to the wrong widget.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to the types
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to Save
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to Cancel
        });
        // Asserted before Enter is sent, because with the focus elsewhere the key would test some
        // other widget.
        ASSERT_TRUE(
            d.wait([] { return dialog_button("Cancel") && QApplication::focusWidget() == dialog_button("Cancel"); },
                "the focus on Cancel"));
        d.act([] {
            // Both buttons are checked, since the look has to move with the focus: one button
            // gains the emphasis and the other gives it up.
            EXPECT_TRUE(dialog_button("Cancel")->isDefault()) << "Cancel does not look the default";
            EXPECT_FALSE(dialog_button("Save")->isDefault()) << "Save still looks the default";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.settle();
        EXPECT_FALSE(exists("kept.qvl")) << "Enter on Cancel saved the register";
        // The typed entries are still unsaved, so exit will ask; the answer is queued beforehand.
        d.act([this] { boxes->answer_next(MBID_NO); }); // not saved: leave it so
        EXPECT_TRUE(exit_program(d));
    });
}

// With a name already in the field, Enter on a directory could be taken as Save. The test expects
// the directory to be opened instead, with the dialog still up and no file written.
TEST_F(QtFileDialogTest, EnterOnADirectoryInTheListOpensItAndSavesNothing)
{
    std::filesystem::create_directory(path("sub"));
    run([&, this](Driver& d) {
        typed_entries(d); // something to save
        d.act([this] { command(104); });
        ASSERT_TRUE(dialog_up(d));
        d.act([] { type_name("kept.qvl"); });
        ASSERT_TRUE(d.wait(
            [] {
                // Kept in a variable because both iterators must come from the same vector; two
                // calls of listed() would give two.
                const std::vector<std::string> names = listed();
                return std::find(names.begin(), names.end(), "sub") != names.end();
            },
            "sub listed"));
        d.act([] {
            auto* view = file_dialog()->findChild<QListView*>(QStringLiteral("listView"));
            ASSERT_NE(view, nullptr);
            // The search starts at the first row of the directory shown. By default match() stops
            // at its first hit, so a size of 1 means that the row was found.
            const QModelIndexList sub =
                view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole, "sub");
            ASSERT_EQ(sub.size(), 1);
            view->setFocus();
            // The row is made current before Enter, as the key acts on the current row and not on
            // the one found.
            view->setCurrentIndex(sub.front());
            QTest::keyClick(view, Qt::Key_Return);
        });
        d.settle();
        EXPECT_NE(d.get<QDialog*>([] { return file_dialog(); }), nullptr) << "the dialog closed";
        // Looks in both directories, because a wrong save could have used the directory just
        // entered or the one shown before.
        EXPECT_FALSE(exists("sub/kept.qvl")) << "Enter on the directory saved the register into it";
        EXPECT_FALSE(exists("kept.qvl"));
        d.act([] {
            // If the dialog has wrongly closed, the check above has already failed, and sending a
            // key to a null widget would hide that behind a crash.
            if (file_dialog())
                QTest::keyClick(file_dialog(), Qt::Key_Escape);
        });
        EXPECT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the dialog closed"));
        d.act([this] { boxes->answer_next(MBID_NO); }); // not saved: leave it so
        EXPECT_TRUE(exit_program(d));
    });
}

// The quit arrives while the dialog runs its own loop inside the program's. It has to end the
// inner loop and still reach the outer one, so the test waits for the outer loop to see it and
// needs no exit command.
TEST_F(QtFileDialogTest, AQuitWhileTheDialogIsUpEndsItAndThenTheProgram)
{
    put("a.qvl", register_bytes(A));
    run([&, this](Driver& d) {
        d.act([this] { command(IDM_OPEN); });
        ASSERT_TRUE(dialog_up(d));
        // Posted without a window, so it goes to the queue itself and not to the dialog or the
        // frame.
        d.act([] { WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr); });
        EXPECT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the outer loop to take the quit"));
    });
    // Checked after the run: the dialog must not outlive the program that showed it.
    EXPECT_EQ(file_dialog(), nullptr);
    EXPECT_EQ(std::string(FileName), "") << "nothing was opened";
    EXPECT_EQ(contents("a.qvl"), register_bytes(A));
}
