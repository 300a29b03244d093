// Hooks for tests of the file calls: make a chosen call fail, or run something
// (a pause, a kill) just before it. Not for the program itself.
#pragma once

#include <pm/types.h>

#include <functional>

namespace pm::testing {

enum class DosCall { Open, Read, Write, SetFilePtr, Close, ResetBuffer, SetFileSize, Move, Delete, FlushDirectory };

// The nth call of that kind from now on (1 = the next one) returns error. It does
// nothing else, except DosClose, which still closes the handle (as close(2) does
// even when it reports an error) and so only its result is changed.
void fail_dos_call(DosCall which, ULONG nth_call, APIRET error);

// Runs action just before the nth call of that kind from now on does its work.
void before_dos_call(DosCall which, ULONG nth_call, std::function<void()> action);

// Forgets every armed failure and action.
void reset_dos_faults();

} // namespace pm::testing
