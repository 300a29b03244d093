// Reading, writing and positioning through the handle's buffer. A read or write
// that fits the buffer is a copy; the system is called once per buffer. One of a
// buffer's size or more goes straight between the caller's bytes and the file.
#include "platform/dos/error_codes.h"
#include "platform/dos/faults.h"
#include "platform/dos/open_file.h"

#include <pm/dos.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using pm::dos::BufferUse;
using pm::dos::DosCall;
using pm::dos::error_from_errno;
using pm::dos::OpenFile;
using pm::dos::Operation;

// Serves reads, writes, seeks, syncs, resizing, duplication and closing on open handles, with one
// buffer per handle, allocated at first need, between the caller and the descriptor. DosRead and
// DosWrite work in the buffer when they can; otherwise read_slow and write_slow refill, flush or
// bypass it. The buffer holds either read-ahead or pending writes, so the descriptor's position,
// kept in fd_pos, may be ahead of or behind the one the caller sees. Seeking, resizing and
// duplicating therefore settle the buffer before they touch the descriptor.
void ensure_buffer(OpenFile& file)
{
    if (!file.buffer)
        file.buffer = std::make_unique<char[]>(OpenFile::kBufferSize);
}

// Writes all of [data, data + size) at the descriptor's position.
APIRET write_all(OpenFile& file, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t written = write(file.fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return error_from_errno(errno, Operation::Write);
        }
        // Without this check a write that makes no progress would keep the loop running forever.
        if (written == 0)
            return ERROR_WRITE_FAULT;
        // A write may take only part: of 65536 bytes with 40000 written, the next round offers the
        // remaining 25536. Advancing fd_pos here keeps it right even if a later round fails.
        file.fd_pos += written;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return NO_ERROR;
}

// Writes out what the buffer holds. Bytes that fail are dropped, so the failure is
// reported once, by the call during which it happened.
APIRET flush_writes(OpenFile& file)
{
    if (file.use != BufferUse::Writing)
        return NO_ERROR;
    APIRET rc = write_all(file, file.buffer.get(), file.end);
    file.end = 0;
    file.use = BufferUse::None;
    return rc;
}

// Gives back the bytes read ahead: the descriptor returns to the logical position.
APIRET drop_reads(OpenFile& file)
{
    if (file.use != BufferUse::Reading)
        return NO_ERROR;
    // With fd_pos 65536, begin 100 and end 65536, 65436 bytes are unread and the descriptor goes
    // back to 100.
    off_t unread = static_cast<off_t>(file.end - file.begin);
    file.begin = file.end = 0;
    file.use = BufferUse::None;
    // A drained buffer needs no seek, so this also succeeds on a descriptor that cannot seek, such
    // as a pipe.
    if (unread == 0)
        return NO_ERROR;
    off_t pos = lseek(file.fd, file.fd_pos - unread, SEEK_SET);
    if (pos < 0)
        return error_from_errno(errno, Operation::Other);
    file.fd_pos = pos;
    return NO_ERROR;
}

// Leaves the buffer empty and, on success, the descriptor at the position the caller sees. Needed
// before anything that moves or shares the descriptor or changes the file's size.
APIRET settle(OpenFile& file)
{
    return file.use == BufferUse::Writing ? flush_writes(file) : drop_reads(file);
}

// Read-ahead puts the descriptor past the caller, pending writes leave it behind. With fd_pos
// 1000, 300 unread bytes give 700, and 300 unwritten ones give 1300.
off_t logical_position(const OpenFile& file)
{
    if (file.use == BufferUse::Reading)
        return file.fd_pos - static_cast<off_t>(file.end - file.begin);
    if (file.use == BufferUse::Writing)
        return file.fd_pos + static_cast<off_t>(file.end);
    return file.fd_pos;
}

// Reads once into the empty buffer; 0 bytes means the end of the file.
APIRET fill_buffer(OpenFile& file, std::size_t& got)
{
    ensure_buffer(file);
    for (;;) {
        ssize_t n = read(file.fd, file.buffer.get(), OpenFile::kBufferSize);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return error_from_errno(errno, Operation::Read);
        }
        file.fd_pos += n;
        file.begin = 0;
        file.end = static_cast<std::size_t>(n);
        // Set even when nothing was read: begin and end are then both 0, which the other methods
        // treat as a drained buffer.
        file.use = BufferUse::Reading;
        got = static_cast<std::size_t>(n);
        return NO_ERROR;
    }
}

