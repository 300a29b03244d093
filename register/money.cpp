/*
 * Does money arithmetic in whole cents: amounts and pairs are scaled to cents, added with
 * saturation, and split back into pairs.
 */
#include "register/money.h"

#include <limits>

namespace {
constexpr LONGLONG kMax = std::numeric_limits<LONGLONG>::max();
constexpr LONGLONG kMin = std::numeric_limits<LONGLONG>::min();
} // namespace

LONGLONG AmountCents(ULONG dollars, ULONG cents)
{
    return static_cast<LONGLONG>(dollars) * 100 + static_cast<LONGLONG>(cents);
}

LONGLONG AddCents(LONGLONG a, LONGLONG b)
{
    LONGLONG sum;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? kMax : kMin;
    return sum;
}

LONGLONG PairCents(LONGLONG dollars, LONG cents)
{
    LONGLONG scaled;
    if (__builtin_mul_overflow(dollars, LONGLONG{100}, &scaled))
        return dollars > 0 ? kMax : kMin;
    return AddCents(scaled, cents);
}

void SplitCents(LONGLONG total, LONGLONG* dollars, LONG* cents)
{
    *dollars = total / 100;
    *cents = static_cast<LONG>(total % 100);
}
