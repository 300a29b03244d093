// PM font names ("8.Helv": point size, a dot, the face name) as installed Qt
// fonts.
#pragma once

#include <QFont>

#include <string_view>

namespace pm::qt {

// The font for a PM font name; an empty or unreadable name gives the
// application's default font.
QFont font_for(std::string_view name_size);

} // namespace pm::qt
