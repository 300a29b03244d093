// Row geometry, scrolling and rectangles of the record store (frame: see the
// header). Products of positions and heights are taken in 64 bits and clamped,
// so huge registers cannot wrap a coordinate.
#include "record_store.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace pm::container {

namespace {

// Matters where long has 32 bits; where it has 64 the value passes through unchanged.
long clamp_long(std::int64_t v)
{
    return static_cast<long>(std::clamp<std::int64_t>(v, LONG_MIN, LONG_MAX));
}

// RECTL fields are 32-bit.
LONG clamp_coord(std::int64_t v)
{
    return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

bool RecordStore::titles_shown() const
{
    return (info_.flWindowAttr & CA_DETAILSVIEWTITLES) != 0;
}

void RecordStore::set_row_height(long pixels)
{
    // At least 1, because record_at divides by the row height.
    pixels = std::max(1L, pixels);
    if (pixels == row_height_)
        return;
    row_height_ = pixels;
    notify([](RecordStoreObserver& o) { o.geometry_changed(); });
    clamp_scroll();
}

void RecordStore::set_title_height(long pixels)
{
    pixels = std::max(0L, pixels);
    if (pixels == title_height_)
        return;
    title_height_ = pixels;
    notify([](RecordStoreObserver& o) { o.geometry_changed(); });
    clamp_scroll();
}

void RecordStore::set_window_size(long cx, long cy)
{
    cx = std::max(0L, cx);
    cy = std::max(0L, cy);
    if (cx == cx_ && cy == cy_)
        return;
    // Taken before cx_ is overwritten. With a first width of 640, a stored split of 900 moves to
    // 320, while one of 200 stays.
    const bool first_width = cx_ == 0 && cx > 0;
    cx_ = cx;
    cy_ = cy;
    // A split bar given before the view had a width (from stored settings)
    // that lies outside it goes to the middle, where both panes show.
    if (first_width && (info_.xVertSplitbar < 0 || info_.xVertSplitbar >= cx_)) {
        info_.xVertSplitbar = static_cast<LONG>(cx_ / 2);
        notify([](RecordStoreObserver& o) { o.info_changed(); });
    }
    notify([](RecordStoreObserver& o) { o.geometry_changed(); });
    clamp_scroll();
}

void RecordStore::set_bottom_margin(long pixels)
{
    pixels = std::max(0L, pixels);
    if (pixels == bottom_margin_)
        return;
    bottom_margin_ = pixels;
    notify([](RecordStoreObserver& o) { o.geometry_changed(); });
    clamp_scroll();
}

// A window of 400 with titles of 34 and a margin of 16 leaves 350; one too small for both gives 0
// rather than a negative height.
long RecordStore::viewport_height() const
{
    return std::max(0L, cy_ - title_height() - bottom_margin_);
}

// Without a last left-pane column there is no split and the left window takes everything.
// Otherwise the clamp keeps both widths non-negative, and right_width takes the remainder, so the
// two add up to cx_.
long RecordStore::left_width() const
{
    if (!info_.pFieldInfoLast)
        return cx_;
    return std::clamp(static_cast<long>(info_.xVertSplitbar), 0L, cx_);
}

long RecordStore::right_width() const
{
    if (!info_.pFieldInfoLast)
        return 0;
    return cx_ - left_width();
}

// The part of the rows that does not fit: 100 rows of 16 in a viewport of 350 give 1600 - 350 =
// 1250. When all rows fit the result is 0.
long RecordStore::max_scroll_offset() const
{
    const std::int64_t rows = static_cast<std::int64_t>(order_.size()) * row_height_;
    return clamp_long(std::max<std::int64_t>(0, rows - viewport_height()));
}

// Brings the offset back into range after a change to the viewport or the rows. Observers hear of
// it only if it moved.
void RecordStore::clamp_scroll()
{
    const long clamped = std::clamp(scroll_, 0L, max_scroll_offset());
    if (clamped != scroll_) {
        scroll_ = clamped;
        notify([this](RecordStoreObserver& o) { o.scroll_changed(scroll_); });
    }
}

// A step past an end is shortened, not refused: from 1240 with a maximum of 1250, a delta of 48
// stops at 1250 and returns true. The next such step returns false and notifies nobody.
bool RecordStore::scroll_vertically(long delta)
{
    const std::int64_t wanted = static_cast<std::int64_t>(scroll_) + delta;
    const long to = static_cast<long>(std::clamp<std::int64_t>(wanted, 0, max_scroll_offset()));
    if (to == scroll_)
        return false;
    scroll_ = to;
    notify([this](RecordStoreObserver& o) { o.scroll_changed(scroll_); });
    return true;
}

// Succeeds for records scrolled out of sight too, whose rectangles then lie outside the viewport.
// On false, out is not written.
bool RecordStore::record_rect(PRECORDCORE record, bool right_window, RECTL* out) const
{
    if (!out || (right_window && !info_.pFieldInfoLast))
        return false;
    const long p = position_of(record);
    if (p < 0)
        return false;
    // With a viewport of 350, rows of 16 and an offset of 40, position 3 has its top at 350 - (48
    // - 40) = 342 and its bottom at 326.
    const std::int64_t top =
        static_cast<std::int64_t>(viewport_height()) - (static_cast<std::int64_t>(p) * row_height_ - scroll_);
    out->xLeft = 0;
    out->xRight = clamp_coord(right_window ? right_width() : left_width());
    out->yTop = clamp_coord(top);
    out->yBottom = clamp_coord(top - row_height_);
    return true;
}

PRECORDCORE RecordStore::record_at(long y) const
{
    // Pixel rows from the top of the first row; a row covers yBottom .. yTop - 1.
    const std::int64_t from_top = static_cast<std::int64_t>(viewport_height()) - 1 - y + scroll_;
    if (y < 0 || y >= viewport_height() || from_top < 0)
        return nullptr;
    // The inverse of record_rect: in a viewport of 350 scrolled by 40, y = 326 gives 63 / 16 = 3
    // and y = 342 gives 47 / 16 = 2. Past the last record the space is empty, hence the null.
    const std::int64_t p = from_top / row_height_;
    return p < static_cast<std::int64_t>(order_.size()) ? at(static_cast<std::size_t>(p)) : nullptr;
}

RECTL RecordStore::viewport_rect(bool right_window) const
{
    RECTL r{};
    r.xRight = clamp_coord(right_window ? right_width() : left_width());
    r.yTop = clamp_coord(viewport_height());
    return r;
}

} // namespace pm::container
