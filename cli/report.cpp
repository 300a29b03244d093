/*
 * Prints failures to stderr, with the file name last given to SetContext, if any, before the text;
 * usage errors leave it out.
 */
#include "cli/report.h"

#include <cstdio>

namespace qvl {

namespace {
std::string context;
}

void Error(const std::string& text)
{
    // Output still buffered on stdout goes out first, so it precedes the error.
    std::fflush(stdout);
    if (context.empty())
        std::fprintf(stderr, "qvl: %s\n", text.c_str());
    else
        std::fprintf(stderr, "qvl: %s: %s\n", context.c_str(), text.c_str());
}

void SetContext(const std::string& file)
{
    context = file;
}

int UsageError(const std::string& command, const std::string& text)
{
    std::fprintf(stderr, "qvl%s%s: %s\nTry 'qvl%s%s --help'.\n", command.empty() ? "" : " ", command.c_str(),
        text.c_str(), command.empty() ? "" : " ", command.c_str());
    return kExitUsage;
}

} // namespace qvl
