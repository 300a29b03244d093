// The widget of a window of one of the program's own classes: it shows a
// backing image that the window's WM_PAINT draws into.
#pragma once

#include "platform/wm/backend.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace pm::qt {

class ClientWidget final : public QWidget {
public:
    explicit ClientWidget(QWidget* parent);

    // The image, always as large as the widget; what it held is kept on resizing.
    QImage& backing();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

// The painter that WinBeginPaint gets for a client window: each call draws on the
// backing image. It outlives a destroyed window harmlessly.
class ImagePainter final : public wm::Painter {
public:
    explicit ImagePainter(ClientWidget* widget);

    bool fill_rect(const RECTL& rect, LONG color) override;
    LONG draw_text(const std::string& text, const RECTL& rect, LONG fore, LONG back, ULONG flags) override;

private:
    QPointer<ClientWidget> m_widget;
};

} // namespace pm::qt
