/*
 * Checks a register file and prints what is wrong with it. CheckRegisterFile does the examination;
 * the command turns its result into lines of text and an exit status, which is kExitOk only for a
 * readable file without faults.
 */
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/file_check.h"

#include <cstdio>

namespace qvl {

int RunCheck(const Words& words)
{
    Options options({}, {});
    if (!options.Parse(words))
        return UsageError("check", options.error());
    if (options.Has("--help"))
        return PrintHelp("check") ? kExitOk : kExitFailed;
    if (options.positional().size() != 1)
        return UsageError("check", "give one register FILE");
    const std::string& file = options.positional()[0];
    const CheckResult result = CheckRegisterFile(file);
    // An unreadable file may still carry a fault that tells why; the general message stands in
    // when the list is empty.
    if (!result.readable) {
        Error(file + ": " + (result.faults.empty() ? std::string("cannot be read") : result.faults[0].text));
        return kExitFailed;
    }
    for (const Fault& f : result.faults) {
        // Record 0 marks a fault in the header, so it is shown without a record number.
        if (f.record)
            std::printf("%s: record %ld, byte %llu: %s\n", file.c_str(), f.record,
                static_cast<unsigned long long>(f.offset), f.text.c_str());
        else
            std::printf(
                "%s: header, byte %llu: %s\n", file.c_str(), static_cast<unsigned long long>(f.offset), f.text.c_str());
    }
    // The faults counted beyond those listed.
    if (result.more_faults)
        std::printf("%s: and %llu more faults\n", file.c_str(), static_cast<unsigned long long>(result.more_faults));
    if (result.faults.empty()) {
        std::printf("%s: sound, %llu %s\n", file.c_str(), static_cast<unsigned long long>(result.records),
            result.records == 1 ? "entry" : "entries");
        return kExitOk;
    }
    return kExitFailed;
}

} // namespace qvl
