// The code page 437 table lives in platform/common, which needs no display.
#include "cp437.h"

#include "platform/common/cp437.h"

#include <QList>

namespace pm::qt {

// Converts single characters and whole strings between code page 437 and Unicode, the string
// functions going through the single-character ones.
char16_t cp437_to_unicode(unsigned char byte)
{
    return cp437::to_unicode(byte);
}

std::optional<unsigned char> unicode_to_cp437(char32_t character)
{
    return cp437::from_unicode(character);
}

QString from_cp437(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes)
        text.append(QChar(cp437_to_unicode(static_cast<unsigned char>(b))));
    return text;
}

std::string to_cp437(const QString& text)
{
    std::string bytes;
    // toUcs4 joins surrogate pairs, so such a character is looked up once as a whole.
    for (char32_t c : text.toUcs4())
        if (auto b = unicode_to_cp437(c))
            bytes.push_back(static_cast<char>(*b));
    return bytes;
}

} // namespace pm::qt
