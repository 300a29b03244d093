// The register commands: Toggle Cleared, Delete Record and Reconcile.
#include "tests/register/register_fixture.h"

using Commands = RegisterTest;

// The message box handler runs inside Reconcile, so it can record which mode is in force while the
// box is still open. Each call shows one box and flips rec, first from 0 to 1 and then back.
TEST_F(Commands, ReconcileSaysWhichModeComesAndSwitches)
{
    const char* to_reconcile =
        "You are now in reconcile mode.  Items that are not cleared will not be figured into the balance.";
    const char* to_normal = "All items will now be figured into the balance.";
    // 99 is neither mode, so the checks on 0 and 1 cannot pass unless the handler really stored
    // rec.
    ULONG mode_while_shown = 99;
    std::vector<std::string> boxes_seen;
    pm::testing::set_message_box_handler([&](const pm::testing::MessageBoxInfo& info) -> ULONG {
        mode_while_shown = rec;
        EXPECT_EQ(info.caption, "Attention:");
        // The number pins the exact style bits and the next check ties them to their names: 0x4000
        // for moveable plus 0x20 for the exclamation icon, with MB_OK adding 0.
        EXPECT_EQ(info.style, 0x4020u);
        EXPECT_EQ(info.style, static_cast<ULONG>(MB_MOVEABLE | MB_ICONEXCLAMATION | MB_OK));
        EXPECT_EQ(info.window_id, 5u);
        EXPECT_EQ(info.parent, HWND_DESKTOP);
        EXPECT_EQ(info.owner, HWND_DESKTOP);
        boxes_seen.push_back(info.text);
        return MBID_OK;
    });
    // On an empty register too.
    Reconcile();
    EXPECT_EQ(rec, 1u);
    EXPECT_EQ(mode_while_shown, 0u) << "the mode changes when the box is closed";
    Reconcile();
    EXPECT_EQ(rec, 0u);
    EXPECT_EQ(mode_while_shown, 1u);
    ASSERT_EQ(boxes_seen.size(), 2u);
    EXPECT_EQ(boxes_seen[0], to_reconcile);
    EXPECT_EQ(boxes_seen[1], to_normal);
    EXPECT_EQ(notsaved, 0u) << "switching the mode changes no document";
    // The handler holds references to this test's locals, so it has to be taken out before they go
    // out of scope.
    pm::testing::set_message_box_handler({});
}

TEST_F(Commands, ToggleClearedFlipsTheSelectedEntryAndMarksTheDocument)
{
    PCNRITEM p = payment(1, 1, 94, "Rent", 10, 0, "1");
    ToggleCleared();
    EXPECT_EQ(notsaved, 0u) << "nothing selected: nothing happens";
    EXPECT_EQ(p->Clrd, 0u);
    select(p);
    ToggleCleared();
    EXPECT_EQ(p->Clrd, 1u);
    EXPECT_STREQ(p->Cleared, "\xFB");
    EXPECT_EQ(notsaved, 1u);
    // The toggled entry is also left in the shared tempcnri.
    EXPECT_EQ(tempcnri, p);
    EXPECT_STREQ(p->Balance, "-$10.00") << "no balance is touched";
    ToggleCleared();
    EXPECT_EQ(p->Clrd, 0u);
    EXPECT_STREQ(p->Cleared, " ");
}

TEST_F(Commands, DeleteTheLastEntryRerunsNoOther)
{
    deposit(1, 1, 94, "Pay", 100, 0);
    payment(1, 2, 94, "Rent", 30, 0, "1");
    PCNRITEM last = payment(1, 3, 94, "Food", 10, 0, "2");
    RefreshContainer();
    select(last);
    DeleteRecord();
    EXPECT_EQ(notsaved, 1u);
    // The deleted record must not stay reachable through tempcnri.
    EXPECT_EQ(tempcnri, nullptr);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Pay", "Rent"}));
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$70.00"}));
    // The running total falls back to the entry before the deleted one: 100 - 30 = 70.
    EXPECT_EQ(Blnce, 70);
    EXPECT_EQ(selected(), nullptr);
}

