// The adaptive stable sort against std::stable_sort, and its cost on sequences
// that are in order or nearly so.
#include "platform/container/adaptive_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using pm::container::adaptive_stable_sort;
using pm::container::merge_sort;

namespace {

struct Item {
    int key;
    std::size_t ordinal; // index before sorting
};

struct Counted {
    std::size_t* calls;
    int operator()(const Item& a, const Item& b) const
    {
        ++*calls;
        return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
    }
};

std::vector<Item> items(const std::vector<int>& keys)
{
    std::vector<Item> v;
    for (std::size_t i = 0; i < keys.size(); ++i)
        v.push_back({keys[i], i});
    return v;
}

// Sorts with adaptive_stable_sort and checks it against std::stable_sort,
// including the order of equal keys.
void expect_sorted_like_stable_sort(const std::vector<int>& keys)
{
    std::vector<Item> v = items(keys);
    std::vector<Item> expected = v;
    std::stable_sort(expected.begin(), expected.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    std::size_t calls = 0;
    const bool moved = adaptive_stable_sort(v, Counted{&calls}, [](const Item& x) { return x.ordinal; });
    ASSERT_EQ(v.size(), expected.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].key, expected[i].key) << "at " << i;
        EXPECT_EQ(v[i].ordinal, expected[i].ordinal) << "at " << i;
    }
    EXPECT_EQ(moved, !std::is_sorted(keys.begin(), keys.end()));
}

} // namespace

TEST(AdaptiveSort, MatchesStableSortOnHandPickedCases)
{
    const std::vector<std::vector<int>> cases = {
        {},
        {1},
        {1, 2, 3, 4},
        {2, 1},
        {4, 3, 2, 1},
        {1, 1, 1, 1},
        {1, 2, 3, 0},          // one appended with the smallest key
        {9, 1, 2, 3, 4},       // one large key at the front
        {1, 2, 9, 3, 4, 5},    // one large key in the middle
        {1, 5, 5, 2, 5, 3},    // equal keys that move
        {3, 3, 1, 3, 2, 3, 1}, // many ties among the moved ones
        {2, 2, 2, 1, 1, 1},
        {1, 3, 2, 4, 6, 5, 7, 9, 8},
    };
    for (const auto& keys : cases) {
        SCOPED_TRACE(::testing::PrintToString(keys));
        expect_sorted_like_stable_sort(keys);
    }
}

TEST(AdaptiveSort, MatchesStableSortOnRandomSequences)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        const std::size_t n = rng() % 200;
        std::vector<int> keys(n);
        const int range = 1 + static_cast<int>(rng() % 20); // small ranges make many ties
        for (int& k : keys)
            k = static_cast<int>(rng() % static_cast<unsigned>(range));
        if (round % 3 == 0)
            std::sort(keys.begin(), keys.end());
        if (round % 3 == 1 && n > 2) {
            std::sort(keys.begin(), keys.end());
            // a few displaced elements
            for (int s = 0; s < 3; ++s)
                std::swap(keys[rng() % n], keys[rng() % n]);
        }
        SCOPED_TRACE(round);
        expect_sorted_like_stable_sort(keys);
    }
}

TEST(AdaptiveSort, InOrderCostsOneComparisonPerNeighbourPair)
{
    std::vector<int> keys(10000);
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = static_cast<int>(i / 3); // with ties
    std::vector<Item> v = items(keys);
    std::size_t calls = 0;
    EXPECT_FALSE(adaptive_stable_sort(v, Counted{&calls}, [](const Item& x) { return x.ordinal; }));
    EXPECT_EQ(calls, keys.size() - 1);
}

TEST(AdaptiveSort, OneMovedElementCostsLinearComparisons)
{
    const std::size_t n = 100000;
    for (std::size_t where : {std::size_t{0}, n / 2, n - 1}) {
        std::vector<int> keys(n);
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = static_cast<int>(i + 10);
        keys[where] = (where == 0) ? static_cast<int>(n + 100) : 0; // earliest at the end, latest at the front
        std::vector<Item> v = items(keys);
        std::size_t calls = 0;
        EXPECT_TRUE(adaptive_stable_sort(v, Counted{&calls}, [](const Item& x) { return x.ordinal; }));
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), [](const Item& a, const Item& b) { return a.key < b.key; }));
        // A full sort would need about n log2 n = 1.7 million comparisons.
        EXPECT_LT(calls, 4 * n) << "moved element at " << where;
    }
}

TEST(AdaptiveSort, InconsistentComparisonStaysInBoundsAndKeepsEveryElement)
{
    std::mt19937 rng(7);
    std::vector<int> v(5000);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<int>(i);
    auto noise = [&rng](int, int) { return static_cast<int>(rng() % 3) - 1; };
    adaptive_stable_sort(v, noise, [](int x) { return static_cast<std::size_t>(x); });
    std::vector<int> seen = v;
    std::sort(seen.begin(), seen.end());
    for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], static_cast<int>(i));

    merge_sort(v, noise);
    seen = v;
    std::sort(seen.begin(), seen.end());
    for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], static_cast<int>(i));
}
