#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/register_table.h"
#include "cli/session.h"
#include "register/register.h"
#include "register/view_access.h"

#include <cstdio>

namespace qvl {

int RunBalance(const Words& words)
{
    Options options({"--cleared"}, {"--at"});
    if (!options.Parse(words))
        return UsageError("balance", options.error());
    if (options.Has("--help"))
        return PrintHelp("balance") ? kExitOk : kExitFailed;
    if (options.positional().size() != 1)
        return UsageError("balance", "give one register FILE");
    std::optional<Date> at;
    int status = kExitOk;
    if (!DateOption(options, "balance", "--at", at, status))
        return status;
    const bool cleared = options.Has("--cleared");
    Session session;
    if (!session.Open(options.positional()[0], RegisterAccess::Read))
        return kExitFailed;
    // The window's refresh in the mode asked (reconcile mode counts only
    // cleared entries): the last entry's balance text is the window's.
    session.Refresh(cleared);
    char text[kAmountTextSize];
    if (!at) {
        PCNRITEM last = LastEntry();
        std::printf("%s\n", last ? last->Balance : (FormatCents(text, 0), text));
        return kExitOk;
    }
    // At a date: the entries dated up to it, by the calendar (the window's
    // order puts the two-digit year 05 before 93).
    LONGLONG total = 0;
    const TableRange range{std::nullopt, at};
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p)) {
        if (!InRange(p->mo, p->dy, p->yr, range))
            continue;
        if (cleared && !p->Clrd)
            continue;
        const LONGLONG a = AmountCents(p->Amt, p->AmtC);
        total = AddCents(total, p->Depst ? a : -a);
    }
    FormatCents(text, total);
    std::printf("%s\n", text);
    return kExitOk;
}

} // namespace qvl
