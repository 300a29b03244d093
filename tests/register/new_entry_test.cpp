// A new entry at the end of the register (FillInRecord).
#include "tests/register/register_fixture.h"

using NewEntry = RegisterTest;

TEST_F(NewEntry, FirstPaymentOfAnEmptyRegister)
{
    PCNRITEM p = payment(3, 14, 93, "Rent", 12, 7, "101");
    ASSERT_NE(p, nullptr);
    // The size field covers the base record alone, although CNRITEM carries further fields behind
    // it.
    EXPECT_EQ(p->rc.cb, sizeof(MINIRECORDCORE));
    // Both parts of the pair carry the sign: -1207 cents is -12 and -7.
    EXPECT_EQ(p->currBalance, -12);
    EXPECT_EQ(p->currBalanceC, -7);
    EXPECT_STREQ(p->Balance, "-$12.07");
    EXPECT_STREQ(p->Payment, "$12.07");
    EXPECT_STREQ(p->Deposit, " ");
    EXPECT_STREQ(p->CheckNum, "101");
    EXPECT_STREQ(p->Description, "Rent");
    EXPECT_STREQ(p->Cleared, " ");
    EXPECT_EQ(p->mo, 3u);
    EXPECT_EQ(p->dy, 14u);
    EXPECT_EQ(p->yr, 93u);
    EXPECT_EQ(Blnce, -12);
    EXPECT_EQ(Blnce_cents, -7);
    expect_consistent(p);
}

TEST_F(NewEntry, DepositKeepsTheBlankCheckNumberAndCarriesTheBalance)
{
    payment(1, 1, 94, "Groceries", 40, 0, "7");
    // The check number "123" is passed in on purpose, to show that a deposit drops it. The balance
    // runs on from the payment: -40.00 + 100.50 = 60.50.
    PCNRITEM d = add(true, 1, 2, 94, "Pay", 100, 50, "123", true);
    EXPECT_STREQ(d->CheckNum, " ");
    EXPECT_STREQ(d->Deposit, "$100.50");
    EXPECT_STREQ(d->Payment, " ");
    EXPECT_STREQ(d->Cleared, "\xFB");
    EXPECT_STREQ(d->Balance, "$60.50");
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries().back(), d);
    expect_consistent(d);
}

TEST_F(NewEntry, PaymentWithoutCheckNumberHasTheEmptyText)
{
    PCNRITEM p = payment(1, 1, 94, "Card", 5, 0, "");
    // This is the empty text, unlike the single blank that a deposit shows in the same column.
    EXPECT_STREQ(p->CheckNum, "");
}

TEST_F(NewEntry, TheNewEntryCountsWhateverTheModeAndItsClearedFlag)
{
    // A refresh in reconcile mode would leave out an entry that is not cleared, but adding one
    // counts it at once.
    rec = 1;
    payment(1, 1, 94, "Not cleared", 10, 0, "1", false);
    EXPECT_EQ(Blnce, -10);
}

TEST_F(NewEntry, CreationNumbersAreUniqueAndOnlyGrow)
{
    PCNRITEM a = payment(1, 1, 94, "a", 1, 0);
    PCNRITEM b = payment(1, 1, 94, "b", 1, 0);
    EXPECT_EQ(b->index, a->index + 1);
    const LONG last = b->index;
    RemoveAllEntries(); // as New and Open do
    // The test resets the balance by hand, while globalIndex is left alone, so the numbers carry
    // on after the removal.
    Blnce = 0;
    Blnce_cents = 0;
    PCNRITEM c = payment(1, 1, 94, "c", 1, 0);
    EXPECT_EQ(c->index, last + 1);
    // globalIndex holds the number that the next entry will get.
    EXPECT_EQ(static_cast<ULONG>(c->index) + 1, globalIndex);
}

