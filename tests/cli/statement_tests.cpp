// Bank statements as banks write them, read into the entries a register keeps.
#include "cli/statement.h"

#include <gtest/gtest.h>

namespace qvl {
// These tests hand literal CSV and QIF text to ReadCsvStatement and ReadQifStatement and compare
// the Statement that comes back: its entries, its errors with their line numbers, and its
// warnings. An entry carries the size of an amount in dollars and cents and its direction in the
// deposit flag, so -85.10 is expected as a payment of 85 and 10. Years are expected in two digits.
// PrintTo sits in namespace qvl because GoogleTest finds it by argument-dependent lookup when it
// prints an entry that did not match. The last test feeds generated bytes to both readers and
// checks only the limits on entry fields.
void PrintTo(const StatementEntry& e, std::ostream* out)
{
    *out << (e.deposit ? "deposit " : "payment ") << (e.cleared ? "cleared " : "") << e.month << "/" << e.day << "/"
         << e.year << " " << e.dollars << "." << e.cents << " [" << e.check << "] [" << e.description << "]";
}
} // namespace qvl

namespace {

using namespace qvl;

StatementEntry entry(bool deposit, bool cleared, ULONG m, ULONG d, ULONG y, ULONG dollars, ULONG cents,
    std::string check, std::string description)
{
    // The values are positional, so their order must follow StatementEntry's; two swapped ULONGs
    // would still compile.
    return StatementEntry{deposit, cleared, m, d, y, dollars, cents, std::move(check), std::move(description)};
}

TEST(CsvStatement, ABanksColumnOrderIsFoundFromItsHeader)
{
    // Debit and credit in two columns, the check number after the description,
    // a balance column that is not the register's, quoted fields, CRLF.
    const std::string csv =
        "Posted Date,Description,Check Number,Debit Amount,Credit Amount,Balance\r\n"
        "03/01/2026,\"PAYROLL, ACME\",,,\"2,500.00\",2600.00\r\n"
        "03/02/2026,\"GROCERY \"\"FRESH\"\"\",1042,85.10,,2514.90\r\n"
        "3/5/26,ATM,,-40.00,,2474.90\r\n";
    Statement s = ReadCsvStatement(csv, "");
    // GoogleTest evaluates the streamed message only when the assertion fails, so errors[0] is not
    // touched while the vector is empty.
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    // A comma inside quotes stays in the text, and a doubled quote becomes one. The debit column
    // makes a payment whether the bank writes 85.10 or -40.00, and "2,500.00" loses its grouping
    // comma.
    EXPECT_EQ(s.entries,
        (std::vector<StatementEntry>{
            entry(true, false, 3, 1, 26, 2500, 0, "", "PAYROLL, ACME"),
            entry(false, false, 3, 2, 26, 85, 10, "1042", "GROCERY \"FRESH\""),
            entry(false, false, 3, 5, 26, 40, 0, "", "ATM"),
        }));
}

// With a single Amount column the sign decides the direction: -23.45 is a payment of 23 and 45,
// 1234.56 a deposit. The comma that ends each line adds an empty last field, which must not
// disturb the others.
TEST(CsvStatement, AColumnNamedForWhatItHoldsBeatsOneThatOnlyResemblesIt)
{
    // A checking account's export whose first column, "Details", says only
    // DEBIT or CREDIT; the description is the column named so.
    const std::string csv =
        "Details,Posting Date,Description,Amount,Type,Balance,Check or Slip #,\n"
        "DEBIT,03/15/2026,\"AMAZON MKTPLACE PMTS\",-23.45,DEBIT_CARD,976.55,,\n"
        "CHECK,03/16/2026,\"CHECK 1042\",-150.00,CHECK_PAID,826.55,1042,\n"
        "CREDIT,03/17/2026,\"PAYROLL ACME\",1234.56,ACH_CREDIT,2061.11,,\n";
    Statement s = ReadCsvStatement(csv, "");
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    EXPECT_EQ(s.entries,
        (std::vector<StatementEntry>{
            entry(false, false, 3, 15, 26, 23, 45, "", "AMAZON MKTPLACE PMTS"),
            entry(false, false, 3, 16, 26, 150, 0, "1042", "CHECK 1042"),
            entry(true, false, 3, 17, 26, 1234, 56, "", "PAYROLL ACME"),
        }));
}

TEST(CsvStatement, ColumnsNamedOnTheCommandLine)
{
    // No header the program knows; a skipped column; signed amounts; cleared.
    const std::string csv =
        "Ref;When;What;Value;Status\n"
        "a1;2026-01-31;Interest;0.42;x\n"
        "a2;2026-02-01;Coffee;-3.50;\n";
    // The list goes by position: "-" passes over Ref, and the x under Status sets cleared while an
    // empty field leaves it unset. The fields here are separated by semicolons although the list
    // itself uses commas.
    Statement s = ReadCsvStatement(csv, "-,date,description,amount,cleared");
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    EXPECT_EQ(s.entries,
        (std::vector<StatementEntry>{
            entry(true, true, 1, 31, 26, 0, 42, "", "Interest"),
            entry(false, false, 2, 1, 26, 3, 50, "", "Coffee"),
        }));
}

TEST(CsvStatement, AFirstRowWithAWrongDateIsReportedNotTakenForAHeader)
{
    // With the columns named, a header is skipped, but a first row whose date
    // is only wrong (a day-first date) is an entry that cannot be read.
    Statement s = ReadCsvStatement("13/01/2026,Day first,-5.00\n01/02/2026,Fine,-1.00\n", "date,description,amount");
    EXPECT_EQ(s.errors, (std::vector<std::string>{"line 1: \"13/01/2026\" is no date (YYYY-MM-DD or M/D/YYYY)"}));
    // An empty date field also counts as a faulty entry, not as a header.
    Statement undated = ReadCsvStatement(",No date,-5.00\n01/02/2026,Fine,-1.00\n", "date,description,amount");
    EXPECT_EQ(undated.errors, (std::vector<std::string>{"line 1: no date"}));
    // "Booked" does not resemble a date, so this row is skipped without an error and one entry
    // remains.
    Statement headed = ReadCsvStatement("Booked,Text,Sum\n01/02/2026,Fine,-1.00\n", "date,description,amount");
    EXPECT_TRUE(headed.errors.empty());
    EXPECT_EQ(headed.entries.size(), 1u);
}

TEST(CsvStatement, EveryBadRowIsReportedWithItsLine)
{
    const std::string csv =
        "Date,Description,Amount\n"
        "2026-01-01,Fine,1.00\n"
        "2026-13-01,Bad month,1.00\n"
        "2026-01-02,\"Two\nlines\",2.00\n"
        "2026-01-03,Bad amount,1.2.3\n"
        "2026-01-04,Too much,100000.00\n"
        "2070-01-04,Too late,1.00\n";
    Statement s = ReadCsvStatement(csv, "");
    EXPECT_EQ(s.errors,
        (std::vector<std::string>{
            "line 3: \"2026-13-01\" is no date (YYYY-MM-DD or M/D/YYYY)",
            "line 6: \"1.2.3\" is no amount",
            "line 7: the amount 100000.00 is more than an entry holds (99999.99)",
            "line 8: the year 2070 cannot be kept in a register (two-digit years 69-99 are "
            "1969-1999, 00-68 are 2000-2068)",
        }));
}

TEST(CsvStatement, WhatCannotBeKeptIsRefusedOrReported)
{
    // Six characters, one over the limit; the number is refused, not cut short.
    Statement check = ReadCsvStatement("date,check,amount\n2026-01-01,123456,-1.00\n", "");
    EXPECT_EQ(check.errors,
        std::vector<std::string>{"line 2: the check number \"123456\" is not one of at most 5 characters"});
    Statement nothing = ReadCsvStatement("Name,Value\nx,1\n", "");
    ASSERT_EQ(nothing.errors.size(), 1u);
    // Only the mention of the option is checked, so the rest of the message can be reworded.
    EXPECT_NE(nothing.errors[0].find("--columns"), std::string::npos);
    // Latin-1 and a character outside code page 437 in a description.
    Statement text = ReadCsvStatement("date,description,amount\n2026-01-01,Caf\xE9 \xE2\x82\xAC,1.00\n", "");
    ASSERT_TRUE(text.errors.empty());
    ASSERT_EQ(text.entries.size(), 1u);
    // A lone E9 byte is not valid UTF-8, so it is read as Latin-1 é, which is 82 in code page 437.
    Statement latin1 = ReadCsvStatement("date,description,amount\n2026-01-01,Caf\xE9,1.00\n", "");
    ASSERT_EQ(latin1.entries.size(), 1u);
    EXPECT_EQ(latin1.entries[0].description, "Caf\x82");
    // The literal is split after \xAC because a hex escape takes in all the hex digits that
    // follow, and the 5 would become part of it.
    Statement euro = ReadCsvStatement(
        "date,description,amount\n2026-01-01,\xE2\x82\xAC"
        "5,1.00\n",
        "");
    ASSERT_EQ(euro.entries.size(), 1u);
    // The three UTF-8 bytes of the euro sign become a single question mark, and the loss is a
    // warning, so the entry is kept.
    EXPECT_EQ(euro.entries[0].description, "?5");
    EXPECT_EQ(euro.warnings.size(), 1u);
}

// The payee (P) becomes the description, ahead of the memo (M), which serves when there is no
// payee, as in the ATM entry. U repeats the amount of T and must not count twice. Both CX and C*
// mean cleared, and dates may have an apostrophe or padding blanks.
TEST(QifStatement, TheCommonBankLayout)
{
    const std::string qif =
        "!Type:Bank\n"
        "D3/1'26\n"
        "U2,500.00\n"
        "T2,500.00\n"
        "PACME PAYROLL\n"
        "LSalary\n"
        "^\n"
        "D03/02/2026\n"
        "T-85.10\n"
        "N1042\n"
        "PGrocery\n"
        "MWeekly shopping\n"
        "CX\n"
        "^\n"
        "D 3/ 5/26\n"
        "T-40.00\n"
        "MATM withdrawal\n"
        "C*\n"
        "^\n";
    Statement s = ReadQifStatement(qif);
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    EXPECT_EQ(s.entries,
        (std::vector<StatementEntry>{
            entry(true, false, 3, 1, 26, 2500, 0, "", "ACME PAYROLL"),
            entry(false, true, 3, 2, 26, 85, 10, "1042", "Grocery"),
            entry(false, true, 3, 5, 26, 40, 0, "", "ATM withdrawal"),
        }));
}

TEST(QifStatement, ErrorsNameTheEntrysFirstLine)
{
    Statement s =
        ReadQifStatement("!Type:Bank\nD01/01/2026\nT1.00\n^\nD02/30/2026\nT1.00\n^\nD03/01/2026\nPNo amount\n^\n");
    EXPECT_EQ(s.errors,
        (std::vector<std::string>{
            "line 5: \"02/30/2026\" is no date (YYYY-MM-DD or M/D/YYYY)", "line 8: an entry without an amount"}));
    EXPECT_EQ(ReadQifStatement("!Type:Invst\nD01/01/2026\n^\n").errors.size(), 1u);
    EXPECT_EQ(ReadQifStatement("D01/01/2026\nT1.00\n^\n").errors,
        std::vector<std::string>{"line 1: no !Type header before the first entry"});
    EXPECT_EQ(ReadQifStatement("!Type:Bank\nD01/01/2026\nT1.00\n").errors,
        std::vector<std::string>{"line 2: the last entry has no closing ^"});
}

} // namespace

