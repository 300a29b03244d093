// The colour table of PM's default logical colour table and the system colours,
// which follow the Qt palette.
#include "colors.h"

#include <pm/win.h>

namespace pm::qt {

QColor pm_color(LONG color, const QPalette& palette, ColorUse use)
{
    switch (color) {
    case CLR_DEFAULT:
        return use == ColorUse::Foreground ? palette.color(QPalette::Text) : palette.color(QPalette::Base);
    case CLR_WHITE:
        return Qt::white;
    case CLR_BLACK:
        return Qt::black;
    case SYSCLR_WINDOW:
        return palette.color(QPalette::Base);
    case SYSCLR_WINDOWTEXT:
        return palette.color(QPalette::Text);
    case SYSCLR_HILITEBACKGROUND:
        return palette.color(QPalette::Highlight);
    case SYSCLR_HILITEFOREGROUND:
        return palette.color(QPalette::HighlightedText);
    case SYSCLR_DIALOGBACKGROUND:
        return palette.color(QPalette::Window);
    case CLR_BACKGROUND:
        return palette.color(QPalette::Base);
    default:
        break;
    }
    static const QColor indexed[16] = {
        QColor(255, 255, 255), // 0 background (handled above)
        QColor(0, 0, 255),     // 1 blue
        QColor(255, 0, 0),     // 2 red
        QColor(255, 0, 255),   // 3 pink
        QColor(0, 255, 0),     // 4 green
        QColor(0, 255, 255),   // 5 cyan
        QColor(255, 255, 0),   // 6 yellow
        QColor(0, 0, 0),       // 7 neutral
        QColor(128, 128, 128), // 8 dark grey
        QColor(0, 0, 128),     // 9 dark blue
        QColor(128, 0, 0),     // 10 dark red
        QColor(128, 0, 128),   // 11 dark pink
        QColor(0, 128, 0),     // 12 dark green
        QColor(0, 128, 128),   // 13 dark cyan
        QColor(128, 128, 0),   // 14 brown
        QColor(204, 204, 204), // 15 pale grey
    };
    if (color >= 0 && color < 16)
        return indexed[color];
    if (color >= 16)
        return QColor((color >> 16) & 0xff, (color >> 8) & 0xff, color & 0xff);
    return use == ColorUse::Foreground ? palette.color(QPalette::Text) : palette.color(QPalette::Base);
}

} // namespace pm::qt