TEST_F(Commands, DeleteTheFirstEntryRerunsEveryOtherFromZero)
{
    PCNRITEM first = deposit(1, 1, 94, "Pay", 100, 0);
    payment(1, 2, 94, "Rent", 30, 0, "1");
    payment(1, 3, 94, "Food", 10, 50, "2");
    RefreshContainer();
    select(first);
    DeleteRecord();
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Rent", "Food"}));
    // With the deposit gone the run starts at zero: 0 - 30 = -30, then -30 - 10.50 = -40.50.
    EXPECT_EQ(balances(), (std::vector<std::string>{"-$30.00", "-$40.50"}));
    // The total is kept as a pair whose parts share a sign, so -40.50 is -40 and -50.
    EXPECT_EQ(Blnce, -40);
    EXPECT_EQ(Blnce_cents, -50);
}

TEST_F(Commands, DeleteInTheMiddleInReconcileModeCountsEveryLaterEntryUntilTheRefresh)
{
    deposit(1, 1, 94, "Pay", 100, 0, true);
    PCNRITEM mid = payment(1, 2, 94, "Rent", 30, 0, "1", true);
    payment(1, 3, 94, "Food", 10, 0, "2", false);
    // In this mode a refresh counts just the cleared entries, and Food is not cleared.
    rec = 1;
    RefreshContainer();
    select(mid);
    DeleteRecord();
    // The delete reruns the later entry without looking at its cleared flag: 100 - 10 = 90.
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$90.00"}));
    RefreshContainer();
    // The refresh applies the mode again and skips Food, which therefore shows the 100 carried
    // down to it.
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$100.00"}));
}

TEST_F(Commands, DeleteTheOnlyEntryLeavesAnEmptyRegisterAndTheNextAddStartsFromZero)
{
    PCNRITEM only = payment(1, 1, 94, "Rent", 30, 0, "1");
    RefreshContainer();
    select(only);
    DeleteRecord();
    EXPECT_TRUE(entries().empty());
    RefreshContainer();
    PCNRITEM next = deposit(1, 2, 94, "Pay", 5, 0);
    RefreshContainer();
    // A balance left over from the deleted payment would show here as -$25.00.
    EXPECT_STREQ(next->Balance, "$5.00");
    EXPECT_EQ(Blnce, 5);
}

TEST_F(Commands, DeleteWithNothingSelectedDoesNothing)
{
    payment(1, 1, 94, "Rent", 30, 0, "1");
    DeleteRecord();
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_EQ(notsaved, 0u);
}

TEST_F(Commands, DeleteLeavesTheEditBufferTextsAlone)
{
    PCNRITEM p = payment(1, 1, 94, "Rent", 30, 0, "1");
    payment(1, 2, 94, "Food", 5, 0, "2");
    // Whatever the buffer holds is not handed to the entry that goes.
    szDescription = MakeText("kept", 49);
    szCheckNum = MakeText("77", 5);
    // The addresses are kept as well as the words, since a freed and remade text could still read
    // the same.
    PSZ d = szDescription, c = szCheckNum;
    select(p);
    DeleteRecord();
    EXPECT_EQ(szDescription, d);
    EXPECT_EQ(szCheckNum, c);
    EXPECT_STREQ(szDescription, "kept");
    // The amount of the deleted payment, 30, does not turn up in the edit buffer either.
    EXPECT_EQ(Amt, 0u);
    EXPECT_EQ(Amt_cnts, 0u);
    // The buffer texts still belong to the test, which frees them and clears the globals so that
    // no later code meets a dangling pointer.
    FreeText(szDescription);
    FreeText(szCheckNum);
    szDescription = szCheckNum = nullptr;
    EXPECT_EQ(balances(), (std::vector<std::string>{"-$5.00"}));
}

TEST_F(Commands, RemoveAllEntriesEmptiesTheRegister)
{
    for (int i = 0; i < 100; ++i)
        payment(1, 1, 94, "x", 1, 0, "1");
    // One entry is selected so that the removal also has a selection to drop.
    select(entries()[5]);
    RemoveAllEntries();
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(selected(), nullptr);
    EXPECT_EQ(tempcnri, nullptr);
}
