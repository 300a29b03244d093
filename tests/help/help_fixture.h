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

// The shape of a library built in code, as large as a test needs: `panels`
// panels (ids 1..), each in the contents, every other one a level below the one
// before; `index` index entries spread over the panels; panel 1 with
// `first_blocks` blocks that hold `first_spans` spans of `span_text` bytes
// each between them; every other panel one short paragraph; then `filler`
// panels more of one block of `filler_spans` spans each, in no list.
struct LibraryShape {
    size_t panels = 3;
    size_t index = 3;
    size_t first_blocks = 1;
    size_t first_spans = 1;
    size_t span_text = 8;
    size_t filler = 0;
    size_t filler_spans = 0;
};

inline pm::help::Library shaped_library(const LibraryShape& shape)
{
    using namespace pm::help;
    Library lib;
    lib.title = "Large Help";
    USHORT id = 0;
    for (size_t i = 0; i < shape.panels + shape.filler; ++i) {
        Panel p;
        p.id = ++id;
        p.title = "Panel " + std::to_string(p.id);
        size_t blocks = i == 0 ? shape.first_blocks : 1;
        size_t spans = i == 0 ? shape.first_spans : i < shape.panels ? 1 : shape.filler_spans;
        for (size_t b = 0; b < blocks; ++b) {
            Block block;
            // The spans go to the blocks in turn, the first ones taking the rest.
            size_t here = spans / blocks + (b < spans % blocks ? 1 : 0);
            for (size_t k = 0; k < here; ++k) {
                Span::Kind kind = k % 2 ? Span::Kind::Bold : Span::Kind::Text;
                block.spans.push_back(Span{kind, std::string(i == 0 ? shape.span_text : 4, 'a' + k % 26), 0});
            }
            p.blocks.push_back(std::move(block));
        }
        lib.panels.push_back(std::move(p));
        if (i < shape.panels)
            lib.contents.push_back({static_cast<USHORT>(i % 2 ? 2 : 1), id});
    }
    for (size_t n = 0; n < shape.index; ++n)
        lib.index.push_back({"Term " + std::to_string(100000 + n), static_cast<USHORT>(n % shape.panels + 1)});
    return lib;
}

inline std::string encoded(const pm::help::Library& lib)
{
    std::vector<std::uint8_t> bytes = pm::help::encode_library(lib);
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
