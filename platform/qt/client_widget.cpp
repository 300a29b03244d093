// Backing images of client windows and drawing on them.
#include "client_widget.h"

#include "qt_painter.h"

#include <QPaintEvent>
#include <QPainter>

namespace pm::qt {

// Keeps the picture of a client window in an image: ImagePainter draws into it at any time, and
// paintEvent copies the exposed part to the screen. Both reach it through backing(), which fits it
// to the widget's size on demand. Qt is told that painting covers the widget, so it erases nothing
// beforehand.
ClientWidget::ClientWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& ClientWidget::backing()
{
    // At least 1 by 1, since QPainter cannot draw on an empty image.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (m_image.size() != wanted) {
        QImage grown(wanted, QImage::Format_RGB32);
        grown.fill(palette().color(QPalette::Base));
        // The old picture stays at the top left; a smaller size cuts it off.
        if (!m_image.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, m_image);
        }
        m_image = grown;
    }
    return m_image;
}

void ClientWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.drawImage(event->rect(), backing(), event->rect());
}

ImagePainter::ImagePainter(ClientWidget* widget) : m_widget(widget)
{ }

bool ImagePainter::fill_rect(const RECTL& rect, LONG color)
{
    if (!m_widget)
        return false;
    QImage& image = m_widget->backing();
    QPainter p(&image);
    return QtPainter(p, m_widget->height(), m_widget->palette()).fill_rect(rect, color);
}

LONG ImagePainter::draw_text(const std::string& text, const RECTL& rect, LONG fore, LONG back, ULONG flags)
{
    if (!m_widget)
        return 0;
    QImage& image = m_widget->backing();
    QPainter p(&image);
    p.setFont(m_widget->font());
    return QtPainter(p, m_widget->height(), m_widget->palette()).draw_text(text, rect, fore, back, flags);
}

} // namespace pm::qt
