// Date order: year, month, day as stored, then creation number.
#include "tests/harness/message_spy.h"
#include "tests/register/register_fixture.h"

namespace {

// A comparison call counter around pfnSort, to see whether the view sorted.
int calls = 0;
SHORT counting_sort(PMINIRECORDCORE a, PMINIRECORDCORE b, PVOID s)
{
    ++calls;
    return pfnSort(a, b, s);
}

CNRITEM item(ULONG yr, ULONG mo, ULONG dy, LONG index)
{
    CNRITEM c{};
    c.yr = yr;
    c.mo = mo;
    c.dy = dy;
    c.index = index;
    return c;
}

} // namespace

TEST(DateOrder, ComparisonKeysInOrder)
{
    struct {
        CNRITEM a, b;
        SHORT expected;
    } const cases[] = {
        {item(93, 12, 31, 1), item(94, 1, 1, 2), -1}, // year first
        {item(94, 1, 31, 1), item(94, 2, 1, 2), -1},  // then month
        {item(94, 2, 3, 9), item(94, 2, 2, 1), 1},    // then day
        {item(94, 2, 2, 5), item(94, 2, 2, 6), -1},   // then creation number
        {item(94, 2, 2, 6), item(94, 2, 2, 5), 1},
        {item(5, 1, 1, 9), item(93, 1, 1, 1), -1},   // two-digit years as stored
        {item(94, 2, 2, -3), item(94, 2, 2, 2), -1}, // index is signed
        {item(94, 2, 2, 4), item(94, 2, 2, 4), 0},
        {item(0xffffffffu, 1, 1, 1), item(1, 1, 1, 2), 1}, // years are unsigned
    };
    for (const auto& c : cases) {
        CNRITEM a = c.a, b = c.b;
        EXPECT_EQ(pfnSort(&a.rc, &b.rc, nullptr), c.expected) << a.yr << "/" << a.mo << "/" << a.dy << " " << a.index;
    }
}

using DateOrderRegister = RegisterTest;

TEST_F(DateOrderRegister, SortPutsEntriesInDateOrderAndSameDatesInCreationOrder)
{
    payment(3, 1, 94, "march", 1, 0);
    payment(1, 1, 94, "jan first", 1, 0);
    payment(1, 1, 5, "year five", 1, 0);
    payment(1, 1, 94, "jan second", 1, 0);
    payment(12, 31, 93, "new year's eve", 1, 0);
    Sort();
    EXPECT_EQ(
        descriptions(), (std::vector<std::string>{"year five", "new year's eve", "jan first", "jan second", "march"}));
}

TEST_F(DateOrderRegister, EntriesAddedLaterComeAfterOlderOnesOfTheirDate)
{
    payment(6, 1, 94, "old", 1, 0);
    payment(6, 2, 94, "later date", 1, 0);
    Sort();
    payment(6, 1, 94, "new", 1, 0);
    RefreshContainer();
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"old", "new", "later date"}));
}

TEST_F(DateOrderRegister, ZeroOrOneEntryIsNotSorted)
{
    harness::MessageSpy spy;
    spy.watch(hwndCnr);
    auto sorts = [&spy] {
        int n = 0;
        for (const auto& r : spy.recorded())
            n += r.msg == CM_SORTRECORD;
        return n;
    };
    Sort();
    EXPECT_EQ(sorts(), 0);
    payment(1, 1, 94, "one", 1, 0);
    Sort();
    EXPECT_EQ(sorts(), 0);
    payment(1, 1, 93, "two", 1, 0);
    Sort();
    EXPECT_EQ(sorts(), 1);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"two", "one"}));
    // The container's sort of records already in order compares each pair once.
    calls = 0;
    WinSendMsg(hwndCnr, CM_SORTRECORD, MPFROMP(reinterpret_cast<PVOID>(counting_sort)), MPVOID);
    EXPECT_EQ(calls, 1);
}
