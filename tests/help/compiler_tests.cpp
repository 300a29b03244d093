// The help compiler: sources to a library, the library file and back, and the
// sources it refuses.
#include "help_fixture.h"

#include "platform/help/help_format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <sys/wait.h>

using namespace pm::help;
using help_tests::compile;

namespace {

// Finds block i of a panel by the panel's id. The result refers into lib, so the caller must keep
// the library in a variable and not pass the temporary that compile() returns. An index past the
// end makes at() throw, which ends the test as failed.
const Block& block(const Library& lib, USHORT panel, size_t i)
{
    const Panel* p = lib.find(panel);
    EXPECT_NE(p, nullptr);
    EXPECT_LT(i, p->blocks.size());
    return p->blocks.at(i);
}

TEST(HelpCompiler, PanelsTitlesAndBlocksComeBack)
{
    Library lib = compile(help_tests::full_source);
    EXPECT_EQ(lib.title, "Test Help");
    ASSERT_EQ(lib.panels.size(), 3u);
    // Panels keep the order of the source, 2100, 902, 2200, and are not sorted by id.
    EXPECT_EQ(lib.panels[0].id, 2100);
    EXPECT_EQ(lib.panels[0].title, "The register window");
    EXPECT_EQ(lib.panels[1].id, 902);
    EXPECT_EQ(lib.panels[2].id, 2200);

    // The paragraph is cut where its markup changes, and the blanks around bold text and links
    // stay with the plain spans. Only links carry a target; the other spans have 0. Panel 902 is
    // defined further down in the source, so its title can be filled in only after the whole
    // source is read.
    const Block& text = block(lib, 2100, 0);
    EXPECT_EQ(text.kind, Block::Kind::Paragraph);
    std::vector<Span> expected = {
        {Span::Kind::Text, "The ", 0},
        {Span::Kind::Bold, "register", 0},
        {Span::Kind::Text, " lists entries. See ", 0},
        {Span::Kind::Link, "The pop-up menu", 902}, // the text of [[902]] is the panel's title
        {Span::Kind::Text, " and ", 0},
        {Span::Kind::Link, "adding", 2200},
        {Span::Kind::Text, ".", 0},
    };
    EXPECT_EQ(text.spans, expected);

    // Each line that starts with a dash is a block of its own, and plain_text puts a newline
    // between blocks.
    ASSERT_EQ(lib.find(902)->blocks.size(), 2u);
    EXPECT_EQ(block(lib, 902, 0).kind, Block::Kind::ListItem);
    EXPECT_EQ(plain_text(*lib.find(902)), "Add Record\nDelete Record");
}

TEST(HelpCompiler, ContentsTreeAndSortedIndex)
{
    Library lib = compile(help_tests::full_source);
    // Each pair is a level and a panel. A .contents line belongs to the panel opened last, and the
    // entries keep the source order, so 902 at level 2 lies below 2100.
    std::vector<ContentsEntry> contents = {{1, 2100}, {2, 902}, {1, 2200}};
    EXPECT_EQ(lib.contents, contents);
    // Sorted with letters compared without case: "Adding" < "Pop-up menu" < "Register".
    std::vector<IndexEntry> index = {{"Adding", 2200}, {"Pop-up menu", 902}, {"Register", 2100}};
    // The source gives the terms in exactly the opposite order, so an index left unsorted would
    // fail here.
    EXPECT_EQ(lib.index, index);
}

TEST(HelpCompiler, LinesJoinParagraphsAndIndentedLinesContinueItems)
{
    Library lib = compile(
        ".panel 1 One\n"
        "first line\n"
        "second line\n"
        "\n"
        "- item one\n"
        "  goes on\n"
        "- item two\n"
        "back to text\n"
        ".heading Part\n"
        "**bold\n"
        "over lines** end\n");
    const Panel& p = *lib.find(1);
    // The six blocks are a paragraph, two items, a paragraph, a heading and a paragraph. The empty
    // line ends the first paragraph; "back to text" is not indented, so it starts a new one
    // instead of continuing the second item.
    ASSERT_EQ(p.blocks.size(), 6u);
    EXPECT_EQ(plain_text(p),
        "first line second line\nitem one goes on\nitem two\nback to text\nPart\n"
        "bold over lines end");
    EXPECT_EQ(p.blocks[1].kind, Block::Kind::ListItem);
    EXPECT_EQ(p.blocks[2].kind, Block::Kind::ListItem);
    EXPECT_EQ(p.blocks[3].kind, Block::Kind::Paragraph);
    EXPECT_EQ(p.blocks[4].kind, Block::Kind::Heading);
    // The bold text runs over a line end, which becomes a blank inside the span: "bold over
    // lines".
    EXPECT_EQ(p.blocks[5].spans.front().kind, Span::Kind::Bold);
}

TEST(HelpCompiler, EscapesGiveTheBytesThemselves)
{
    Library lib = compile(".panel 1 One\n\\x2a\\*\\[\\]\\|\\\\\\. \\xFB mark\n\\# not a comment\n");
    // The source reads \x2a\*\[\]\|\\\. once C++ has taken its own backslashes away. The first two
    // escapes give two asterisks, which must stay text and not open bold. The \# starts a line and
    // would otherwise make it a comment; here it joins the paragraph after a blank.
    EXPECT_EQ(plain_text(*lib.find(1)), "**[]|\\. \xFB mark # not a comment");

    // Titles and index terms are read apart from the running text, so their escapes are checked
    // separately.
    Library titled = compile(".title Help \\x9B\n.panel 1 One \\xFB\n.index Term \\[x\\]\ntext\n");
    EXPECT_EQ(titled.title, "Help \x9B");
    EXPECT_EQ(titled.panels[0].title, "One \xFB");
    EXPECT_EQ(titled.index[0].term, "Term [x]");
}

TEST(HelpCompiler, LinksMayPointForwardAndAcrossFiles)
{
    Library lib;
    std::string error;
    ASSERT_TRUE(compile_sources(
        {{"a.txt", ".panel 1 One\nsee [[2]]\n"}, {"b.txt", ".panel 2 Two\nback to [[1]]\n"}}, lib, error))
        << error;
    // Span 0 is "see ". The text "Two" comes from a file read later, so links can be resolved only
    // when all sources are in.
    EXPECT_EQ(lib.find(1)->blocks[0].spans[1], (Span{Span::Kind::Link, "Two", 2}));
}

// A source and the exact message it must give, which begins with the file and the line, counted
// from 1.
struct BadSource {
    const char* source;
    const char* error;
};

// Test names carry the case: its source and message, kept to plain characters.
void PrintTo(const BadSource& c, std::ostream* out)
{
    // Drops every other character and turns line ends into blanks. The sources below all end in a
    // newline, which gives the blank before "gives": ".panel 0 Zero gives bad.txt:1: .panel needs
    // an id from 1 to 65535".
    auto plain = [](const char* text) {
        std::string s;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // above 0x7F can have.
        for (const char* p = text; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)) || *p == '.' || *p == ':' || *p == ' ')
                s += *p;
            else if (*p == '\n')
                s += ' ';
        return s;
    };
    *out << plain(c.source) << "gives " << plain(c.error);
}