// Loops until the request is met or the file ends, first draining the buffer, then reading
// directly or refilling. For 70000 bytes with 10000 buffered, it copies 10000; the 60000 left are
// below the buffer size, so it refills, and a full refill leaves 5536 for the next call. The
// caller's count is updated as it goes, so it holds what was delivered even if a later read fails.
APIRET read_slow(OpenFile& file, char* out, std::size_t wanted, ULONG& delivered)
{
    // Pending writes lie before the bytes to be read; flushing them brings the descriptor to the
    // logical position.
    if (file.use == BufferUse::Writing) {
        if (APIRET rc = flush_writes(file))
            return rc;
    }
    while (delivered < wanted) {
        if (file.use == BufferUse::Reading && file.end > file.begin) {
            std::size_t n = std::min(file.end - file.begin, wanted - delivered);
            std::memcpy(out + delivered, file.buffer.get() + file.begin, n);
            file.begin += n;
            delivered += static_cast<ULONG>(n);
            continue;
        }
        if (wanted - delivered >= OpenFile::kBufferSize) {
            // What is left fills the buffer at least: read straight into place.
            ssize_t n = read(file.fd, out + delivered, wanted - delivered);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return error_from_errno(errno, Operation::Read);
            }
            file.fd_pos += n;
            file.begin = file.end = 0;
            file.use = BufferUse::None;
            if (n == 0)
                break; // end of file: a short read, not an error
            delivered += static_cast<ULONG>(n);
            continue;
        }
        // Reached only with no unread bytes in the buffer, so refilling overwrites nothing that is
        // still owed.
        std::size_t got = 0;
        if (APIRET rc = fill_buffer(file, got))
            return rc;
        if (got == 0)
            break; // end of file: a short read, not an error
    }
    return NO_ERROR;
}

// Stores a write that DosWrite could not simply append. With 60000 bytes pending, 6000 more would
// make 66000, over 65536, so the 60000 are flushed and the 6000 start a new buffer. A write of
// 70000 also flushes first, then goes straight to the file, which keeps the bytes in order.
APIRET write_slow(OpenFile& file, const char* data, std::size_t size)
{
    // Without giving back the read-ahead, the new bytes would land after it instead of where the
    // caller stopped reading.
    if (file.use == BufferUse::Reading) {
        if (APIRET rc = drop_reads(file))
            return rc;
    }
    ensure_buffer(file);
    if (file.use == BufferUse::Writing && file.end + size > OpenFile::kBufferSize) {
        if (APIRET rc = flush_writes(file))
            return rc;
    }
    if (size >= OpenFile::kBufferSize)
        return write_all(file, data, size);
    std::memcpy(file.buffer.get() + file.end, data, size);
    file.end += size;
    file.use = BufferUse::Writing;
    return NO_ERROR;
}

// Every extended attribute this process may read and set: the user's own, and
// the access control lists. Those it may not set (another's security labels,
// trusted ones) are left out; the permissions are already there.
void copy_extended_attributes(int source, int target)
{
    // A size of 0 only asks how much room the list of names needs; the second call fetches it.
    // Failure at either call means no attributes are copied.
    ssize_t size = flistxattr(source, nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(size));
    size = flistxattr(source, names.data(), names.size());
    if (size <= 0)
        return;
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(size);) {
        const char* name = names.data() + at;
        // Names are packed one after another, each ended by a zero byte: "user.a" at 0 puts the
        // next name at 7. Stepping before the checks below lets continue skip an attribute without
        // repeating it.
        at += std::strlen(name) + 1;
        ssize_t length = fgetxattr(source, name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(static_cast<std::size_t>(length));
        length = fgetxattr(source, name, value.data(), value.size());
        if (length >= 0)
            (void)fsetxattr(target, name, value.data(), static_cast<std::size_t>(length), 0);
    }
}

} // namespace

// Reports the end of the file as success with a count below cbRead. An invalid handle is refused
// before the count is touched; later failures find it set to 0.
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual)
{
    OpenFile* file = pm::dos::find_file(hFile);
    if (file == nullptr)
        return ERROR_INVALID_HANDLE;
    if (pcbActual == nullptr || (pBuffer == nullptr && cbRead > 0))
        return ERROR_INVALID_PARAMETER;
    *pcbActual = 0;
    pm::dos::Fault fault = pm::dos::injected(DosCall::Read);
    if (fault.error)
        return fault.error;
    // A shortened read always asks for at least one byte less: for 10 bytes with fault.bytes 50,
    // it asks for 9. The test for zero keeps the subtraction from wrapping.
    if (fault.shorten && cbRead > 0)
        cbRead = std::min(fault.bytes, cbRead - 1);
    if (!file->may_read)
        return ERROR_ACCESS_DENIED;
    // The use is Reading only after fill_buffer has allocated the buffer, so the pointer needs no
    // check here.
    if (file->use == BufferUse::Reading && file->end - file->begin >= cbRead) {
        std::memcpy(pBuffer, file->buffer.get() + file->begin, cbRead);
        file->begin += cbRead;
        *pcbActual = cbRead;
        return NO_ERROR;
    }
    return read_slow(*file, static_cast<char*>(pBuffer), cbRead, *pcbActual);
}

