// The library is read whole and decoded at once, so a damaged file is refused
// when the help instance is made rather than when a panel is asked for.
#include "library_file.h"

#include "help_format.h"

#include <pm/help.h>

#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::help {

namespace {

// While not empty, this replaces the whole usual list, the current directory included.
std::vector<std::string> override_directories;

std::string directory_of(const std::string& path)
{
    // "/opt/bin/prog" gives "/opt/bin", "/prog" gives "/", and "prog" gives ".".
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string running_program()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the length n. On failure
    // the empty result leaves only "." in the search list.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(n));
}

bool is_regular_file(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts, while a directory does not.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string join(const std::string& dir, const std::string& name)
{
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace

std::vector<std::string> library_directories_for(const std::string& exe_path)
{
    std::vector<std::string> dirs;
    if (!exe_path.empty()) {
        std::string dir = directory_of(exe_path);
        dirs.push_back(dir);
        dirs.push_back(join(dir, "../share/quorvell"));
    }
    dirs.push_back(".");
    return dirs;
}

std::vector<std::string> library_directories()
{
    if (!override_directories.empty())
        return override_directories;
    return library_directories_for(running_program());
}

ULONG load_library(const std::string& name, Library& out)
{
    if (name.empty())
        return HMERR_OPEN_LIB_FILE;
    std::string path;
    if (name.find('/') != std::string::npos) {
        path = name;
    } else {
        // The first regular file found wins; if it turns out to be damaged, later directories are
        // not tried.
        for (const std::string& dir : library_directories()) {
            std::string candidate = join(dir, name);
            if (is_regular_file(candidate)) {
                path = candidate;
                break;
            }
        }
    }
    // Catches both a search that found nothing and a name with a '/', which has not been checked
    // yet.
    if (path.empty() || !is_regular_file(path))
        return HMERR_OPEN_LIB_FILE;

    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return HMERR_OPEN_LIB_FILE;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    bool failed = false;
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, f);
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Checked after each chunk, so an oversized file is dropped at most one chunk past the
        // limit instead of being read whole.
        if (bytes.size() > library_max_size)
            break;
        // A short read means end of file or an error, and ferror tells which. A file of exactly
        // 65536 bytes takes a second read, which returns 0.
        if (n < sizeof chunk) {
            failed = std::ferror(f) != 0;
            break;
        }
    }
    std::fclose(f);
    if (failed)
        return HMERR_READ_LIB_FILE;
    if (bytes.size() > library_max_size)
        return HMERR_INVALID_LIB_FILE;

    std::string error;
    // The decoder's message is dropped; the caller learns only the error code.
    if (!decode_library(bytes.data(), bytes.size(), out, error))
        return HMERR_INVALID_LIB_FILE;
    return HMERR_NO_ERROR;
}

namespace testing {

void set_library_directories(std::vector<std::string> directories)
{
    override_directories = std::move(directories);
}

} // namespace testing

} // namespace pm::help
