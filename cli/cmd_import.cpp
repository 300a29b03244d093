// The statement is read whole and every row turned into an entry before the
// register is touched; then the entries go in through FillInRecord, the
// register is refreshed into date order and saved by the window's Save.
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "cli/statement.h"
#include "register/register.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace qvl {

namespace {

// Reads a whole file, or standard input for "-", into out; on false the reason has been reported.
// An empty input is no failure and gives an empty text.
bool ReadAll(const std::string& path, std::string& out)
{
    if (path == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        out = text.str();
        return true;
    }
    struct stat st { };
    // A directory can often be opened as a stream and fails only on reading, so it is refused here
    // with a clear message.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        Error(path + ": is a directory");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Error(path + ": " + std::strerror(errno));
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Error(path + ": cannot be read");
        return false;
    }
    return true;
}

} // namespace

// Nothing in the register changes unless every row could be read: the parsing ends in errors, in
// no entries, or in a full list, and only the last goes on to open or create the register. The new
// entries live in memory until Save.
int RunImport(const Words& words)
{
    Options options({}, {"--from", "--columns"});
    if (!options.Parse(words))
        return UsageError("import", options.error());
    if (options.Has("--help"))
        return PrintHelp("import") ? kExitOk : kExitFailed;
    if (options.positional().size() != 2)
        return UsageError("import", "give the register FILE and the statement IN");
    const auto from = options.Value("--from");
    if (!from || (*from != "csv" && *from != "qif"))
        return UsageError("import", "say the statement's format with --from csv or --from qif");
    if (*from == "qif" && options.Has("--columns"))
        return UsageError("import", "--columns is for CSV statements");
    const std::string& file = options.positional()[0];
    const std::string& in = options.positional()[1];

    std::string text;
    if (!ReadAll(in, text))
        return kExitFailed;
    const Statement statement =
        *from == "csv" ? ReadCsvStatement(text, options.Value("--columns").value_or("")) : ReadQifStatement(text);
    const std::string source = in == "-" ? "standard input" : in;
    for (const std::string& warning : statement.warnings)
        Error(source + ":" + warning.substr(5) + " (imported so)");
    if (!statement.errors.empty()) {
        constexpr std::size_t kShown = 20;
        // At most 20 errors are listed; with 23, the line after them says "and 3 more rows". An
        // error without the "line " prefix is shown whole.
        for (std::size_t i = 0; i < statement.errors.size() && i < kShown; ++i)
            Error(source + ":" +
                (statement.errors[i].rfind("line ", 0) == 0 ? statement.errors[i].substr(5)
                                                            : " " + statement.errors[i]));
        if (statement.errors.size() > kShown)
            Error(source + ": and " + std::to_string(statement.errors.size() - kShown) + " more rows");
        Error("nothing imported; " + file + " is as it was");
        return kExitFailed;
    }
    // An empty statement counts as success, and a register that does not exist yet is not created
    // for it.
    if (statement.entries.empty()) {
        Error(source + ": holds no entries; " + file + " is as it was");
        return kExitOk;
    }

    Session session;
    struct stat st { };
    // lstat looks at the name itself, so a symbolic link with a missing target counts as existing
    // and goes to Open, not to Create.
    const bool exists = lstat(file.c_str(), &st) == 0;
    if (exists ? !session.Open(file, RegisterAccess::Edit) : !session.Create(file)) {
        Error("nothing imported; " + file + " is as it was");
        return kExitFailed;
    }
    // Taken before the first entry goes in, for the comparison after the loop.
    const ULONG before = Session::Count();
    for (const StatementEntry& e : statement.entries) {
        // The texts are cut to the register's own limits and handed over through the globals
        // szDescription and szCheckNum.
        szDescription = MakeText(e.description.c_str(), kDescriptionMax);
        szCheckNum = MakeText(e.check.c_str(), kCheckNumMax);
        if (!szDescription || !szCheckNum) {
            Error("out of memory; nothing imported");
            return kExitFailed;
        }
        FillInRecord(e.deposit ? 1 : 0, e.month, e.day, e.year, szDescription, e.dollars, e.cents, szCheckNum,
            e.cleared ? 1 : 0);
        // The check number's text is released after each entry, and the pointer cleared so that
        // the global does not keep a freed address.
        FreeText(szCheckNum);
        szCheckNum = nullptr;
    }
    // No result of FillInRecord is looked at in the loop, so the count tells whether all entries
    // went in: 120 before and 3 imported must make 123. Otherwise the command returns before Save.
    if (Session::Count() != before + statement.entries.size()) {
        Error("out of memory; nothing imported");
        return kExitFailed;
    }
    session.Refresh(false);
    if (!session.Save()) {
        Error("nothing imported; " + file + " is as it was");
        return kExitFailed;
    }
    std::printf("%s: %zu %s imported, %lu in all\n", file.c_str(), statement.entries.size(),
        statement.entries.size() == 1 ? "entry" : "entries", static_cast<unsigned long>(Session::Count()));
    return kExitOk;
}

} // namespace qvl
