// Drawing of the group box, the display-only field, the spin arrows and the
// focus mark of buttons.
#include "control_widgets.h"

#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyleOption>

#include <algorithm>
#include <type_traits>

namespace pm::qt {

// Paints and lays out small controls for which Qt's own drawing does not fit. The focus mark, the
// group box, the display field and the spin arrows all draw their lines through draw_frame.
// Setters only store a value and ask for a repaint, and paintEvent later reads the stored state. A
// spin button places its field and, on a master, its arrows whenever it is resized; the arrows
// also keep a repeat callback, which is dropped when they are hidden.
void draw_frame(QPainter& painter, const QRect& rect, const QBrush& brush)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), brush);
    // QRect::bottom() is top + height - 1, so the strip stays inside: with top 0 and height 10 it
    // fills row 9.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), brush);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), brush);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), brush);
}

template <class Button> void FocusMarkedButton<Button>::set_focus_marked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    this->update();
}

template <class Button> void FocusMarkedButton<Button>::paintEvent(QPaintEvent* event)
{
    // The button paints itself first, so the mark lies on top of its background and text.
    Button::paintEvent(event);
    if (!m_marked)
        return;
    QStyleOptionButton option;
    this->initStyleOption(&option);
    QStyle::SubElement element = QStyle::SE_PushButtonFocusRect;
    if constexpr (std::is_same_v<Button, QCheckBox>)
        element = QStyle::SE_CheckBoxFocusRect;
    else if constexpr (std::is_same_v<Button, QRadioButton>)
        element = QStyle::SE_RadioButtonFocusRect;
    QRect around = this->style()->subElementRect(element, &option, this);
    if (element != QStyle::SE_PushButtonFocusRect) {
        around.adjust(-1, 0, 1, 0); // a little air on either side of the text
        // The indicator is close to its text here: the frame stops short of it.
        const QRect indicator = this->style()->subElementRect(
            element == QStyle::SE_CheckBoxFocusRect ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator,
            &option, this);
        // Holds when the indicator is left of the text. In a right-to-left layout it is on the
        // other side, and the left edge stays as it is.
        if (indicator.center().x() < around.center().x())
            around.setLeft(std::max(around.left(), indicator.right() + 1));
    }
    // The widening above can reach past the widget, where the strip at that edge would be cut off;
    // clipping first keeps all four sides visible.
    around &= this->rect();
    // The dots are the pattern's, one device pixel each at any scale.
    QPainter p(this);
    draw_frame(p, around, QBrush(this->palette().color(QPalette::WindowText), Qt::Dense4Pattern));
}

// The template's members are defined in this source file, so each button type used elsewhere needs
// its instantiation here, or linking fails.
template class FocusMarkedButton<QPushButton>;
template class FocusMarkedButton<QCheckBox>;
template class FocusMarkedButton<QRadioButton>;

StaticBitmapWidget::StaticBitmapWidget(QWidget* parent) : QLabel(parent)
{ }

