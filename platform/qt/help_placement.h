// Where the help window opens: beside the window it gives help for, so that
// the user reads the help and works the program side by side.
#pragma once

#include <QRect>
#include <QSize>

namespace pm::help {

// The narrowest and lowest help window worth placing beside the main window;
// with less room than this on every side, the help window overlaps it instead.
inline constexpr QSize min_help_size{360, 240};

// The help window's frame, in screen pixels, for a window `main` on the usable
// part of the screen `screen`: to the right of main if the wanted size fits
// there, else to the left, else below, else above; else on the side with the
// most room, narrowed to it; else overlapping main a little down and right.
// Always inside `screen`.
QRect place_beside(const QRect& main, QSize wanted, const QRect& screen);

} // namespace pm::help
