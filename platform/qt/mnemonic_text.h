// Texts with PM's mnemonic marker ("~" before the underlined letter) as Qt
// writes them ("&" before it, "&&" for a literal ampersand).
#pragma once

#include <QString>

#include <string_view>

namespace pm::qt {

// Converts a code page 437 text; a "\t" and what follows stays as it is (Qt menus
// show it as the key text).
QString mnemonic_text(std::string_view cp437_text);

} // namespace pm::qt
