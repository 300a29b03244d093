// Running balances in both modes, the refresh, and edits through update.
#include "tests/register/register_fixture.h"

namespace {

// The tests build a small register with deposit and payment, let RefreshContainer or update
// recompute it, and compare the balance texts in order. Both work through shared globals: rec
// selects the mode, tempcnri is the entry being edited, and Blnce with Blnce_cents is the running
// sum. A refresh counts by mode, whereas update counts each later entry until the next refresh.
class Balances : public RegisterTest {
protected:
    // What the Modify dialog does: load the accumulator from the entry, fill the
    // edit buffer, update, release what the entry did not take.
    void modify(PCNRITEM entry, bool deposit, ULONG mm, ULONG dd, ULONG yy, const char* description, ULONG dollars,
        ULONG cents, const char* check, bool cleared)
    {
        tempcnri = entry;
        // The accumulator starts from the entry's balance as it was before the edit, so this has
        // to be loaded before update runs.
        Blnce = entry->currBalance;
        Blnce_cents = entry->currBalanceC;
        Depst = deposit;
        Month = mm;
        Day = dd;
        Year = yy;
        Amt = dollars;
        Amt_cnts = cents;
        Clrd = cleared;
        szDescription = MakeText(description, kDescriptionMax);
        szCheckNum = MakeText(check, kCheckNumMax);
        update();
        // A text that the entry has kept must be out of the global by now, or this would free it
        // while the entry still points to it. The globals are then cleared so that no stale
        // pointer is left for the next edit.
        FreeText(szCheckNum);
        szCheckNum = nullptr;
        FreeText(szDescription);
        szDescription = nullptr;
    }
};

} // namespace

TEST_F(Balances, NormalModeCountsEveryEntry)
{
    deposit(1, 1, 94, "Pay", 100, 0);
    payment(1, 2, 94, "Rent", 60, 50, "1");
    payment(1, 3, 94, "Food", 40, 0, "2");
    payment(1, 4, 94, "Fee", 0, 50, "3");
    RefreshContainer();
    // 100.00 - 60.50 = 39.50, less 40.00 is -0.50, less 0.50 is -1.00. The third sum is the
    // interesting one, since it is negative with no whole dollars.
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$39.50", "-$.50", "-$1.00"}));
    EXPECT_EQ(Blnce, -1);
    EXPECT_EQ(Blnce_cents, 0);
    PCNRITEM third = entries()[2];
    // For -$.50 the dollars are 0 and cannot carry a sign, so the minus sits in the cents.
    EXPECT_EQ(third->currBalance, 0);
    EXPECT_EQ(third->currBalanceC, -50);
    EXPECT_EQ(tempcnri, nullptr);
    for (PCNRITEM p : entries())
        expect_consistent(p);
}

TEST_F(Balances, ReconcileModeCountsOnlyClearedEntries)
{
    payment(1, 1, 94, "Uncleared first", 10, 0, "1", false);
    deposit(1, 2, 94, "Pay", 100, 0, true);
    payment(1, 3, 94, "Uncleared", 30, 0, "2", false);
    payment(1, 4, 94, "Cleared", 20, 25, "3", true);
    rec = 1;
    RefreshContainer();
    // An uncleared entry shows the balance reached so far: 0, then 100.00, still 100.00, and
    // 100.00 - 20.25 = 79.75.
    EXPECT_EQ(balances(), (std::vector<std::string>{"$.00", "$100.00", "$100.00", "$79.75"}));
    rec = 0;
    RefreshContainer();
    // The same entries in normal mode: -10.00, 90.00, 60.00 and 60.00 - 20.25 = 39.75. Changing
    // rec takes effect through the refresh.
    EXPECT_EQ(balances(), (std::vector<std::string>{"-$10.00", "$90.00", "$60.00", "$39.75"}));
}

