// Bank statements read for import: CSV in any column order, and QIF. A
// statement is read whole before anything is added to a register: one row that
// cannot be read, and nothing is imported.
#pragma once

#include <pm/pm.h>

#include <string>
#include <vector>

namespace qvl {

// One entry as the register will hold it: texts in code page 437, the year as
// the two digits the register stores.
struct StatementEntry {
    bool deposit = false;
    bool cleared = false;
    ULONG month = 0, day = 0, year = 0;
    ULONG dollars = 0, cents = 0;
    std::string check, description;
    bool operator==(const StatementEntry&) const = default;
};

struct Statement {
    std::vector<StatementEntry> entries;
    std::vector<std::string> errors;   // "line N: ...", in line order
    std::vector<std::string> warnings; // texts cut or changed to fit
};

// CSV (RFC 4180; a comma, or a semicolon where the first line has no comma).
// columns: the names of the columns in order, separated by commas (see
// kColumnNames); empty: the first row names them.
Statement ReadCsvStatement(const std::string& text, const std::string& columns);
// QIF of a bank, cash or card account.
Statement ReadQifStatement(const std::string& text);

// What --columns takes, for the help.
inline constexpr const char* kColumnNames =
    "date, check, description, amount (signed: negative for a payment), payment, deposit (two columns of "
    "magnitudes), cleared, and - for a column to skip";

} // namespace qvl