TEST_F(NewEntry, OverlongTextsAreCutToTheirBounds)
{
    const std::string long_description(80, 'D');
    char* desc = MakeText(long_description.c_str(), 200); // a longer text than the dialog allows
    char* check = MakeText("1234567", 200);
    // The texts are passed straight in and not through the edit buffer globals. FillInRecord takes
    // them over, so the test does not free them.
    FillInRecord(0, 1, 1, 94, desc, 1, 0, check, 0);
    PCNRITEM p = entries().back();
    // The bounds are applied again here, whatever length the caller's text had: 80 characters
    // become 49, and 7 become 5.
    EXPECT_EQ(std::string(p->Description), std::string(49, 'D'));
    EXPECT_STREQ(p->CheckNum, "12345");
    expect_consistent(p);
}

TEST_F(NewEntry, FortyNineAndFiveCharacterTextsAreKeptWhole)
{
    const std::string d49(49, 'x');
    // Both texts are exactly as long as their bounds, where a limit that counted the terminator
    // would lose the last character.
    PCNRITEM p = payment(1, 1, 94, d49.c_str(), 1, 0, "99999");
    EXPECT_EQ(std::string(p->Description), d49);
    EXPECT_STREQ(p->CheckNum, "99999");
}

TEST_F(NewEntry, TextsArePackedAndTheBufferLetsGoOfThem)
{
    PCNRITEM p = payment(1, 1, 94, "Phone", 45, 99, "1001");
    EXPECT_EQ(HomeOf(p->Description), TextHome::Packed);
    EXPECT_EQ(HomeOf(p->CheckNum), TextHome::Packed);
    EXPECT_EQ(HomeOf(p->Payment), TextHome::Packed);
    EXPECT_EQ(HomeOf(p->Balance), TextHome::Packed);
    // The entry has its own packed texts, and the globals are null so that nobody uses or frees
    // the handed-over ones again.
    EXPECT_EQ(szDescription, nullptr);
    EXPECT_EQ(szCheckNum, nullptr);
}

TEST_F(NewEntry, LargeFileAmountsNeverOverflowTheBalance)
{
    // Amounts as a register file may hold them: any unsigned 32-bit value.
    for (int i = 0; i < 3; ++i)
        payment(1, 1, 94, "Big", 4294967295u, 99, "1");
    PCNRITEM last = entries().back();
    // Three payments of 429496729599 cents make -1288490188797, which splits into -12884901887 and
    // -97. The dollars alone are far beyond 32 bits.
    EXPECT_EQ(last->currBalance, -12884901887LL);
    EXPECT_EQ(last->currBalanceC, -97);
    EXPECT_STREQ(last->Balance, "-$12,884,901,887.97");
    EXPECT_STREQ(last->Payment, "$4,294,967,295.99");
    expect_consistent(last);
}

TEST_F(NewEntry, CentsAboveNinetyNineCountAsCents)
{
    // 250 cents are carried into dollars: 100 + 250 = 350 cents, or $3.50.
    PCNRITEM d = add(true, 1, 1, 94, "odd", 1, 250);
    EXPECT_STREQ(d->Deposit, "$3.50");
    EXPECT_STREQ(d->Balance, "$3.50");
}

TEST_F(NewEntry, ARecordThatCannotBeAllocatedIsReportedAndChangesNothing)
{
    payment(1, 1, 94, "Rent", 10, 0, "1");
    // Kept to show that the failed entry uses up no creation number.
    const ULONG next_index = globalIndex;
    pm::testing::fail_next(pm::testing::Failure::RecordAllocation);
    szDescription = MakeText("Lost", kDescriptionMax);
    szCheckNum = MakeText("2", kCheckNumMax);
    FillInRecord(0, 1, 2, 94, szDescription, 5, 0, szCheckNum, 0);
    // The texts were handed over and are released (the sanitizer build's leak
    // checker would report them otherwise); the globals let go of them.
    EXPECT_EQ(szDescription, nullptr);
    EXPECT_EQ(szCheckNum, nullptr);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Could not allocate record"}));
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Rent"}));
    // The 5 of the lost payment is not subtracted, so the total still matches the one entry in the
    // view.
    EXPECT_EQ(Blnce, -10);
    EXPECT_EQ(Blnce_cents, 0);
    EXPECT_EQ(globalIndex, next_index);
    // The next allocation works again.
    payment(1, 3, 94, "Food", 1, 0, "3");
    // The failure was for one allocation, and the lost entry leaves no gap or leftover between the
    // two that were made.
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"Rent", "Food"}));
}
