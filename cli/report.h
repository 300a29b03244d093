// How qvl reports: every failure is one line on the error output, "qvl: ...",
// and the command ends with a non-zero exit status.
#pragma once

#include <string>

namespace qvl {

// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // the work failed, or (check) the file is not sound
inline constexpr int kExitUsage = 2;  // the command line was wrong

// "qvl: text" on the error output.
void Error(const std::string& text);

// Names the file that the core's own messages are about ("" for none), so a
// message such as "Error in opening file" says which file.
void SetContext(const std::string& file);

// A usage error of a command: the text, then how to get help. Returns kExitUsage.
int UsageError(const std::string& command, const std::string& text);

} // namespace qvl
