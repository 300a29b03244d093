// Calls on file names: rename, delete, directory flush and the full name.
#include "platform/dos/error_codes.h"
#include "platform/dos/faults.h"

#include <pm/dos.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

using pm::dos::DosCall;
using pm::dos::error_from_errno;
using pm::dos::Operation;

APIRET DosMove(PCSZ pszOld, PCSZ pszNew)
{
    if (pszOld == nullptr || pszNew == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (APIRET fault = pm::dos::injected_fault(DosCall::Move))
        return fault;
    if (rename(pszOld, pszNew) != 0)
        return error_from_errno(errno, Operation::Other);
    return NO_ERROR;
}

APIRET DosDelete(PCSZ pszFileName)
{
    if (pszFileName == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (APIRET fault = pm::dos::injected_fault(DosCall::Delete))
        return fault;
    if (unlink(pszFileName) != 0)
        return error_from_errno(errno, Operation::Open);
    return NO_ERROR;
}

APIRET DosFlushDirectory(PCSZ pszDirName)
{
    if (pszDirName == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (APIRET fault = pm::dos::injected_fault(DosCall::FlushDirectory))
        return fault;
    int fd = open(*pszDirName ? pszDirName : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return error_from_errno(errno, Operation::Open);
    APIRET rc = NO_ERROR;
    while (fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        // Some file systems cannot sync a directory; their renames are as safe as
        // they get.
        if (errno != EINVAL && errno != ENOTSUP)
            rc = error_from_errno(errno, Operation::Write);
        break;
    }
    close(fd);
    return rc;
}

namespace {

std::string directory_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Follows symbolic links at the end of the name until a name that is not a link
// (or does not exist) is reached.
// As many links as the system itself follows in one name; one more is a loop.
constexpr int kMaxLinks = 40;

APIRET resolve_links(std::string& path)
{
    for (int hops = 0;; ++hops) {
        if (path.size() >= PATH_MAX)
            return ERROR_FILENAME_EXCED_RANGE;
        struct stat st { };
        if (lstat(path.c_str(), &st) != 0) {
            // A name that does not exist yet is where a new file goes; any other
            // failure leaves the name unresolved.
            if (errno == ENOENT)
                return NO_ERROR;
            return error_from_errno(errno, Operation::Other);
        }
        if (!S_ISLNK(st.st_mode))
            return NO_ERROR;
        if (hops == kMaxLinks)
            return ERROR_PATH_NOT_FOUND;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        ssize_t n;
        for (;;) {
            n = readlink(path.c_str(), target.data(), target.size());
            if (n < 0)
                return error_from_errno(errno, Operation::Other);
            if (static_cast<std::size_t>(n) < target.size())
                break;
            target.resize(target.size() * 2);
        }
        target.resize(static_cast<std::size_t>(n));
        if (target.empty())
            return ERROR_PATH_NOT_FOUND;
        path = target[0] == '/' ? target : directory_of(path) + "/" + target;
    }
}

} // namespace

APIRET DosQueryPathInfo(PCSZ pszPath, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf)
{
    if (pszPath == nullptr || pInfoBuf == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (ulInfoLevel != FIL_QUERYFULLNAME)
        return ERROR_INVALID_LEVEL;
    if (APIRET fault = pm::dos::injected_fault(DosCall::QueryPathInfo))
        return fault;
    if (*pszPath == '\0')
        return ERROR_FILE_NOT_FOUND;
    std::string path = pszPath;
    if (path[0] != '/') {
        char* cwd = getcwd(nullptr, 0);
        if (cwd == nullptr)
            return error_from_errno(errno, Operation::Other);
        std::string base = cwd;
        free(cwd);
        path = (base == "/" ? base : base + "/") + path;
    }
    if (APIRET rc = resolve_links(path))
        return rc;
    if (path.size() + 1 > cbInfoBuf)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(pInfoBuf, path.c_str(), path.size() + 1);
    return NO_ERROR;
}
