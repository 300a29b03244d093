// The bridge registers its painter as a presentation space of the window manager
// for as long as it lives.
#include "painter_bridge.h"

#include "platform/wm/backend_events.h"
#include "platform/wm/window_queries.h"

#include <QWidget>

namespace pm::qt {

PaintBridge::PaintBridge(HWND hwnd, QPainter& painter, LONG window_cy, const QPalette& palette)
    : m_painter(painter, window_cy, palette), m_hps(wm::make_presentation_space(hwnd, &m_painter))
{ }

PaintBridge::PaintBridge(HWND hwnd, QPainter& painter, const QWidget& widget)
    : PaintBridge(hwnd, painter, widget.height(), widget.palette())
{ }

PaintBridge::~PaintBridge()
{
    wm::release_presentation_space(m_hps);
}

} // namespace pm::qt
