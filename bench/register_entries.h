// Entries of a household's kind added to the register in the view, for the
// benchmarks that build a register in memory: entry i of n, dated in
// ascending order over years 1..99 (year 0 stays free for an entry that has
// to move to the front), payments of up to $199.99 and a deposit of about four
// payments in every five entries, so that the balance stays in a household's
// range.
#pragma once

#include "register/register.h"

#include <string>

namespace bench_entries {

inline void add_entry(long i, long n)
{
    static const char* const descriptions[] = {
        "Groceries",
        "Rent",
        "Electric bill",
        "Paycheck",
        "Gas station",
        "Phone",
        "Insurance",
        "Restaurant",
        "Pharmacy",
        "Water bill",
        "Transfer from savings",
        "Car payment",
        "Hardware",
        "Books",
        "Doctor",
        "Gift",
    };
    const long days = 99L * 12 * 28;
    const long d = i * days / n;
    const ULONG yy = static_cast<ULONG>(1 + d / (12 * 28));
    const ULONG mm = static_cast<ULONG>(1 + (d / 28) % 12);
    const ULONG dd = static_cast<ULONG>(1 + d % 28);
    const bool deposit = i % 5 == 0;
    const std::string check = std::to_string(1000 + i % 99000);
    szDescription = MakeText(descriptions[i % 16], kDescriptionMax);
    szCheckNum = MakeText(check.c_str(), kCheckNumMax);
    const ULONG dollars = deposit ? static_cast<ULONG>(400 + i % 10) : static_cast<ULONG>((i * 7919) % 200);
    FillInRecord(deposit, mm, dd, yy, szDescription, dollars, static_cast<ULONG>(i % 100), szCheckNum, i % 3 != 0);
    FreeText(szCheckNum); // a deposit's, which no entry took
    szCheckNum = nullptr;
}

} // namespace bench_entries
