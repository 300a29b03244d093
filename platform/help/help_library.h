// A help library in memory: its panels, the contents tree and the index. The
// help compiler builds one from the readable sources; the help manager reads one
// back from the library file. Texts are code page 437 bytes.
#pragma once

#include <pm/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pm::help {

// A run of text inside a block: plain, bold, or a link to another panel.
struct Span {
    enum class Kind : std::uint8_t { Text = 0, Bold = 1, Link = 2 };
    Kind kind = Kind::Text;
    std::string text;
    USHORT target = 0; // the linked panel, for Kind::Link

    bool operator==(const Span&) const = default;
};

// One block of a panel's body.
struct Block {
    enum class Kind : std::uint8_t { Paragraph = 1, ListItem = 2, Heading = 3 };
    Kind kind = Kind::Paragraph;
    std::vector<Span> spans;

    bool operator==(const Block&) const = default;
};

struct Panel {
    USHORT id = 0; // library panels have ids 1..65535; 0 is the help manager's own
    std::string title;
    std::vector<Block> blocks;

    bool operator==(const Panel&) const = default;
};

// One line of the contents tree; level 1 is the top. The tree is never deeper
// than max_contents_level: the help window lays it out recursively.
constexpr unsigned max_contents_level = 255;

struct ContentsEntry {
    USHORT level = 1;
    USHORT panel = 0;

    bool operator==(const ContentsEntry&) const = default;
};

struct IndexEntry {
    std::string term;
    USHORT panel = 0;

    bool operator==(const IndexEntry&) const = default;
};

struct Library {
    std::string title;
    std::vector<Panel> panels;           // in source order
    std::vector<ContentsEntry> contents; // in tree order
    std::vector<IndexEntry> index;       // sorted by term, letters compared without case

    const Panel* find(USHORT id) const;

    bool operator==(const Library&) const = default;
};

// The panels of a library by id, for finding many (Library::find walks the
// list). Points into the library, which must outlive it and keep its panels.
class PanelsById {
public:
    explicit PanelsById(const Library& library);
    const Panel* find(USHORT id) const;

private:
    std::vector<const Panel*> m_sorted; // by id
};

// Puts index entries in their order: by term with a-z folded to A-Z, then by the
// order they came in.
void sort_index(std::vector<IndexEntry>& index);

// The panel's text without markup, blocks separated by a line feed (for searching
// and for tests).
std::string plain_text(const Panel& panel);

} // namespace pm::help
