// The amount text of money pairs, from cents to the largest 64-bit balance.
#include "register/amount_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct Case {
    LONGLONG dollars;
    LONG cents;
    const char* text;
};

const Case kCases[] = {
    // The form of six dollar places, byte for byte.
    {0, 0, "$.00"},
    {0, 5, "$.05"},
    {0, -50, "-$.50"},
    {5, 0, "$5.00"},
    {12, 7, "$12.07"},
    {999, 99, "$999.99"},
    {1000, 0, "$1,000.00"},
    {1005, 0, "$1,005.00"},
    {99999, 99, "$99,999.99"},
    {100000, 0, "$100,000.00"},
    {-5, -50, "-$5.50"},
    {-1, -50, "-$1.50"},
    {-1000, 0, "-$1,000.00"},
    {-1234, -56, "-$1,234.56"},
    {-999999, -99, "-$999,999.99"},
    {999999, 99, "$999,999.99"},
    {-12, -7, "-$12.07"},
    {10, 10, "$10.10"},
    // Beyond six places every group of three digits gets its comma.
    {1000000, 0, "$1,000,000.00"},
    {1234567, 0, "$1,234,567.00"},
    {-1234567, -89, "-$1,234,567.89"},
    {12345678, 1, "$12,345,678.01"},
    {999999999, 99, "$999,999,999.99"},
    {4294967295LL, 99, "$4,294,967,295.99"},
    {1000000000000LL, 0, "$1,000,000,000,000.00"},
    {LLONG_MAX, 99, "$9,223,372,036,854,775,807.99"},
    {LLONG_MIN, -99, "-$9,223,372,036,854,775,808.99"},
    // Not proper pairs: shown as the sum they stand for.
    {5, 250, "$7.50"},
    {5, -50, "$4.50"},
    {0, 12345, "$123.45"},
};

} // namespace

TEST(AmountText, TableOfPairs)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.dollars) + " " + std::to_string(c.cents));
        AmtToString(c.dollars, c.cents);
        EXPECT_STREQ(string, c.text);
        char buf[kAmountTextSize];
        std::memset(buf, 'x', sizeof buf);
        const std::size_t n = FormatAmount(buf, c.dollars, c.cents);
        EXPECT_EQ(n, std::strlen(c.text));
        EXPECT_STREQ(buf, c.text);
    }
}

TEST(AmountText, LongestTextFitsItsBuffer)
{
    char buf[kAmountTextSize + 8];
    std::memset(buf, 'x', sizeof buf);
    const std::size_t n = FormatAmount(buf, LLONG_MIN, -99);
    EXPECT_EQ(n, 30u);
    EXPECT_LT(n + 1, kAmountTextSize + 1);
    EXPECT_EQ(buf[kAmountTextSize], 'x');
    // An improper pair at the very end of the range (its sum exceeds 64 bits).
    const std::size_t m = FormatAmount(buf, LLONG_MIN, INT32_MIN);
    EXPECT_EQ(m, 30u);
    EXPECT_STREQ(buf, "-$9,223,372,036,876,250,644.48");
}

TEST(AmountText, CentsForm)
{
    char buf[kAmountTextSize];
    FormatCents(buf, 0);
    EXPECT_STREQ(buf, "$.00");
    FormatCents(buf, -50);
    EXPECT_STREQ(buf, "-$.50");
    FormatCents(buf, -150);
    EXPECT_STREQ(buf, "-$1.50");
    FormatCents(buf, 123456);
    EXPECT_STREQ(buf, "$1,234.56");
    FormatCents(buf, LLONG_MIN);
    EXPECT_STREQ(buf, "-$92,233,720,368,547,758.08");
}

TEST(AmountText, StringKeepsTheLatestTextOnly)
{
    AmtToString(1, 0);
    const char* first = string;
    EXPECT_STREQ(first, "$1.00");
    AmtToString(2, 0);
    EXPECT_STREQ(string, "$2.00");
}
