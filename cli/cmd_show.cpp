/*
 * Prints a register as a table on standard output. The options give the range and the mode,
 * Session loads and refreshes the entries, and WriteRegisterTable writes them through Output.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/register_table.h"
#include "cli/session.h"

namespace qvl {

int RunShow(const Words& words)
{
    Options options({"--reconcile"}, {"--from", "--to"});
    if (!options.Parse(words))
        return UsageError("show", options.error());
    if (options.Has("--help"))
        return PrintHelp("show") ? kExitOk : kExitFailed;
    if (options.positional().size() != 1)
        return UsageError("show", "give one register FILE");
    // A bound not given stays empty and leaves that side of the range open.
    TableRange range;
    int status = kExitOk;
    if (!DateOption(options, "show", "--from", range.from, status) ||
        !DateOption(options, "show", "--to", range.to, status))
        return status;
    const std::string& file = options.positional()[0];
    const bool reconcile = options.Has("--reconcile");
    Session session;
    if (!session.Open(file, RegisterAccess::Read))
        return kExitFailed;
    // The same flag goes to the refresh and to the table, so the balances and the layout are of
    // one mode.
    session.Refresh(reconcile);
    Output out;
    out.ToStdout(true);
    WriteRegisterTable(out, file, reconcile, range);
    return out.Finish() ? kExitOk : kExitFailed;
}

} // namespace qvl