class HelpCompilerRefuses : public ::testing::TestWithParam<BadSource> { };

TEST_P(HelpCompilerRefuses, WithFileAndLine)
{
    Library lib;
    // A mark that a failed compile must leave alone: the caller's library may change only on
    // success.
    lib.title = "untouched";
    std::string error;
    EXPECT_FALSE(compile_sources({{"bad.txt", GetParam().source}}, lib, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(lib.title, "untouched");
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpCompilerRefuses,
    ::testing::Values(BadSource{"text\n", "bad.txt:1: text before the first .panel"},
        BadSource{".panel 0 Zero\n", "bad.txt:1: .panel needs an id from 1 to 65535"},
        BadSource{".panel 65536 Big\n", "bad.txt:1: .panel needs an id from 1 to 65535"},
        BadSource{".panel 12x Bad\n", "bad.txt:1: .panel needs an id from 1 to 65535"},
        BadSource{".panel 5\n", "bad.txt:1: panel 5 has no title"},
        BadSource{".panel 5 A\n.panel 5 B\n", "bad.txt:2: panel 5 is defined twice"},
        BadSource{".panel 5 A\nsee [[6]]\n", "bad.txt:2: a link to panel 6, which does not exist"},
        BadSource{".panel 5 A\nsee [[6\n", "bad.txt:2: a link without ]]"},
        BadSource{".panel 5 A\nsee [[x|y]]\n", "bad.txt:2: a link needs a panel id from 1 to 65535"},
        BadSource{".panel 5 A\nsee [[5|]]\n", "bad.txt:2: a link with an empty text"},
        BadSource{".panel 5 A\nok\n**never\nclosed\n", "bad.txt:3: bold text without its closing **"},
        BadSource{".panel 5 A\n**see [[5]]**\n", "bad.txt:2: a link inside bold text"},
        BadSource{".panel 5 A\n\\q\n", "bad.txt:2: a wrong escape \\q"},
        BadSource{".panel 5 A\n\\x00\n", "bad.txt:2: a wrong escape \\x"},
        BadSource{".panel 5 A\n.contents 2\n", "bad.txt:2: contents level 2 follows level 0"},
        BadSource{".panel 5 A\n.contents 1\n.contents 1\n", "bad.txt:3: panel 5 is in the contents twice"},
        BadSource{".panel 5 A\n.index\n", "bad.txt:2: .index without a term"},
        BadSource{".panel 5 A\n.bold x\n", "bad.txt:2: unknown directive .bold"},
        BadSource{".index x\n", "bad.txt:1: .index before the first .panel"},
        BadSource{".title A\n.title B\n", "bad.txt:2: a second .title"},
        BadSource{".panel 5 A \\x0\n", "bad.txt:1: a wrong escape in the title"},
        BadSource{".panel 5 A\n.index B\\\n", "bad.txt:2: a wrong escape in the index term"},
        BadSource{".panel 5 A\nend \\\n", "bad.txt:2: a wrong escape \\"}));

TEST(HelpCompiler, EachFileStartsWithoutAPanel)
{
    Library lib;
    std::string error;
    // The stray line must not be added to panel 1 of the file before, and the line count starts
    // again at 1.
    EXPECT_FALSE(compile_sources({{"a.txt", ".panel 1 One\n"}, {"b.txt", "stray text\n"}}, lib, error));
    EXPECT_EQ(error, "b.txt:1: text before the first .panel");
}

TEST(HelpLibraryFile, EncodedLibraryDecodesToTheSame)
{
    Library lib = compile(help_tests::full_source);
    std::vector<std::uint8_t> bytes = encode_library(lib);
    // Stops the test before the signature is read from a result that is too short.
    ASSERT_GE(bytes.size(), library_header_size);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "QVHELP");
    Library back;
    std::string error;
    ASSERT_TRUE(decode_library(bytes.data(), bytes.size(), back, error)) << error;
    // Compares the libraries as a whole, so the title, panels, contents and index must all survive
    // the round trip.
    EXPECT_EQ(back, lib);
}

TEST(HelpLibraryFile, EveryShortenedFileIsRefused)
{
    std::vector<std::uint8_t> bytes = encode_library(compile(help_tests::full_source));
    // Runs from an empty file to one byte short of the full length, so the cuts fall inside the
    // header as well as in the body. The full length is left out because that file is valid.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Library out;
        std::string error;
        EXPECT_FALSE(decode_library(bytes.data(), n, out, error)) << "length " << n;
        EXPECT_FALSE(error.empty());
    }
}

