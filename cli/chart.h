// The balance over time as a line chart, drawn with Qt without a display.
#pragma once

#include "cli/dates.h"
#include "register/money.h"

#include <string>
#include <vector>

namespace qvl {

struct ChartPoint {
    long day = 0;       // days since 1970-01-01
    LONGLONG cents = 0; // the balance after the day's entries
};

// Draws the points (in time order, at least one) as a step line with dated
// axes, the stretches below zero filled red, into path: SVG for ".svg", PNG for
// ".png". False, reported, on failure.
bool DrawBalanceChart(const std::vector<ChartPoint>& points, const std::string& title, const std::string& path);

} // namespace qvl
