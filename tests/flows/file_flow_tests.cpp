// Opening a register and starting a new one as message flows, both from the
// File menu with the keyboard. Open asks for a file in the real file dialog
// and replaces the register without a prompt; New asks about unsaved changes first, and Escape there
// leaves the command at once, without its closing repaint.
#include "tests/flows/flow_fixture.h"
#include "tests/harness/shown_file_dialog.h"

#include "files/document.h"
#include "platform/testing/pm_testing.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

using namespace flows;
using harness::Driver;

namespace {

const std::vector<ULONG> file_messages = {
    WM_INITMENU,
    WM_COMMAND,
    WM_INITDLG,
    WM_SHOW,
    WM_ENABLE,
    WM_PAINT,
    CM_REMOVERECORD,
    CM_ALLOCRECORD,
    CM_INSERTRECORD,
    CM_SORTRECORD,
    CM_INVALIDATERECORD,
};

// A command chosen from the File menu: the menu bar and then the File menu
// (100) open, each announced to the frame, which tells the client; the item's
// command comes to the frame and the client.
Table file_menu_command(USHORT id)
{
    return {
        {frame, WM_INITMENU, Sent, CheckMp1, MPFROMSHORT(FID_MENU)},
        {client, WM_INITMENU, Sent, CheckMp1, MPFROMSHORT(FID_MENU)},
        {frame, WM_INITMENU, Sent, CheckMp1, MPFROMSHORT(100)},
        {client, WM_INITMENU, Sent, CheckMp1, MPFROMSHORT(100)},
        {frame, WM_COMMAND, Posted, CheckMp1, MPFROMSHORT(id)},
        {client, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(id)},
    };
}

// Open in the real file dialog, which takes the main window's input while it
// is up. A file chosen: the entries on screen go, the file's two come in, and
// the closing step's repaint sorts and refreshes them. No prompt, although the
// register had unsaved changes.
const Table open_file = join({
    file_menu_command(102),
    {
        {frame, WM_ENABLE, Sent, CheckMp1, MPFROMSHORT(FALSE)},
        {frame, WM_ENABLE, Sent, CheckMp1, MPFROMSHORT(TRUE)},
        {cnr, CM_REMOVERECORD, Sent},
        {cnr, CM_ALLOCRECORD, Sent}, // the file's two entries, each allocated, then inserted together
        {cnr, CM_ALLOCRECORD, Sent},
        {cnr, CM_INSERTRECORD, Sent},
        {client, WM_PAINT, Paint},
        {cnr, CM_SORTRECORD, Sent},
        {cnr, CM_INVALIDATERECORD, Sent},
    },
});

// Open, the dialog cancelled: the register stays; the closing step still
// repaints it (one entry: nothing to sort).
const Table open_cancelled = join({
    file_menu_command(102),
    {
        {frame, WM_ENABLE, Sent, CheckMp1, MPFROMSHORT(FALSE)},
        {frame, WM_ENABLE, Sent, CheckMp1, MPFROMSHORT(TRUE)},
        {client, WM_PAINT, Paint},
        {cnr, CM_INVALIDATERECORD, Sent},
    },
});

// The prompt of New, up over the disabled main window, painted, and answered.
Table new_prompt(ULONG command)
{
    return join({modal_shown(box), modal_closed(box, command)});
}

// New, No: the register is emptied and the repaint refreshes the empty view.
const Table new_register_no = join({
    file_menu_command(101),
    new_prompt(MBID_NO),
    {
        {cnr, CM_REMOVERECORD, Sent},
        {client, WM_PAINT, Paint},
        {cnr, CM_INVALIDATERECORD, Sent},
    },
});

// New, Escape: nothing removed, and no repaint either.
const Table new_register_cancelled = join({
    file_menu_command(101),
    new_prompt(DID_CANCEL),
});

// The real file dialog, while it is up.
QDialog* file_dialog()
{
    return harness::shown_file_dialog();
}

} // namespace

