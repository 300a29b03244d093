// The built qvl as a user runs it, on real files in a scratch directory, and
// its journals read by hledger and ledger.
#include "tests/cli/cli_fixture.h"
#include "tests/support/lock_holder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>

namespace {

using namespace cli_test;

// Runs the built qvl on small register files and compares its output, its exit status and the
// files it leaves with values worked out by hand. Each test gets a scratch directory of its own,
// puts its input files there with put() and runs the program there through qvl(), which captures
// both outputs. Where a terminal, a pager, a pipe or another program is needed, the command goes
// through run_shell() instead, which joins the error output to the standard output. Journals are
// checked by what hledger and ledger make of them, charts by the colours of their pixels. The
// tests after the fixture's own cover the shell completion, the libraries the program links and
// the installed files.
class QvlProgram : public ::testing::Test {
protected:
    test_support::ScratchDir dir;

    // Const although it writes a file: the directory object itself does not change, and the other
    // helpers are const as well.
    std::string put(const std::string& name, const std::string& bytes) const
    {
        test_support::write_bytes(dir.file(name), bytes);
        return name;
    }
    // The input is a file name in the scratch directory. Left empty it stays empty for run_qvl,
    // which then gives the program /dev/null, so a command that reads its standard input meets the
    // end at once and does not hang the test.
    Outcome qvl(const std::vector<std::string>& args, const std::string& input = "") const
    {
        return run_qvl(args, dir.path(), input.empty() ? "" : dir.file(input));
    }
    // The CSV export serves as a readable picture of a register, running balance included, so two
    // registers can be compared as text. The status is checked with EXPECT because googletest's
    // ASSERT macros return without a value and can't stand in a function that returns one.
    std::string csv_of(const std::string& name) const
    {
        Outcome run = qvl({"export", name, "--to", "csv"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
    // A number of cents from "$-12.07", "-$1,234.56" or "$1482.93".
    static long long cents_of(std::string text)
    {
        // Gathers the digits and drops the point, so the text must have exactly two decimals:
        // "-$1,234.56" gives 123456 and then -123456, while "$5" would count as 5 cents. The minus
        // may stand before or after the dollar sign, as the programs compared here differ in that.
        std::string digits;
        bool negative = false;
        for (char c : text) {
            if (c == '-')
                negative = true;
            else if (std::isdigit(static_cast<unsigned char>(c)))
                digits.push_back(c);
        }
        // std::stoll throws on an empty string, so a text without a digit counts as zero. "$.00"
        // has two digits and needs no such help.
        return (negative ? -1 : 1) * std::stoll(digits.empty() ? "0" : digits);
    }
    // The amount on the line of an account in a balance report.
    static long long account_balance(const std::string& report, const std::string& account)
    {
        // Takes the first line that names the account and holds an amount; a line with the name
        // alone is passed over.
        for (const std::string& line : lines_of(report))
            if (line.find(account) != std::string::npos) {
                std::smatch m;
                // Accepts the sign on either side of the dollar sign and insists on two decimals,
                // which cents_of relies on.
                if (std::regex_search(line, m, std::regex(R"((-?\$-?[0-9,]+\.[0-9]{2}))")))
                    return cents_of(m[1]);
            }
        // Marks the test as failed but lets it go on, so the 0 returned here can't pass for a real
        // balance of zero.
        ADD_FAILURE() << "no " << account << " in:\n" << report;
        return 0;
    }
};

TEST_F(QvlProgram, AJournalGivesHledgerAndLedgerTheSameBalancesAsQvl)
{
    // In cents, the sample comes to 9858451 in all and 9830001 for its four cleared entries. Both
    // programs must reach these two numbers from the journal alone.
    put("a.qvl", register_bytes(sample_register()));
    Outcome exported = qvl({"export", "a.qvl", "--to", "ledger", "-o", "a.journal"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string journal = dir.file("a.journal");
    const long long balance = cents_of(qvl({"balance", "a.qvl"}).out);
    const long long cleared = cents_of(qvl({"balance", "a.qvl", "--cleared"}).out);
    // If the two were equal, the --cleared comparisons below would pass even when the journal lost
    // the cleared marks.
    EXPECT_NE(balance, cleared); // the fixture has uncleared entries of both kinds

    Outcome hledger = run_shell("hledger -f " + journal + " bal Assets:Checking");
    ASSERT_EQ(hledger.status, 0) << hledger.out;
    EXPECT_EQ(account_balance(hledger.out, "Assets:Checking"), balance) << hledger.out;
    Outcome hledger_cleared = run_shell("hledger -f " + journal + " bal --cleared Assets:Checking");
    ASSERT_EQ(hledger_cleared.status, 0) << hledger_cleared.out;
    EXPECT_EQ(account_balance(hledger_cleared.out, "Assets:Checking"), cleared) << hledger_cleared.out;

    Outcome ledger = run_shell("ledger -f " + journal + " bal Assets:Checking");
    ASSERT_EQ(ledger.status, 0) << ledger.out;
    EXPECT_EQ(account_balance(ledger.out, "Assets:Checking"), balance) << ledger.out;
    Outcome ledger_cleared = run_shell("ledger -f " + journal + " --cleared bal Assets:Checking");
    ASSERT_EQ(ledger_cleared.status, 0) << ledger_cleared.out;
    EXPECT_EQ(account_balance(ledger_cleared.out, "Assets:Checking"), cleared) << ledger_cleared.out;

    // hledger reads every transaction without complaint: one per entry.
    Outcome print = run_shell("hledger -f " + journal + " print");
    ASSERT_EQ(print.status, 0) << print.out;
    Outcome count = run_shell("hledger -f " + journal + " stats");
    // The space after the 8 keeps a count such as 80 from matching.
    EXPECT_NE(count.out.find("Transactions             : 8 "), std::string::npos) << count.out;
    // The check number is the code; the code page 437 letters are UTF-8.
    EXPECT_NE(print.out.find("2026-02-03 * (1002) Caf\xC3\xA9 Z\xC3\xBCrich"), std::string::npos) << print.out;
    // An entry that is not cleared has no star between date and code, and the stored year 93 is
    // written out as 1993.
    EXPECT_NE(print.out.find("1993-12-31 (12345) Old year"), std::string::npos) << print.out;
}

TEST_F(QvlProgram, DescriptionsThatLookLikeAStatusStayDescriptions)
{
    // In a journal a star after the date means cleared and a text in parentheses is the code, so
    // these descriptions could be taken for either, and the check number "1)2" could close its
    // code too early. The amounts 1, 2 and 4 give a different sum for each choice of entries: only
    // the second is cleared, so -200 cents is right, while a star read as a status would give
    // -300.
    put("a.qvl",
        register_bytes({{0, 0, 1, 1, 26, 1, 0, "", "*not cleared"}, {0, 1, 1, 2, 26, 2, 0, "", "(not a code)"},
            {0, 0, 1, 3, 26, 4, 0, "1)2", "!odd check"}}));
    ASSERT_EQ(qvl({"export", "a.qvl", "--to", "ledger", "-o", "a.journal"}).status, 0);
    Outcome cleared = run_shell("hledger -f " + dir.file("a.journal") + " bal --cleared Assets:Checking");
    EXPECT_EQ(account_balance(cleared.out, "Assets:Checking"), -200) << cleared.out;
    Outcome ledger = run_shell("ledger -f " + dir.file("a.journal") + " --cleared bal Assets:Checking");
    EXPECT_EQ(account_balance(ledger.out, "Assets:Checking"), -200) << ledger.out;
    Outcome print = run_shell("hledger -f " + dir.file("a.journal") + " print");
    // The balances show only that the status came through; these two lines show that the
    // description was not shortened to get there.
    EXPECT_NE(print.out.find("*not cleared"), std::string::npos) << print.out;
    EXPECT_NE(print.out.find("(not a code)"), std::string::npos) << print.out;
}

TEST_F(QvlProgram, ControlCodesInAFileDriveNeitherTheTerminalNorTheFormats)
{
    // One description would break a line-based format in two, the other would switch a terminal to
    // red.
    put("a.qvl", register_bytes({{0, 0, 1, 1, 26, 1, 0, "", "Two\nlines"}, {0, 1, 1, 2, 26, 2, 0, "", "\x1b[31mred"}}));
    Outcome show = qvl({"show", "a.qvl"});
    EXPECT_EQ(show.status, 0);
    // The output goes to a file here, where show adds no colour of its own, so an escape could
    // only have come from the register.
    EXPECT_EQ(show.out.find('\x1b'), std::string::npos);
    EXPECT_NE(show.out.find("Two?lines"), std::string::npos) << show.out;
    ASSERT_EQ(qvl({"export", "a.qvl", "--to", "ledger", "-o", "a.journal"}).status, 0);
    Outcome stats = run_shell("hledger -f " + dir.file("a.journal") + " stats");
    // A line break passed on as it is would put the rest of the description on a journal line of
    // its own; the count of 2 shows that hledger still sees one transaction for each entry.
    EXPECT_NE(stats.out.find("Transactions             : 2 "), std::string::npos) << stats.out;
    ASSERT_EQ(qvl({"export", "a.qvl", "--to", "qif", "-o", "a.qif"}).status, 0);
    // A QIF field is one line that starts with its letter, so a raw break would make "lines" look
    // like a new field. The export puts a space there, where show puts a question mark.
    EXPECT_NE(test_support::read_bytes(dir.file("a.qif")).find("PTwo lines\n"), std::string::npos);
}

TEST_F(QvlProgram, FileNamesAreShownAsTheDesktopWritesThem)
{
    // A name is UTF-8, not a register text of code page 437; a name with a
    // line break or an escape stays on its line and drives no terminal.
    const std::string bytes = register_bytes(sample_register());
    put("Caf\xC3\xA9.qvl", bytes);
    Outcome show = qvl({"show", "Caf\xC3\xA9.qvl"});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(lines_of(show.out)[0], "Register Caf\xC3\xA9.qvl, normal mode: every entry counts");

    put("two\nlines\x1b[31m.qvl", bytes);
    Outcome odd = qvl({"show", "two\nlines\x1b[31m.qvl"});
    ASSERT_EQ(odd.status, 0) << odd.err;
    // Only the line break and the escape character become question marks. What followed the
    // escape, "[31m", is plain text without it and stays.
    EXPECT_EQ(lines_of(odd.out)[0], "Register two?lines?[31m.qvl, normal mode: every entry counts");
    ASSERT_EQ(qvl({"export", "two\nlines\x1b[31m.qvl", "--to", "ledger", "-o", "a.journal"}).status, 0);
    // If the journal carried the name with its line break, the second half would be a line hledger
    // has to make sense of, so the odd name is tried here as well as in show.
    Outcome stats = run_shell("hledger -f " + dir.file("a.journal") + " stats");
    EXPECT_EQ(stats.status, 0) << stats.out;
    EXPECT_NE(stats.out.find("Transactions             : 8 "), std::string::npos) << stats.out;
}

TEST_F(QvlProgram, QifAndCsvExportsImportBackToTheSameEntries)
{
    put("a.qvl", register_bytes(sample_register()));
    // Taken before the loop, so that each copy is compared with the register as first written and
    // not with another copy.
    const std::string original = csv_of("a.qvl");
    for (const char* format : {"csv", "qif"}) {
        SCOPED_TRACE(format);
        // Each format imports into a register that does not exist yet, which is why the message
        // below says 8 imported and 8 in all.
        const std::string statement = std::string("a.") + format, copy = std::string("copy-") + format + ".qvl";
        ASSERT_EQ(qvl({"export", "a.qvl", "--to", format, "-o", statement}).status, 0);
        Outcome imported = qvl({"import", copy, "--from", format, statement});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out, copy + ": 8 entries imported, 8 in all\n");
        EXPECT_EQ(csv_of(copy), original);
    }
    // Both copies are the same file, byte for byte.
    EXPECT_EQ(test_support::read_bytes(dir.file("copy-csv.qvl")), test_support::read_bytes(dir.file("copy-qif.qvl")));
}

TEST_F(QvlProgram, HandMadeBankStatementsImportToTheExpectedEntries)
{
    // The rows are out of date order, one amount has a thousands comma and one description a comma
    // inside quotes. The bank's running balance must not be taken over: it says 914.90 for the
    // check, but with the coffee sorted before it the register comes to 1000.00 - 3.25 - 85.10 =
    // 911.65.
    put("bank.csv",
        "Transaction Date,Check Number,Description,Withdrawals,Deposits,Running Balance\n"
        "02/28/2026,,OPENING DEPOSIT,,\"1,000.00\",1000.00\n"
        "03/02/2026,1042,\"SMITH, JOHN\",85.10,,914.90\n"
        "03/01/2026,,COFFEE,3.25,,996.75\n");
    // Writes its dates in two ways, with an apostrophe before a two-digit year and with the full
    // year. C* marks the first entry cleared, and the second has no C line and so stays uncleared.
    put("bank.qif", "!Type:Bank\nD3/3'26\nT-12.00\nN1043\nPPHONE CO\nC*\n^\nD03/04/2026\nT50.00\nMREFUND\n^\n");
    Outcome csv = qvl({"import", "r.qvl", "--from", "csv", "bank.csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    Outcome qif = qvl({"import", "r.qvl", "--from", "qif", "bank.qif"});
    ASSERT_EQ(qif.status, 0) << qif.err;
    // The second import adds to what the first one saved: 3 entries from the CSV file and 2 from
    // this one.
    EXPECT_EQ(qif.out, "r.qvl: 2 entries imported, 5 in all\n");
    EXPECT_EQ(csv_of("r.qvl"),
        "Date,Check,Description,Amount,Cleared,Balance\r\n"
        "2026-02-28,,OPENING DEPOSIT,1000.00,no,1000.00\r\n"
        "2026-03-01,,COFFEE,-3.25,no,996.75\r\n"
        "2026-03-02,1042,\"SMITH, JOHN\",-85.10,no,911.65\r\n"
        "2026-03-03,1043,PHONE CO,-12.00,yes,899.65\r\n"
        "2026-03-04,,REFUND,50.00,no,949.65\r\n");
    // Saved as the window saves: in date order, a deposit's check number blank.
    EXPECT_EQ(test_support::read_bytes(dir.file("r.qvl")),
        register_bytes({{1, 0, 2, 28, 26, 1000, 0, " ", "OPENING DEPOSIT"}, {0, 0, 3, 1, 26, 3, 25, "", "COFFEE"},
            {0, 0, 3, 2, 26, 85, 10, "1042", "SMITH, JOHN"}, {0, 1, 3, 3, 26, 12, 0, "1043", "PHONE CO"},
            {1, 0, 3, 4, 26, 50, 0, " ", "REFUND"}}));
}

TEST_F(QvlProgram, AStatementCanComeFromTheStandardInput)
{
    put("in.qif", "!Type:Bank\nD01/02/2026\nT-7.50\nPLunch\n^\n");
    // The "-" in place of a statement file means the standard input, which the helper connects to
    // in.qif.
    Outcome run = qvl({"import", "r.qvl", "--from", "qif", "-"}, "in.qif");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(csv_of("r.qvl"), "Date,Check,Description,Amount,Cleared,Balance\r\n2026-01-02,,Lunch,-7.50,no,-7.50\r\n");
}

TEST_F(QvlProgram, ColumnsNamedAsTheReadmeNamesThem)
{
    // A statement without a header, its columns named on the command line:
    // a column skipped, payments and deposits as magnitudes in two columns.
    put("bank.csv", "2026-01-02,Salary,ref 1,,100.00\n2026-01-05,Rent,ref 2,250.00,\n");
    // The names are matched to the columns by position, and "-" drops the third, so "ref 1" must
    // not show up in the result. The payment has no sign in the file and gets its minus from the
    // column it stands in: 100.00 - 250.00 = -150.00.
    Outcome run =
        qvl({"import", "r.qvl", "--from", "csv", "bank.csv", "--columns", "date,description,-,payment,deposit"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(csv_of("r.qvl"),
        "Date,Check,Description,Amount,Cleared,Balance\r\n"
        "2026-01-02,,Salary,100.00,no,100.00\r\n"
        "2026-01-05,,Rent,-250.00,no,-150.00\r\n");
}

TEST_F(QvlProgram, ImportIsAllOrNothing)
{
    const std::string bytes = register_bytes(sample_register());
    put("a.qvl", bytes);
    put("bad.csv", "Date,Description,Amount\n2026-04-01,Fine,-1.00\n2026-04-02,Also fine,2.00\n04/31/2026,No day,1\n");
    Outcome run = qvl({"import", "a.qvl", "--from", "csv", "bad.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("qvl: bad.csv:4: \"04/31/2026\" is no date"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing imported; a.qvl is as it was"), std::string::npos) << run.err;
    EXPECT_EQ(test_support::read_bytes(dir.file("a.qvl")), bytes);
    // Nor is a missing register made.
    EXPECT_EQ(qvl({"import", "new.qvl", "--from", "csv", "bad.csv"}).status, 1);
    EXPECT_FALSE(test_support::exists(dir.file("new.qvl")));
}

TEST_F(QvlProgram, ImportLeavesADamagedOrLockedRegisterAlone)
{
    put("ok.csv", "Date,Description,Amount\n2026-04-01,Fine,-1.00\n");
    // A register cut short: saving what could be read would lose the rest.
    const std::string cut = register_bytes(sample_register()).substr(0, 16 + 84 * 3 + 10);
    put("cut.qvl", cut);
    Outcome damaged = qvl({"import", "cut.qvl", "--from", "csv", "ok.csv"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("qvl: cut.qvl: Error while reading file"), std::string::npos) << damaged.err;
    EXPECT_EQ(test_support::read_bytes(dir.file("cut.qvl")), cut);
    // Another program holds the register for sole use.
    const std::string bytes = register_bytes(sample_register());
    put("held.qvl", bytes);
    // The holder has to live until the import below has run, so it is a local of the test and not
    // a temporary.
    test_support::LockHolder holder(dir.file("held.qvl"));
    // Without the lock the import would simply succeed, and the failures below would point at the
    // wrong cause.
    ASSERT_TRUE(holder.held());
    Outcome locked = qvl({"import", "held.qvl", "--from", "csv", "ok.csv"});
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.err.find("qvl: held.qvl: Error in opening file"), std::string::npos) << locked.err;
    EXPECT_EQ(test_support::read_bytes(dir.file("held.qvl")), bytes);
}

TEST_F(QvlProgram, AReadOnlyRegisterIsReadByEveryCommandThatOnlyReads)
{
    // Only import writes, so only import asks for write access; the others
    // read a register that nobody may write, and leave it as it is.
    const std::string bytes = register_bytes(sample_register());
    put("a.qvl", bytes);
    put("ok.csv", "Date,Description,Amount\n2026-04-01,Fine,-1.00\n");
    // The commands run without root's rights here, and chart has to create c.png in this
    // directory.
    chmod(dir.path().c_str(), 0777);
    chmod(dir.file("a.qvl").c_str(), 0444);
    const std::vector<std::vector<std::string>> readers = {
        {"show", "a.qvl"},
        {"show", "a.qvl", "--reconcile"},
        {"export", "a.qvl", "--to", "ledger"},
        {"balance", "a.qvl"},
        {"check", "a.qvl"},
        {"chart", "a.qvl", "-o", "c.png"},
    };
    for (const auto& command : readers) {
        // The last argument makes run_qvl give up root before it starts the program. Root may
        // write a file whatever its mode says, so under root the 0444 above would prove nothing.
        // If the rights can't be dropped, the child exits with 126 and the status check fails.
        Outcome run = run_qvl(command, dir.path(), "", {}, true);
        EXPECT_EQ(run.status, 0) << command[0] << ": " << run.err;
    }
    // A zero status alone could hide an empty answer, so the sample's balance is looked for as
    // well.
    EXPECT_NE(run_qvl({"show", "a.qvl"}, dir.path(), "", {}, true).out.find("$98,584.51"), std::string::npos);
    Outcome import = run_qvl({"import", "a.qvl", "--from", "csv", "ok.csv"}, dir.path(), "", {}, true);
    EXPECT_EQ(import.status, 1);
    EXPECT_NE(import.err.find("qvl: a.qvl: Error in opening file\n"), std::string::npos) << import.err;
    EXPECT_NE(import.err.find("this file cannot be written"), std::string::npos) << import.err;
    EXPECT_EQ(test_support::read_bytes(dir.file("a.qvl")), bytes);
}

TEST_F(QvlProgram, APipeIsNoRegisterAndIsNotWaitedOn)
{
    // Opened to be read, a named pipe would wait for a writer that never comes.
    ASSERT_EQ(mkfifo(dir.file("pipe.qvl").c_str(), 0600), 0);
    put("ok.csv", "Date,Description,Amount\n2026-04-01,Fine,-1.00\n");
    // The import has the pipe as its register and not as its statement, so it meets the same
    // refusal as the commands that only read.
    for (const std::string command : {"show pipe.qvl", "export pipe.qvl --to csv", "balance pipe.qvl",
             "chart pipe.qvl -o c.png", "import pipe.qvl --from csv ok.csv"}) {
        // A command that waits on the pipe is ended after 20 seconds, and timeout then exits with
        // 124. The expected status of 1 so tells a refusal from a hang.
        Outcome run = run_shell("cd " + dir.path() + " && timeout 20 " + QVL_PROGRAM + " " + command);
        EXPECT_EQ(run.status, 1) << command << ": " << run.out;
        EXPECT_NE(run.out.find("qvl: pipe.qvl: is not a plain file"), std::string::npos) << command << ": " << run.out;
    }
}

TEST_F(QvlProgram, ARegisterHeldByTheWindowIsNeitherReadNorWritten)
{
    // Reading only, qvl still keeps to the sole use the window holds a
    // register in.
    const std::string bytes = register_bytes(sample_register());
    put("a.qvl", bytes);
    test_support::LockHolder window(dir.file("a.qvl"));
    ASSERT_TRUE(window.held());
    // Only the first list names its type. The compiler takes the type of the whole from it and
    // converts the other two.
    for (const std::vector<std::string>& command :
        {std::vector<std::string>{"show", "a.qvl"}, {"export", "a.qvl", "--to", "csv"}, {"balance", "a.qvl"}}) {
        Outcome run = qvl(command);
        EXPECT_EQ(run.status, 1) << command[0];
        EXPECT_NE(run.err.find("qvl: a.qvl: Error in opening file It is in use by"), std::string::npos) << run.err;
    }
    EXPECT_EQ(test_support::read_bytes(dir.file("a.qvl")), bytes);
}

TEST_F(QvlProgram, NoCommandChangesAFileItWasNotAskedToChange)
{
    const std::string bytes = register_bytes(sample_register());
    put("a.qvl", bytes);
    // The time of the last change is kept down to the nanosecond, since a command that rewrote the
    // file with the same bytes would pass the comparison of contents.
    struct stat before { };
    stat(dir.file("a.qvl").c_str(), &before);
    const std::vector<std::vector<std::string>> commands = {
        {"show", "a.qvl"},
        {"show", "a.qvl", "--reconcile"},
        {"export", "a.qvl", "--to", "qif"},
        {"check", "a.qvl"},
        {"balance", "a.qvl", "--cleared"},
        {"chart", "a.qvl", "-o", "c.svg"},
        {"export", "a.qvl", "--to", "csv", "-o", "a.qvl"},
    };
    // The statuses are not looked at here: the last command names the register as its own output
    // and is meant to fail, and what counts is the state of the file afterwards.
    for (const auto& command : commands)
        qvl(command);
    struct stat after { };
    stat(dir.file("a.qvl").c_str(), &after);
    EXPECT_EQ(test_support::read_bytes(dir.file("a.qvl")), bytes);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // The same file under another spelling, so comparing the two names as text would not find it
    // out.
    Outcome onto_itself = qvl({"export", "a.qvl", "--to", "csv", "-o", "./a.qvl"});
    EXPECT_EQ(onto_itself.status, 1);
    EXPECT_NE(onto_itself.err.find("is the register itself"), std::string::npos);
    // Nor is a chart drawn over its register, whatever the register is named.
    put("a.png", bytes);
    // A chart's name must end in .svg or .png, so only a register with such a name gets as far as
    // this check.
    Outcome chart_onto_itself = qvl({"chart", "a.png", "-o", "./a.png"});
    EXPECT_EQ(chart_onto_itself.status, 1);
    EXPECT_NE(chart_onto_itself.err.find("is the register itself"), std::string::npos) << chart_onto_itself.err;
    EXPECT_EQ(test_support::read_bytes(dir.file("a.png")), bytes);
}

TEST_F(QvlProgram, AnOutputNamedThroughASymbolicLinkReplacesTheFileNotTheLink)
{
    // As the window's Save keeps a register's links: the file they lead to
    // gets the new text, and the links stay.
    put("a.qvl", register_bytes(sample_register()));
    ASSERT_EQ(mkdir(dir.file("books").c_str(), 0755), 0);
    put("books/checking.csv", "old\n");
    // A chain of two links, the last one leading into a subdirectory. An export that followed only
    // one step would replace hop.csv, and one that followed none would replace current.csv.
    ASSERT_EQ(symlink("books/checking.csv", dir.file("hop.csv").c_str()), 0);
    ASSERT_EQ(symlink("hop.csv", dir.file("current.csv").c_str()), 0);
    Outcome run = qvl({"export", "a.qvl", "--to", "csv", "-o", "current.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat st { };
    // lstat looks at the link itself, where stat would follow it and report the plain file at the
    // end.
    ASSERT_EQ(lstat(dir.file("current.csv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(dir.file("hop.csv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // A match at position 0 means the text starts with the CSV header, so the "old" line is gone
    // from the file at the end of the chain.
    EXPECT_EQ(test_support::read_bytes(dir.file("books/checking.csv")).rfind("Date,Check,Description", 0), 0u);
    // A loop of links is refused, and nothing is made.
    ASSERT_EQ(symlink("loop-b.csv", dir.file("loop-a.csv").c_str()), 0);
    ASSERT_EQ(symlink("loop-a.csv", dir.file("loop-b.csv").c_str()), 0);
    Outcome loop = qvl({"export", "a.qvl", "--to", "csv", "-o", "loop-a.csv"});
    EXPECT_EQ(loop.status, 1);
    EXPECT_NE(loop.err.find("qvl: loop-a.csv: "), std::string::npos) << loop.err;
    ASSERT_EQ(lstat(dir.file("loop-a.csv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(QvlProgram, ErrorsGoToTheErrorOutputWithANonZeroStatus)
{
    put("a.qvl", register_bytes(sample_register()));
    // Has the right length and a count of zero, and differs from a sound empty register only in
    // the case of the signature's letters.
    put("sig.qvl", "--QUORVELL--" + le(0));
    // The second date passes as month 2 and day 30 taken one by one, but no calendar has it. The
    // export must name the entry and, as the last line of this test shows, leave no output file
    // behind.
    put("feb30.qvl", register_bytes({{0, 0, 1, 5, 26, 1, 0, "", "Fine"}, {0, 0, 2, 30, 26, 1, 0, "", "Typed so"}}));
    // The status tells two kinds of failure apart: 2 for a command line that makes no sense, 1 for
    // a sensible one that could not be carried out. In the cases with a doubled output option, -o
    // and --output count as the same option, and the message names the spelling that came second.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    } const cases[] = {
        {{}, 2, "give a command"},
        {{"frobnicate"}, 2, "no command \"frobnicate\""},
        {{"show"}, 2, "give one register FILE"},
        {{"show", "a.qvl", "--sideways"}, 2, "unknown option --sideways"},
        {{"show", "a.qvl", "--from", "1/2/2026"}, 2, "is no date of the form YYYY-MM-DD"},
        {{"export", "a.qvl"}, 2, "say the format with --to"},
        {{"export", "a.qvl", "--to", "xls"}, 2, "is not csv, qif or ledger"},
        {{"show", "missing.qvl"}, 1, "qvl: missing.qvl: No such file or directory"},
        {{"show", "sig.qvl"}, 1, "qvl: sig.qvl: I can't understand this file"},
        {{"export", "feb30.qvl", "--to", "csv", "-o", "out.csv"}, 1, "entry 2 (Typed so): its date 2/30/26"},
        {{"chart", "a.qvl", "-o", "chart.gif"}, 1, "the name must end in .svg or .png"},
        {{"export", "a.qvl", "--to", "csv", "-o", "x.csv", "--output", "y.csv"}, 2, "option --output given twice"},
        {{"chart", "a.qvl", "--output=x.svg", "-o", "y.svg"}, 2, "option -o given twice"},
        {{"import", "a.qvl", "--from", "csv", "nothing.csv"}, 1, "nothing.csv: No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        Outcome run = qvl(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Whoever reads the result through a pipe must not get half an answer or the error text,
        // so the standard output has to be empty.
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(test_support::exists(dir.file("out.csv")));
}

TEST_F(QvlProgram, AResultThatCannotBeWrittenIsAFailure)
{
    // A full disk under the standard output: the answer is lost, so the
    // command must not say it succeeded.
    put("a.qvl", register_bytes(sample_register()));
    for (const std::string command : {"balance a.qvl", "balance a.qvl --at 2026-02-01", "check a.qvl", "show a.qvl",
             "export a.qvl --to qif", "--help", "show --help", "--version"}) {
        // Every write to /dev/full fails as on a full disk. The braces matter because run_shell
        // adds 2>&1 at the end: it then applies to the group, whose error output can be read,
        // while without them it would send the message to /dev/full too.
        Outcome run = run_shell("cd " + dir.path() + " && { " + QVL_PROGRAM + " " + command + " >/dev/full; }");
        EXPECT_EQ(run.status, 1) << command << ": " << run.out;
        EXPECT_NE(run.out.find("No space left on device"), std::string::npos) << command << ": " << run.out;
        // A message at the very start has no line break before it, so a match here means a second
        // one.
        EXPECT_EQ(run.out.find("\nqvl:", 1), std::string::npos) << command << ": said twice: " << run.out;
    }
}

TEST_F(QvlProgram, HelpForTheProgramAndEachCommandStatesTheYearRule)
{
    Outcome help = qvl({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"show", "export", "import", "check", "balance", "chart"}) {
        EXPECT_NE(help.out.find(std::string("  ") + command + " FILE"), std::string::npos) << command;
        Outcome own = qvl({command, "--help"});
        EXPECT_EQ(own.status, 0) << command;
        EXPECT_NE(own.out.find(std::string("Usage: qvl ") + command), std::string::npos) << command;
    }
    // The rule is looked for with its line break, so wrapping the help text in another place fails
    // this test.
    EXPECT_NE(help.out.find("69-99 are 1969-1999, 00-68 are\n2000-2068"), std::string::npos) << help.out;
    const std::string page = test_support::read_bytes(std::string(QVL_SOURCE_DIR) + "/cli/qvl.1");
    // In the manual's source a hyphen is written as a backslash and a hyphen, and each backslash
    // is doubled again in this string.
    EXPECT_NE(page.find("69\\-99 are 1969\\-1999, 00\\-68 are 2000\\-2068"), std::string::npos);
}

TEST_F(QvlProgram, BalanceAtADateGoesByTheCalendar)
{
    put("a.qvl", register_bytes(sample_register()));
    // 1993-12-31 -$10.00, then 2005-06-30 +$99,000.00 (stored 05, which the
    // window's order puts first).
    EXPECT_EQ(qvl({"balance", "a.qvl", "--at", "1994-01-01"}).out, "-$10.00\n");
    // The day itself counts: the deposit is dated 2005-06-30, so -10.00 + 99,000.00 gives
    // 98,990.00.
    EXPECT_EQ(qvl({"balance", "a.qvl", "--at", "2005-06-30"}).out, "$98,990.00\n");
    // Adds the gift of January 2 and takes off the rent of January 15: 98,990.00 + 300.05 -
    // 1,200.00 = 98,090.05. The entries of February and March are left out.
    EXPECT_EQ(qvl({"balance", "a.qvl", "--at", "2026-01-31"}).out, "$98,090.05\n");
    // Of the four entries up to that day only the 99,000.00 deposit and the 1,200.00 rent are
    // cleared.
    EXPECT_EQ(qvl({"balance", "a.qvl", "--at", "2026-01-31", "--cleared"}).out, "$97,800.00\n");
    // Without a date: the window's last balance, in the window's order.
    EXPECT_EQ(qvl({"balance", "a.qvl"}).out, "$98,584.51\n");
    EXPECT_EQ(qvl({"balance", "a.qvl", "--cleared"}).out, "$98,300.01\n");
    // A day before the first entry gives a zero balance and no error, written without a digit
    // before the point.
    EXPECT_EQ(qvl({"balance", "a.qvl", "--at", "1990-01-01"}).out, "$.00\n");
}

TEST_F(QvlProgram, ChartsAreImagesWithTheNegativeStretchInRed)
{
    // The balance runs 100, -200, 300, so it crosses zero twice; plus.qvl goes from 100 to 600 and
    // never falls below.
    put("a.qvl",
        register_bytes({{1, 0, 1, 1, 26, 100, 0, " ", "In"}, {0, 0, 2, 1, 26, 300, 0, "", "Out"},
            {1, 0, 3, 1, 26, 500, 0, " ", "Back"}}));
    put("plus.qvl", register_bytes({{1, 0, 1, 1, 26, 100, 0, " ", "In"}, {1, 0, 3, 1, 26, 500, 0, " ", "More"}}));
    auto red_pixels = [&](const std::string& png) {
        QImage image(QString::fromStdString(dir.file(png)));
        // An image that could not be loaded has no size and would count 0 red pixels, which is
        // just what plus.png should give. The size check keeps the two apart.
        EXPECT_EQ(image.size(), QSize(1000, 500));
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Low green and blue shut out the white ground, while the limit of 190 still lets
                // a pale red fill count.
                if (c.red() > 200 && c.green() < 190 && c.blue() < 190)
                    ++red;
            }
        return red;
    };
    ASSERT_EQ(qvl({"chart", "a.qvl", "-o", "a.png"}).status, 0);
    ASSERT_EQ(qvl({"chart", "plus.qvl", "-o", "plus.png"}).status, 0);
    EXPECT_GT(red_pixels("a.png"), 1000);
    EXPECT_EQ(red_pixels("plus.png"), 0);
    // The range starts after the first deposit, yet the axis below must reach -$200.00. The 100.00
    // from before the range so still counts in the balance; without it the low point would be
    // -$300.00.
    Outcome svg = qvl({"chart", "a.qvl", "-o", "a.svg", "--from", "2026-01-15"});
    ASSERT_EQ(svg.status, 0) << svg.err;
    const std::string text = test_support::read_bytes(dir.file("a.svg"));
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("2026-02"), std::string::npos);  // a dated axis
    EXPECT_NE(text.find("-$200.00"), std::string::npos); // an amount axis through the low point
    // The title says the range as it was given.
    EXPECT_NE(text.find("<title>Balance of a.qvl, from 2026-01-15</title>"), std::string::npos) << text;
    ASSERT_EQ(qvl({"chart", "a.qvl", "-o", "b.svg", "--to", "2026-02-15"}).status, 0);
    EXPECT_NE(test_support::read_bytes(dir.file("b.svg")).find("<title>Balance of a.qvl, to 2026-02-15</title>"),
        std::string::npos);
    ASSERT_EQ(qvl({"chart", "a.qvl", "-o", "c.svg", "--from", "2026-01-15", "--to", "2026-02-15"}).status, 0);
    EXPECT_NE(
        test_support::read_bytes(dir.file("c.svg")).find("<title>Balance of a.qvl, 2026-01-15 to 2026-02-15</title>"),
        std::string::npos);
}

TEST_F(QvlProgram, AnSvgChartShowsTheNegativeStretchAsThePngDoes)
{
    // As another program draws it (rsvg-convert): red only below zero, blue
    // only above.
    put("a.qvl",
        register_bytes({{1, 0, 1, 1, 26, 100, 0, " ", "In"}, {0, 0, 2, 1, 26, 300, 0, "", "Out"},
            {1, 0, 3, 1, 26, 500, 0, " ", "Back"}}));
    put("plus.qvl", register_bytes({{1, 0, 1, 1, 26, 100, 0, " ", "In"}, {1, 0, 3, 1, 26, 500, 0, " ", "More"}}));
    struct Colours {
        int reddish = 0, bluish = 0;
    };
    auto colours_of = [&](const std::string& svg) {
        // The white ground is asked for because an SVG may leave its background transparent, and
        // the size is given so that the pixel counts are comparable with those of the PNG.
        Outcome drawn =
            run_shell("rsvg-convert -b white -w 1000 -h 500 -o " + dir.file(svg + ".png") + " " + dir.file(svg));
        EXPECT_EQ(drawn.status, 0) << drawn.out;
        const QImage image(QString::fromStdString(dir.file(svg + ".png")));
        EXPECT_EQ(image.size(), QSize(1000, 500));
        Colours found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Goes by the distance between the channels and not by their height, so greys,
                // black and white, where the three are equal, count as neither colour. The margin
                // of 40 leaves out faint tints.
                if (c.red() > c.blue() + 40 && c.red() > c.green() + 40)
                    ++found.reddish;
                else if (c.blue() > c.red() + 40)
                    ++found.bluish;
            }
        return found;
    };
    ASSERT_EQ(qvl({"chart", "a.qvl", "-o", "a.svg"}).status, 0);
    ASSERT_EQ(qvl({"chart", "plus.qvl", "-o", "plus.svg"}).status, 0);
    const Colours both = colours_of("a.svg"), plus = colours_of("plus.svg");
    EXPECT_GT(both.reddish, 1000);
    EXPECT_GT(both.bluish, 1000);
    // A single reddish pixel fails this, so axes, grid and texts have to keep clear of red as
    // well.
    EXPECT_EQ(plus.reddish, 0);
    EXPECT_GT(plus.bluish, 1000);
}

TEST_F(QvlProgram, ShowToAPipeIsPlainTextWithoutAPager)
{
    put("a.qvl", register_bytes(sample_register()));
    // The program false prints nothing and exits with 1, so a show that used the pager would lose
    // its text.
    Outcome run = run_qvl({"show", "a.qvl"}, dir.path(), "", {"PAGER=false"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.rfind("Register a.qvl, normal mode: every entry counts\n", 0), 0u) << run.out;
    // Payments are 1,200.00 + .45 + 1,999.99 + 10.00 + 5.10 = 3,215.54, deposits 2,500.00 + 300.05
    // + 99,000.00 = 101,800.05, and the balance is their difference.
    EXPECT_NE(run.out.find("8 entries, 4 cleared. Payments $3,215.54, deposits $101,800.05. Balance $98,584.51."),
        std::string::npos)
        << run.out;
}

TEST_F(QvlProgram, ShowOnATerminalGoesThroughThePager)
{
    put("a.qvl", register_bytes(sample_register()));
    // script(1) gives qvl a terminal; the pager marks every line it passes.
    const std::string command = "cd '" + dir.path() + "' && PAGER='sed s/^/paged:/' script -qec '" +
        std::string(QVL_PROGRAM) + " show a.qvl' /dev/null";
    Outcome paged = run_shell(command);
    EXPECT_EQ(paged.status, 0) << paged.out;
    EXPECT_NE(paged.out.find("paged:Register a.qvl, normal mode"), std::string::npos) << paged.out;
    EXPECT_NE(paged.out.find("paged:8 entries, 4 cleared."), std::string::npos) << paged.out;
    // Negative balances are red on a terminal, as in the window, unless
    // NO_COLOR asks for none.
    put("neg.qvl", register_bytes({{0, 0, 1, 1, 26, 5, 0, "", "Out"}, {1, 0, 1, 2, 26, 9, 0, " ", "In"}}));
    // cat passes the colour codes through untouched. The first entry brings the balance to -$5.00,
    // the second to $4.00.
    Outcome coloured = run_shell(
        "cd '" + dir.path() + "' && PAGER=cat script -qec '" + std::string(QVL_PROGRAM) + " show neg.qvl' /dev/null");
    EXPECT_NE(coloured.out.find("\x1b[31m -$5.00\x1b[m"), std::string::npos) << coloured.out;
    for (const std::string& line : lines_of(coloured.out)) {
        if (line.find("$4.00") != std::string::npos) {
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line; // a positive balance is not red
        }
    }
    Outcome plain = run_shell("cd '" + dir.path() + "' && NO_COLOR=1 PAGER=cat script -qec '" +
        std::string(QVL_PROGRAM) + " show neg.qvl' /dev/null");
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos) << plain.out;
    // A pager that can't be started must be reported with a failing status, since the user would
    // otherwise see nothing and not know why.
    Outcome broken = run_shell("cd '" + dir.path() + "' && PAGER=no-such-pager-here script -qec '" +
        std::string(QVL_PROGRAM) + " show a.qvl' /dev/null");
    EXPECT_NE(broken.status, 0);
    EXPECT_NE(broken.out.find("the pager $PAGER could not be started"), std::string::npos) << broken.out;
}

TEST(QvlCompletion, CompletesCommandsOptionsAndTheirValues)
{
    // The completion under bash-completion itself, as an interactive shell
    // runs it: each line typed, and what Tab offers.
    test_support::ScratchDir dir;
    test_support::write_bytes(dir.file("a.qvl"), register_bytes(sample_register()));
    // A line that ends in a space asks for the next word, one without it for the rest of the last
    // word. After "--to=l" only the value is offered, without the option before it.
    const struct {
        std::string typed, offered;
    } cases[] = {
        {"qvl ", "show export import check balance chart --help --version"},
        {"qvl help ", "show export import check balance chart"},
        {"qvl show a.qvl --", "--help --reconcile --from --to"},
        {"qvl export a.qvl --to ", "csv qif ledger"},
        {"qvl export a.qvl --to=l", "ledger"},
        {"qvl import a.qvl --from=", "csv qif"},
        {"qvl check ", "a.qvl"},
    };
    for (const auto& c : cases) {
        // Sets by hand the variables bash fills when Tab is pressed, then calls the function as
        // bash does, with the command, the current word and the one before. read drops a space at
        // the end of the line, so an empty word is added for it; otherwise the completion would
        // work on the word already finished.
        const std::string script = "source /usr/share/bash-completion/bash_completion; source '" +
            std::string(QVL_SOURCE_DIR) + "/cli/qvl.bash-completion'; cd '" + dir.path() + "'; COMP_LINE='" + c.typed +
            "'; COMP_POINT=${#COMP_LINE}; "
            "_comp_split() { read -ra COMP_WORDS <<<\"$COMP_LINE\"; }; _comp_split; "
            "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=(''); "
            "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
            "_qvl qvl \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD - 1]}\"; "
            "echo \"${COMPREPLY[*]}\"";
        // The script lies beside a.qvl in the directory being completed, so the "qvl check " case
        // also shows that a file of another kind is not offered.
        test_support::write_bytes(dir.file("complete.sh"), script);
        Outcome run = run_shell("bash " + dir.file("complete.sh"));
        EXPECT_EQ(run.status, 0) << c.typed << ": " << run.out;
        // The offers are joined with spaces in the order the function gives them, so changing that
        // order fails here too.
        EXPECT_EQ(run.out, c.offered + "\n") << c.typed;
    }
}

TEST(QvlBinary, LinksNoQtWidgets)
{
    // readelf -d lists the libraries the program itself asks for, not those that these libraries
    // load in turn.
    Outcome needed = run_shell(std::string("readelf -d ") + QVL_PROGRAM);
    ASSERT_EQ(needed.status, 0) << needed.out;
    // Shows that the list was really read: without it, the missing Widgets below could just mean
    // an output in another form.
    EXPECT_NE(needed.out.find("libQt6Gui"), std::string::npos);
    EXPECT_EQ(needed.out.find("libQt6Widgets"), std::string::npos) << needed.out;
}

} // namespace

namespace {

TEST(QvlInstall, TheProgramItsManPageAndCompletionAreInstalled)
{
    test_support::ScratchDir prefix;
    // Installs from the build directory as it stands, so the program must have been built before.
    // The prefix is a scratch directory, and the system's own directories are left alone.
    Outcome install = run_shell(
        std::string("'") + QVL_CMAKE + "' --install '" + QVL_BUILD_DIR + "' --prefix '" + prefix.path() + "'");
    ASSERT_EQ(install.status, 0) << install.out;
    for (const char* file : {"bin/qvl", "share/man/man1/qvl.1", "share/bash-completion/completions/qvl"})
        EXPECT_TRUE(test_support::exists(prefix.file(file))) << file;
    // Started from its installed place, which shows that it also runs outside the build directory.
    Outcome help = run_shell("'" + prefix.file("bin/qvl") + "' --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: qvl COMMAND"), std::string::npos) << help.out;
    // The completion is a bash script that defines its function for qvl.
    Outcome completion = run_shell(
        "bash -c '_init_completion() { return 0; }; complete() { echo \"complete $*\"; }; "
        "source \"" +
        prefix.file("share/bash-completion/completions/qvl") + "\"'");
    EXPECT_EQ(completion.status, 0) << completion.out;
    EXPECT_NE(completion.out.find("complete -F _qvl qvl"), std::string::npos) << completion.out;
    const std::string page = test_support::read_bytes(prefix.file("share/man/man1/qvl.1"));
    // The title line must come first in the page, hence the match at position 0.
    EXPECT_EQ(page.rfind(".TH QVL 1", 0), 0u);
}

} // namespace
