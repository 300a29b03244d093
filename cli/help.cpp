// The --help texts. The man page (cli/qvl.1) says the same at more length.
#include "cli/commands.h"
#include "cli/dates.h"

#include <cstdio>
#include <map>

namespace qvl {

namespace {

// PrintHelp puts this after a command's text, so the rule is worded once for all of them. By it a
// year kept as 69 reads as 1969 and one kept as 68 as 2068. Rewording it changes only the help,
// not how dates are read.
const char* const kYears =
    "Dates: a register keeps the year as two digits. qvl reads them by one fixed\n"
    "rule, the one POSIX uses for two-digit years: 69-99 are 1969-1999, 00-68 are\n"
    "2000-2068. The rule does not move with today's date, so a file always gives\n"
    "the same dates. Imported years must lie in 1969-2068.\n";

// Keyed by the command word exactly as typed, with the empty key for the general text. The keys
// must match the command table in cli/main.cpp: a command without an entry here would still run,
// but "qvl help" with its name would answer that there is no such command. Each text ends in an
// empty line, which sets it apart from the note on dates that may follow.
const std::map<std::string, std::string> texts = {
    {"",
        "Usage: qvl COMMAND [OPTIONS] FILE ...\n"
        "\n"
        "The command-line companion of Quorvell: reads, checks, exports and charts\n"
        "register files, and imports bank statements into them, with the same\n"
        "register core and file code as the window.\n"
        "\n"
        "Commands:\n"
        "  show FILE      the register as text, with the window's balances\n"
        "  export FILE    the register as CSV, QIF or a ledger/hledger journal\n"
        "  import FILE    add a CSV or QIF statement's entries to the register\n"
        "  check FILE     say what is wrong in a register file, and where\n"
        "  balance FILE   the balance, cleared balance, or balance at a date\n"
        "  chart FILE     the balance over time as an SVG or PNG line chart\n"
        "\n"
        "Run 'qvl COMMAND --help' for a command's options; 'man qvl' for more.\n"
        "Errors go to the standard error with exit status 1 (2 for a wrong command\n"
        "line). No command changes a file it was not asked to change.\n\n"},
    {"show",
        "Usage: qvl show FILE [--reconcile] [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
        "\n"
        "Shows the register as the window does: the entries in the window's date\n"
        "order, with its check number, date, description, payment, cleared mark,\n"
        "deposit and balance texts, then the totals. On a terminal the text goes\n"
        "through $PAGER (less when unset), negative balances in red (not with\n"
        "NO_COLOR set).\n"
        "\n"
        "  --reconcile        only cleared entries count toward the balances\n"
        "  --from DATE        show entries dated on or after DATE\n"
        "  --to DATE          show entries dated on or before DATE\n"
        "                     (the balances still count every earlier entry)\n\n"},
    {"export",
        "Usage: qvl export FILE --to csv|qif|ledger [-o OUT]\n"
        "\n"
        "Writes the register's entries, in the register's order, to OUT (the\n"
        "standard output when not given or '-'). OUT is replaced only once it is\n"
        "written whole.\n"
        "\n"
        "  csv     RFC 4180: Date,Check,Description,Amount,Cleared,Balance; ISO\n"
        "          dates, amounts with a decimal point, payments negative, cleared\n"
        "          yes or no, the running balance\n"
        "  qif     !Type:Bank with D (MM/DD/YYYY), T, N, P, C and ^ lines\n"
        "  ledger  a journal that hledger and ledger read: one transaction per\n"
        "          entry, Assets:Checking against Expenses:Unsorted or\n"
        "          Income:Unsorted, '*' when cleared, the check number as the code\n"
        "\n"
        "An entry whose date is no calendar date (a February 30) stops the export.\n\n"},
    {"import",
        "Usage: qvl import FILE --from csv|qif IN [--columns NAMES]\n"
        "\n"
        "Appends the entries of the statement IN ('-': the standard input) to the\n"
        "register FILE (made when missing) and saves it the way the window saves.\n"
        "All or nothing: when a row cannot be read, it is reported with its line\n"
        "number and FILE is left as it was.\n"
        "\n"
        "CSV: the first row names the columns (Date, Check, Description, Amount, or\n"
        "Debit/Credit, Payment/Deposit, Withdrawal; Cleared), or --columns names\n"
        "them in order, for example --columns date,description,-,payment,deposit.\n"
        "Names: date, check, description, amount (signed: negative for a\n"
        "payment), payment, deposit (magnitudes in two columns), cleared, and -\n"
        "for a column to skip. With --columns, a first row whose date is a word\n"
        "without digits is skipped as the bank's header. Dates: YYYY-MM-DD,\n"
        "M/D/YYYY or M/D/YY.\n"
        "Amounts: -12.07, 1,234.56, $5.00, (12.07).\n"
        "QIF: !Type:Bank (Cash, CCard) with D, T, N, P, M, C and ^ lines.\n\n"},
    {"check",
        "Usage: qvl check FILE\n"
        "\n"
        "Reads the register file byte by byte and says in plain words what is\n"
        "wrong and where: the header, the entry count against the file's size,\n"
        "each record's fields out of range, texts without their zero byte; each\n"
        "with the record number and byte offset. Exit status 0 only for a sound\n"
        "file, 1 otherwise. Never writes.\n\n"},
    {"balance",
        "Usage: qvl balance FILE [--cleared] [--at YYYY-MM-DD]\n"
        "\n"
        "Prints the register's balance as the window shows it: the balance after\n"
        "the last entry (with --cleared, counting only cleared entries, as in\n"
        "reconcile mode), or with --at the balance of the entries dated on or\n"
        "before the date.\n\n"},
    {"chart",
        "Usage: qvl chart FILE -o OUT.svg|OUT.png [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
        "\n"
        "Draws the balance over time as a line chart with dated axes; stretches\n"
        "below zero are filled red. The kind of image follows OUT's extension. No\n"
        "display is needed.\n\n"},
};

} // namespace

// Looks the text up by name and writes it to the standard output. "qvl help show" arrives here as
// "show", and a plain "qvl --help" as the empty string. For an unknown name nothing is printed and
// the result is false, which cli/main.cpp turns into a usage error.
bool PrintHelp(const std::string& command)
{
    // The map is constant, so operator[] would not compile here; on a changeable map it would add
    // an empty text for a mistyped name.
    auto it = texts.find(command);
    if (it == texts.end())
        return false;
    // fputs takes the text as it is, so a percent sign in it would need no doubling, as it would
    // with printf. It adds no line end either: the texts bring their own.
    std::fputs(it->second.c_str(), stdout);
    // check judges a year only as a number from 0 to 99 and never turns it into a full date, so
    // the century rule has no bearing on its report. The general text, under the empty name, does
    // get the note.
    if (command != "check")
        std::fputs(kYears, stdout);
    // True means that the name was known, not that the text came out. A failed write shows in the
    // state of stdout, which Written in cli/main.cpp tests after flushing.
    return true;
}

} // namespace qvl
