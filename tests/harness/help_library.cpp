// Finding the built help library.
#include "tests/harness/help_library.h"

#include "platform/help/library_file.h"

#include <filesystem>

namespace harness {

void use_built_help_library()
{
    pm::help::testing::set_library_directories({std::filesystem::path(QUORVELL_HELP_LIBRARY).parent_path().string()});
}

} // namespace harness
