// A presentation space over a QPainter that the Qt half already holds, so that a
// program's window procedure can draw into a Qt paint (owner-drawn items).
#pragma once

#include "qt_painter.h"

#include <pm/types.h>

class QPainter;
class QWidget;

namespace pm::qt {

// While it lives, hps() is a valid HPS whose WinFillRect and WinDrawText draw
// with the painter, in PM coordinates of hwnd (y up from the bottom of a window
// window_cy pixels high; the painter's origin is that window's top-left corner).
class PaintBridge {
public:
    PaintBridge(HWND hwnd, QPainter& painter, LONG window_cy, const QPalette& palette);
    PaintBridge(HWND hwnd, QPainter& painter, const QWidget& widget); // the widget's height and palette
    ~PaintBridge();
    PaintBridge(const PaintBridge&) = delete;
    PaintBridge& operator=(const PaintBridge&) = delete;

    HPS hps() const { return m_hps; }

private:
    QtPainter m_painter;
    HPS m_hps;
};

} // namespace pm::qt
