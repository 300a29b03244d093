// DosOpen over open(2), with flock(2) standing in for the share modes.
#include "platform/dos/error_codes.h"
#include "platform/dos/faults.h"
#include "platform/dos/open_file.h"

#include <pm/dos.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

using pm::dos::error_from_errno;
using pm::dos::Operation;

constexpr ULONG kIfExistsMask = 0x000f;
constexpr ULONG kIfNewMask = 0x00f0;
constexpr ULONG kAccessMask = 0x0007;
constexpr ULONG kShareMask = 0x0070;

APIRET fail_and_close(int fd, APIRET error)
{
    close(fd);
    return error;
}

ULONG handle_type_of(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return HANDTYPE_FILE;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return HANDTYPE_PIPE;
    return HANDTYPE_DEVICE;
}

} // namespace

APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute, ULONG fsOpenFlags,
    ULONG fsOpenMode, PEAOP2)
{
    if (pszFileName == nullptr || phf == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (APIRET fault = pm::dos::injected_fault(pm::dos::DosCall::Open))
        return fault;

    const ULONG if_exists = fsOpenFlags & kIfExistsMask;
    const ULONG if_new = fsOpenFlags & kIfNewMask;
    const ULONG access = fsOpenMode & kAccessMask;
    const ULONG share = fsOpenMode & kShareMask;
    if (if_exists > OPEN_ACTION_REPLACE_IF_EXISTS || (if_new != 0 && if_new != OPEN_ACTION_CREATE_IF_NEW) ||
        (if_exists == OPEN_ACTION_FAIL_IF_EXISTS && if_new == OPEN_ACTION_FAIL_IF_NEW) ||
        access > OPEN_ACCESS_READWRITE || share > OPEN_SHARE_DENYNONE)
        return ERROR_INVALID_PARAMETER;
    if (*pszFileName == '\0')
        return ERROR_FILE_NOT_FOUND;

    int flags = O_CLOEXEC | O_NOCTTY;
    flags |= access == OPEN_ACCESS_READONLY ? O_RDONLY : access == OPEN_ACCESS_WRITEONLY ? O_WRONLY : O_RDWR;
    const mode_t create_mode = (ulAttribute & FILE_READONLY) ? 0444 : 0666;

    // Open an existing file first, so that the action taken is known; a file that
    // appears or vanishes in between makes us try again, and so does one that
    // was replaced under its name (renamed over) before we had it locked.
    int fd = -1;
    ULONG action = 0;
    struct stat st { };
    for (int attempt = 0;; ++attempt) {
        if (attempt == 8)
            return ERROR_OPEN_FAILED;
        fd = open(pszFileName, flags);
        if (fd >= 0) {
            if (if_exists == OPEN_ACTION_FAIL_IF_EXISTS)
                return fail_and_close(fd, ERROR_OPEN_FAILED);
            action = if_exists == OPEN_ACTION_REPLACE_IF_EXISTS ? FILE_TRUNCATED : FILE_EXISTED;
        } else {
            if (errno != ENOENT)
                return error_from_errno(errno, Operation::Open);
            if (if_new != OPEN_ACTION_CREATE_IF_NEW)
                return ERROR_OPEN_FAILED;
            fd = open(pszFileName, flags | O_CREAT | O_EXCL, create_mode);
            if (fd < 0) {
                if (errno == ENOENT)
                    return ERROR_PATH_NOT_FOUND;
                if (errno != EEXIST)
                    return error_from_errno(errno, Operation::Open);
                continue;
            }
            action = FILE_CREATED;
        }

        if (fstat(fd, &st) != 0)
            return fail_and_close(fd, error_from_errno(errno, Operation::Open));
        if (S_ISDIR(st.st_mode))
            return fail_and_close(fd, ERROR_ACCESS_DENIED);
        // A file nobody may write is read-only, also for a process that could
        // write it anyway (root); only the open that creates it may still write.
        if (access != OPEN_ACCESS_READONLY && action != FILE_CREATED && (st.st_mode & 0222) == 0)
            return fail_and_close(fd, ERROR_ACCESS_DENIED);
        if (!S_ISREG(st.st_mode))
            break;

        // Every open of a file takes a lock, so that a sole-use open sees the
        // others. Devices are shared by everyone (a lock on /dev/full would be
        // system-wide).
        const int lock = share == OPEN_SHARE_DENYREADWRITE ? LOCK_EX : LOCK_SH;
        if (flock(fd, lock | LOCK_NB) != 0) {
            // A file system without locks cannot refuse anyone; other errors can.
            if (errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL)
                return fail_and_close(fd, error_from_errno(errno, Operation::Open));
            break;
        }
        // A holder that saves renames its new file over the name before it lets
        // the old one go: the lock we got may be on a file that has lost its name.
        struct stat now { };
        if (stat(pszFileName, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            break;
        close(fd);
        fd = -1;
    }
    const bool regular = S_ISREG(st.st_mode);

    if (action == FILE_TRUNCATED && access == OPEN_ACCESS_READONLY)
        return fail_and_close(fd, ERROR_ACCESS_DENIED);
    // Truncate only now that the lock is held, never under another's feet.
    if (action == FILE_TRUNCATED && regular && ftruncate(fd, 0) != 0)
        return fail_and_close(fd, error_from_errno(errno, Operation::Write));
    if ((action == FILE_TRUNCATED || action == FILE_CREATED) && cbFile > 0 && regular &&
        ftruncate(fd, static_cast<off_t>(cbFile)) != 0)
        return fail_and_close(fd, error_from_errno(errno, Operation::Write));

    auto file = std::make_unique<pm::dos::OpenFile>();
    file->fd = fd;
    file->may_read = access != OPEN_ACCESS_WRITEONLY;
    file->may_write = access != OPEN_ACCESS_READONLY;
    file->regular = regular;
    file->handle_type = handle_type_of(st);
    HFILE handle = pm::dos::add_file(std::move(file));
    if (handle == 0)
        return fail_and_close(fd, ERROR_TOO_MANY_OPEN_FILES);
    *phf = handle;
    if (pulAction)
        *pulAction = action;
    return NO_ERROR;
}
