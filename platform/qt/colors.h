// PM colour values (CLR_*, SYSCLR_*, or 0xRRGGBB) as Qt colours.
#pragma once

#include <pm/types.h>

#include <QColor>
#include <QPalette>

namespace pm::qt {

// What CLR_DEFAULT stands for where the colour is used.
enum class ColorUse { Foreground, Background };

QColor pm_color(LONG color, const QPalette& palette, ColorUse use);

} // namespace pm::qt