TEST(HelpLibraryFile, EveryChangedByteIsRefused)
{
    std::vector<std::uint8_t> good = encode_library(compile(help_tests::full_source));
    for (size_t i = 0; i < good.size(); ++i) {
        // A fresh copy for each round keeps exactly one byte wrong, and the XOR always changes it.
        // The header is covered too, so no byte of the file may be ignored by the decoder.
        std::vector<std::uint8_t> bad = good;
        bad[i] ^= 0x41;
        Library out;
        std::string error;
        EXPECT_FALSE(decode_library(bad.data(), bad.size(), out, error)) << "byte " << i;
    }
}

// A body that is consistent in its checksum but not in its content: the decoder
// must check the content itself.
TEST(HelpLibraryFile, ContentIsCheckedBehindAGoodChecksum)
{
    // Each function breaks one rule in the library from full_source. There spans[3] is the link to
    // 902, and contents[1] follows an entry of level 1, so level 3 skips one.
    struct Case {
        const char* what;
        void (*damage)(Library&);
    } cases[] = {
        {"link to a missing panel", [](Library& l) { l.panels[0].blocks[0].spans[3].target = 4444; }},
        {"contents name a missing panel", [](Library& l) { l.contents[0].panel = 4444; }},
        {"index names a missing panel", [](Library& l) { l.index[0].panel = 4444; }},
        {"contents jump a level", [](Library& l) { l.contents[1].level = 3; }},
        // Every step one level deeper, but deeper than the help window can lay out.
        {"contents too deep",
            [](Library& l) {
                // The old entries go first, so that the new ones run 1, 2, 3 and on to one past
                // the limit without a jump.
                l.contents.clear();
                for (unsigned level = 1; level <= pm::help::max_contents_level + 1; ++level) {
                    pm::help::Panel p = l.panels[0];
                    // Each level gets a panel of its own with an unused id; a repeated id or panel
                    // could otherwise be the reason for the refusal, and the depth would go
                    // untested.
                    p.id = static_cast<USHORT>(10000 + level);
                    l.panels.push_back(p);
                    l.contents.push_back({static_cast<USHORT>(level), p.id});
                }
            }},
        {"panel id twice", [](Library& l) { l.panels[1].id = l.panels[0].id; }},
        {"panel id 0", [](Library& l) { l.panels[1].id = 0; }},
    };
    for (const Case& c : cases) {
        // Compiled anew for each case, so that the damage does not add up.
        Library lib = compile(help_tests::full_source);
        c.damage(lib);
        // The encoder takes the damaged library as it is and computes the checksum over it, so the
        // refusal has to come from the decoder's look at the content.
        std::vector<std::uint8_t> bytes = encode_library(lib);
        Library out;
        std::string error;
        EXPECT_FALSE(decode_library(bytes.data(), bytes.size(), out, error)) << c.what;
    }
}

