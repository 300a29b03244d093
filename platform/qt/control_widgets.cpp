// Drawing of the group box, the display-only field and the spin arrows.
#include "control_widgets.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>

namespace pm::qt {

GroupBoxWidget::GroupBoxWidget(QWidget* parent)
    : QWidget(parent)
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
    QPainter p(this);
    QStyleOptionGroupBox option;
    option.initFrom(this);
    option.text = m_title;
    option.subControls = QStyle::SC_GroupBoxFrame | (m_title.isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
    option.activeSubControls = QStyle::SC_None;
    option.textAlignment = Qt::AlignLeft;
    option.textColor = palette().color(QPalette::WindowText);
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.features = QStyleOptionFrame::None;
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p, this);
}

DisplayLineEdit::DisplayLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setTextMargins(2, 0, 2, 0);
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
    QLineEdit::paintEvent(event);
    if (!m_border)
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

SpinArrows::SpinArrows(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void SpinArrows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        p.fillRect(halves[i], palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(halves[i].adjusted(0, 0, -1, -1));
        QStyleOption option;
        option.initFrom(this);
        option.rect = halves[i].adjusted(1, 1, -1, -1);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &option, &p,
                               this);
    }
}

SpinButtonWidget::SpinButtonWidget(QWidget* parent, bool master)
    : QWidget(parent)
    , m_field(new DisplayLineEdit(this))
{
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_field);
    if (master)
        m_arrows = new SpinArrows(this);
}

void SpinButtonWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize s = event->size();
    int arrows_width = m_arrows ? std::max(8, s.height() * 2 / 3) : 0;
    arrows_width = std::min(arrows_width, s.width() / 2);
    m_field->setGeometry(0, 0, s.width() - arrows_width, s.height());
    if (m_arrows)
        m_arrows->setGeometry(s.width() - arrows_width, 0, arrows_width, s.height());
}

} // namespace pm::qt
