/*
 * Converts between stored two-digit years, calendar dates, their texts and day numbers. The
 * parsers take a text apart with Trim and Number and pass the parts through IsCalendarDate, so a
 * Date they return is a day that exists. DayNumber and FromDayNumber are inverses and do not check
 * their input.
 */
#include "cli/dates.h"

#include <charconv>
#include <cstdio>

namespace qvl {

std::optional<int> FullYear(ULONG stored)
{
    if (stored > 99)
        return std::nullopt;
    // 69 gives 1969, 68 gives 2068.
    return static_cast<int>(stored) + (stored >= 69 ? 1900 : 2000);
}

std::optional<ULONG> StoredYear(int full)
{
    if (full < kFirstYear || full > kLastYear)
        return std::nullopt;
    return static_cast<ULONG>(full % 100);
}

bool IsCalendarDate(int year, int month, int day)
{
    // The month is checked before it indexes this table. 2000 is a leap year and 1900 is not, so
    // February 29 passes only for the first.
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<Date> EntryDate(ULONG month, ULONG day, ULONG year)
{
    auto full = FullYear(year);
    // The upper bounds are tested on the unsigned values, so the casts to int cannot change them;
    // zeros are left to IsCalendarDate.
    if (!full || month > 12 || day > 31 || !IsCalendarDate(*full, static_cast<int>(month), static_cast<int>(day)))
        return std::nullopt;
    return Date{*full, static_cast<int>(month), static_cast<int>(day)};
}

std::string IsoText(const Date& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

namespace {

// Digits only, between min and max of them.
bool Number(std::string_view text, std::size_t min, std::size_t max, int& out)
{
    if (text.size() < min || text.size() > max)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    // The result needs no check: only digits are left, and the callers allow at most four, which
    // fit an int.
    std::from_chars(text.data(), text.data() + text.size(), out);
    return true;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<Date> Checked(int year, int month, int day)
{
    if (!IsCalendarDate(year, month, day))
        return std::nullopt;
    return Date{year, month, day};
}

} // namespace

std::optional<Date> ParseIso(std::string_view text)
{
    text = Trim(text);
    int y = 0, m = 0, d = 0;
    // The length is tested first; the indexing and substr calls after it depend on it.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Number(text.substr(0, 4), 4, 4, y) ||
        !Number(text.substr(5, 2), 2, 2, m) || !Number(text.substr(8, 2), 2, 2, d))
        return std::nullopt;
    return Checked(y, m, d);
}

std::optional<Date> ParseStatementDate(std::string_view text)
{
    text = Trim(text);
    if (auto iso = ParseIso(text))
        return iso;
    const std::size_t first = text.find_first_of("/-");
    if (first == std::string_view::npos)
        return std::nullopt;
    const char separator = text[first];
    // The second separator must match the first, except that an apostrophe may follow a slash:
    // "3/15'05" passes, "3/15-05" does not.
    const std::size_t second = text.find_first_of(separator == '/' ? "/'" : "-", first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    int m = 0, d = 0, y = 0;
    if (!Number(Trim(text.substr(0, first)), 1, 2, m) ||
        !Number(Trim(text.substr(first + 1, second - first - 1)), 1, 2, d))
        return std::nullopt;
    std::string_view year = Trim(text.substr(second + 1));
    // A four-digit year is taken as written, even outside 1969-2068. One or two digits go on
    // below; three are refused.
    if (Number(year, 4, 4, y))
        return Checked(y, m, d);
    if (!Number(year, 1, 2, y))
        return std::nullopt;
    // The apostrophe overrides the year rule: "3/15'93" is 2093, while "3/15/93" is 1993.
    if (text[second] == '\'')
        return Checked(2000 + y, m, d); // M/D'YY: Quicken's form for years from 2000
    return Checked(*FullYear(static_cast<ULONG>(y)), m, d);
}

long DayNumber(const Date& date)
{
    // Days from civil (proleptic Gregorian).
    int y = date.year - (date.month <= 2 ? 1 : 0);
    // Years are counted from March, which puts the leap day last, in eras of 400 years or 146097
    // days. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
    // 719468 is 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (date.month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + date.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date FromDayNumber(long z)
{
    z += 719468;
    // The subtraction makes the division round down for days before the first era, where C++ would
    // round toward zero.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months count from March as 0, so 10 is January, which belongs to the following calendar
    // year; hence the 1 added below.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return Date{y, m, d};
}

} // namespace qvl
