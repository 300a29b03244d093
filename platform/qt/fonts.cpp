// Face names of PM's standard fonts map to installed fonts with the same
// metrics: Helv to a Helvetica-metric sans, Tms Rmn to a Times-metric serif,
// Courier to a Courier-metric monospace.
#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include <charconv>
#include <map>
#include <string>

namespace pm::qt {

namespace {

// The order of the list is the order of preference. The result is the spelling from the list, or
// an empty string when no family in it is installed.
QString first_installed(std::initializer_list<const char*> families)
{
    const QStringList installed = QFontDatabase::families();
    for (const char* family : families)
        if (installed.contains(QString::fromLatin1(family), Qt::CaseInsensitive))
            return QString::fromLatin1(family);
    return {};
}

// Face names are compared with exact case. A face not known here is passed on unchecked, so only
// the known ones can come back empty.
QString family_for(const std::string& face)
{
    if (face == "Helv" || face == "Helvetica" || face == "System Proportional")
        return first_installed({"Nimbus Sans", "Liberation Sans", "Arial", "Helvetica"});
    if (face == "Tms Rmn" || face == "Times New Roman")
        return first_installed({"Nimbus Roman", "Liberation Serif", "Times New Roman"});
    if (face == "Courier" || face == "System Monospaced")
        return first_installed({"Nimbus Mono PS", "Liberation Mono", "Courier New"});
    return QString::fromStdString(face);
}

} // namespace

QFont font_for(std::string_view name_size)
{
    // Keyed by the whole name, size included; std::less<> lets find take the string_view without
    // building a string.
    static std::map<std::string, QFont, std::less<>> cache;
    if (auto it = cache.find(name_size); it != cache.end())
        return it->second;

    QFont font = QApplication::font();
    // The first dot splits the name: "8.Helv" gives 8 points and the face "Helv".
    std::size_t dot = name_size.find('.');
    int points = 0;
    if (dot != std::string_view::npos) {
        auto [end, error] = std::from_chars(name_size.data(), name_size.data() + dot, points);
        // from_chars stops at the first character that is no digit, so "8x.Helv" reads 8 but ends
        // short of the dot. Such a name, like one without a dot, keeps points at 0 and gets the
        // application's font unchanged.
        if (error != std::errc() || end != name_size.data() + dot)
            points = 0;
    }
    if (points > 0) {
        QString family = family_for(std::string(name_size.substr(dot + 1)));
        if (family.isEmpty())
            font.setStyleHint(QFont::SansSerif);
        else
            font.setFamily(family);
        font.setPointSize(points);
    }
    cache.emplace(std::string(name_size), font);
    return font;
}

} // namespace pm::qt