TEST_F(FlowTest, OpenFromTheFileMenuInTheFileDialog)
{
    // A register file of two entries, made by the program.
    choose_file(path("household.qvl"));
    run([&](Driver& d) {
        ASSERT_TRUE(add_entry(d, "101", "Rent", 500));
        ASSERT_TRUE(add_entry(d, "102", "Power", 40));
        d.act([] { ctrl('s'); });
        ASSERT_TRUE(d.wait([] { return notsaved == 0; }, "the register saved"));
        d.act([] { alt('x'); });
        ASSERT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the program to end"));
    });
    std::filesystem::remove(path("quorvell.ini")); // start empty again

    answer_boxes_with_keys();                 // a prompt would wait, and show in the table
    pm::testing::set_file_dialog_handler({}); // the real dialog
    struct {
        const char* name;
        const char* typed; // in the name field, then Enter; null: Escape
        const Table& expected;
        std::vector<std::string> after;
    } const cases[] = {
        {"Alt+F, O, household.qvl typed, Enter", "household.qvl", open_file, {"Rent", "Power"}},
        {"Alt+F, O, Escape", nullptr, open_cancelled, {"Unsaved"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](Driver& d) {
            ASSERT_TRUE(add_entry(d, "7", "Unsaved", 1));
            std::unique_ptr<FlowSpy> spy;
            d.act([&] {
                spy = std::make_unique<FlowSpy>(file_messages);
                alt('f');
            });
            ASSERT_TRUE(d.wait([] { return menu_open(); }, "the File menu"));
            d.act([] { type("o"); });
            ASSERT_TRUE(d.wait([] { return file_dialog() != nullptr; }, "the file dialog"));
            d.act([&] {
                QWidget* dialog = file_dialog();
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                if (c.typed) {
                    edit->setFocus();
                    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
                    QTest::keyClick(edit, Qt::Key_Return);
                } else {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                }
            });
            ASSERT_TRUE(d.wait([] { return file_dialog() == nullptr; }, "the file dialog closed"));
            ASSERT_TRUE(back_in_main_window(d));
            d.settle();
            d.act([&] {
                EXPECT_FLOW(*spy, c.expected, c.name);
                spy.reset();
                EXPECT_EQ(descriptions(), c.after);
                EXPECT_EQ(boxes->count(), 0u);
            });
            d.act([] { alt('x'); });
            if (c.typed) {
                ASSERT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the program to end"));
            } else {
                ASSERT_TRUE(prompt_up(d)); // the unsaved entry is still protected
                d.act([] { type("n"); });
                ASSERT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the program to end"));
            }
        });
        std::filesystem::remove(path("quorvell.ini"));
    }
}

TEST_F(FlowTest, NewFromTheFileMenuAsksAboutUnsavedChanges)
{
    answer_boxes_with_keys();
    run([&](Driver& d) {
        ASSERT_TRUE(add_entry(d, "101", "Rent", 500));
        struct {
            const char* name;
            USHORT key; // in the prompt: 'n', or VK_ESC
            const Table& expected;
            size_t entries_after;
        } const cases[] = {
            {"Alt+F, N, Escape", VK_ESC, new_register_cancelled, 1},
            {"Alt+F, N, No", 'n', new_register_no, 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<FlowSpy> spy;
            d.act([&] {
                spy = std::make_unique<FlowSpy>(file_messages);
                alt('f');
            });
            ASSERT_TRUE(d.wait([] { return menu_open(); }, "the File menu"));
            d.act([] { type("n"); });
            ASSERT_TRUE(prompt_up(d));
            d.settle();
            d.act([&] {
                EXPECT_EQ(boxes->last().text, "The current file is not saved.\nSave?");
                if (c.key == VK_ESC)
                    press(VK_ESC);
                else
                    type(std::string(1, static_cast<char>(c.key)));
            });
            ASSERT_TRUE(back_in_main_window(d));
            d.settle();
            d.act([&] {
                EXPECT_FLOW(*spy, c.expected, c.name);
                spy.reset();
                EXPECT_EQ(entries().size(), c.entries_after);
            });
        }
    });
}
