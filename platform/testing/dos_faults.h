// Hooks for tests of the file calls: make a chosen call fail, come short, or run
// something (a pause, a kill) just before it; count the calls made. Not for the
// program itself.
#pragma once

#include <pm/types.h>

#include <functional>

namespace pm::testing {

enum class DosCall {
    Open,
    Read,
    Write,
    SetFilePtr,
    Close,
    ResetBuffer,
    SetFileSize,
    Move,
    Delete,
    FlushDirectory,
    CopyFileAccess,
    QueryPathInfo,
    DupHandle,
};
inline constexpr int kDosCallKinds = static_cast<int>(DosCall::DupHandle) + 1;

// The nth call of that kind from now on (1 = the next one) returns error. It does
// nothing else, except DosClose, which still closes the handle (as close(2) does
// even when it reports an error) and so only its result is changed.
void fail_dos_call(DosCall which, ULONG nth_call, APIRET error);

// The same, with the error the call gives when the system call behind it fails
// with errno error_number (EIO, ENOSPC, EMFILE, ...).
void fail_dos_call_errno(DosCall which, ULONG nth_call, int error_number);

// The nth DosRead or DosWrite moves only the first `bytes` bytes (fewer than
// asked, at most one less) and reports success with that count, as a read at the
// end of a file or a write interrupted part-way does.
void shorten_dos_call(DosCall which, ULONG nth_call, ULONG bytes);

// Runs action just before the nth call of that kind from now on does its work.
void before_dos_call(DosCall which, ULONG nth_call, std::function<void()> action);

// From now on every call is counted by kind, from zero; until reset_dos_faults.
void count_dos_calls();
ULONG dos_call_count(DosCall which);

// Forgets every armed failure and action, and stops counting.
void reset_dos_faults();

} // namespace pm::testing
