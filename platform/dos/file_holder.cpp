// DosQuerySameFile, DosQueryFileInfo and DosQueryFileHolder: which file a
// handle is, what it is now, and who else holds a file. The holder of a lock is read from the kernel's list of locks
// (/proc/locks), which names the process; its user and program come from
// /proc/<pid>. Nothing is written anywhere to say who holds what, so nothing
// can be left behind stale.
#include "platform/dos/error_codes.h"
#include "platform/dos/open_file.h"

#include <pm/dos.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using pm::dos::error_from_errno;
using pm::dos::Operation;

APIRET DosQuerySameFile(HFILE hFile, PCSZ pszPath, BOOL* pfSame)
{
    pm::dos::OpenFile* file = pm::dos::find_file(hFile);
    if (file == nullptr)
        return ERROR_INVALID_HANDLE;
    if (pszPath == nullptr || pfSame == nullptr)
        return ERROR_INVALID_PARAMETER;
    *pfSame = FALSE;
    struct stat held { };
    if (fstat(file->fd, &held) != 0)
        return error_from_errno(errno, Operation::Other);
    struct stat named { };
    if (stat(pszPath, &named) != 0)
        return errno == ENOENT ? NO_ERROR : error_from_errno(errno, Operation::Other);
    *pfSame = held.st_dev == named.st_dev && held.st_ino == named.st_ino ? TRUE : FALSE;
    return NO_ERROR;
}

namespace {

// Whether this process may write the file now, by its permission bits alone.
bool may_write(const struct stat& st)
{
    if ((st.st_mode & 0222) == 0)
        return false;
    uid_t uid = geteuid();
    if (uid == 0)
        return true;
    if (st.st_uid == uid)
        return (st.st_mode & S_IWUSR) != 0;
    bool in_group = st.st_gid == getegid();
    gid_t groups[256];
    int n = getgroups(256, groups);
    for (int i = 0; i < n && !in_group; ++i)
        in_group = groups[i] == st.st_gid;
    return (st.st_mode & (in_group ? S_IWGRP : S_IWOTH)) != 0;
}

// The pid of another process that holds a lock on the file, or 0.
pid_t lock_holder_of(const struct stat& st)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    const pid_t self = getpid();
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10952708 0 EOF"; waiters show "->".
        char kind[16] = "", mode[16] = "", access[16] = "";
        int pid = 0;
        unsigned major_number = 0, minor_number = 0;
        unsigned long inode = 0;
        if (std::sscanf(line.c_str(), "%*d: %15s %15s %15s %d %x:%x:%lu", kind, mode, access, &pid, &major_number,
                &minor_number, &inode) != 7)
            continue;
        if (pid <= 0 || pid == self)
            continue;
        if (major_number == major(st.st_dev) && minor_number == minor(st.st_dev) && inode == st.st_ino)
            return pid;
    }
    return 0;
}

std::string user_of(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        unsigned long uid = 0;
        if (std::sscanf(line.c_str(), "Uid: %lu", &uid) != 1)
            continue;
        struct passwd entry { };
        struct passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(static_cast<uid_t>(uid), &entry, buffer, sizeof buffer, &found) == 0 && found)
            return std::string(found->pw_name).substr(0, 32);
        return "user " + std::to_string(uid);
    }
    return "";
}

std::string program_of(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name.substr(0, 16);
}

} // namespace

APIRET DosQueryFileInfo(HFILE hFile, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf)
{
    pm::dos::OpenFile* file = pm::dos::find_file(hFile);
    if (file == nullptr)
        return ERROR_INVALID_HANDLE;
    if (ulInfoLevel != FIL_STANDARD)
        return ERROR_INVALID_LEVEL;
    if (pInfoBuf == nullptr || cbInfoBuf < sizeof(FILESTATUS3))
        return ERROR_BUFFER_OVERFLOW;
    struct stat st { };
    if (fstat(file->fd, &st) != 0)
        return error_from_errno(errno, Operation::Other);
    FILESTATUS3 info{};
    info.cbFile = st.st_size > 0xffffffffLL ? 0xffffffffu : static_cast<ULONG>(st.st_size);
    info.attrFile = may_write(st) ? FILE_NORMAL : FILE_READONLY;
    info.ulWriteSeconds = static_cast<ULONG>(st.st_mtim.tv_sec);
    info.ulWriteNanoseconds = static_cast<ULONG>(st.st_mtim.tv_nsec);
    std::memcpy(pInfoBuf, &info, sizeof info);
    return NO_ERROR;
}

APIRET DosQueryFileHolder(PCSZ pszFileName, PSZ pszHolder, ULONG cbHolder)
{
    if (pszFileName == nullptr || pszHolder == nullptr || cbHolder == 0)
        return ERROR_INVALID_PARAMETER;
    pszHolder[0] = '\0';
    struct stat st { };
    if (stat(pszFileName, &st) != 0)
        return error_from_errno(errno, Operation::Open);
    pid_t pid = lock_holder_of(st);
    if (pid == 0)
        return ERROR_FILE_NOT_FOUND;
    std::string user = user_of(pid);
    std::string program = program_of(pid);
    std::string text = (user.empty() ? std::string("another user") : user) + " (" +
        (program.empty() ? std::string() : program + ", ") + "process " + std::to_string(pid) + ")";
    std::snprintf(pszHolder, cbHolder, "%s", text.c_str());
    return NO_ERROR;
}