TEST_F(Balances, TogglingClearedChangesBalancesOnlyInReconcileMode)
{
    deposit(1, 1, 94, "Pay", 100, 0, true);
    PCNRITEM p = payment(1, 2, 94, "Rent", 30, 0, "1", false);
    payment(1, 3, 94, "Food", 10, 0, "2", true);
    RefreshContainer();
    const auto normal = balances();
    select(p);
    ToggleCleared();
    RefreshContainer();
    EXPECT_EQ(balances(), normal) << "normal mode: no balance changes";
    EXPECT_STREQ(p->Cleared, "\xFB");

    rec = 1;
    RefreshContainer();
    // The entry was cleared above, so it counts now: 100 - 30 = 70, then 70 - 10 = 60.
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$70.00", "$60.00"}));
    // The entry is still selected after two refreshes, so this toggles the same one back and its
    // 30 drops out of the sums.
    ToggleCleared();
    RefreshContainer();
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$100.00", "$90.00"}));
}

TEST_F(Balances, RecomputeOfAnEmptyRegisterChangesNothing)
{
    // Arbitrary non-zero values, so that a reset to zero on an empty register would be noticed.
    Blnce = 7;
    Blnce_cents = 25;
    RefreshContainer();
    unreconcile();
    reconcile();
    EXPECT_EQ(Blnce, 7);
    EXPECT_EQ(Blnce_cents, 25);
}

TEST_F(Balances, UpdateTurnsAPaymentIntoADepositAndBack)
{
    deposit(1, 1, 94, "Pay", 100, 0);
    PCNRITEM p = payment(1, 2, 94, "Rent", 30, 0, "17");
    payment(1, 3, 94, "Food", 10, 0, "18");

    modify(p, true, 1, 2, 94, "Refund", 30, 0, "99", false);
    // A deposit has no check number, so the "99" passed in is dropped. An unused column holds a
    // single space, not an empty text.
    EXPECT_STREQ(p->CheckNum, " ");
    EXPECT_STREQ(p->Payment, " ");
    EXPECT_STREQ(p->Deposit, "$30.00");
    EXPECT_STREQ(p->Description, "Refund");
    // The entry now adds instead of subtracting: 100 + 30 = 130, then 130 - 10 = 120, which is
    // also where the accumulator ends.
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$130.00", "$120.00"}));
    EXPECT_EQ(Blnce, 120);
    EXPECT_EQ(tempcnri, nullptr);
    expect_consistent(p);

    modify(p, false, 1, 2, 94, "Rent again", 1234, 56, "42", true);
    EXPECT_STREQ(p->CheckNum, "42");
    EXPECT_STREQ(p->Payment, "$1,234.56");
    EXPECT_STREQ(p->Deposit, " ");
    EXPECT_STREQ(p->Cleared, "\xFB");
    // 100.00 - 1,234.56 = -1,134.56, and 10.00 less for the next entry. The refresh below must
    // reach the same figures from the start of the register.
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "-$1,134.56", "-$1,144.56"}));
    expect_consistent(p);
    RefreshContainer();
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "-$1,134.56", "-$1,144.56"}));
}

TEST_F(Balances, UpdateRerunsEveryLaterEntryInEitherMode)
{
    deposit(1, 1, 94, "Pay", 100, 0, true);
    PCNRITEM p = payment(1, 2, 94, "Rent", 30, 0, "1", true);
    payment(1, 3, 94, "Uncleared", 10, 0, "2", false);
    rec = 1;
    RefreshContainer();
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$70.00", "$70.00"}));
    modify(p, false, 1, 2, 94, "Rent", 40, 0, "1", true);
    // Until the refresh, every later entry counts.
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$60.00", "$50.00"}));
    RefreshContainer();
    // The third entry is uncleared, so the refresh takes its 10 out again and it repeats the 60.00
    // before it.
    EXPECT_EQ(balances(), (std::vector<std::string>{"$100.00", "$60.00", "$60.00"}));
}

