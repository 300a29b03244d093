// The program's bitmaps and icons (BMP files among its resources) and the
// system's message-box icons, as Qt images.
#pragma once

#include <pm/types.h>

#include <QIcon>
#include <QImage>

#include <optional>
#include <string_view>

namespace pm::qt {

// Null images when the resource is missing or not a readable BMP.
QImage program_bitmap(ULONG id);
QIcon program_icon(ULONG id);

// The standard icon for an MB_ICON* value (question, exclamation, asterisk,
// hand); a null icon for any other value.
QIcon system_icon(ULONG mb_icon);

// The number of a static control's "#N" text, or nothing.
std::optional<ULONG> resource_number(std::string_view text);

} // namespace pm::qt