// Success may mean only that the bytes are in the buffer; an error in writing them out then shows
// up in a later call that flushes, at the latest DosClose.
APIRET DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual)
{
    OpenFile* file = pm::dos::find_file(hFile);
    if (file == nullptr)
        return ERROR_INVALID_HANDLE;
    if (pcbActual == nullptr || (pBuffer == nullptr && cbWrite > 0))
        return ERROR_INVALID_PARAMETER;
    *pcbActual = 0;
    pm::dos::Fault fault = pm::dos::injected(DosCall::Write);
    if (fault.error)
        return fault.error;
    if (fault.shorten && cbWrite > 0)
        cbWrite = std::min(fault.bytes, cbWrite - 1);
    if (!file->may_write)
        return ERROR_ACCESS_DENIED;
    // Compares with the room left; end never exceeds kBufferSize, so the subtraction cannot wrap.
    if (file->use == BufferUse::Writing && OpenFile::kBufferSize - file->end >= cbWrite) {
        std::memcpy(file->buffer.get() + file->end, pBuffer, cbWrite);
        file->end += cbWrite;
        *pcbActual = cbWrite;
        return NO_ERROR;
    }
    // The count is all or nothing: it stays 0 on an error, even if write_all got some bytes out.
    APIRET rc = write_slow(*file, static_cast<const char*>(pBuffer), cbWrite);
    if (rc == NO_ERROR)
        *pcbActual = cbWrite;
    return rc;
}

APIRET DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual)
{
    OpenFile* file = pm::dos::find_file(hFile);
    if (file == nullptr)
        return ERROR_INVALID_HANDLE;
    if (APIRET fault = pm::dos::injected_fault(DosCall::SetFilePtr))
        return fault;
    off_t base = 0;
    switch (method) {
    case FILE_BEGIN:
        break;
    case FILE_CURRENT:
        base = logical_position(*file);
        break;
    case FILE_END: {
        // The size must include pending bytes: a file of 1000 with 200 more buffered at its end
        // has its end at 1200.
        if (APIRET rc = flush_writes(*file))
            return rc;
        struct stat st { };
        if (fstat(file->fd, &st) != 0)
            return error_from_errno(errno, Operation::Other);
        base = st.st_size;
        break;
    }
    default:
        return ERROR_INVALID_PARAMETER;
    }
    // The offset is signed, so from position 100 a move of -150 gives -50, which is refused.
    off_t target = base + ib;
    if (target < 0)
        return ERROR_NEGATIVE_SEEK;
    // The new position is reported in a ULONG, so one that would not fit is refused.
    if (target > static_cast<off_t>(std::numeric_limits<ULONG>::max()))
        return ERROR_INVALID_PARAMETER;
    // Pending writes belong at the old position; flushed after the seek, they would land at the
    // target. Settling after the range checks leaves read-ahead in place when the target is
    // refused.
    if (APIRET rc = settle(*file))
        return rc;
    off_t pos = lseek(file->fd, target, SEEK_SET);
    if (pos < 0)
        return error_from_errno(errno, Operation::Other);
    file->fd_pos = pos;
    if (ibActual)
        *ibActual = static_cast<ULONG>(pos);
    return NO_ERROR;
}

APIRET DosResetBuffer(HFILE hFile)
{
    OpenFile* file = pm::dos::find_file(hFile);
    if (file == nullptr)
        return ERROR_INVALID_HANDLE;
    if (APIRET fault = pm::dos::injected_fault(DosCall::ResetBuffer))
        return fault;
    // fsync covers only what the system has been given, so the handle's own buffer must go out
    // first.
    if (APIRET rc = flush_writes(*file))
        return rc;
    if (!file->may_write)
        return NO_ERROR;
    while (fsync(file->fd) != 0) {
        if (errno == EINTR)
            continue;
        // Devices and pipes have nothing to sync.
        if (!file->regular && (errno == EINVAL || errno == EROFS))
            break;
        return error_from_errno(errno, Operation::Write);
    }
    return NO_ERROR;
}

