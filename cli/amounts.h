// Amounts in the statement formats: a decimal point, no thousands separator,
// a minus sign for what leaves the account ("-12.07"). Money is whole cents,
// as everywhere in the register.
#pragma once

#include "register/money.h"

#include <optional>
#include <string>
#include <string_view>

namespace qvl {

// The largest amount an entry takes, as the entry dialog bounds it: $99,999.99.
inline constexpr LONGLONG kLargestAmountCents = 9999999;

// "-12.07", "0.50", "1234.00". negative_zero writes "-0.00" (a payment of
// nothing stays a payment).
std::string DecimalText(LONGLONG cents, bool negative_zero = false);
// The same text appended to out.
void AppendDecimal(std::string& out, LONGLONG cents, bool negative_zero = false);

// A signed amount: an optional sign or parentheses, an optional "$", digits
// with optional thousands commas, an optional point with one or two cent
// digits ("-12.07", "+5", "$1,234.56", "(12.07)", "-$3.10"). Nothing when it is
// not such a number or has more than two cent digits. negative tells a "-0.00".
struct Amount {
    LONGLONG cents = 0; // never negative
    bool negative = false;
};
std::optional<Amount> ParseAmount(std::string_view text);

} // namespace qvl
