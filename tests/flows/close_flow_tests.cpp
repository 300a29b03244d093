// Closing with unsaved changes as a message flow: Alt+X (command 106) or the
// frame's own close both arrive as WM_CLOSE at the client, which asks in a
// message box; Yes saves (asking for a name first when the register has none)
// and ends, No ends without saving, Cancel goes back to the register. Ending
// empties the register view and posts WM_QUIT.
#include "tests/flows/flow_fixture.h"

#include "files/document.h"
#include "platform/qt/qt_backend.h"

#include <QWidget>

#include <filesystem>

using namespace flows;
using harness::Driver;

namespace {

const std::vector<ULONG> close_messages = {
    WM_COMMAND,
    WM_SYSCOMMAND,
    WM_CLOSE,
    WM_INITDLG,
    WM_ENABLE,
    WM_SHOW,
    WM_PAINT,
    CM_REMOVEDETAILFIELDINFO,
    CM_REMOVERECORD,
};

// Alt+X: the accelerator's Exit command, which posts WM_CLOSE to the client.
const Table exit_command = {
    {frame, WM_COMMAND, Posted, CheckMp1, MPFROMSHORT(106)},
    {client, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(106)},
    {client, WM_CLOSE, Posted},
};

// The frame's own close (the title bar's close button, the window manager).
const Table frame_close = {
    {frame, WM_SYSCOMMAND, Posted, CheckMp1, MPFROMSHORT(SC_CLOSE)},
    {client, WM_CLOSE, Posted},
};

// The prompt, up over the disabled main window, and painted.
const Table prompt = modal_shown(box);

// The Exit command's closing step invalidated the client: it is painted while
// the prompt's loop runs.
const Table painted_under_prompt = {
    {client, WM_PAINT, Paint},
};

// The answer reaches the box as its button's command; Escape is DID_CANCEL,
// which the box answers with MBID_CANCEL.
Table answered(ULONG mbid)
{
    return modal_closed(box, mbid);
}

// Ending: the columns and entries leave the register view, then WM_QUIT.
const Table shut_down = {
    {cnr, CM_REMOVEDETAILFIELDINFO, Sent},
    {cnr, CM_REMOVERECORD, Sent},
};

// Nothing to save: no prompt. The Exit command's closing step has
// invalidated the client, and the window manager hands out WM_QUIT only once
// nothing else waits, so that paint still comes, after the view was emptied.
const Table exit_unchanged = join({exit_command, shut_down, {{client, WM_PAINT, Paint}}});
const Table frame_close_unchanged = join({frame_close, shut_down});

enum class Close { AltX, FrameClose };

struct CloseCase {
    const char* name;
    Close how;
    char key; // typed in the prompt; 0 for Escape
    Table expected;
    bool ends;
    bool saved;
    bool asks_for_a_name = saved; // Yes on an unnamed register: the Save as dialog
};

} // namespace

TEST_F(FlowTest, CloseWithUnsavedChanges)
{
    const CloseCase cases[] = {
        {"Alt+X, No", Close::AltX, 'n',
            join({exit_command, prompt, painted_under_prompt, answered(MBID_NO), shut_down}), true, false},
        {"Alt+X, Yes (Save as, a name chosen)", Close::AltX, 'y',
            join({exit_command, prompt, painted_under_prompt, answered(MBID_YES), shut_down}), true, true},
        // The Save as dialog cancelled: nothing was saved, so the program stays,
        // rather than lose the entry.
        {"Alt+X, Yes, Save as cancelled", Close::AltX, 'y',
            join({exit_command, prompt, painted_under_prompt, answered(MBID_YES)}), false, false, true},
        {"Alt+X, Escape", Close::AltX, 0, join({exit_command, prompt, painted_under_prompt, answered(DID_CANCEL)}),
            false, false},
        {"frame close, No", Close::FrameClose, 'n', join({frame_close, prompt, answered(MBID_NO), shut_down}), true,
            false},
        {"frame close, Escape", Close::FrameClose, 0, join({frame_close, prompt, answered(DID_CANCEL)}), false, false},
    };
    int number = 0;
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = path("saved-" + std::to_string(++number) + ".qvl");
        answer_boxes_with_keys();
        if (c.saved)
            choose_file(file);
        else if (c.asks_for_a_name)
            cancel_file_dialog();
        run([&](Driver& d) {
            ASSERT_TRUE(add_entry(d, "101", "Rent", 500));
            std::unique_ptr<FlowSpy> spy;
            d.act([&] {
                spy = std::make_unique<FlowSpy>(close_messages);
                if (c.how == Close::AltX)
                    alt('x');
                else
                    pm::qt::widget_for(frame)->close();
            });
            ASSERT_TRUE(prompt_up(d));
            d.settle();
            d.act([&] {
                EXPECT_EQ(boxes->last().text, "The current file is not saved,\nSave?");
                if (c.key)
                    type(std::string(1, c.key));
                else
                    press(VK_ESC);
            });
            if (c.ends) {
                ASSERT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the program to end"));
            } else {
                ASSERT_TRUE(back_in_main_window(d));
                d.settle();
            }
            d.act([&] {
                EXPECT_FLOW(*spy, c.expected, c.name);
                spy.reset();
                if (!c.ends) {
                    // Still running, the entry still there and still unsaved.
                    EXPECT_EQ(entries().size(), 1u);
                    EXPECT_NE(notsaved, 0u);
                    EXPECT_FALSE(d.quit_seen());
                }
            });
            if (!c.ends) {
                // Closed for good, without saving.
                d.act([] { alt('x'); });
                ASSERT_TRUE(prompt_up(d));
                d.act([] { type("n"); });
                ASSERT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the program to end"));
            }
        });
        EXPECT_EQ(std::filesystem::exists(file), c.saved) << file;
        EXPECT_EQ(file_dialogs.size(), c.asks_for_a_name ? 1u : 0u);
        file_dialogs.clear();
        std::filesystem::remove(path("quorvell.ini"));
    }
}

TEST_F(FlowTest, CloseWithNothingToSaveEndsWithoutAPrompt)
{
    for (Close how : {Close::AltX, Close::FrameClose}) {
        SCOPED_TRACE(how == Close::AltX ? "Alt+X" : "frame close");
        answer_boxes_with_keys(); // a prompt would wait, and show in the table
        run([&](Driver& d) {
            std::unique_ptr<FlowSpy> spy;
            d.act([&] {
                spy = std::make_unique<FlowSpy>(close_messages);
                if (how == Close::AltX)
                    alt('x');
                else
                    pm::qt::widget_for(frame)->close();
            });
            ASSERT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the program to end"));
            d.act([&] {
                if (how == Close::AltX)
                    EXPECT_FLOW(*spy, exit_unchanged, "Alt+X, unchanged register");
                else
                    EXPECT_FLOW(*spy, frame_close_unchanged, "frame close, unchanged register");
                spy.reset();
                EXPECT_EQ(boxes->count(), 0u);
            });
        });
    }
}
