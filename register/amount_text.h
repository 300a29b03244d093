// The amount text: "$" or "-$", the dollars without leading zeros and with a
// comma between every group of three digits, ".", two cent digits: "$.05",
// "-$1,234.56", "$1,234,567.00".
#pragma once

#include "register/money.h"

#include <cstddef>

// Room for the longest amount text, "-$9,223,372,036,854,775,808.99", and its
// terminator.
constexpr std::size_t kAmountTextSize = 32;

// The text most recently made by AmtToString. It points at one buffer that every
// call overwrites: callers copy it into the entry that keeps it.
extern PSZ string;

// Makes the amount text of a money pair and leaves it in `string`. A pair whose
// cents are outside -99..99 or whose signs differ is shown as the sum it stands
// for (dollars * 100 + cents cents).
void AmtToString(LONGLONG Dollars, LONG Cents);

// The same text written into out (at least kAmountTextSize bytes); returns its
// length. No allocation.
std::size_t FormatAmount(char* out, LONGLONG Dollars, LONG Cents);
// The amount text of a number of cents.
std::size_t FormatCents(char* out, LONGLONG cents);
// Its length, without making it.
std::size_t CentsTextLength(LONGLONG cents);
