// The register as text: the window's seven columns with the window's own cell
// texts, aligned as the columns say, a title line, and the totals.
#pragma once

#include "cli/dates.h"
#include "cli/output.h"

#include <optional>
#include <string>

namespace qvl {

struct TableRange {
    std::optional<Date> from, to; // by the entry's date, both ends included
};

// Writes the register view's entries (refreshed in the mode given) as a table.
void WriteRegisterTable(Output& out, const std::string& file, bool reconcile, const TableRange& range);

// Whether an entry's date lies in the range; an entry whose year is not two
// digits lies in no range but the open one.
bool InRange(ULONG month, ULONG day, ULONG year, const TableRange& range);

} // namespace qvl
