// qvl: the command-line companion of the Quorvell window, on the same register
// core and file code.
#include "cli/commands.h"
#include "cli/report.h"

#include <cstring>
#include <map>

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
            return PrintHelp(words[0]) ? kExitOk : UsageError("", "no command \"" + words[0] + "\"");
        PrintHelp("");
        return kExitOk;
    }
    if (command == "--version") {
        std::printf("qvl 1.0\n");
        return kExitOk;
    }
    static const std::map<std::string, int (*)(const Words&)> commands = {
        {"show", RunShow},   {"export", RunExport},   {"import", RunImport},
        {"check", RunCheck}, {"balance", RunBalance}, {"chart", RunChart},
    };
    auto it = commands.find(command);
    if (it == commands.end())
        return UsageError("", "no command \"" + command + "\"");
    return it->second(words);
}
