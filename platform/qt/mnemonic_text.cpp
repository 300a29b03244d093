// Mnemonic markers: "~" becomes "&", a literal "&" is doubled.
#include "mnemonic_text.h"

#include "cp437.h"

namespace pm::qt {

// Converts mnemonic marks in a single pass, so an "&" made from "~" is not doubled: "~Cut & Paste"
// becomes "&Cut && Paste".
QString mnemonic_text(std::string_view cp437_text)
{
    QString in = from_cp437(cp437_text);
    QString out;
    out.reserve(in.size() + 2);
    for (QChar c : in) {
        if (c == u'~')
            out.append(u'&');
        else if (c == u'&')
            out.append(QStringLiteral("&&"));
        else
            out.append(c);
    }
    return out;
}

} // namespace pm::qt
