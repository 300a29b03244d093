// The rules qvl applies to dates and amounts in the formats of other programs.
#include "cli/amounts.h"
#include "cli/dates.h"
#include "platform/common/cp437.h"

#include <gtest/gtest.h>

namespace {

using namespace qvl;

// The tests here pin down the conversions between register values and outside text: two-digit
// years, calendar dates, day numbers, amounts in cents and code page 437. Several walk a table of
// cases and stream the input, so a failure names the case. Input that cannot be converted is
// expected to give an empty result. FullYear and StoredYear must undo each other from 1969 to
// 2068, with the pivot between 68 (2068) and 69 (1969).
TEST(YearRule, TwoDigitYearsFollowThePosixPivot)
{
    struct Case {
        ULONG stored;
        int full;
    } const cases[] = {{0, 2000}, {5, 2005}, {26, 2026}, {68, 2068}, {69, 1969}, {93, 1993}, {99, 1999}};
    for (const Case& c : cases) {
        EXPECT_EQ(FullYear(c.stored), c.full) << c.stored;
        EXPECT_EQ(StoredYear(c.full), c.stored) << c.full;
    }
    EXPECT_FALSE(FullYear(100));
    // 1968 and 2069 lie just outside the range; stored as 68 and 69 they would read back as 2068
    // and 1969.
    EXPECT_FALSE(StoredYear(1968));
    EXPECT_FALSE(StoredYear(2069));
}

// EntryDate takes month, day and stored year, while Date lists the year first. The leap day is
// judged on the full year, so 24 allows 29 February and 25 does not.
TEST(YearRule, EntryDatesMustBeOnTheCalendar)
{
    EXPECT_EQ(EntryDate(2, 29, 24), (Date{2024, 2, 29}));
    EXPECT_FALSE(EntryDate(2, 29, 25));
    EXPECT_EQ(EntryDate(2, 29, 0), (Date{2000, 2, 29})); // 2000 is a leap year
    EXPECT_FALSE(EntryDate(13, 1, 26));
    EXPECT_FALSE(EntryDate(4, 31, 26));
    EXPECT_FALSE(EntryDate(1, 0, 26));
    EXPECT_FALSE(EntryDate(1, 1, 100));
}

// The year comes first only in the dashed form, so 2026/03/15 is refused while 03-15-2026 is read
// month first.
TEST(StatementDates, IsoAndUsFormsWithTheYearRule)
{
    struct Case {
        const char* text;
        std::optional<Date> date;
    } const cases[] = {
        {"2026-03-15", Date{2026, 3, 15}},
        {"3/15/2026", Date{2026, 3, 15}},
        {"03/05/2026", Date{2026, 3, 5}},
        {"3/15/26", Date{2026, 3, 15}},
        {"12/31/93", Date{1993, 12, 31}},
        {"1/5'06", Date{2006, 1, 5}},
        {" 1/ 5'06", Date{2006, 1, 5}},
        {"03-15-2026", Date{2026, 3, 15}},
        {"2026-02-30", std::nullopt},
        {"15/3/2026", std::nullopt},
        {"2026/03/15", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
        {"3/15", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStatementDate(c.text), c.date) << c.text;
}

TEST(DayNumbers, CountFromTheUnixEpochBothWays)
{
    EXPECT_EQ(DayNumber(Date{1970, 1, 1}), 0);
    EXPECT_EQ(DayNumber(Date{2000, 3, 1}), 11017);
    // 11016 and 11017 are 29 February and 1 March 2000, and -1000 lies before the epoch, where
    // rounding toward zero would show.
    for (long d : {-1000L, 0L, 11016L, 11017L, 20000L, 36000L})
        EXPECT_EQ(DayNumber(FromDayNumber(d)), d);
}

TEST(Amounts, DecimalTextHasASignAndTwoCentDigits)
{
    EXPECT_EQ(DecimalText(-1207), "-12.07");
    EXPECT_EQ(DecimalText(50), "0.50");
    EXPECT_EQ(DecimalText(123400), "1234.00");
    EXPECT_EQ(DecimalText(0), "0.00");
    // Zero cannot carry a sign, so the second argument asks for the minus; with -5 it must not add
    // a second one.
    EXPECT_EQ(DecimalText(0, true), "-0.00");
    EXPECT_EQ(DecimalText(-5, true), "-0.05");
}

// The sign is kept apart from the cents, so "-0.00" gives 0 and negative. A comma is accepted only
// before groups of three digits, which rules out "12,07" and "1234,567.00".
TEST(Amounts, ParsedInTheFormsBanksWrite)
{
    struct Case {
        const char* text;
        bool ok;
        LONGLONG cents;
        bool negative;
    } const cases[] = {
        {"-12.07", true, 1207, true},
        {"12.07", true, 1207, false},
        {"+5", true, 500, false},
        {"$1,234.56", true, 123456, false},
        {"-$3.10", true, 310, true},
        {"$-3.10", true, 310, true},
        {"(12.07)", true, 1207, true},
        {".5", true, 50, false},
        {"-0.00", true, 0, true},
        {" 7.1 ", true, 710, false},
        {"1,23.00", false, 0, false},
        {"1.234", false, 0, false},
        {"12,07", false, 0, false},
        {"abc", false, 0, false},
        {"", false, 0, false},
        {"--5", false, 0, false},
        {"1234,567.00", false, 0, false},
    };
    for (const Case& c : cases) {
        auto a = ParseAmount(c.text);
        // This must stop the test on a mismatch, since the expected values below mean nothing for
        // a refused text.
        ASSERT_EQ(a.has_value(), c.ok) << c.text;
        if (a) {
            EXPECT_EQ(a->cents, c.cents) << c.text;
            EXPECT_EQ(a->negative, c.negative) << c.text;
        }
    }
}

TEST(CodePage, TextsCrossToUtf8AndBack)
{
    const std::string cp437 = "Caf\x82 \xFB \x9C";
    const std::string utf8 = pm::cp437::to_utf8(cp437);
    EXPECT_EQ(utf8, "Caf\xC3\xA9 \xE2\x88\x9A \xC2\xA3");
    std::string back;
    EXPECT_TRUE(pm::cp437::from_utf8(utf8, back));
    EXPECT_EQ(back, cp437);
    std::string lossy;
    // A false return still fills the output, with one question mark for the lost character. The
    // literal is split because b is a hex digit.
    EXPECT_FALSE(
        pm::cp437::from_utf8("a\xE2\x82\xAC"
                             "b",
            lossy)); // the euro sign is not in the code page
    EXPECT_EQ(lossy, "a?b");
}

} // namespace
