// Finding and reading the help library file that a program names.
#pragma once

#include "help_library.h"

#include <pm/types.h>

#include <string>
#include <vector>

namespace pm::help {

// The directories searched for a library named without a directory, in order:
// the directory of the running program, ../share/quorvell beside it (where an
// installed program's library lives) and the current directory.
std::vector<std::string> library_directories();
// The same list for a program at exe_path (testable without moving the program).
std::vector<std::string> library_directories_for(const std::string& exe_path);

// Reads the library named by name (a bare file name is searched for in
// library_directories(); a name with a '/' is used as it stands). Returns
// HMERR_NO_ERROR and fills out, or the help manager's error code:
// HMERR_OPEN_LIB_FILE (not found, cannot be opened), HMERR_READ_LIB_FILE,
// HMERR_INVALID_LIB_FILE (not a library, or damaged).
ULONG load_library(const std::string& name, Library& out);

namespace testing {
// Replaces the searched directories (an empty list brings back the usual ones).
void set_library_directories(std::vector<std::string> directories);
} // namespace testing

} // namespace pm::help