namespace {

// Whatever bytes a statement holds, reading it ends with entries or errors,
// never a crash (the sanitizer build runs this too).
TEST(Statements, AnyBytesAreReadOrRefused)
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat after short cycles, so the upper sixteen
        // are used.
        return seed >> 16;
    };
    const std::string alphabet = "0123456789,;\"\r\n-+$.()/'^!DTNPCMU ab:\xC3\xA9\xFF";
    for (int round = 0; round < 300; ++round) {
        // Odd rounds start with a QIF header and even ones with a CSV header, so that the random
        // bytes get past the header check.
        std::string text = round % 2 ? "!Type:Bank\n" : "Date,Description,Amount\n";
        const std::size_t length = next() % 200;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(alphabet[next() % alphabet.size()]);
        // Each text goes to both readers whatever its header, so QIF text is also read as CSV and
        // the reverse.
        for (const Statement& s :
            {ReadCsvStatement(text, ""), ReadCsvStatement(text, "date,-,amount"), ReadQifStatement(text)}) {
            for (const StatementEntry& e : s.entries) {
                EXPECT_LE(e.month, 12u);
                EXPECT_LE(e.year, 99u);
                EXPECT_LE(e.cents, 99u);
                EXPECT_LE(e.description.size(), 49u);
                EXPECT_LE(e.check.size(), 5u);
            }
        }
    }
}

} // namespace
