// Reading a profile file whole, and replacing it so that a crash at any moment
// leaves either the old or the new file.
#pragma once

#include <optional>
#include <string>

namespace pm::profile {

// The file's bytes; nullopt when it cannot be read (or is not a plain file).
// A missing file sets *missing.
std::optional<std::string> read_profile_file(const std::string& path, bool* missing);

// Writes the bytes beside the file, flushes them to the disk and renames them
// over it, keeping its permissions; where no file can be made beside it, the file
// is rewritten in place. False when the bytes did not reach the file, or when the
// file is read-only.
bool replace_profile_file(const std::string& path, const std::string& bytes);

} // namespace pm::profile
