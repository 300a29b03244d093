// One drawing routine for both kinds of image: a QPainter on a QImage for PNG,
// on a QSvgGenerator for SVG. A register of a million entries is drawn one
// pixel column at a time (its lowest, highest and last balance), so the cost
// of drawing does not grow with the register.
#include "cli/chart.h"

#include "cli/output.h"
#include "cli/report.h"
#include "register/amount_text.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qvl {

namespace {

// The margins leave a plot of 840 by 400 pixels; the wide left one holds the amount labels.
constexpr int kWidth = 1000, kHeight = 500;
constexpr int kLeft = 110, kRight = 50, kTop = 50, kBottom = 50;

QString AmountLabel(LONGLONG cents)
{
    char text[kAmountTextSize];
    FormatCents(text, cents);
    return QString::fromLatin1(text);
}

// A step of 1, 2 or 5 times a power of ten that cuts span into at most ~8.
LONGLONG NiceStep(LONGLONG span)
{
    // Candidates rise 1, 2, 5, 10, 20, 50 and so on, and the first that fits wins: a span of
    // 123456 cents gives 12 steps of 10000 but 6 of 20000, so 20000.
    LONGLONG step = 1;
    for (;;) {
        for (LONGLONG m : {1, 2, 5})
            if (span / (step * m) <= 8)
                return step * m;
        step *= 10;
    }
}

// Sums up the points that share one pixel column, in the order they come. used tells an empty
// column from one whose balance is zero.
struct Column {
    bool used = false;
    LONGLONG first = 0, low = 0, high = 0, last = 0;
};

// Needs at least one point, because front() and back() are read unchecked. The time axis runs from
// the first point's day to the last one's, so the points are expected in day order.
void Draw(QPainter& painter, const std::vector<ChartPoint>& points, const QString& title)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 0, kWidth, kHeight), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetrics metrics(font);

    long d0 = points.front().day, d1 = points.back().day;
    // A register of a single day would otherwise make x_of divide by zero.
    if (d1 <= d0)
        d1 = d0 + 1;
    // Starting both at zero keeps the zero line inside the plot, which the filled area further
    // down relies on.
    LONGLONG low = 0, high = 0;
    for (const ChartPoint& p : points) {
        low = std::min(low, p.cents);
        high = std::max(high, p.cents);
    }
    if (high == low)
        high = low + 100;
    const LONGLONG step = NiceStep(high - low);
    // Rounds outward to whole steps. Division truncates toward zero, so only a negative remainder
    // lowers low and only a positive one raises high: with a step of 5000, -12345 becomes -15000
    // and 23456 becomes 25000.
    low = (low / step - (low % step < 0 ? 1 : 0)) * step;
    high = (high / step + (high % step > 0 ? 1 : 0)) * step;

    const double plot_w = kWidth - kLeft - kRight, plot_h = kHeight - kTop - kBottom;
    auto x_of = [&](long day) { return kLeft + plot_w * double(day - d0) / double(d1 - d0); };
    // Pixel rows grow downward, so high lands on the top edge and low on the bottom edge.
    auto y_of = [&](LONGLONG c) { return kTop + plot_h * double(high - c) / double(high - low); };

    // The title.
    QFont bold = font;
    bold.setPixelSize(14);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(kLeft, 10, plot_w, 30), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(font);

    // The balance axis: grid lines and amount labels.
    painter.setPen(QPen(QColor(220, 220, 220), 1));
    // Both ends are multiples of step, so the last line falls exactly on the top edge and one line
    // falls on zero.
    for (LONGLONG c = low; c <= high; c += step) {
        const double y = y_of(c);
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(kLeft, y), QPointF(kLeft + plot_w, y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - 8, kLeft - 8, 16), Qt::AlignRight | Qt::AlignVCenter, AmountLabel(c));
    }

    // The time axis: months (or years, or days for a short span) as dates.
    const Date first = FromDayNumber(d0), last = FromDayNumber(d1);
    const long span = d1 - d0;
    std::vector<std::pair<long, QString>> ticks;
    if (span <= 70) {
        // Dates are about 65 pixels wide: at most about a dozen fit.
        const long every = span <= 10 ? 1 : span <= 42 ? 7 : 14;
        for (long d = d0; d <= d1; d += every)
            ticks.emplace_back(d, QString::fromStdString(IsoText(FromDayNumber(d))));
    } else {
        // Counts both end months: March 2023 to February 2025 is 24, and the first step with 24 /
        // m <= 8 is 3 months.
        const int months = (last.year - first.year) * 12 + (last.month - first.month) + 1;
        int every = 600;
        for (int m : {1, 2, 3, 6, 12, 24, 60, 120, 240, 600})
            if (months / m <= 8) {
                every = m;
                break;
            }
        int y = first.year, m = first.month;
        // Start at the first month boundary after the first day that fits the step.
        for (;;) {
            if (++m > 12) {
                m = 1;
                ++y;
            }
            // Months are counted from year 0, so ticks fall on calendar boundaries whatever the
            // first day is: a step of 3 gives January, April, July and October, a step of 60 gives
            // January of years divisible by five.
            if (((y * 12 + m - 1) % every) == 0)
                break;
        }
        for (; y * 12 + m <= last.year * 12 + last.month;) {
            const long d = DayNumber(Date{y, m, 1});
            char text[32];
            // Steps of 12 or more are whole years, so each tick is a January and the year alone is
            // enough.
            if (every >= 12)
                std::snprintf(text, sizeof text, "%04d", y);
            else
                std::snprintf(text, sizeof text, "%04d-%02d", y, m);
            ticks.emplace_back(d, QString::fromLatin1(text));
            m += every;
            // A step can span many years (up to 600 months), so one carry would not do.
            while (m > 12) {
                m -= 12;
                ++y;
            }
        }
    }
    for (const auto& [day, label] : ticks) {
        const double x = x_of(day);
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(x, kTop), QPointF(x, kTop + plot_h));
        painter.setPen(Qt::black);
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(QRectF(x - w / 2.0 - 2, kTop + plot_h + 6, w + 4, 16), Qt::AlignCenter, label);
    }

    // The line, one pixel column at a time.
    std::vector<Column> columns(static_cast<std::size_t>(plot_w) + 1);
    for (const ChartPoint& p : points) {
        // The last day maps to offset 840 exactly, which is why there is one column more than the
        // plot is wide. The clamp keeps a day outside the axis from indexing past either end.
        const auto c = static_cast<std::size_t>(std::clamp(x_of(p.day) - kLeft, 0.0, plot_w));
        Column& col = columns[c];
        if (!col.used) {
            col = Column{true, p.cents, p.cents, p.cents, p.cents};
        } else {
            col.low = std::min(col.low, p.cents);
            col.high = std::max(col.high, p.cents);
            col.last = p.cents;
        }
    }
    QPainterPath line;
    bool started = false;
    double y_prev = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double x = kLeft + double(c);
        const Column& col = columns[c];
        if (!col.used) {
            // No entry falls in this column, so the balance stays level.
            if (started)
                line.lineTo(x, y_prev);
            continue;
        }
        if (!started) {
            line.moveTo(x, y_of(col.first));
            started = true;
        } else {
            // Goes level to this column first and then straight up or down, so a change shows as a
            // step and not as a slope.
            line.lineTo(x, y_prev);
            line.lineTo(x, y_of(col.first));
        }
        // Touching low and high draws the column's full range as one vertical stroke, so a short
        // peak is not lost; ending on last gives the next column its starting height.
        line.lineTo(x, y_of(col.low));
        line.lineTo(x, y_of(col.high));
        line.lineTo(x, y_of(col.last));
        y_prev = y_of(col.last);
    }

    // The area between the line and zero: blue above, red below. Each part is
    // cut out as a shape of its own, not by clipping, which SVG output drops.
    const double zero = y_of(0);
    QPainterPath area = line;
    // Closes the line into a shape: down to zero at its right end, back along zero to where it
    // began.
    area.lineTo(line.currentPosition().x(), zero);
    area.lineTo(line.elementAt(0).x, zero);
    area.closeSubpath();
    QPainterPath above, below;
    // The two rectangles meet at the zero line. When no balance is negative, zero is the bottom
    // edge and the lower one has no height.
    above.addRect(QRectF(kLeft, kTop, plot_w + 1, zero - kTop));
    below.addRect(QRectF(kLeft, zero, plot_w + 1, kTop + plot_h - zero));
    painter.fillPath(area.intersected(above), QColor(70, 130, 200, 90));
    painter.fillPath(area.intersected(below), QColor(220, 40, 40, 120));
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.drawLine(QPointF(kLeft, zero), QPointF(kLeft + plot_w, zero));
    // Drawn after the fills, so they do not tint the line.
    painter.setPen(QPen(QColor(20, 60, 140), 1.5));
    painter.drawPath(line);

    // The frame of the plot.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(kLeft, kTop, plot_w, plot_h));
}

