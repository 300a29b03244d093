// The readable form of a help library, as written in resources/help/, and its
// translation into a Library.
//
// A source is a text file of code page 437 lines:
//
//   # a comment (a '#' in the first column)
//   .title Quorvell Help          the library's title (once in all the sources)
//   .panel 2100 Title text        starts a panel: its id (1-65535) and title
//   .contents 1                   puts the panel into the contents tree at this
//                                 level (1 is the top; one deeper than the line
//                                 before at most)
//   .index Term                   an index entry leading to the panel (any number)
//   .heading Text                 a heading inside the panel
//
// Every other line belongs to the body of the panel above it. A blank line ends a
// paragraph. A line beginning with "- " starts a list item; indented lines after
// it continue the item. Lines of one paragraph or item are joined with a space.
// Titles and index terms take the escapes below; the body text takes all of it:
//   **bold text**
//   [[2200|link text]]            a link to panel 2200
//   [[2200]]                      a link whose text is the title of panel 2200
//   \* \[ \] \| \\ \. \#          the character itself
//   \xNN                          the byte NN (hexadecimal; not 00)
//
// Where a panel id is written (.panel, links), a name that the caller gives may
// stand instead of the number: the program's own panels are named in its header
// of ids, which helpc reads (--ids).
#pragma once

#include "help_library.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pm::help {

struct SourceFile {
    std::string name; // for error messages
    std::string text;
};

// Names that may stand for panel ids, and their numbers.
using PanelNames = std::map<std::string, unsigned long, std::less<>>;

// Compiles the sources, in order, into one library. Every link must lead to a
// panel of the library, and panel ids must be unique. On failure returns false
// and sets error to "name:line: what is wrong".
bool compile_sources(
    const std::vector<SourceFile>& files, Library& out, std::string& error, const PanelNames& names = {});

} // namespace pm::help
