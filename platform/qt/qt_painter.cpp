// Filling and text drawing with y flipped from PM's frame into Qt's.
#include "qt_painter.h"

#include "colors.h"
#include "cp437.h"
#include "geometry.h"

#include <pm/win.h>

#include <QPainter>

namespace pm::qt {

namespace {
// Draws fills and texts with a QPainter it only borrows. Both drawing calls flip the PM rectangle
// with the window height given at construction and resolve colors through the palette; draw_text
// also maps its DT_ flags by way of qt_text_flags and qt_alignment.
constexpr ULONG dt_wordbreak = 0x4000;
}

// With no bits set the text goes to the top left; centering wins when several are set.
Qt::Alignment qt_alignment(ULONG dt)
{
    Qt::Alignment flags;
    if (dt & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (dt & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (dt & DT_VCENTER)
        flags |= Qt::AlignVCenter;
    else if (dt & DT_BOTTOM)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    return flags;
}

int qt_text_flags(ULONG dt)
{
    return int(qt_alignment(dt)) | ((dt & dt_wordbreak) ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QtPainter::QtPainter(QPainter& painter, LONG window_cy, const QPalette& palette)
    : m_painter(painter), m_window_cy(window_cy), m_palette(palette)
{ }

bool QtPainter::fill_rect(const RECTL& rect, LONG color)
{
    QRect r = qt_rect(rect, m_window_cy);
    // An empty rectangle counts as drawn.
    if (r.isEmpty())
        return true;
    m_painter.fillRect(r, pm_color(color, m_palette, ColorUse::Background));
    return true;
}

LONG QtPainter::draw_text(const std::string& text, const RECTL& rect, LONG fore, LONG back, ULONG flags)
{
    QRect r = qt_rect(rect, m_window_cy);
    if (flags & DT_ERASERECT)
        m_painter.fillRect(r, pm_color(back, m_palette, ColorUse::Background));
    // The caller goes on using this painter, so its pen is put back afterwards.
    m_painter.save();
    m_painter.setPen(pm_color(fore, m_palette, ColorUse::Foreground));
    m_painter.drawText(r, qt_text_flags(flags), from_cp437(text));
    m_painter.restore();
    // Counts the whole text in code page 437 bytes, even where the rectangle clips it.
    return static_cast<LONG>(text.size());
}

} // namespace pm::qt