// Only the tail of text is lowered, so "Chart.PNG" matches ".png" but end itself must be given in
// lower case.
bool EndsWith(const std::string& text, const char* end)
{
    const std::string e(end);
    if (text.size() < e.size())
        return false;
    std::string tail = text.substr(text.size() - e.size());
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == e;
}

} // namespace

// Renders the whole image into memory and opens path only afterwards, so a wrong ending or a
// failed drawing leaves an existing file untouched. points must not be empty, as Draw requires.
bool DrawBalanceChart(const std::vector<ChartPoint>& points, const std::string& title, const std::string& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString caption = QString::fromUtf8(title.c_str());
    if (EndsWith(path, ".svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(kWidth, kHeight));
        // The same extent as the size, so Draw's pixel coordinates hold for SVG as they do for
        // PNG.
        svg.setViewBox(QRect(0, 0, kWidth, kHeight));
        svg.setTitle(caption);
        svg.setDescription(QStringLiteral("The balance over time, drawn by qvl"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            Error(path + ": cannot draw the chart");
            return false;
        }
        Draw(painter, points, caption);
        // QSvgGenerator writes its document to the buffer when painting ends, so this must come
        // before bytes is read.
        painter.end();
    } else if (EndsWith(path, ".png")) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Draw(painter, points, caption);
        painter.end();
        if (!image.save(&buffer, "PNG")) {
            Error(path + ": cannot make the PNG image");
            return false;
        }
    } else {
        Error(path + ": the name must end in .svg or .png");
        return false;
    }
    Output out;
    if (!out.ToFile(path))
        return false;
    out.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return out.Finish();
}

} // namespace qvl
