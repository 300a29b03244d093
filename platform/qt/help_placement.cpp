#include "help_placement.h"

#include <algorithm>
#include <array>

namespace pm::help {

namespace {

constexpr int gap = 8;

// A rectangle of at most `size`, moved and cut so that it lies in `screen`.
QRect fit_in(QPoint top_left, QSize size, const QRect& screen)
{
    size = size.boundedTo(screen.size());
    int x = std::clamp(top_left.x(), screen.left(), screen.right() + 1 - size.width());
    int y = std::clamp(top_left.y(), screen.top(), screen.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

} // namespace

QRect place_beside(const QRect& main, QSize wanted, const QRect& screen)
{
    wanted = wanted.boundedTo(screen.size());
    // The free band on each side of main, in the order they are preferred; only
    // the part on the screen counts (main itself may lie off it, placed there
    // from the settings of a larger screen).
    const std::array<QRect, 4> bands{
        QRect(QPoint(main.right() + 1 + gap, screen.top()), screen.bottomRight()).intersected(screen),
        QRect(screen.topLeft(), QPoint(main.left() - 1 - gap, screen.bottom())).intersected(screen),
        QRect(QPoint(screen.left(), main.bottom() + 1 + gap), screen.bottomRight()).intersected(screen),
        QRect(screen.topLeft(), QPoint(screen.right(), main.top() - 1 - gap)).intersected(screen),
    };
    auto placed_in = [&](const QRect& band, QSize size, int side) {
        switch (side) {
        case 0: // right: level with main's top
            return fit_in(QPoint(band.left(), main.top()), size, band);
        case 1: // left: against main
            return fit_in(QPoint(band.right() + 1 - size.width(), main.top()), size, band);
        case 2: // below: level with main's left edge
            return fit_in(QPoint(main.left(), band.top()), size, band);
        default: // above: against main
            return fit_in(QPoint(main.left(), band.bottom() + 1 - size.height()), size, band);
        }
    };
    for (int side = 0; side < 4; ++side) {
        const QRect& band = bands[side];
        if (band.width() >= wanted.width() && band.height() >= wanted.height())
            return placed_in(band, wanted, side);
    }
    int best = -1;
    long best_area = 0;
    for (int side = 0; side < 4; ++side) {
        const QRect& band = bands[side];
        if (band.width() < min_help_size.width() || band.height() < min_help_size.height())
            continue;
        QSize size = wanted.boundedTo(band.size());
        long area = long(size.width()) * size.height();
        if (area > best_area) {
            best = side;
            best_area = area;
        }
    }
    if (best >= 0)
        return placed_in(bands[best], wanted.boundedTo(bands[best].size()), best);
    return fit_in(main.topLeft() + QPoint(40, 40), wanted, screen);
}

} // namespace pm::help
