// Row rectangles, the viewport and scrolling of the record store.
#include "platform/container/record_store.h"

#include <gtest/gtest.h>

using pm::container::RecordStore;

namespace {

// Describes the insertion of one record behind the last, which makes the position in recs equal to
// the row number.
RECORDINSERT at_end()
{
    RECORDINSERT ri{};
    ri.cb = sizeof ri;
    ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_END));
    ri.cRecordsInsert = 1;
    return ri;
}

// A store of n records in a window of 600 x 201 with column titles and a split.
struct Geometry : ::testing::Test {
    RecordStore s;
    // Holds the records in the order they were inserted, so recs[i] is row i until something is
    // removed.
    std::vector<PRECORDCORE> recs;
    FIELDINFO* last_left = nullptr;

    // Can be called repeatedly; new rows go below the existing ones. After the store has freed its
    // records, recs must be cleared first, or its indexes no longer match the rows.
    void fill(int n)
    {
        for (int i = 0; i < n; ++i) {
            PRECORDCORE p = s.allocate_records(8, 1);
            s.insert(p, at_end());
            recs.push_back(p);
        }
    }
    void SetUp() override
    {
        // The first of two columns is named as the last on the left, so the split leaves one
        // column on each side. The columns must be inserted before set_info can name one.
        PFIELDINFO f = s.allocate_fields(2);
        FIELDINFOINSERT fii{
            sizeof(FIELDINFOINSERT), reinterpret_cast<PFIELDINFO>(static_cast<ULONG_PTR>(CMA_END)), TRUE, 2};
        s.insert_fields(f, fii);
        last_left = f;
        CNRINFO info{};
        info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
        info.pFieldInfoLast = f;
        info.xVertSplitbar = 323;
        s.set_info(info, CMA_FLWINDOWATTR | CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR);
        s.set_window_size(600, 201);
    }
};

} // namespace

TEST_F(Geometry, ViewportIsTheWindowBelowTheTitles)
{
    const RECTL v = s.viewport_rect(false);
    EXPECT_EQ(v.xLeft, 0);
    EXPECT_EQ(v.yBottom, 0);
    EXPECT_EQ(v.xRight, 323);
    EXPECT_EQ(v.yTop, 201 - RecordStore::kDefaultTitleHeight);
    // Each part has its own horizontal origin, so the right one runs from 0 to 600 - 323 = 277 and
    // not from 323 to 600.
    EXPECT_EQ(s.viewport_rect(true).xRight, 600 - 323);

    CNRINFO info{};
    info.flWindowAttr = CV_DETAIL; // no titles
    // Only the attributes flag is passed, so the split set up before stays, although info leaves
    // its members zero.
    s.set_info(info, CMA_FLWINDOWATTR);
    EXPECT_EQ(s.viewport_height(), 201);
}

TEST_F(Geometry, RowsStackDownwardFromTheViewportTop)
{
    fill(3);
    const long vh = s.viewport_height();
    RECTL r{};
    ASSERT_TRUE(s.record_rect(recs[0], false, &r));
    EXPECT_EQ(r.yTop, vh);
    EXPECT_EQ(r.yBottom, vh - 16);
    EXPECT_EQ(r.xRight, 323);
    ASSERT_TRUE(s.record_rect(recs[2], false, &r));
    // Row 2 has two rows of 16 above it, hence 32 below the top.
    EXPECT_EQ(r.yTop, vh - 32);

    s.set_row_height(20);
    ASSERT_TRUE(s.record_rect(recs[2], false, &r));
    EXPECT_EQ(r.yTop, vh - 40);

    // Allocated but never inserted, this record has no row and therefore no rectangle.
    PRECORDCORE loose = s.allocate_records(8, 1);
    EXPECT_FALSE(s.record_rect(loose, false, &r));
}

TEST_F(Geometry, ScrollIsClampedToTheRows)
{
    fill(100); // 1600 px of rows in a 167 px viewport
    // The largest offset leaves the last row resting on the bottom edge: 1600 - 167 = 1433.
    const long max = 100 * 16 - s.viewport_height();
    EXPECT_EQ(s.max_scroll_offset(), max);
    // The result tells whether the view moved. At offset 0 there is nothing above to scroll to.
    EXPECT_FALSE(s.scroll_vertically(-5));
    EXPECT_EQ(s.scroll_offset(), 0);
    EXPECT_TRUE(s.scroll_vertically(1000000));
    EXPECT_EQ(s.scroll_offset(), max);
    // Fewer rows than fit: nothing to scroll; a shrinking register pulls the offset back.
    s.remove(nullptr, 0, CMA_FREE);
    EXPECT_EQ(s.scroll_offset(), 0);
    // The pointers refer to records that were just freed.
    recs.clear();
    fill(5);
    // Five rows need 80 of the 167 pixels, so the largest offset is 0.
    EXPECT_FALSE(s.scroll_vertically(50));
    EXPECT_EQ(s.scroll_offset(), 0);
}

