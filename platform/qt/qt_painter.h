// The window manager's Painter over a QPainter: PM coordinates of one window
// (origin lower left, y up), PM colours, DT_ alignment flags.
#pragma once

#include "platform/wm/backend.h"

#include <QPalette>
#include <Qt>

class QPainter;

namespace pm::qt {

class QtPainter final : public wm::Painter {
public:
    // window_cy is the height of the window the coordinates belong to; the
    // painter's own origin is the window's top-left corner.
    QtPainter(QPainter& painter, LONG window_cy, const QPalette& palette);

    bool fill_rect(const RECTL& rect, LONG color) override;
    LONG draw_text(const std::string& text, const RECTL& rect, LONG fore, LONG back, ULONG flags) override;

private:
    QPainter& m_painter;
    LONG m_window_cy;
    QPalette m_palette;
};

// Qt alignment of the DT_ flags (of WinDrawText and of static texts).
Qt::Alignment qt_alignment(ULONG dt_flags);
// Qt's drawText flags for WinDrawText: the alignment, one line or word wrap.
int qt_text_flags(ULONG dt_flags);

} // namespace pm::qt