APIRET DosSetFileSize(HFILE hFile, ULONG cbSize)
{
    OpenFile* file = pm::dos::find_file(hFile);
    if (file == nullptr)
        return ERROR_INVALID_HANDLE;
    if (APIRET fault = pm::dos::injected_fault(DosCall::SetFileSize))
        return fault;
    if (!file->may_write)
        return ERROR_ACCESS_DENIED;
    // Pending writes flushed after the cut could lengthen the file again, and read-ahead could
    // deliver bytes that were cut off.
    if (APIRET rc = settle(*file))
        return rc;
    if (ftruncate(file->fd, static_cast<off_t>(cbSize)) != 0)
        return error_from_errno(errno, Operation::Write);
    return NO_ERROR;
}

APIRET DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr)
{
    OpenFile* file = pm::dos::find_file(hFile);
    if (file == nullptr)
        return ERROR_INVALID_HANDLE;
    if (pType)
        *pType = file->handle_type;
    if (pAttr)
        *pAttr = 0;
    return NO_ERROR;
}

// Gives the target the source's owner, group, permissions and extended attributes. If the full
// change of owner is refused, the group alone is tried, with an owner of -1 meaning unchanged.
// Only a failure to read the source's status or to set the permissions is reported.
APIRET DosCopyFileAccess(HFILE hfSource, HFILE hfTarget)
{
    OpenFile* source = pm::dos::find_file(hfSource);
    OpenFile* target = pm::dos::find_file(hfTarget);
    if (source == nullptr || target == nullptr)
        return ERROR_INVALID_HANDLE;
    if (APIRET fault = pm::dos::injected_fault(DosCall::CopyFileAccess))
        return fault;
    struct stat st { };
    if (fstat(source->fd, &st) != 0)
        return error_from_errno(errno, Operation::Other);
    // Owner first: changing it may clear the set-id bits that chmod then restores.
    // Only the permissions are required; a process may not give files away.
    if (fchown(target->fd, st.st_uid, st.st_gid) != 0)
        (void)!fchown(target->fd, static_cast<uid_t>(-1), st.st_gid);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644.
    if (fchmod(target->fd, st.st_mode & 07777) != 0)
        return error_from_errno(errno, Operation::Other);
    copy_extended_attributes(source->fd, target->fd);
    return NO_ERROR;
}

APIRET DosDupHandle(HFILE hFile, PHFILE pHfile)
{
    OpenFile* file = pm::dos::find_file(hFile);
    if (file == nullptr)
        return ERROR_INVALID_HANDLE;
    if (pHfile == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (APIRET fault = pm::dos::injected_fault(DosCall::DupHandle))
        return fault;
    // Both handles share the descriptor's position: settle the buffer first.
    if (APIRET rc = settle(*file))
        return rc;
    int fd = fcntl(file->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return error_from_errno(errno, Operation::Open);
    // The copy starts with an empty buffer of its own.
    auto copy = std::make_unique<OpenFile>();
    copy->fd = fd;
    copy->may_read = file->may_read;
    copy->may_write = file->may_write;
    copy->regular = file->regular;
    copy->handle_type = file->handle_type;
    copy->fd_pos = file->fd_pos;
    HFILE handle = pm::dos::add_file(std::move(copy));
    // The table is full. OpenFile does not close its descriptor when destroyed, so the duplicate
    // must be closed here.
    if (handle == 0) {
        close(fd);
        return ERROR_TOO_MANY_OPEN_FILES;
    }
    *pHfile = handle;
    return NO_ERROR;
}

APIRET DosClose(HFILE hFile)
{
    // Taking the file out of the table first makes the handle invalid whatever happens next.
    std::unique_ptr<OpenFile> file = pm::dos::remove_file(hFile);
    if (!file)
        return ERROR_INVALID_HANDLE;
    // An injected fault changes only the result: the flush and the close still run. It takes
    // precedence over a flush error, which in turn takes precedence over one from close.
    APIRET fault = pm::dos::injected_fault(DosCall::Close);
    APIRET rc = flush_writes(*file);
    // close(2) releases the descriptor (and its lock) even when it reports an error.
    if (close(file->fd) != 0 && rc == NO_ERROR && errno != EINTR)
        rc = error_from_errno(errno, Operation::Write);
    return fault ? fault : rc;
}
