/*
 * Turns whole cents into statement text and reads such text back, keeping no state between calls.
 * DecimalText is a thin wrapper around AppendDecimal, which adds to a string the caller already
 * holds. ParseAmount goes the other way and returns a magnitude with the sign beside it, so a
 * "-0.00" keeps its sign and can be written again through negative_zero.
 */
#include "cli/amounts.h"

namespace qvl {

void AppendDecimal(std::string& out, LONGLONG cents, bool negative_zero)
{
    const bool negative = cents < 0 || (cents == 0 && negative_zero);
    // The magnitude as unsigned, so the most negative value has one too.
    unsigned long long magnitude =
        cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    // Filled backwards from the end: 1207 gives '7', '0', '.', '2', '1'. The most negative value
    // needs 21 characters.
    char text[32];
    char* end = text + sizeof text;
    char* p = end;
    const unsigned rest = static_cast<unsigned>(magnitude % 100);
    *--p = static_cast<char>('0' + rest % 10);
    *--p = static_cast<char>('0' + rest / 10);
    *--p = '.';
    unsigned long long dollars = magnitude / 100;
    // Runs at least once, so 50 cents become "0.50" and not ".50".
    do {
        *--p = static_cast<char>('0' + dollars % 10);
        dollars /= 10;
    } while (dollars);
    if (negative)
        *--p = '-';
    out.append(p, static_cast<std::size_t>(end - p));
}

std::string DecimalText(LONGLONG cents, bool negative_zero)
{
    std::string out;
    AppendDecimal(out, cents, negative_zero);
    return out;
}

std::optional<Amount> ParseAmount(std::string_view text)
{
    auto trim = [](std::string_view& t) {
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
            t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
            t.remove_suffix(1);
    };
    trim(text);
    Amount out;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        out.negative = true;
        text = text.substr(1, text.size() - 2);
        trim(text);
    }
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-') {
            // Two minus signs do not cancel: "(-5)" is refused.
            if (out.negative)
                return std::nullopt;
            out.negative = true;
        }
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$')
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '-' && !out.negative) { // "$-12.07"
        out.negative = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    LONGLONG dollars = 0;
    // group counts the digits since the last comma: "1,234" ends with 3 and passes, "12,34" ends
    // with 2 and is refused.
    std::size_t i = 0, digits = 0, group = 0;
    bool commas = false;
    for (; i < text.size() && text[i] != '.'; ++i) {
        const char c = text[i];
        if (c == ',') {
            // Thousands commas stand after one to three digits, then every three.
            if (digits == 0 || (commas && group != 3) || (!commas && group > 3))
                return std::nullopt;
            commas = true;
            group = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        // Tested before multiplying, so dollars stays near 10^12 at most and dollars * 100 fits in
        // 64 bits. kLargestAmountCents is not enforced here.
        if (dollars > 100000000000LL)
            return std::nullopt; // far beyond any amount
        dollars = dollars * 10 + (c - '0');
        ++digits;
        ++group;
    }
    if (commas && group != 3)
        return std::nullopt;
    LONGLONG cents = 0;
    std::size_t cent_digits = 0;
    if (i < text.size()) {
        for (++i; i < text.size(); ++i) {
            const char c = text[i];
            if (c < '0' || c > '9' || ++cent_digits > 2)
                return std::nullopt;
            cents = cents * 10 + (c - '0');
        }
        // A single digit means tenths: "12.5" reads 5, which becomes 50 cents.
        if (cent_digits == 1)
            cents *= 10;
    }
    // "12." and ".5" pass, a lone "." does not.
    if (digits == 0 && cent_digits == 0)
        return std::nullopt;
    out.cents = dollars * 100 + cents;
    return out;
}

} // namespace qvl
