// Reading a profile file whole, and replacing it so that a crash at any moment
// leaves either the old or the new file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pm::profile {

// The largest profile file read; a larger one is taken as damaged (no profile of
// the program's comes near it), and none larger is written.
inline constexpr std::size_t largest_profile = 16 * 1024 * 1024;

// The file's bytes; nullopt when it cannot be read (or is not a plain file).
// A missing file sets *missing.
std::optional<std::string> read_profile_file(const std::string& path, bool* missing);

// Writes the bytes beside the file, flushes them to the disk and renames them
// over it, keeping its permissions; where no file can be made beside it, the file
// is rewritten in place. False when the bytes did not reach the file, or when the
// file is read-only, or when the bytes are more than largest_profile (a file
// that the next start could not read).
bool replace_profile_file(const std::string& path, const std::string& bytes);

} // namespace pm::profile
