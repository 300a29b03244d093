// Close requests and user geometry of top-level windows.
#include "frame_widget.h"

#include "platform/wm/backend.h"
#include "platform/wm/backend_events.h"
#include "platform/wm/window_queries.h"

#include <pm/win.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace pm::qt {

FrameWidget::FrameWidget(HWND hwnd) : QWidget(nullptr, Qt::Window), m_hwnd(hwnd)
{ }

void FrameWidget::closeEvent(QCloseEvent* event)
{
    // The window manager decides whether and how the window closes; Qt never
    // closes it by itself.
    event->ignore();
    if (wm::query_window(m_hwnd) && wm::is_really_enabled(m_hwnd))
        wm::post_pointer_input(m_hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

void FrameWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (event->spontaneous())
        report_geometry();
}

void FrameWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->spontaneous())
        report_geometry();
}

void FrameWidget::report_geometry()
{
    const wm::WindowState* r = wm::query_window(m_hwnd);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!r || r->destroyed || m_reporting || !screen)
        return;
    QRect g = geometry();
    LONG x = g.x(), cx = g.width(), cy = g.height();
    LONG y = screen->geometry().height() - (g.y() + cy);
    if (x == r->x && y == r->y && cx == r->cx && cy == r->cy)
        return; // our own geometry coming back
    m_reporting = true;
    wm::place_by_user(m_hwnd, x, y, cx, cy);
    m_reporting = false;
}

} // namespace pm::qt
