// A help panel as rich text for Qt's text browser. Links become anchors
// "panel:<id>"; the cp437 texts are converted to Unicode here.
#pragma once

#include "platform/help/help_library.h"

#include <QString>

#include <optional>

namespace pm::help {

QString panel_html(const Panel& panel, bool show_panel_id);

// The panel id of an anchor made by panel_html, or nothing for another anchor.
std::optional<USHORT> panel_of_anchor(const QString& anchor);

} // namespace pm::help
