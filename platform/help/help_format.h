// The help library file (QUORVELL.HLP): a Library as bytes.
//
// All numbers are little-endian. A text is a 16-bit length and that many code
// page 437 bytes (no NUL).
//
//   header (20 bytes)
//     8  magic "QVHELP" 0x1A 0x00
//     2  format version (1)
//     2  0
//     4  length of the body that follows
//     4  CRC-32 (the zlib/PNG polynomial) of the body
//   body
//     text     library title
//     4        panel count, then per panel:
//                2 id, text title, 4 block count, then per block:
//                  1 kind (1 paragraph, 2 list item, 3 heading), 4 span count,
//                  then per span: 1 kind (0 text, 1 bold, 2 link),
//                  [2 target panel, for a link], text
//     4        contents count, then per entry: 2 level, 2 panel
//     4        index count, then per entry: text term, 2 panel
//
// A file is accepted only when every part is whole and consistent: right magic,
// version, length and checksum, no bytes left over, known kinds, unique panel ids,
// each panel in the contents once at most, every link, contents line and index
// entry leading to a panel of the file, and the whole within the limits below.
#pragma once

#include "help_library.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pm::help {

inline constexpr std::uint16_t library_format_version = 1;
inline constexpr size_t library_header_size = 20;
// Larger files are refused before they are read (no help library comes near it).
inline constexpr size_t library_max_size = 16u * 1024u * 1024u;

// The limits of what a library holds. A real one stays far below them (the
// program's own has a few dozen panels of a few hundred words, an index of a
// few dozen terms); they keep reading it and showing any panel quick and small.
// The help compiler refuses a library beyond them as the help manager does.
inline constexpr size_t library_max_index = 65535;     // index entries
inline constexpr size_t panel_max_blocks = 4096;       // blocks of one panel
inline constexpr size_t panel_max_spans = 16384;       // spans of one panel
inline constexpr size_t panel_max_text = 256u * 1024u; // bytes of one panel's title and texts
inline constexpr size_t library_max_parts = 1u << 20;  // blocks and spans of all panels

// Whether the library keeps the limits above, has no text longer than 65,535
// bytes (the most a text of the file holds) and names each panel in its
// contents once at most; otherwise sets error to what it passes.
bool within_limits(const Library& library, std::string& error);

std::vector<std::uint8_t> encode_library(const Library& library);

// On failure returns false and sets error to what is wrong.
bool decode_library(const std::uint8_t* data, size_t size, Library& out, std::string& error);

std::uint32_t crc32(const std::uint8_t* data, size_t size);

} // namespace pm::help
