/*
 * Translates an errno value into the ERROR_* code a file call reports. The operation matters only
 * for a missing file and for errors without a case of their own.
 */
#include "platform/dos/error_codes.h"

#include <pm/dos.h>

#include <cerrno>

namespace pm::dos {

APIRET error_from_errno(int error, Operation operation)
{
    switch (error) {
    // A failure that left errno at 0 must still come out as an error, not as success.
    case 0:
        return ERROR_GEN_FAILURE;
    case ENOENT:
        return operation == Operation::Open ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    // The result of a non-blocking lock attempt on a file locked elsewhere. On Linux EAGAIN has
    // the same value, so it lands here too.
    case EWOULDBLOCK:
        return ERROR_SHARING_VIOLATION;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL:
    case ESPIPE:
        return ERROR_INVALID_PARAMETER;
    case EEXIST:
        return ERROR_OPEN_FAILED;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENXIO:
    case ENODEV:
        return ERROR_NOT_READY;
    // EIO shares the fallback, where the operation picks the read or write fault.
    case EIO:
    default:
        if (operation == Operation::Read)
            return ERROR_READ_FAULT;
        if (operation == Operation::Write)
            return ERROR_WRITE_FAULT;
        return ERROR_GEN_FAILURE;
    }
}

} // namespace pm::dos
