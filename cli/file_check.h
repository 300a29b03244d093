// A register file examined byte by byte, without the register: what is wrong
// and where. Reads only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

struct Fault {
    std::uint64_t offset = 0; // byte offset in the file
    long record = 0;          // 1-based record number, 0 for the header
    std::string text;
};

struct CheckResult {
    bool readable = false;     // false: the file could not be read at all (reason in faults)
    std::uint64_t records = 0; // whole records present
    std::vector<Fault> faults;
    std::uint64_t more_faults = 0; // faults beyond those listed
};

// Examines the file. At most max_faults are listed; the rest are counted.
CheckResult CheckRegisterFile(const std::string& path, std::size_t max_faults = 1000);

} // namespace qvl
