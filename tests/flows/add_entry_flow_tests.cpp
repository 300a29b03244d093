// Adding entries as a message flow: Ins gives command 201, the add dialog comes
// up over a disabled main window, each Add puts an entry into the register view
// and refreshes it behind the dialog, and Done closes the dialog, after which
// the main window's repaint refreshes the register once more.
#include "tests/flows/flow_fixture.h"

using namespace flows;
using harness::Driver;

namespace {

const std::vector<ULONG> add_messages = {
    WM_COMMAND,
    WM_INITDLG,
    WM_ENABLE,
    WM_SHOW,
    WM_PAINT,
    CM_ALLOCRECORD,
    CM_INSERTRECORD,
    CM_SORTRECORD,
    CM_INVALIDATERECORD,
};

const Table add_two_entries = {
    // Ins: the accelerator's command reaches the frame from the queue and the
    // client from the frame.
    {frame, WM_COMMAND, Posted, CheckMp1, MPFROMSHORT(201)},
    {client, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(201)},
    {dialog, WM_INITDLG, Sent},
    {frame, WM_ENABLE, Sent, CheckMp1, MPFROMSHORT(FALSE)}, // the dialog is modal
    {dialog, WM_SHOW, Sent},
    {dialog, WM_PAINT, Paint},
    // Add (Enter, the default button) with the first entry typed.
    {dialog, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(DID_OK)},
    {cnr, CM_ALLOCRECORD, Sent},
    {cnr, CM_INSERTRECORD, Sent},
    {cnr, CM_INVALIDATERECORD, Sent}, // refreshed behind the dialog
    {dialog, WM_PAINT, Paint, Optional},
    // Add with the second entry, dated before the first: now there is
    // something to sort.
    {dialog, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(DID_OK)},
    {cnr, CM_ALLOCRECORD, Sent},
    {cnr, CM_INSERTRECORD, Sent},
    {cnr, CM_SORTRECORD, Sent},
    {cnr, CM_INVALIDATERECORD, Sent},
    {dialog, WM_PAINT, Paint, Optional},
    // Done, clicked: the dialog goes, the main window is enabled again, and
    // the command's closing step has the client repainted, which refreshes.
    {dialog, WM_COMMAND, Sent, CheckMp1 | CheckMp2, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE)},
    {frame, WM_ENABLE, Sent, CheckMp1, MPFROMSHORT(TRUE)},
    {dialog, WM_SHOW, Sent},
    {client, WM_PAINT, Paint},
    {cnr, CM_SORTRECORD, Sent},
    {cnr, CM_INVALIDATERECORD, Sent},
};

} // namespace

TEST_F(FlowTest, AddTwoEntriesThroughTheAddDialog)
{
    run([&](Driver& d) {
        std::unique_ptr<FlowSpy> spy;
        d.act([&] {
            spy = std::make_unique<FlowSpy>(add_messages);
            press(VK_INSERT);
        });
        ASSERT_TRUE(active(d, "Add Record..."));
        d.act([] { program::post_entry("101", 3, 15, 26, "Rent", 500, 0, false, false); });
        ASSERT_TRUE(d.wait([] { return entries().size() == 1; }, "the first entry"));
        d.settle();
        d.act([] { program::post_entry("", 3, 1, 26, "Salary", 1200, 0, true, false); });
        ASSERT_TRUE(d.wait([] { return entries().size() == 2; }, "the second entry"));
        d.settle();
        d.act([this] { click(DID_CANCEL); }); // Done
        ASSERT_TRUE(back_in_main_window(d));
        d.settle();
        d.act([&] {
            EXPECT_FLOW(*spy, add_two_entries, "Ins, two entries typed and added, Done clicked");
            spy.reset();
            EXPECT_EQ(descriptions(), (std::vector<std::string>{"Salary", "Rent"}));
            EXPECT_EQ(balances(), (std::vector<std::string>{"$1,200.00", "$700.00"}));
        });
    });
}