TEST_F(Balances, ChangingADateMovesTheEntryAtTheNextRefresh)
{
    PCNRITEM a = deposit(1, 5, 94, "a", 100, 0);
    PCNRITEM b = payment(1, 6, 94, "b", 10, 0, "1");
    PCNRITEM c = payment(1, 6, 94, "c", 20, 0, "2");
    PCNRITEM d = payment(1, 7, 94, "d", 5, 0, "3");
    RefreshContainer();
    // a moves to the 6th; it was created first, so it goes before b and c.
    modify(a, true, 1, 6, 94, "a", 100, 0, "", false);
    EXPECT_EQ(entries().front(), a) << "update does not re-sort";
    RefreshContainer();
    EXPECT_EQ(entries(), (std::vector<PCNRITEM>{a, b, c, d}));
    // d moves to the 6th: it was created last, so it goes behind b and c.
    modify(d, false, 1, 6, 94, "d", 5, 0, "3", false);
    // Two entries change their dates before a single refresh, which must then place both.
    modify(a, true, 1, 8, 94, "a", 100, 0, "", false);
    RefreshContainer();
    EXPECT_EQ(entries(), (std::vector<PCNRITEM>{b, c, d, a}));
    // The deposit now comes last: -10, -30, -35, and -35 + 100 = 65.
    EXPECT_EQ(balances(), (std::vector<std::string>{"-$10.00", "-$30.00", "-$35.00", "$65.00"}));
}

TEST_F(Balances, EditedTextsAreOwnedAndReleasedByTheEntry)
{
    PCNRITEM p = payment(1, 1, 94, "Short", 5, 0, "1");
    // A longer description cannot go where the old one was: the entry keeps the
    // heap text it was given.
    modify(p, false, 1, 1, 94, "A much longer description", 123456, 78, "12345", false);
    EXPECT_STREQ(p->Description, "A much longer description");
    // The entry holds the heap text itself here, and so becomes responsible for releasing it.
    EXPECT_EQ(HomeOf(p->Description), TextHome::Heap);
    EXPECT_STREQ(p->Payment, "$123,456.78");
    // A shorter one is copied over the old text.
    modify(p, false, 1, 1, 94, "Tiny", 1, 0, "2", false);
    EXPECT_STREQ(p->Description, "Tiny");
    EXPECT_STREQ(p->CheckNum, "2");
    expect_consistent(p);
    // Removing every entry releases them (the leak checker of the sanitizer build
    // would report otherwise).
}

TEST_F(Balances, UpdateWithNoCurrentEntryDoesNothing)
{
    PCNRITEM p = payment(1, 1, 94, "Rent", 5, 0, "1");
    tempcnri = nullptr;
    // A value unlike the entry's own amount, so that a write by update would show.
    Amt = 99;
    update();
    EXPECT_EQ(p->Amt, 5u);
}

TEST_F(Balances, HugeRegisterBalancesStayExact)
{
    // Deposits and payments of the largest 32-bit dollar amount alternate, so 500 pairs cancel out
    // and the extra payment leaves one amount below zero. Entry 998 has an even index and is a
    // deposit, so its balance is one amount above zero.
    for (int i = 0; i < 1000; ++i)
        add(i % 2 == 0, 1, 1, 94, "Big", 4294967295u, 99, "1");
    add(false, 1, 1, 94, "Big", 4294967295u, 99, "1");
    RefreshContainer();
    PCNRITEM last = entries().back();
    // Dollars and cents carry the same sign, and the sum needs more than 32 bits.
    EXPECT_EQ(last->currBalance, -4294967295LL);
    EXPECT_EQ(last->currBalanceC, -99);
    EXPECT_STREQ(last->Balance, "-$4,294,967,295.99");
    EXPECT_STREQ(entries()[998]->Balance, "$4,294,967,295.99");
    for (PCNRITEM p : entries())
        expect_consistent(p);
}

TEST_F(Balances, BalanceTextsBeyondTheEntrysOwnBufferStayRight)
{
    // Balances that grow past $99,999,999.99 and shrink back again.
    PCNRITEM a = deposit(1, 1, 94, "Big", 4000000000u, 0);
    PCNRITEM b = payment(1, 2, 94, "Back", 3999999999u, 0, "1");
    RefreshContainer();
    EXPECT_STREQ(a->Balance, "$4,000,000,000.00");
    EXPECT_STREQ(b->Balance, "$1.00");
    // The short balance lies in the entry's packed texts. The edit below makes it 4,000,000,000 -
    // 1, which is much longer, and the last one shrinks it to 5 - 1 = 4.
    EXPECT_EQ(HomeOf(b->Balance), TextHome::Packed);
    modify(b, false, 1, 2, 94, "Back", 1, 0, "1", false);
    EXPECT_STREQ(b->Balance, "$3,999,999,999.00");
    RefreshContainer();
    EXPECT_STREQ(b->Balance, "$3,999,999,999.00");
    modify(a, true, 1, 1, 94, "Small", 5, 0, "", false);
    RefreshContainer();
    EXPECT_STREQ(a->Balance, "$5.00");
    EXPECT_STREQ(b->Balance, "$4.00");
}

