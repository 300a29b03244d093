// Whole-cent arithmetic and the money-pair split.
#include "register/money.h"

#include <gtest/gtest.h>

#include <climits>

// Checks that money survives the trip between one total in cents and a dollars-and-cents pair
// whose parts share the total's sign: -1207 splits into -12 and -7 and joins back to -1207.
// Unsigned amounts convert exactly, and sums beyond the LONGLONG range stop at its ends.
TEST(Money, SplitTruncatesTowardZeroWithTheSameSign)
{
    struct {
        LONGLONG total;
        LONGLONG dollars;
        LONG cents;
    } const cases[] = {
        {-150, -1, -50},
        {-50, 0, -50},
        {12345, 123, 45},
        {0, 0, 0},
        {-100, -1, 0},
        {99, 0, 99},
        {-1, 0, -1},
        {100, 1, 0},
        {-1207, -12, -7},
        {LLONG_MAX, LLONG_MAX / 100, 7},
        {LLONG_MIN, LLONG_MIN / 100, -8},
    };
    for (const auto& c : cases) {
        // Both outputs start at 1, so a part that should be 0 must really be written.
        LONGLONG d = 1;
        LONG cents = 1;
        SplitCents(c.total, &d, &cents);
        EXPECT_EQ(d, c.dollars) << c.total;
        EXPECT_EQ(cents, c.cents) << c.total;
        EXPECT_EQ(PairCents(d, cents), c.total) << "round trip " << c.total;
    }
}

TEST(Money, AmountsOfEveryUnsignedPairAreExact)
{
    EXPECT_EQ(AmountCents(12, 7), 1207);
    EXPECT_EQ(AmountCents(0, 0), 0);
    EXPECT_EQ(AmountCents(4294967295u, 99), 429496729599LL);
    // Cents as a file may hold them: above 99 they still count as cents.
    EXPECT_EQ(AmountCents(1, 250), 350);
    EXPECT_EQ(AmountCents(4294967295u, 4294967295u), 429496729500LL + 4294967295LL);
}

TEST(Money, SumsSaturateInsteadOfWrapping)
{
    EXPECT_EQ(AddCents(LLONG_MAX, 1), LLONG_MAX);
    EXPECT_EQ(AddCents(LLONG_MIN, -1), LLONG_MIN);
    EXPECT_EQ(AddCents(-5, 3), -2);
    EXPECT_EQ(PairCents(LLONG_MAX, 99), LLONG_MAX);
    // Times 100 this would be about twice LLONG_MIN, so the multiplication itself has to saturate.
    EXPECT_EQ(PairCents(LLONG_MIN / 50, 0), LLONG_MIN);
    EXPECT_EQ(PairCents(-12, -7), -1207);
}

TEST(Money, MillionLargestPaymentsStayExact)
{
    // A million entries of the largest amount a register file can hold.
    LONGLONG total = 0;
    for (int i = 0; i < 1000000; ++i)
        total = AddCents(total, -AmountCents(4294967295u, 99));
    // About -4.3e17 is well inside the range, so this total is exact and not a saturated one.
    EXPECT_EQ(total, -429496729599LL * 1000000);
}
