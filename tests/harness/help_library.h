// Lets tests find the help library the build makes, wherever their program runs.
#pragma once

namespace harness {

// Points the help manager at the directory of the built "QUORVELL.HLP".
void use_built_help_library();

} // namespace harness
