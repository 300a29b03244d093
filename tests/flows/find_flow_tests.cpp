// Finding as a message flow: Ctrl+F opens the find dialog, OK searches from the
// selected entry and selects the hit, and the closing repaint refreshes the
// register and scrolls the hit into view; F3 (Find Next) searches on without a
// dialog, and a miss says so in a message box.
#include "tests/flows/flow_fixture.h"

#include "register/view_access.h"

using namespace flows;
using harness::Driver;

namespace {

const std::vector<ULONG> find_messages = {
    WM_COMMAND,
    WM_INITDLG,
    WM_ENABLE,
    WM_SHOW,
    WM_PAINT,
    CM_SETRECORDEMPHASIS,
    CM_SORTRECORD,
    CM_INVALIDATERECORD,
    CM_SCROLLWINDOW,
};

// The closing step of a command: the repaint refreshes and scrolls the
// selected entry into view.
const Table refreshed = {
    {client, WM_PAINT, Paint},
    {cnr, CM_SORTRECORD, Sent},
    {cnr, CM_INVALIDATERECORD, Sent},
    {cnr, CM_SCROLLWINDOW, Sent},
};

const Table find_in_dialog = join({
    {
        {frame, WM_COMMAND, Posted, CheckMp1, MPFROMSHORT(302)},
        {client, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(302)},
    },
    modal_shown(dialog),
    {
        // OK (Enter): the hit is selected, then the dialog goes.
        {dialog, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(DID_OK)},
        {cnr, CM_SETRECORDEMPHASIS, Sent},
        {frame, WM_ENABLE, Sent, CheckMp1, MPFROMSHORT(TRUE)},
        {dialog, WM_SHOW, Sent},
    },
    refreshed,
});

const Table find_next_hit = join({
    {
        {frame, WM_COMMAND, Posted, CheckMp1, MPFROMSHORT(601)},
        {client, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(601)},
        {cnr, CM_SETRECORDEMPHASIS, Sent},
    },
    refreshed,
});

const Table find_next_miss = join({
    {
        {frame, WM_COMMAND, Posted, CheckMp1, MPFROMSHORT(601)},
        {client, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(601)},
    },
    // "Text not found.", closed with Enter; the selection stays. The box is
    // modal to the whole program, as the dialogs are: the main window is
    // disabled while it is up.
    modal_shown(box),
    modal_closed(box, MBID_OK),
    refreshed,
});

std::string selected_description()
{
    PCNRITEM entry = SelectedEntry();
    return entry ? entry->Description : "(nothing selected)";
}

} // namespace

TEST_F(FlowTest, FindThenFindNextUntilNothingIsLeft)
{
    answer_boxes_with_keys();
    run([&](Driver& d) {
        ASSERT_TRUE(add_entry(d, Entry{"101", "Rent", 500, 1}));
        ASSERT_TRUE(add_entry(d, Entry{"102", "Power bill", 40, 5}));
        ASSERT_TRUE(add_entry(d, Entry{"103", "Groceries", 60, 9}));
        ASSERT_TRUE(add_entry(d, Entry{"104", "More power", 30, 12}));
        d.act([] { select(entries().front()); });
        d.settle();

        std::unique_ptr<FlowSpy> spy;
        d.act([&] {
            spy = std::make_unique<FlowSpy>(find_messages);
            ctrl('f');
        });
        ASSERT_TRUE(active(d, "Find..."));
        d.act([] {
            type("POWER"); // the case does not count by default
            press(VK_NEWLINE);
        });
        ASSERT_TRUE(back_in_main_window(d));
        d.settle();
        d.act([&] {
            EXPECT_FLOW(*spy, find_in_dialog, "Ctrl+F, POWER, Enter, from the first entry");
            EXPECT_EQ(selected_description(), "Power bill");
            spy->clear();
            press(VK_F3);
        });
        d.settle();
        d.act([&] {
            EXPECT_FLOW(*spy, find_next_hit, "F3 on \"Power bill\"");
            EXPECT_EQ(selected_description(), "More power");
            spy->clear();
            press(VK_F3);
        });
        ASSERT_TRUE(d.wait([] { return program_window(harness::active_window()) == box; }, "Text not found."));
        d.settle();
        d.act([&] {
            EXPECT_EQ(boxes->last().text, "Text not found.");
            press(VK_NEWLINE);
        });
        ASSERT_TRUE(back_in_main_window(d));
        d.settle();
        d.act([&] {
            EXPECT_FLOW(*spy, find_next_miss, "F3 on the last hit");
            spy.reset();
            EXPECT_EQ(selected_description(), "More power");
        });
    });
}