TEST(HelpLibraryFile, TrailingBytesAndOtherVersionsAreRefused)
{
    std::vector<std::uint8_t> bytes = encode_library(compile(help_tests::full_source));
    Library out;
    std::string error;

    // All the original bytes are intact, so the decoder has to compare the length it is given with
    // the one it expects.
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(decode_library(longer.data(), longer.size(), out, error));

    std::vector<std::uint8_t> version = bytes;
    // Byte 8 holds the format number. The exact message is checked so that a file of another
    // format is reported as that and not as a damaged one.
    version[8] = 2;
    EXPECT_FALSE(decode_library(version.data(), version.size(), out, error));
    EXPECT_EQ(error, "a help library of format 2, not 1");
}

TEST(HelpLibraryFile, Crc32IsTheStandardOne)
{
    // An array of characters and not a string literal, so sizeof gives 9 with no closing zero. The
    // CRC-32 of these nine digits is the usual check value for the algorithm.
    const std::uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc32(digits, sizeof digits), 0xCBF43926u);
}

// The compiler program itself, as the build runs it.
TEST(HelpcProgram, CompilesSourcesIntoALibraryFile)
{
    test_support::ScratchDir dir;
    test_support::write_bytes(dir.file("a.txt"), help_tests::full_source);
    std::string out = dir.file("OUT.HLP");
    std::string command = std::string(HELPC_PATH) + " -o " + out + " " + dir.file("a.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::string bytes = test_support::read_bytes(out);
    Library lib;
    std::string error;
    ASSERT_TRUE(decode_library(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), lib, error)) << error;
    // The program must produce the same library as the compiler called directly; the name of the
    // source file leaves no trace in it.
    EXPECT_EQ(lib, compile(help_tests::full_source));
    // No temporary file may stay beside the finished library.
    EXPECT_FALSE(test_support::exists(out + ".tmp"));
}

TEST(HelpcProgram, RefusesABadSourceAndWritesNothing)
{
    test_support::ScratchDir dir;
    test_support::write_bytes(dir.file("bad.txt"), ".panel 1 One\nsee [[9]]\n");
    std::string out = dir.file("OUT.HLP");
    std::string command =
        std::string(HELPC_PATH) + " -o " + out + " " + dir.file("bad.txt") + " 2>" + dir.file("err.txt");
    // The result is a wait status and not the exit code itself, so WIFEXITED comes first.
    // Expecting exactly 1 tells a refused source from a crash and from a program the shell could
    // not start, which gives 127.
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(test_support::exists(out));
    // Searched for within the output, so the directory in front of the file name does not matter.
    EXPECT_NE(test_support::read_bytes(dir.file("err.txt")).find("bad.txt:2: a link to panel 9"), std::string::npos);
}

} // namespace

