// Flipping the y axis between PM and Qt.
#include "geometry.h"

namespace pm::qt {

QRect qt_rect(LONG x, LONG y, LONG cx, LONG cy, LONG parent_cy)
{
    // PM's y is the bottom edge, Qt's the top: y 10 and cy 20 in a parent of 100 give 70.
    return QRect(x, parent_cy - (y + cy), cx, cy);
}

QRect qt_rect(const RECTL& rect, LONG window_cy)
{
    return QRect(rect.xLeft, window_cy - rect.yTop, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
}

QPoint qt_point(POINTL point, LONG height)
{
    // Rows are counted from 0, hence the 1: with height 100, row 0 becomes 99.
    return QPoint(point.x, height - 1 - point.y);
}

POINTL pm_point(QPoint point, LONG height)
{
    return POINTL{point.x(), height - 1 - point.y()};
}

} // namespace pm::qt
