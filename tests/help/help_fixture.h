// What the help tests share: small help libraries compiled from sources written
// in the test, written into a temporary directory that the help manager
// searches instead of the usual places.
#pragma once

#include "platform/help/help_format.h"
#include "platform/help/help_source.h"
#include "platform/help/library_file.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace help_tests {

// A library with everything the program asks for: contents, index, the main
// window's panel 2100 and the pop-up menu's panel 902.
inline const char* const full_source = R"(.title Test Help
.panel 2100 The register window
.contents 1
.index Register
The **register** lists entries. See [[902]] and [[2200|adding]].
.panel 902 The pop-up menu
.contents 2
.index Pop-up menu
- Add Record
- Delete Record
.panel 2200 Adding entries
.contents 1
.index Adding
Press Ins.
)";

inline pm::help::Library compile(const std::string& source)
{
    pm::help::Library lib;
    std::string error;
    EXPECT_TRUE(pm::help::compile_sources({{"test.txt", source}}, lib, error)) << error;
    return lib;
}

inline std::string library_bytes(const std::string& source)
{
    std::vector<std::uint8_t> bytes = pm::help::encode_library(compile(source));
    return std::string(bytes.begin(), bytes.end());
}

// A directory that the help manager searches alone while the object lives.
class LibraryDir {
public:
    LibraryDir() { pm::help::testing::set_library_directories({m_dir.path()}); }
    ~LibraryDir() { pm::help::testing::set_library_directories({}); }
    LibraryDir(const LibraryDir&) = delete;
    LibraryDir& operator=(const LibraryDir&) = delete;

    void put(const std::string& name, const std::string& bytes) const
    {
        test_support::write_bytes(m_dir.file(name), bytes);
    }
    void put_library(const std::string& source) const { put("QUORVELL.HLP", library_bytes(source)); }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    const std::string& path() const { return m_dir.path(); }

private:
    test_support::ScratchDir m_dir;
};

} // namespace help_tests
