// Reconcile mode as a message flow: the Update menu's Reconcile (303) says what
// the mode now means in an "Attention:" box, and the command's closing step
// checks the menu item and repaints, which refreshes the balances by the new
// mode. A second Reconcile goes back the same way. In reconcile mode, End
// toggles the selected entry's cleared mark, and the repaint counts it.
#include "tests/flows/flow_fixture.h"

#include "platform/wm/menu_model.h"

using namespace flows;
using harness::Driver;

namespace {

const std::vector<ULONG> reconcile_messages = {
    WM_INITMENU,
    WM_COMMAND,
    WM_INITDLG,
    WM_ENABLE,
    WM_SHOW,
    WM_PAINT,
    CM_SORTRECORD,
    CM_INVALIDATERECORD,
};

const Table reconcile_toggled = join({
    // Alt+U, R: the menu bar, the Update menu (200), the command.
    {
        {frame, WM_INITMENU, Sent, CheckMp1, MPFROMSHORT(FID_MENU)},
        {client, WM_INITMENU, Sent, CheckMp1, MPFROMSHORT(FID_MENU)},
        {frame, WM_INITMENU, Sent, CheckMp1, MPFROMSHORT(200)},
        {client, WM_INITMENU, Sent, CheckMp1, MPFROMSHORT(200)},
        {frame, WM_COMMAND, Posted, CheckMp1, MPFROMSHORT(303)},
        {client, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(303)},
    },
    // The notice, over the disabled main window, closed with Enter.
    modal_shown(box),
    modal_closed(box, MBID_OK),
    // The closing step's repaint: the register refreshed by the new mode.
    {
        {client, WM_PAINT, Paint},
        {cnr, CM_SORTRECORD, Sent},
        {cnr, CM_INVALIDATERECORD, Sent},
    },
});

const std::vector<ULONG> toggle_messages = {
    WM_COMMAND,
    WM_INITDLG,
    WM_PAINT,
    CM_SORTRECORD,
    CM_INVALIDATERECORD,
    CM_SCROLLWINDOW,
};

// End: the accelerator's Toggle Cleared (56), no dialog and no box; the
// closing step's repaint refreshes and brings the entry into view.
const Table toggle_cleared = {
    {frame, WM_COMMAND, Posted, CheckMp1, MPFROMSHORT(56)},
    {client, WM_COMMAND, Sent, CheckMp1, MPFROMSHORT(56)},
    {client, WM_PAINT, Paint},
    {cnr, CM_SORTRECORD, Sent},
    {cnr, CM_INVALIDATERECORD, Sent},
    {cnr, CM_SCROLLWINDOW, Sent},
};

} // namespace

TEST_F(FlowTest, ReconcileOnAndOffFromTheUpdateMenu)
{
    answer_boxes_with_keys();
    run([&](Driver& d) {
        ASSERT_TRUE(add_entry(d, Entry{"", "Salary", 1200, 1, true, true}));
        ASSERT_TRUE(add_entry(d, Entry{"101", "Rent", 500, 5, false, false}));
        struct {
            const char* name;
            const char* notice;
            bool checked;
            std::vector<std::string> balances;
        } const cases[] = {
            {"on", "You are now in reconcile mode.  Items that are not cleared will not be figured into the balance.",
                true, {"$1,200.00", "$1,200.00"}},
            {"off", "All items will now be figured into the balance.", false, {"$1,200.00", "$700.00"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<FlowSpy> spy;
            d.act([&] {
                spy = std::make_unique<FlowSpy>(reconcile_messages);
                alt('u');
            });
            ASSERT_TRUE(d.wait([] { return menu_open(); }, "the Update menu"));
            d.act([] { type("r"); });
            ASSERT_TRUE(d.wait([] { return program_window(harness::active_window()) == box; }, "the notice"));
            d.settle();
            d.act([&] {
                EXPECT_EQ(boxes->last().text, c.notice);
                EXPECT_EQ(boxes->last().caption, "Attention:");
                press(VK_NEWLINE);
            });
            ASSERT_TRUE(back_in_main_window(d));
            d.settle();
            d.act([&] {
                EXPECT_FLOW(*spy, reconcile_toggled, std::string("Alt+U, R, Enter: reconcile ") + c.name);
                spy.reset();
                EXPECT_EQ(balances(), c.balances);
                HWND bar = WinWindowFromID(frame, FID_MENU);
                EXPECT_EQ(SHORT1FROMMR(WinSendMsg(
                              bar, MM_QUERYITEMATTR, MPFROM2SHORT(303, TRUE), MPFROMSHORT(MIA_CHECKED))) != 0,
                    c.checked);
            });
        }
    });
}

TEST_F(FlowTest, EndTogglesClearedAndTheRepaintCountsItInReconcileMode)
{
    run([&](Driver& d) {
        ASSERT_TRUE(add_entry(d, Entry{"", "Salary", 1200, 1, true, true}));
        ASSERT_TRUE(add_entry(d, Entry{"101", "Rent", 500, 5, false, false}));
        d.act([this] { command(303); }); // reconcile mode; the fixture answers its notice
        d.settle();
        ASSERT_EQ(d.get<std::vector<std::string>>(balances), (std::vector<std::string>{"$1,200.00", "$1,200.00"}));
        d.act([] { select(entries().back()); });
        d.settle();
        for (const char* balance : {"$700.00", "$1,200.00"}) {
            SCOPED_TRACE(balance);
            std::unique_ptr<FlowSpy> spy;
            d.act([&] {
                spy = std::make_unique<FlowSpy>(toggle_messages);
                press(VK_END);
            });
            d.settle();
            d.act([&] {
                EXPECT_FLOW(*spy, toggle_cleared, std::string("End on Rent, reconcile mode, balance ") + balance);
                spy.reset();
                EXPECT_EQ(balances().back(), balance);
            });
        }
    });
}
