// PM's coordinates (origin at the lower left, y up) against Qt's (origin at the
// top left, y down). Heights are those of the window or parent the coordinates
// are relative to.
#pragma once

#include <pm/types.h>

#include <QPoint>
#include <QRect>

namespace pm::qt {

// A window's rectangle in Qt's frame of its parent: x, y, cx, cy are PM's, in a
// parent of the given height (the screen's for a top-level window).
QRect qt_rect(LONG x, LONG y, LONG cx, LONG cy, LONG parent_cy);

// A rectangle in a window's own PM coordinates (right and top exclusive), in Qt's
// coordinates of the same window.
QRect qt_rect(const RECTL& rect, LONG window_cy);

// A pixel position: PM row 0 is the bottom row, Qt row 0 the top one.
QPoint qt_point(POINTL point, LONG height);
POINTL pm_point(QPoint point, LONG height);

} // namespace pm::qt
