// What the reliability tests share: the headless register of the file tests,
// the faults they sweep, and the one rule every run must keep.
#pragma once

#include "tests/files/register_file_fixture.h"

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace reliability {

using files_test::RegisterFileTest;
using pm::testing::DosCall;

// A fault of the sweep: an errno the call fails with, or a short count.
struct FaultKind {
    const char* name;
    int error_number; // 0: a short count instead
};
inline const std::vector<FaultKind> kFaultKinds = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EMFILE", EMFILE}, {"short", 0}};

inline const char* call_name(DosCall call)
{
    switch (call) {
    case DosCall::Open:
        return "Open";
    case DosCall::Read:
        return "Read";
    case DosCall::Write:
        return "Write";
    case DosCall::SetFilePtr:
        return "SetFilePtr";
    case DosCall::Close:
        return "Close";
    case DosCall::ResetBuffer:
        return "ResetBuffer";
    case DosCall::SetFileSize:
        return "SetFileSize";
    case DosCall::Move:
        return "Move";
    case DosCall::Delete:
        return "Delete";
    case DosCall::FlushDirectory:
        return "FlushDirectory";
    case DosCall::CopyFileAccess:
        return "CopyFileAccess";
    case DosCall::QueryPathInfo:
        return "QueryPathInfo";
    case DosCall::DupHandle:
        return "DupHandle";
    }
    return "?";
}

inline std::vector<DosCall> all_calls()
{
    std::vector<DosCall> calls;
    for (int i = 0; i < pm::testing::kDosCallKinds; ++i)
        calls.push_back(static_cast<DosCall>(i));
    return calls;
}

// Arms the fault for the nth call of that kind. A short count only exists for
// reads and writes; false for the others.
inline bool arm(DosCall call, ULONG nth, const FaultKind& kind)
{
    if (kind.error_number != 0) {
        pm::testing::fail_dos_call_errno(call, nth, kind.error_number);
        return true;
    }
    if (call != DosCall::Read && call != DosCall::Write)
        return false;
    pm::testing::shorten_dos_call(call, nth, 1);
    return true;
}

// The names in a directory, sorted.
inline std::vector<std::string> names_in(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace reliability
