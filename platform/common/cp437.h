// Code page 437, the code page of every text the program keeps, and its meeting
// with Unicode: the one table that the Qt half and the command-line program
// both use. Needs no display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm::cp437 {

// The Unicode character that a code page 437 byte shows. Bytes below 0x80 are
// ASCII (control codes stay control codes).
char16_t to_unicode(unsigned char byte);

// The code page 437 byte of a character, or nothing when the code page has none.
// Some look-alikes count as the character they look like (a check mark for the
// square root that the program shows as one).
std::optional<unsigned char> from_unicode(char32_t character);

// Code page 437 bytes as UTF-8.
std::string to_utf8(std::string_view bytes);

// UTF-8 as code page 437 bytes, appended to out. A character the code page has
// not, or a byte that is not UTF-8, becomes '?'; false when that happened.
bool from_utf8(std::string_view text, std::string& out);

} // namespace pm::cp437
