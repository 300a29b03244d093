// The register in the formats other programs read: CSV (RFC 4180), QIF, and a
// plain-text journal for hledger and ledger.
#pragma once

#include "cli/output.h"
#include "register/cnritem.h"

#include <string>
#include <vector>

namespace qvl {

enum class Format { Csv, Qif, Journal };

// Writes the entries (refreshed in normal mode, in the register's order). Every
// entry must have a calendar date (CheckDates).
void WriteCsv(Output& out, const std::vector<PCNRITEM>& entries);
void WriteQif(Output& out, const std::vector<PCNRITEM>& entries);
void WriteJournal(Output& out, const std::string& file, const std::vector<PCNRITEM>& entries);

// Reports every entry whose date is no calendar date (its number in the
// register's order and its date as the window shows it); false when there is
// one.
bool CheckDates(const std::vector<PCNRITEM>& entries);

// The accounts of the journal.
inline constexpr const char* kCheckingAccount = "Assets:Checking";
inline constexpr const char* kExpenseAccount = "Expenses:Unsorted";
inline constexpr const char* kIncomeAccount = "Income:Unsorted";

// One CSV field, quoted when it must be (RFC 4180).
void AppendCsvField(std::string& out, const std::string& utf8);

} // namespace qvl
