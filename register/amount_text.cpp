// Digits are produced from the right into a small local buffer, so one pass
// builds the text with its commas and no allocation.
#include "register/amount_text.h"

#include <cstring>

namespace {

char last_text[kAmountTextSize] = "$.00";

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Two digits or a group of three at a time, from the right, into a local
// buffer, then one copy. A refresh that changes a million balances makes a
// million of these.
std::size_t write_text(char* out, bool negative, std::uint64_t dollars, unsigned cents)
{
    char buffer[kAmountTextSize];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    *--p = '\0';
    p -= 2;
    std::memcpy(p, kPairs + 2 * (cents % 100), 2);
    *--p = '.';
    while (dollars >= 1000) {
        const auto group = static_cast<unsigned>(dollars % 1000);
        dollars /= 1000;
        p -= 2;
        std::memcpy(p, kPairs + 2 * (group % 100), 2);
        *--p = static_cast<char>('0' + group / 100);
        *--p = ',';
    }
    const auto lead = static_cast<unsigned>(dollars); // 0..999, no leading zeros
    if (lead >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (lead % 100), 2);
        if (lead >= 100)
            *--p = static_cast<char>('0' + lead / 100);
    } else if (lead > 0) {
        *--p = static_cast<char>('0' + lead);
    }
    *--p = '$';
    if (negative)
        *--p = '-';
    const auto n = static_cast<std::size_t>(end - p);
    std::memcpy(out, p, n);
    return n - 1;
}

std::uint64_t magnitude(LONGLONG v)
{
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

} // namespace

PSZ string = last_text;

std::size_t FormatCents(char* out, LONGLONG cents)
{
    const std::uint64_t m = magnitude(cents);
    return write_text(out, cents < 0, m / 100, static_cast<unsigned>(m % 100));
}

std::size_t FormatAmount(char* out, LONGLONG Dollars, LONG Cents)
{
    const bool same_sign = Dollars == 0 || Cents == 0 || ((Dollars < 0) == (Cents < 0));
    if (Cents >= -99 && Cents <= 99 && same_sign) {
        const std::uint64_t c = magnitude(Cents);
        return write_text(out, Dollars < 0 || Cents < 0, magnitude(Dollars), static_cast<unsigned>(c));
    }
    // Not a proper pair: show the sum it stands for. The sum may exceed 64 bits;
    // its dollars (below 2^63 + 2^31 / 100) do not.
    const __int128 total = static_cast<__int128>(Dollars) * 100 + Cents;
    const unsigned __int128 m =
        total < 0 ? static_cast<unsigned __int128>(-total) : static_cast<unsigned __int128>(total);
    return write_text(out, total < 0, static_cast<std::uint64_t>(m / 100), static_cast<unsigned>(m % 100));
}

void AmtToString(LONGLONG Dollars, LONG Cents)
{
    FormatAmount(last_text, Dollars, Cents);
    string = last_text;
}

std::size_t CentsTextLength(LONGLONG cents)
{
    std::uint64_t dollars = magnitude(cents) / 100;
    std::size_t digits = 0;
    for (; dollars; dollars /= 10)
        ++digits;
    const std::size_t commas = digits ? (digits - 1) / 3 : 0;
    return (cents < 0 ? 2 : 1) + digits + commas + 3;
}
