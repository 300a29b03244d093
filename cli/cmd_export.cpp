/*
 * Exports a register as CSV, QIF or a ledger journal. All options are settled before the register
 * is opened, and all dates are checked before the output is, because the writers rely on each
 * entry having a calendar date.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/export_formats.h"
#include "cli/session.h"

namespace qvl {

int RunExport(const Words& words)
{
    Options options({}, {"--to", "-o"});
    if (!options.Parse(words))
        return UsageError("export", options.error());
    if (options.Has("--help"))
        return PrintHelp("export") ? kExitOk : kExitFailed;
    if (options.positional().size() != 1)
        return UsageError("export", "give one register FILE");
    const auto to = options.Value("--to");
    if (!to)
        return UsageError("export", "say the format with --to csv, --to qif or --to ledger");
    // Left unset here: each branch below either sets it or returns, so the switch finds a value.
    Format format;
    if (*to == "csv")
        format = Format::Csv;
    else if (*to == "qif")
        format = Format::Qif;
    else if (*to == "ledger" || *to == "hledger" || *to == "journal")
        format = Format::Journal;
    else
        return UsageError("export", "--to: \"" + *to + "\" is not csv, qif or ledger");
    const std::string target = options.Value("-o").value_or("-");
    const std::string& file = options.positional()[0];
    // "-" is the default target and no file name, so it is not compared with the register.
    if (target != "-" && SameFile(target, file)) {
        Error(target + ": is the register itself; export to another file");
        return kExitFailed;
    }

    Session session;
    if (!session.Open(file, RegisterAccess::Read))
        return kExitFailed;
    session.Refresh(false);
    const std::vector<PCNRITEM> entries = Session::Entries();
    // Done before ToFile, so an undatable entry ends the export with the target not yet opened.
    if (!CheckDates(entries))
        return kExitFailed;
    Output out;
    if (!out.ToFile(target))
        return kExitFailed;
    switch (format) {
    case Format::Csv:
        WriteCsv(out, entries);
        break;
    case Format::Qif:
        WriteQif(out, entries);
        break;
    case Format::Journal:
        WriteJournal(out, file, entries);
        break;
    }
    // The status waits for Finish, so a failure it returns becomes the command's.
    return out.Finish() ? kExitOk : kExitFailed;
}

} // namespace qvl
