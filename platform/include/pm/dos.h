// Control-program calls: files and the speaker.
#pragma once

#include "types.h"

#define NO_ERROR 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_NOT_SAME_DEVICE 17
#define ERROR_WRITE_PROTECT 19
#define ERROR_NOT_READY 21
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_GEN_FAILURE 31
#define ERROR_SHARING_VIOLATION 32
#define ERROR_DISK_FULL 112
#define ERROR_INVALID_PARAMETER 87
#define ERROR_OPEN_FAILED 110
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_INVALID_LEVEL 124
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_FILENAME_EXCED_RANGE 206

#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001

// Open actions (what to do when the file exists, and when it does not).
#define OPEN_ACTION_FAIL_IF_EXISTS 0x0000
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_CREATE_IF_NEW 0x0010

// Open modes.
#define OPEN_ACCESS_READONLY 0x0000
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
#define OPEN_SHARE_DENYREADWRITE 0x0010
#define OPEN_SHARE_DENYWRITE 0x0020
#define OPEN_SHARE_DENYREAD 0x0030
#define OPEN_SHARE_DENYNONE 0x0040

// What DosOpen did.
#define FILE_EXISTED 0x0001
#define FILE_CREATED 0x0002
#define FILE_TRUNCATED 0x0003

// DosQueryHType: what a handle refers to.
#define HANDTYPE_FILE 0x0000
#define HANDTYPE_DEVICE 0x0001
#define HANDTYPE_PIPE 0x0002

// DosQueryPathInfo and DosQueryFileInfo levels.
#define FIL_STANDARD 1
#define FIL_QUERYFULLNAME 5

// DosQueryFileInfo, FIL_STANDARD: the file's size and attributes.
struct FILESTATUS3 {
    ULONG cbFile;             // size in bytes (at most 4 GB - 1 reported)
    ULONG attrFile;           // FILE_READONLY when this process may not write the file now
    ULONG ulWriteSeconds;     // last written: seconds since 1970
    ULONG ulWriteNanoseconds; // and the nanoseconds within that second
};

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

struct EAOP2;
typedef EAOP2* PEAOP2;

// Files are opened for sole use with OPEN_SHARE_DENYREADWRITE: the open fails with
// ERROR_SHARING_VIOLATION while any other open of the file exists, in this process
// or another; every other share mode allows other opens but not a sole-use one.
// Asking for write access to a read-only file (no write permission for anyone)
// gives ERROR_ACCESS_DENIED. File names are bytes, used as given. Reads and writes
// go through a buffer of the handle; DosResetBuffer, DosSetFilePtr and DosClose
// write it out. A failure is reported by the call during which it happened, once.
APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute, ULONG fsOpenFlags,
    ULONG fsOpenMode, PEAOP2 peaop2);
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
APIRET DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual);
APIRET DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual);
APIRET DosClose(HFILE hFile);
APIRET DosBeep(ULONG frequency, ULONG duration);

// Further file calls, for writing a file safely beside the one it replaces.

// Renames pszOld to pszNew, replacing an existing pszNew in one step; both must be
// on the same file system.
APIRET DosMove(PCSZ pszOld, PCSZ pszNew);
APIRET DosDelete(PCSZ pszFileName);
// Writes the handle's buffered bytes and waits until the file is on the disk.
APIRET DosResetBuffer(HFILE hFile);
// Waits until the directory's entries (a rename, a new file) are on the disk.
APIRET DosFlushDirectory(PCSZ pszDirName);
APIRET DosSetFileSize(HFILE hFile, ULONG cbSize);
// *pType: HANDTYPE_FILE, HANDTYPE_DEVICE or HANDTYPE_PIPE; *pAttr: 0.
APIRET DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr);
// Gives hfTarget the permissions of hfSource, and its owner and group where this
// process may set them.
APIRET DosCopyFileAccess(HFILE hfSource, HFILE hfTarget);
// FIL_STANDARD into a FILESTATUS3: what the file behind hFile is now. A file
// nobody may write counts as read-only also for a process that could (root).
APIRET DosQueryFileInfo(HFILE hFile, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf);
// A second handle on the same open file (*pHfile receives it): the same
// position, and the same sole use, which lasts while either handle is open.
APIRET DosDupHandle(HFILE hFile, PHFILE pHfile);
// *pfSame: TRUE when hFile is open on the very file that pszPath names now
// (through symbolic links); FALSE when the name leads to another file or none.
APIRET DosQuerySameFile(HFILE hFile, PCSZ pszPath, BOOL* pfSame);
// Who holds pszFileName for sole use in another process, as a short text such
// as "jane (quorvell, process 4242)", cut to cbHolder bytes with its
// terminator; ERROR_FILE_NOT_FOUND when no holder can be named.
APIRET DosQueryFileHolder(PCSZ pszFileName, PSZ pszHolder, ULONG cbHolder);
// FIL_QUERYFULLNAME: the absolute name of the file that pszPath leads to, through
// any symbolic links (at most 40, as the system follows); the file itself need
// not exist. ERROR_PATH_NOT_FOUND for a longer chain or a loop,
// ERROR_FILENAME_EXCED_RANGE when the name grows to PATH_MAX bytes or more.
APIRET DosQueryPathInfo(PCSZ pszPath, ULONG ulInfoLevel, PVOID pInfoBuf, ULONG cbInfoBuf);
