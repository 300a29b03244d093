// Modifying an entry as a message flow: Enter on the selected entry of the
// register view is the view's CN_ENTER notification to the client, which opens
// the modify dialog; OK changes the entry, and the client, invalidated after
// the dialog, refreshes the register and scrolls the entry into view.
#include "tests/flows/flow_fixture.h"

using namespace flows;
using harness::Driver;

namespace {

const std::vector<ULONG> modify_messages = {
    WM_CONTROL,
    WM_COMMAND,
    WM_INITDLG,
    WM_ENABLE,
    WM_SHOW,
    WM_PAINT,
    CM_SORTRECORD,
    CM_INVALIDATERECORD,
    CM_SCROLLWINDOW,
};

const Table modify_entry = join({
    {{client, WM_CONTROL, Sent, CheckMp1, MPFROM2SHORT(400, CN_ENTER)}},
    modal_shown(dialog),
    modal_closed(dialog, DID_OK),
    {
        {client, WM_PAINT, Paint},
        {cnr, CM_SORTRECORD, Sent},
        {cnr, CM_INVALIDATERECORD, Sent},
        {cnr, CM_SCROLLWINDOW, Sent},
    },
});

} // namespace

TEST_F(FlowTest, EnterOnAnEntryModifiesItInTheModifyDialog)
{
    run([&](Driver& d) {
        ASSERT_TRUE(add_entry(d, Entry{"101", "Rent", 500, 1}));
        ASSERT_TRUE(add_entry(d, Entry{"102", "Power", 40, 5}));
        d.act([] { select(entries().front()); });
        d.settle();
        std::unique_ptr<FlowSpy> spy;
        d.act([&] {
            spy = std::make_unique<FlowSpy>(modify_messages);
            spy->leave_out(dialog, WM_CONTROL); // the dialog's fields taking and losing the focus
            press(VK_NEWLINE);
        });
        ASSERT_TRUE(active(d, "Modify..."));
        d.act([] {
            type("201"); // the check number, selected as the dialog opens
            press(VK_NEWLINE);
        });
        ASSERT_TRUE(back_in_main_window(d));
        d.settle();
        d.act([&] {
            EXPECT_FLOW(*spy, modify_entry, "Enter on Rent, 201 typed, Enter");
            spy.reset();
            ASSERT_EQ(entries().size(), 2u);
            EXPECT_EQ(std::string(entries().front()->CheckNum), "201");
            EXPECT_EQ(balances(), (std::vector<std::string>{"-$500.00", "-$540.00"}));
        });
    });
}
