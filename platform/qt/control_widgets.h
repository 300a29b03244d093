// Widgets that show the system's controls where no stock Qt widget fits: the
// group box frame, a text field that only displays, the spin button with its
// arrows, and buttons that show the window manager's focus.
#pragma once

#include "platform/wm/spin_repeat.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace pm::qt {

// A group box's frame and title. It only draws: it is no parent of the controls
// inside it, and the mouse goes through it.
class GroupBoxWidget final : public QWidget {
public:
    explicit GroupBoxWidget(QWidget* parent);
    void set_title(const QString& title);
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

// A line edit that shows text, cursor and selection as the window manager keeps
// them; it never edits by itself. Draws a thin border when asked, since the
// fields of dialog templates are too low for Qt's frame.
class DisplayLineEdit final : public QLineEdit {
public:
    explicit DisplayLineEdit(QWidget* parent);
    void set_border(bool border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_border = true;
};

// A static bitmap: the picture as large as the control holds with its own
// proportions, centred, never blown up past its size, and drawn smoothly at
// the screen's resolution (a device pixel ratio of 1.5 or 2 would otherwise
// show every pixel of the picture as a block).
class StaticBitmapWidget final : public QLabel {
public:
    explicit StaticBitmapWidget(QWidget* parent);
    // Where the picture is drawn, in the widget.
    QRect picture_rect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_scaled;          // the picture at the size last drawn, in device pixels
    qint64 m_scaled_from = 0; // cacheKey of the pixmap it was made from
};

// Frame lines as filled strips inside the rectangle: a line drawn with a pen
// at a fractional scale may fall half outside the widget and be lost.
void draw_frame(QPainter& painter, const QRect& rect, const QBrush& brush);

// A push button, check box or radio button that marks the focus as PM does, with
// a dotted rectangle, whenever the window manager says it has the focus. Qt's
// styles draw their focus frame only after Tab reached the widget through Qt,
// which our focus never does.
template <class Button> class FocusMarkedButton final : public Button {
public:
    explicit FocusMarkedButton(QWidget* parent) : Button(parent) { }
    void set_focus_marked(bool marked);
    bool focus_marked() const { return m_marked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_marked = false;
};
using PushButtonWidget = FocusMarkedButton<QPushButton>;
using CheckBoxWidget = FocusMarkedButton<QCheckBox>;
using RadioButtonWidget = FocusMarkedButton<QRadioButton>;

// The style of check boxes and radio buttons: PM's indicators are smaller and
// closer to their text than Qt's, and the texts of templates are measured for
// them. Shared by all such buttons, kept for the whole process.
QStyle* compact_button_style();

// The up and down arrows of a master spin button.
class SpinArrows final : public QWidget {
public:
    explicit SpinArrows(QWidget* parent);
    // Whether a point of the widget lies on the up arrow (the upper half).
    bool is_up(QPoint point) const { return point.y() < height() / 2; }

    // While the button is held: tick again after a moment, then quickly.
    void start_repeat(std::function<void()> tick);
    void stop_repeat();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    wm::SpinRepeat m_repeat;
    std::function<void()> m_tick;
};

// A spin button: its field, and on a master the arrows at its right end.
class SpinButtonWidget final : public QWidget {
public:
    SpinButtonWidget(QWidget* parent, bool master);
    DisplayLineEdit* field() const { return m_field; }
    SpinArrows* arrows() const { return m_arrows; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DisplayLineEdit* m_field;
    SpinArrows* m_arrows = nullptr;
};

} // namespace pm::qt
