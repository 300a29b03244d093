// qvl's commands. Each takes the words after its name and returns the exit
// status.
#pragma once

#include <string>
#include <vector>

namespace qvl {

using Words = std::vector<std::string>;

int RunShow(const Words& words);
int RunExport(const Words& words);
int RunImport(const Words& words);
int RunCheck(const Words& words);
int RunBalance(const Words& words);
int RunChart(const Words& words);

// The help of a command ("" for the program's own); false for no such command.
bool PrintHelp(const std::string& command);

} // namespace qvl
