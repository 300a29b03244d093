// Start-up as a message flow: the product dialog first and alone, then the main
// window created with its register view set up and the last register file
// read, and only then shown, activated and painted (which refreshes the view).
#include "tests/flows/flow_fixture.h"

#include "files/document.h"

#include <filesystem>
#include <fstream>

using namespace flows;
using harness::Driver;

namespace {

// What start-up is about: creation, the dialog's own messages, showing,
// focus and painting, and the register view being set up and filled.
const std::vector<ULONG> start_up_messages = {
    WM_CREATE,
    WM_INITDLG,
    WM_COMMAND,
    WM_SHOW,
    WM_SETFOCUS,
    WM_PAINT,
    CM_INSERTDETAILFIELDINFO,
    CM_SETCNRINFO,
    CM_INSERTRECORD,
    CM_INVALIDATERECORD,
};

// The product dialog, closed with Enter, comes before any window of the main
// window exists.
const Table product_dialog = {
    {dialog, WM_CREATE, Sent},
    {dialog, WM_INITDLG, Sent},
    {dialog, WM_SHOW, Sent},
    {dialog, WM_PAINT, Paint},
    {dialog, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(DID_OK)},
    {dialog, WM_SHOW, Sent},
};

// The client's WM_CREATE makes the register view, gives it its columns, its
// settings and the focus; the frame is shown after that, then painted.
const Table start_up_empty = join({product_dialog,
    {
        {client, WM_CREATE, Sent},
        {cnr, WM_CREATE, Sent},
        {cnr, WM_SHOW, Sent},
        {cnr, CM_INSERTDETAILFIELDINFO, Sent},
        {cnr, CM_SETCNRINFO, Sent},
        {cnr, WM_SETFOCUS, Sent},
        {client, WM_SHOW, Sent},
        {frame, WM_SHOW, Sent},
        {frame, WM_PAINT, Paint, Optional},
        {client, WM_PAINT, Paint},
        {cnr, CM_INVALIDATERECORD, Sent}, // the refresh of the (empty) register
        {cnr, WM_PAINT, Paint, Optional},
    }});

} // namespace

TEST_F(FlowTest, StartUpWithoutProfile)
{
    auto spy = std::make_unique<FlowSpy>(start_up_messages);
    run([&](Driver& d) {
        d.act([&] {
            EXPECT_FLOW(*spy, start_up_empty, "first start, no profile");
            spy.reset();
            EXPECT_EQ(boxes->count(), 0u) << "nothing to report at a first start";
        });
    });
}

namespace {

// With a last register file in the profile, its entries go into the register
// view while the client is being created: before the frame is shown, so the
// first paint shows the register, refreshed once.
const Table start_up_reopening = join({product_dialog,
    {
        {client, WM_CREATE, Sent},
        {cnr, WM_CREATE, Sent},
        {cnr, WM_SHOW, Sent},
        {cnr, CM_INSERTDETAILFIELDINFO, Sent},
        {cnr, CM_SETCNRINFO, Sent},
        {cnr, WM_SETFOCUS, Sent},
        {cnr, CM_INSERTRECORD, Sent}, // the register file's two entries, inserted together
        {client, WM_SHOW, Sent},
        {frame, WM_SHOW, Sent},
        {frame, WM_PAINT, Paint, Optional},
        {client, WM_PAINT, Paint},
        {cnr, CM_INVALIDATERECORD, Sent},
        {cnr, WM_PAINT, Paint, Optional},
    }});

} // namespace

TEST_F(FlowTest, StartUpReopensTheLastRegisterFileBeforeShowingTheWindow)
{
    // A first run makes the register file and leaves its name in the profile.
    choose_file(path("household.qvl"));
    run([&](Driver& d) {
        ASSERT_TRUE(add_entry(d, "101", "Rent", 500));
        ASSERT_TRUE(add_entry(d, "102", "Power", 40));
        d.act([] { ctrl('s'); }); // Save of an unnamed register asks for a name
        ASSERT_TRUE(d.wait([this] { return notsaved == 0 && !file_dialogs.empty(); }, "the register saved"));
        d.act([] { alt('x'); });
        ASSERT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the program to end"));
    });
    ASSERT_TRUE(std::ifstream(path("household.qvl")).good());

    auto spy = std::make_unique<FlowSpy>(start_up_messages);
    run([&](Driver& d) {
        d.act([&] {
            EXPECT_FLOW(*spy, start_up_reopening, "second start, the last file reopened");
            spy.reset();
            EXPECT_EQ(descriptions(), (std::vector<std::string>{"Rent", "Power"}));
            EXPECT_EQ(boxes->count(), 0u);
        });
    });
}

namespace {

// A last register file that is gone: the reader's message comes while the
// client is being created, before the main window is shown; then start-up
// goes on with an empty register. (The fixture answers the box itself here:
// the main window the test would wait for does not exist yet.)
const std::vector<ULONG> start_up_box_messages = {
    WM_CREATE,
    WM_INITDLG,
    WM_SHOW,
    WM_SETFOCUS,
    CM_INSERTDETAILFIELDINFO,
    CM_SETCNRINFO,
    CM_INSERTRECORD,
};

const Table start_up_last_file_gone = join({
    {
        {dialog, WM_CREATE, Sent},
        {dialog, WM_INITDLG, Sent},
        {dialog, WM_SHOW, Sent},
        {dialog, WM_SHOW, Sent},
        {client, WM_CREATE, Sent},
        {cnr, WM_CREATE, Sent},
        {cnr, WM_SHOW, Sent},
        {cnr, CM_INSERTDETAILFIELDINFO, Sent},
        {cnr, CM_SETCNRINFO, Sent},
        {cnr, WM_SETFOCUS, Sent},
        {box, WM_CREATE, Sent},
        {box, WM_INITDLG, Sent},
        {cnr, WM_SETFOCUS, Sent, CheckMp2, nullptr, MPFROMSHORT(FALSE)}, // to the box
        {box, WM_SHOW, Sent},
        {box, WM_SHOW, Sent},
        {cnr, WM_SETFOCUS, Sent, CheckMp2, nullptr, MPFROMSHORT(TRUE)}, // and back
        {client, WM_SHOW, Sent},
        {frame, WM_SHOW, Sent},
    },
});

} // namespace

TEST_F(FlowTest, StartUpReportsAGoneLastFileBeforeShowingTheWindow)
{
    choose_file(path("gone.qvl"));
    run([&](Driver& d) {
        ASSERT_TRUE(add_entry(d, "101", "Rent", 500));
        d.act([] { ctrl('s'); });
        ASSERT_TRUE(d.wait([] { return notsaved == 0; }, "the register saved"));
        d.act([] { alt('x'); });
        ASSERT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the program to end"));
    });
    ASSERT_TRUE(std::filesystem::remove(path("gone.qvl")));

    boxes->clear();
    auto spy = std::make_unique<FlowSpy>(start_up_box_messages);
    // On its way back to the register view the focus passes through the frame
    // (a pair of WM_SETFOCUS there); where it ends is what matters here.
    spy->leave_out(flows::frame, WM_SETFOCUS);
    run([&](Driver& d) {
        d.act([&] {
            EXPECT_FLOW(*spy, start_up_last_file_gone, "second start, the last file deleted meanwhile");
            spy.reset();
            EXPECT_EQ(boxes->texts(), std::vector<std::string>{"Error in opening file"});
            EXPECT_TRUE(entries().empty());
        });
    });
}
