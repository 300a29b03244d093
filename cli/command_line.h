// What the commands share in reading their command lines.
#pragma once

#include "cli/dates.h"
#include "cli/options.h"
#include "cli/report.h"

#include <optional>
#include <string>

namespace qvl {

// An ISO date option; false (after a usage error) when it is given and no date.
inline bool DateOption(
    const Options& options, const std::string& command, const std::string& name, std::optional<Date>& out, int& status)
{
    auto text = options.Value(name);
    if (!text)
        return true;
    out = ParseIso(*text);
    if (!out) {
        status = UsageError(command, name + ": \"" + *text + "\" is no date of the form YYYY-MM-DD");
        return false;
    }
    return true;
}

} // namespace qvl
