// Calendar dates of register entries. A register keeps a year as the two digits
// typed (0-99, and the window stamps new entries with the year modulo 100); qvl
// turns it into a four-digit year by one fixed rule, the one POSIX gives for
// strptime's %y: 69-99 are 1969-1999 and 00-68 are 2000-2068. The rule is fixed
// rather than relative to today, so the same file always exports the same
// dates; it covers the program's own years and half a century after them.
#pragma once

#include <pm/pm.h>

#include <optional>
#include <string>
#include <string_view>

namespace qvl {

inline constexpr int kFirstYear = 1969;
inline constexpr int kLastYear = 2068;

// The rule as one sentence, for messages.
inline constexpr const char* kYearRule = "two-digit years 69-99 are 1969-1999, 00-68 are 2000-2068";

struct Date {
    int year = 0; // four digits
    int month = 0;
    int day = 0;
    auto operator<=>(const Date&) const = default;
};

// The four-digit year of a stored year; nothing for a stored year above 99.
std::optional<int> FullYear(ULONG stored);
// The stored two-digit year of a four-digit year; nothing outside 1969-2068.
std::optional<ULONG> StoredYear(int full);

// True for a day that the calendar has.
bool IsCalendarDate(int year, int month, int day);

// An entry's date as a calendar date; nothing when its year is not two-digit or
// the day is not in the calendar (a 13th month, a February 30).
std::optional<Date> EntryDate(ULONG month, ULONG day, ULONG year);

// "2026-03-15".
std::string IsoText(const Date& date);

// YYYY-MM-DD.
std::optional<Date> ParseIso(std::string_view text);
// YYYY-MM-DD, or M/D/YYYY or M/D/YY (the year rule above), or M/D'YY as
// Quicken writes years from 2000. Nothing for anything else, or a day the
// calendar has not.
std::optional<Date> ParseStatementDate(std::string_view text);

// Days since 1970-01-01, for drawing time axes.
long DayNumber(const Date& date);
Date FromDayNumber(long days);

} // namespace qvl
