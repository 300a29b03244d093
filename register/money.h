// Money pairs (whole dollars plus cents, the same sign) and the whole-cent
// arithmetic behind every amount and balance. Balances are kept in 64-bit cents:
// a register of a million entries at the largest amount a file can hold stays
// far inside the range, and anything beyond it saturates instead of wrapping.
#pragma once

#include <pm/pm.h>

#include <cstdint>

typedef std::int64_t LONGLONG;

// An entry's amount (unsigned dollars and cents as stored) in cents; exact for
// every pair of 32-bit values.
LONGLONG AmountCents(ULONG dollars, ULONG cents);

// A balance pair in cents, saturating.
LONGLONG PairCents(LONGLONG dollars, LONG cents);

// a + b, saturating at the ends of the 64-bit range.
LONGLONG AddCents(LONGLONG a, LONGLONG b);

// Splits cents into a money pair: dollars truncated toward zero, cents the
// remainder with the same sign. -150 is (-1, -50), -50 is (0, -50).
void SplitCents(LONGLONG total, LONGLONG* dollars, LONG* cents);