// Every kind of edit of the second entry, in both modes: every balance text is
// checked after the edit (update counts every later entry) and after the
// refresh (by mode). An edit of the cents alone leaves some balances with the
// same dollars and other cents, which a balance kept as "unchanged" would miss.
struct EditCase {
    const char* name;
    bool reconcile_mode;
    bool toggle_cleared; // through the command instead of the Modify dialog
    bool deposit;
    ULONG dollars;
    ULONG cents;
    // Left empty for the toggle cases, which do not go through update and are checked after the
    // refresh alone.
    std::vector<std::string> after_update;
    std::vector<std::string> after_refresh;
};

TEST_F(Balances, EveryEditRebalancesEveryLaterEntry)
{
    // 100.00 - 30.00 = 70.00, less 10.25 is 59.75, plus 5.50 is 65.25. This is the state before
    // the edit in normal mode, and also after toggling the cleared mark there.
    const std::vector<std::string> normal = {"$100.00", "$70.00", "$59.75", "$65.25"};
    // Take the edit to 29.60 in reconcile mode: update gives 70.40, 60.15 and 65.65, counting the
    // uncleared 10.25. The refresh leaves that out, so the third balance stays at 70.40 and the
    // last becomes 75.90.
    const std::vector<EditCase> cases = {
        {"cents only, normal", false, false, false, 29, 60, {"$100.00", "$70.40", "$60.15", "$65.65"},
            {"$100.00", "$70.40", "$60.15", "$65.65"}},
        {"cents only, reconcile", true, false, false, 29, 60, {"$100.00", "$70.40", "$60.15", "$65.65"},
            {"$100.00", "$70.40", "$70.40", "$75.90"}},
        {"dollars only, normal", false, false, false, 31, 0, {"$100.00", "$69.00", "$58.75", "$64.25"},
            {"$100.00", "$69.00", "$58.75", "$64.25"}},
        {"dollars only, reconcile", true, false, false, 31, 0, {"$100.00", "$69.00", "$58.75", "$64.25"},
            {"$100.00", "$69.00", "$69.00", "$74.50"}},
        {"kind changed, normal", false, false, true, 30, 0, {"$100.00", "$130.00", "$119.75", "$125.25"},
            {"$100.00", "$130.00", "$119.75", "$125.25"}},
        {"kind changed, reconcile", true, false, true, 30, 0, {"$100.00", "$130.00", "$119.75", "$125.25"},
            {"$100.00", "$130.00", "$130.00", "$135.50"}},
        {"cleared toggled, normal", false, true, false, 30, 0, {}, normal},
        {"cleared toggled, reconcile", true, true, false, 30, 0, {}, {"$100.00", "$100.00", "$100.00", "$105.50"}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty register, since the edit before it has changed the
        // entries.
        RemoveAllEntries();
        rec = c.reconcile_mode ? 1 : 0;
        deposit(1, 1, 94, "Pay", 100, 0, true);
        PCNRITEM p = payment(1, 2, 94, "Rent", 30, 0, "1", true);
        // The one uncleared entry, and it follows the edited one, so the two modes differ from
        // here on.
        payment(1, 3, 94, "Food", 10, 25, "2", false);
        deposit(1, 4, 94, "Gift", 5, 50, true);
        RefreshContainer();
        EXPECT_EQ(balances(),
            c.reconcile_mode ? (std::vector<std::string>{"$100.00", "$70.00", "$70.00", "$75.50"}) : normal);
        if (c.toggle_cleared) {
            select(p);
            ToggleCleared();
        } else {
            // The entry stays cleared in these cases, so it counts in both modes.
            modify(p, c.deposit, 1, 2, 94, "Rent", c.dollars, c.cents, "1", true);
            EXPECT_EQ(balances(), c.after_update);
        }
        RefreshContainer();
        EXPECT_EQ(balances(), c.after_refresh);
        for (PCNRITEM e : entries())
            expect_consistent(e);
    }
}
