// A temporary directory for one test, removed with everything in it at the end,
// and small helpers to make and inspect files in it.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace test_support {

// Makes a uniquely named directory under the system's temporary path when constructed and deletes
// the whole tree when destroyed. A test builds names with file() and hands them to the free
// functions, which work on plain paths and do not need the class. Copying is disabled because two
// owners would remove the same tree.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvell-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir()
    {
        // Filesystem errors land in ec and are ignored, so that a failed cleanup does not throw
        // out of a destructor.
        std::error_code ec;
        // Directories made unwritable by a test are made writable again first.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // Symlinks are skipped because chmod follows them and could change a directory outside
            // the tree.
            if (it->is_directory(ec) && !it->is_symlink(ec))
                chmod(it->path().c_str(), 0700);
        }
        chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path)
{
    struct stat st { };
    // lstat does not follow links, so a dangling symlink counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

inline mode_t mode_of(const std::string& path)
{
    struct stat st { };
    stat(path.c_str(), &st);
    // Drops the file type and keeps the permission, setuid, setgid and sticky bits.
    return st.st_mode & 07777;
}

} // namespace test_support
