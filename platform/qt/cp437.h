// Conversion between the program's code page 437 bytes and Qt's Unicode text.
// Texts cross this boundary only here.
#pragma once

#include <QChar>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace pm::qt {

// The Unicode character that a code page 437 byte shows. Bytes below 0x80 are
// ASCII (control codes stay control codes, so line feeds and tabs keep working).
char16_t cp437_to_unicode(unsigned char byte);

// The code page 437 byte of a character, or nothing when the code page has none.
std::optional<unsigned char> unicode_to_cp437(char32_t character);

QString from_cp437(std::string_view bytes);
// Characters that code page 437 cannot hold are dropped.
std::string to_cp437(const QString& text);

} // namespace pm::qt
