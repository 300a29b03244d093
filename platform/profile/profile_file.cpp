/*
 * Loads a profile file into one string and puts a new version in its place. A replacement goes to
 * a temporary file in the same directory, which is flushed before it is renamed over the old one,
 * and then the directory is flushed. Both directions apply the same size limit, so they must
 * change together.
 */
#include "platform/profile/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace pm::profile {
namespace {

constexpr off_t kLargestProfile = static_cast<off_t>(largest_profile);

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. The flush
// counts as part of success, because the caller's rename must not come before the data is on the
// disk.
bool write_all(int fd, const std::string& bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    while (fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

std::string directory_of(const std::string& path)
{
    // "a.ini" gives ".", "/a.ini" gives "/" and "/etc/a.ini" gives "/etc".
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void sync_directory(const std::string& dir)
{
    // Makes the rename itself last through a crash. A failure is ignored, since the new file is
    // already in place.
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

int make_temporary(const std::string& path, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    std::string dir = directory_of(path);
    for (int attempt = 0; attempt < 20; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, "/.profile-%ld-%u.tmp", static_cast<long>(getpid()), counter++);
        name = dir + suffix;
        // O_EXCL refuses a name already there, such as one left by an earlier process with the
        // same id; the next counter value is then tried. Any other error ends the attempts.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool rewrite_in_place(const std::string& path, const std::string& bytes)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = write_all(fd, bytes);
    return close(fd) == 0 && ok;
}

} // namespace

std::optional<std::string> read_profile_file(const std::string& path, bool* missing)
{
    *missing = false;
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the check for a regular
    // file then turns the pipe away.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *missing = errno == ENOENT;
        return std::nullopt;
    }
    struct stat st { };
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestProfile) {
        close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char chunk[16384];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        // The file may have grown since fstat, so the limit is checked again.
        if (bytes.size() > static_cast<std::size_t>(kLargestProfile)) {
            close(fd);
            return std::nullopt;
        }
    }
    close(fd);
    return bytes;
}

bool replace_profile_file(const std::string& path, const std::string& bytes)
{
    if (bytes.size() > largest_profile)
        return false;
    struct stat old { };
    bool existed = stat(path.c_str(), &old) == 0;
    // A rename asks for write permission on the directory only, so a read-only file has to be
    // refused here.
    if (existed && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0))
        return false;

    std::string temporary;
    int fd = make_temporary(path, temporary);
    if (fd < 0)
        return rewrite_in_place(path, bytes);
    bool ok = true;
    if (existed) {
        // The owner goes before the mode, because changing the owner can clear mode bits that
        // fchmod then sets again.
        if (fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && write_all(fd, bytes);
    // close stands first so that it runs even after a failed write.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    sync_directory(directory_of(path));
    return true;
}

} // namespace pm::profile