TEST_F(Geometry, ScrollingByHalfTheViewportLessTheRowTopCentresTheRow)
{
    fill(1000);
    // The offset carries over from one target to the next. The formula still works because
    // record_rect already takes the current offset into account.
    for (std::size_t target : {std::size_t{0}, std::size_t{3}, std::size_t{500}, std::size_t{998}}) {
        RECTL r{}, v{};
        ASSERT_TRUE(s.record_rect(recs[target], false, &r));
        v = s.viewport_rect(false);
        s.scroll_vertically(v.yTop / 2 - r.yTop);
        ASSERT_TRUE(s.record_rect(recs[target], false, &r));
        const long half = v.yTop / 2;
        // Separates rows that can reach the middle from those too near an end. With a half of 83,
        // row 500 qualifies; rows 0 and 3 begin only 0 and 48 pixels down, and row 998 has just
        // two rows left to fill the space below its top.
        if (target * 16 >= static_cast<std::size_t>(half) &&
            target * 16 + static_cast<std::size_t>(half) <= 1000 * 16) {
            EXPECT_EQ(r.yTop, half) << target;
        } else {
            // Near either end the view scrolls as far as it can; the row stays visible.
            EXPECT_LE(r.yTop, v.yTop) << target;
            EXPECT_GE(r.yBottom, 0) << target;
        }
    }
}

TEST_F(Geometry, RemovalAboveTheViewMovesRowsUp)
{
    fill(10);
    RECTL r{};
    ASSERT_TRUE(s.record_rect(recs[5], false, &r));
    const LONG before = r.yTop;
    PRECORDCORE one = recs[1];
    s.remove(&one, 1, CMA_FREE);
    ASSERT_TRUE(s.record_rect(recs[5], false, &r));
    // Row 1 went away above row 5, which therefore rises by one row height. Heights count upward,
    // so the value grows.
    EXPECT_EQ(r.yTop, before + 16);
}

TEST_F(Geometry, RightWindowNeedsASplit)
{
    fill(1);
    RECTL r{};
    EXPECT_TRUE(s.record_rect(recs[0], true, &r));
    EXPECT_EQ(r.xRight, 600 - 323);
    CNRINFO info{};
    // Naming no last left column removes the split, although the split bar's position was not
    // changed. The left part then takes the full width.
    s.set_info(info, CMA_PFIELDINFOLAST);
    EXPECT_FALSE(s.record_rect(recs[0], true, &r));
    EXPECT_EQ(s.viewport_rect(false).xRight, 600);
}

TEST_F(Geometry, RecordAtFindsTheRowUnderAHeight)
{
    fill(30);
    const long vh = s.viewport_height();
    EXPECT_EQ(s.record_at(vh - 1), recs[0]);
    // A row owns its bottom edge but not its top: row 0 covers vh - 16 to vh - 1, and vh itself
    // belongs to the titles.
    EXPECT_EQ(s.record_at(vh - 16), recs[0]);
    EXPECT_EQ(s.record_at(vh - 17), recs[1]);
    EXPECT_EQ(s.record_at(vh), nullptr) << "the titles, not a row";
    EXPECT_EQ(s.record_at(-1), nullptr);
    // An offset of 164 hides ten rows and 4 pixels of row 10. Its remaining 12 pixels run from vh
    // - 1 to vh - 12, so row 11 begins at vh - 13.
    s.scroll_vertically(16 * 10 + 4);
    EXPECT_EQ(s.record_at(vh - 1), recs[10]);
    EXPECT_EQ(s.record_at(vh - 12), recs[10]);
    EXPECT_EQ(s.record_at(vh - 13), recs[11]);
    // Below the last row there is no record.
    RecordStore few;
    few.set_window_size(600, 201);
    PRECORDCORE one = few.allocate_records(8, 1);
    few.insert(one, at_end());
    EXPECT_EQ(few.record_at(few.viewport_height() - 1), one);
    // One row fills the top 16 pixels, and the next pixel down is empty space.
    EXPECT_EQ(few.record_at(few.viewport_height() - 17), nullptr);
}