// Names the caller gives stand for panel ids in .panel and in links; any other
// word is still refused.
TEST(HelpCompiler, NamedPanelIdsAreTheirNumbers)
{
    // IDH_TOO_BIG is above 65535, yet the first source compiles with it in the list: a name is
    // checked only where it is used.
    const PanelNames names = {{"IDH_FIRST", 7}, {"IDH_SECOND", 9}, {"IDH_TOO_BIG", 70000}};
    const std::string source = ".panel IDH_FIRST First\nsee [[IDH_SECOND]] and [[9|again]]\n.panel IDH_SECOND Second\n";
    Library lib;
    std::string error;
    ASSERT_TRUE(compile_sources({{"a.txt", source}}, lib, error, names)) << error;
    const Panel* first = lib.find(7);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(lib.find(9), nullptr);
    // The spans are "see ", a link, " and " and a link, so 1 and 3 are the links. One gives the
    // name and the other the number, and both must lead to panel 9.
    EXPECT_EQ(first->blocks.at(0).spans.at(1).target, 9);
    EXPECT_EQ(first->blocks.at(0).spans.at(1).text, "Second");
    EXPECT_EQ(first->blocks.at(0).spans.at(3).target, 9);

    // In the last case IDH_FIRST is 7, so ".panel 7" defines the same panel again: duplicates are
    // found by number, not by spelling.
    struct Bad {
        std::string source, error;
    } const bad[] = {
        {".panel IDH_THIRD Third\n", "a.txt:1: .panel needs an id from 1 to 65535"},
        {".panel IDH_TOO_BIG Big\n", "a.txt:1: .panel needs an id from 1 to 65535"},
        {".panel IDH_FIRST A\nsee [[IDH_THIRD]]\n", "a.txt:2: a link needs a panel id from 1 to 65535"},
        {".panel IDH_FIRST A\n.panel 7 B\n", "a.txt:2: panel 7 is defined twice"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(compile_sources({{"a.txt", b.source}}, lib, error, names)) << b.source;
        EXPECT_EQ(error, b.error);
    }
    // Without the list of names the same word is refused, so names do not carry over from an
    // earlier call.
    EXPECT_FALSE(compile_sources({{"a.txt", ".panel IDH_FIRST A\n"}}, lib, error));
}

// helpc takes the names from the #define lines of a header.
TEST(HelpcProgram, ReadsPanelNamesFromAHeader)
{
    test_support::ScratchDir dir;
    test_support::write_bytes(
        dir.file("ids.h"), "/* ids */\n#pragma once\n#define IDH_ONE 0x10 /* one */\n#define IDH_TWO 17\n");
    test_support::write_bytes(dir.file("a.txt"), ".panel IDH_ONE One\nsee [[IDH_TWO]]\n.panel IDH_TWO Two\n");
    std::string out = dir.file("OUT.HLP");
    std::string command =
        std::string(HELPC_PATH) + " -o " + out + " --ids " + dir.file("ids.h") + " " + dir.file("a.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string bytes = test_support::read_bytes(out);
    Library lib;
    std::string error;
    ASSERT_TRUE(decode_library(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), lib, error)) << error;
    EXPECT_NE(lib.find(16), nullptr);
    EXPECT_NE(lib.find(17), nullptr);

    test_support::write_bytes(dir.file("bad.h"), "#define IDH_ONE 1\n#define IDH_TWO two\n");
    // Writes to another name because OUT.HLP exists from the first run, and the check that nothing
    // was written would fail on it.
    command = std::string(HELPC_PATH) + " -o " + dir.file("BAD.HLP") + " --ids " + dir.file("bad.h") + " " +
        dir.file("a.txt") + " 2>" + dir.file("err.txt");
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(test_support::exists(dir.file("BAD.HLP")));
    EXPECT_NE(test_support::read_bytes(dir.file("err.txt")).find("bad.h:2: #define IDH_TWO needs a number"),
        std::string::npos);
}