QRect StaticBitmapWidget::picture_rect() const
{
    const QPixmap picture = pixmap();
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return {};
    // Size in logical pixels: a 200 pixel wide pixmap with a device pixel ratio of 2 counts as
    // 100.
    const QSize natural = picture.deviceIndependentSize().toSize();
    QSize size = natural;
    // Only shrinks. A 200x100 picture in a 100x100 control becomes 100x50 and is then placed at
    // (0, 25).
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void StaticBitmapWidget::paintEvent(QPaintEvent*)
{
    const QRect target = picture_rect();
    if (target.isEmpty())
        return;
    const QPixmap picture = pixmap();
    const qreal ratio = devicePixelRatioF();
    const QSize device_size = (QSizeF(target.size()) * ratio).toSize();
    // The smooth scaling is redone only when the size in device pixels or the pixmap changes;
    // other repaints reuse m_scaled. A 100x50 target at ratio 1.5 needs a 150x75 image.
    if (m_scaled.size() != device_size || m_scaled_from != picture.cacheKey()) {
        m_scaled = picture.toImage().scaled(device_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // With the ratio set, drawImage covers the target's logical size; without it the image
        // would be drawn larger by that factor.
        m_scaled.setDevicePixelRatio(ratio);
        m_scaled_from = picture.cacheKey();
    }
    QPainter p(this);
    p.drawImage(target.topLeft(), m_scaled);
}

GroupBoxWidget::GroupBoxWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupBoxWidget::set_title(const QString& title)
{
    m_title = title;
    update();
}

void GroupBoxWidget::paintEvent(QPaintEvent*)
{
    // As PM draws it: the title sits on the top line of the frame. Qt's styles put
    // the frame below the title, which the low boxes of templates have no room for.
    QPainter p(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    // One pixel is left free at the right and bottom for the light frame, which is drawn shifted
    // by (1, 1). With a font height of 16 the top line lies at y = 8, behind the middle of the
    // title.
    const QRect frame = rect().adjusted(0, top, -1, -1);
    draw_frame(p, frame, palette().color(QPalette::Dark));
    draw_frame(p, frame.translated(1, 1), palette().color(QPalette::Light));
    if (m_title.isEmpty())
        return;
    const int indent = metrics.averageCharWidth();
    QRect text(indent, 0, metrics.horizontalAdvance(m_title) + 4, metrics.height());
    text &= rect();
    // Erases the frame lines behind the title, so it must come after both frames and before the
    // text. The 4 extra pixels leave a gap of about 2 on either side.
    p.fillRect(text, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, m_title);
}

namespace {
class CompactButtonStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: {
            // Small enough for the button's own height, which the dialog's units
            // set: a taller box would lose its top and bottom edges.
            int size = std::min(QProxyStyle::pixelMetric(metric, option, widget), 11);
            // The style can be asked without a widget, and then only the cap of 11 applies. With
            // one, a height of 9 gives at most 9, and a height of 5 gives at most 7, the lower
            // bound.
            if (widget && widget->height() > 0)
                size = std::min(size, std::max(7, widget->height()));
            return size;
        }
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return std::min(QProxyStyle::pixelMetric(metric, option, widget), 3);
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};
} // namespace

QStyle* compact_button_style()
{
    // Built on the first call and shared afterwards, so callers must not delete it.
    static QStyle* style = new CompactButtonStyle;
    return style;
}

DisplayLineEdit::DisplayLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setTextMargins(1, 0, 1, 0);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void DisplayLineEdit::set_border(bool border)
{
    m_border = border;
    update();
}

void DisplayLineEdit::paintEvent(QPaintEvent* event)
{
    // The border goes on last, over the outermost pixels of the field that the line edit has just
    // painted.
    QLineEdit::paintEvent(event);
    if (!m_border)
        return;
    QPainter p(this);
    draw_frame(p, rect(), palette().color(QPalette::Mid));
}

SpinArrows::SpinArrows(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void SpinArrows::start_repeat(std::function<void()> tick)
{
    // Stored before the timer starts, because the repeating lambda captures only this and reads
    // m_tick at each tick.
    m_tick = std::move(tick);
    // The window manager keeps the time; each tick is given only while the
    // arrows can still be pressed.
    m_repeat.start([this] {
        if (!isVisible() || !isEnabled() || !m_tick) {
            m_tick = nullptr;
            return false;
        }
        m_tick();
        return true;
    });
}

void SpinArrows::stop_repeat()
{
    m_repeat.stop();
    m_tick = nullptr;
}

void SpinArrows::hideEvent(QHideEvent* event)
{
    stop_repeat();
    QWidget::hideEvent(event);
}

void SpinArrows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int half = height() / 2;
    // The lower half takes the odd pixel: a height of 15 splits into 7 and 8. SpinArrows::is_up
    // divides at the same height() / 2, so the picture and the hit test agree.
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        p.fillRect(halves[i], palette().color(QPalette::Button));
        draw_frame(p, halves[i], palette().color(QPalette::Mid));
        QStyleOption option;
        option.initFrom(this);
        option.rect = halves[i].adjusted(1, 1, -1, -1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option, &p, this);
    }
}

SpinButtonWidget::SpinButtonWidget(QWidget* parent, bool master) : QWidget(parent), m_field(new DisplayLineEdit(this))
{
    setFocusPolicy(Qt::NoFocus);
    // Focus set on the spin button is handed on to its field.
    setFocusProxy(m_field);
    if (master)
        m_arrows = new SpinArrows(this);
}

void SpinButtonWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize s = event->size();
    int arrows_width = m_arrows ? std::max(7, s.height() / 2) : 0;
    // The arrows never take more than half the width. At 100x20 they get 10 and the field 90; at
    // 12x30 the wanted 15 is cut to 6. Without arrows the field fills the whole width.
    arrows_width = std::min(arrows_width, s.width() / 2);
    m_field->setGeometry(0, 0, s.width() - arrows_width, s.height());
    if (m_arrows)
        m_arrows->setGeometry(s.width() - arrows_width, 0, arrows_width, s.height());
}

} // namespace pm::qt
