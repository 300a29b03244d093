// A stable sort that costs one pass when the sequence is already in order and
// little more when only a few elements are out of place. It stays within bounds
// whatever the comparison answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pm::container {

// Stable bottom-up merge sort. cmp(a, b) < 0 means a goes before b.
template <class T, class Cmp> void merge_sort(std::vector<T>& v, Cmp cmp)
{
    const std::size_t n = v.size();
    if (n < 2)
        return;
    // Short runs by insertion first: fewer passes, and cheap on nearly sorted data.
    constexpr std::size_t kRun = 16;
    for (std::size_t lo = 0; lo < n; lo += kRun) {
        const std::size_t hi = lo + kRun < n ? lo + kRun : n;
        for (std::size_t i = lo + 1; i < hi; ++i) {
            T x = v[i];
            std::size_t j = i;
            while (j > lo && cmp(v[j - 1], x) > 0) {
                v[j] = v[j - 1];
                --j;
            }
            v[j] = x;
        }
    }
    if (n <= kRun)
        return;
    std::vector<T> buf(n);
    std::vector<T>* from = &v;
    std::vector<T>* to = &buf;
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = lo + width < n ? lo + width : n;
            const std::size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                (*to)[k++] = cmp((*from)[j], (*from)[i]) < 0 ? (*from)[j++] : (*from)[i++];
            while (i < mid)
                (*to)[k++] = (*from)[i++];
            while (j < hi)
                (*to)[k++] = (*from)[j++];
        }
        std::swap(from, to);
    }
    if (from != &v)
        v.swap(buf);
}

// Sorts v stably by cmp and returns whether anything moved. ordinal(x) must give
// x's index in v before the call (it breaks ties when the few elements taken out
// of place are merged back). One comparison per neighbour pair when nothing is out
// of order; when a few are, they are taken out in one pass, sorted and merged
// back from the end, so the cost stays linear plus k log k for k moved elements.
template <class T, class Cmp, class Ordinal> bool adaptive_stable_sort(std::vector<T>& v, Cmp cmp, Ordinal ordinal)
{
    const std::size_t n = v.size();
    std::size_t first = 1;
    while (first < n && cmp(v[first - 1], v[first]) <= 0)
        ++first;
    if (first >= n)
        return false;

    // Keep a non-descending subsequence in place at the front of v and take the
    // others out. An element that stands above both of its neighbours is the one
    // taken out, not every element after it.
    const std::size_t limit = n / 4 + 8;
    std::vector<T> out;
    std::size_t k = first; // v[0..k) is the kept run
    std::size_t j = first;
    for (; j < n; ++j) {
        T x = v[j];
        if (cmp(v[k - 1], x) <= 0) {
            v[k++] = x;
            continue;
        }
        const bool fits_below = k < 2 || cmp(v[k - 2], x) <= 0;
        const bool back_stands_out = j + 1 == n || (cmp(x, v[j + 1]) <= 0 && cmp(v[k - 1], v[j + 1]) > 0);
        if (fits_below && back_stands_out) {
            out.push_back(v[k - 1]);
            v[k - 1] = x;
        } else {
            out.push_back(x);
        }
        if (out.size() > limit)
            break;
    }

    if (out.size() > limit) {
        // Too much out of order: put the original order back and sort it all.
        // The elements are now in the kept run, in out, and behind j untouched.
        std::vector<T> original(n);
        for (std::size_t i = 0; i < k; ++i)
            original[ordinal(v[i])] = v[i];
        for (const T& x : out)
            original[ordinal(x)] = x;
        for (std::size_t i = j + 1; i < n; ++i)
            original[i] = v[i];
        v.swap(original);
        merge_sort(v, cmp);
        return true;
    }

    merge_sort(out, cmp);
    // Merge from the back: the kept run fills v's front, the free places are behind it.
    std::size_t w = n;
    std::size_t i = k;
    std::size_t m = out.size();
    while (m > 0) {
        if (i > 0) {
            const int c = cmp(v[i - 1], out[m - 1]);
            if (c > 0 || (c == 0 && ordinal(v[i - 1]) > ordinal(out[m - 1]))) {
                v[--w] = v[--i];
                continue;
            }
        }
        v[--w] = out[--m];
    }
    return true;
}

} // namespace pm::container

namespace pm::container {

// A record and the 64-bit key that orders it.
template <class P> struct Keyed {
    std::uint64_t key;
    P record;
};

// Stable LSD radix sort of keyed elements by key, a byte at a time; bytes that
// are the same in every key cost no pass. buffer is scratch of v's size.
template <class P> void radix_sort_keys(std::vector<Keyed<P>>& v, std::vector<Keyed<P>>& buffer)
{
    const std::size_t n = v.size();
    if (n < 2)
        return;
    std::vector<std::size_t> counts(8 * 256, 0);
    for (const Keyed<P>& x : v)
        for (int d = 0; d < 8; ++d)
            ++counts[static_cast<std::size_t>(d) * 256 + ((x.key >> (8 * d)) & 0xff)];
    buffer.resize(n);
    std::vector<Keyed<P>>* from = &v;
    std::vector<Keyed<P>>* to = &buffer;
    for (int d = 0; d < 8; ++d) {
        std::size_t* c = &counts[static_cast<std::size_t>(d) * 256];
        if (c[(v[0].key >> (8 * d)) & 0xff] == n)
            continue; // every key has this byte
        std::size_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            const std::size_t k = c[b];
            c[b] = sum;
            sum += k;
        }
        for (const Keyed<P>& x : *from)
            (*to)[c[(x.key >> (8 * d)) & 0xff]++] = x;
        std::swap(from, to);
    }
    if (from != &v)
        v.swap(buffer);
}

} // namespace pm::container
