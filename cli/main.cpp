// qvl: the command-line companion of the Quorvell window, on the same register
// core and file code.
#include "cli/commands.h"
#include "cli/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// A command whose answer could not be written (a full disk under the
// standard output) did not do its work. A reader that has gone (`| head`) is
// no failure; a command that failed has said so already.
int Written(int status)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    if (errno == EPIPE || status != qvl::kExitOk)
        return status;
    qvl::Error(std::string("standard output: ") + std::strerror(errno ? errno : EIO));
    return qvl::kExitFailed;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace qvl;
    Words words(argv + 1, argv + argc);
    if (words.empty())
        return UsageError("", "give a command: show, export, import, check, balance or chart");
    const std::string command = words[0];
    words.erase(words.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        if (!words.empty() && words[0] != "--help")
            return PrintHelp(words[0]) ? Written(kExitOk) : UsageError("", "no command \"" + words[0] + "\"");
        PrintHelp("");
        return Written(kExitOk);
    }
    if (command == "--version") {
        std::printf("qvl 1.0\n");
        return Written(kExitOk);
    }
    static const std::map<std::string, int (*)(const Words&)> commands = {
        {"show", RunShow},
        {"export", RunExport},
        {"import", RunImport},
        {"check", RunCheck},
        {"balance", RunBalance},
        {"chart", RunChart},
    };
    auto it = commands.find(command);
    if (it == commands.end())
        return UsageError("", "no command \"" + command + "\"");
    const int status = it->second(words);
    // import's last line only tells what was saved: the register has its new
    // entries, and a status of failure would ask for them a second time.
    return command == "import" ? status : Written(status);
}
