#include "cli/output.h"

#include "cli/report.h"
#include "platform/common/cp437.h"

#include <pm/pm.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace qvl {

namespace {

struct Utf8Table {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<unsigned char, 256> length{};
    Utf8Table()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            std::string s = pm::cp437::to_utf8(std::string_view(&byte, 1));
            length[b] = static_cast<unsigned char>(s.size());
            std::memcpy(bytes[b].data(), s.data(), s.size());
        }
    }
};

// True when the program is in one of $PATH's directories.
bool FoundInPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dirs.find(':', start);
        std::string candidate = end == start ? std::string(".") : dirs.substr(start, end - start);
        candidate.push_back('/');
        candidate.append(program);
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

} // namespace

void AppendUtf8(std::string& out, std::string_view cp437)
{
    static const Utf8Table table;
    const char* p = cp437.data();
    const char* const end = p + cp437.size();
    while (p < end) {
        // ASCII in runs, the upper half byte by byte.
        const char* run = p;
        while (p < end && static_cast<unsigned char>(*p) < 0x80)
            ++p;
        out.append(run, static_cast<std::size_t>(p - run));
        if (p < end) {
            const auto b = static_cast<unsigned char>(*p++);
            out.append(table.bytes[b].data(), table.length[b]);
        }
    }
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {
    }, sb{};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string ShownName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

Output::~Output()
{
    if (stream_ && stream_ != stdout) {
        if (pager_)
            pclose(stream_);
        else
            std::fclose(stream_);
    }
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

void Output::ToStdout(bool page)
{
    stream_ = stdout;
    if (!isatty(STDOUT_FILENO))
        return;
    const char* no_colour = std::getenv("NO_COLOR");
    colour_ = !no_colour || !*no_colour;
    if (!page)
        return;
    const char* pager = std::getenv("PAGER");
    std::string command = pager ? pager : FoundInPath("less") ? "less" : FoundInPath("more") ? "more" : "";
    if (command.empty() || command == "cat")
        return;
    // Like other programs' pagers: quit at once when it fits on one screen,
    // keep the screen afterwards, pass colours on.
    setenv("LESS", "FRX", 0);
    std::fflush(stdout);
    if (std::FILE* p = popen(command.c_str(), "w")) {
        // The user may quit the pager before the end: that is no failure.
        std::signal(SIGPIPE, SIG_IGN);
        stream_ = p;
        pager_ = true;
    }
}

bool Output::ToFile(const std::string& path)
{
    if (path == "-") {
        ToStdout(false);
        return true;
    }
    struct stat st { };
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A device or a pipe is written as it is; nothing to put in place.
        stream_ = std::fopen(path.c_str(), "w");
        if (!stream_) {
            Error(path + ": " + std::strerror(errno));
            return false;
        }
        return true;
    }
    // Symbolic links are followed to the file they lead to, which is replaced
    // there; the links stay, as the window's Save keeps a register's links.
    char resolved[PATH_MAX];
    if (const APIRET rc = DosQueryPathInfo(path.c_str(), FIL_QUERYFULLNAME, resolved, sizeof resolved)) {
        const bool loop = rc == ERROR_PATH_NOT_FOUND;
        const bool long_name = rc == ERROR_FILENAME_EXCED_RANGE || rc == ERROR_BUFFER_OVERFLOW;
        Error(path + ": " +
            (loop               ? std::strerror(ELOOP)
                    : long_name ? std::strerror(ENAMETOOLONG)
                                : "cannot be followed"));
        return false;
    }
    target_ = resolved;
    const std::size_t slash = target_.rfind('/');
    std::string pattern = target_.substr(0, slash + 1) + ".qvl-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        Error(path + ": " + std::strerror(errno));
        return false;
    }
    temporary_ = pattern;
    // The new file gets the old one's permissions, or the usual ones.
    if (stat(target_.c_str(), &st) == 0)
        fchmod(fd, st.st_mode & 07777);
    else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    stream_ = fdopen(fd, "w");
    if (!stream_) {
        Error(path + ": " + std::strerror(errno));
        close(fd);
        return false;
    }
    return true;
}

void Output::Drain()
{
    if (!failed_ && !text_.empty() && std::fwrite(text_.data(), 1, text_.size(), stream_) != text_.size())
        failed_ = true;
    text_.clear();
}

bool Output::Finish()
{
    Drain();
    if (std::fflush(stream_) != 0)
        failed_ = true;
    if (pager_) {
        const int status = pclose(stream_);
        stream_ = nullptr;
        // Quitting the pager early is the user's choice; a pager that could
        // not be started at all is a failure.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            Error("the pager $PAGER could not be started");
            return false;
        }
        return true;
    }
    if (failed_ && errno == EPIPE)
        return true; // the reader has gone (as with `| head`)
    if (!temporary_.empty()) {
        if (fsync(fileno(stream_)) != 0)
            failed_ = true;
        if (std::fclose(stream_) != 0)
            failed_ = true;
        stream_ = nullptr;
        if (!failed_ && rename(temporary_.c_str(), target_.c_str()) != 0)
            failed_ = true;
        if (!failed_)
            temporary_.clear();
    } else if (stream_ != stdout) {
        if (std::fclose(stream_) != 0)
            failed_ = true;
        stream_ = nullptr;
    }
    if (failed_) {
        Error((target_.empty() ? std::string("output") : target_) + ": " + std::strerror(errno ? errno : EIO));
        return false;
    }
    return true;
}

} // namespace qvl
