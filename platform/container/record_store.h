// The inside of a container control in details view: its records in item order,
// its columns, its settings, single selection and cursor, and the geometry of its
// rows. Plain C++; the window procedure (container_proc.h) maps the CM_* messages
// onto it, and the view that draws it follows it through RecordStoreObserver.
//
// Coordinates. Every rectangle is given in the frame of the viewport of one split
// window (left or right): origin at the viewport's lower-left corner, y upwards.
// The viewport is the part of the window below the column titles and above the
// horizontal scroll bars, when the view shows them (bottom_margin); a point of
// the window is bottom_margin higher in the window's frame than in the
// viewport's. The row
// at item position p has its top edge at
//     viewport_height - (p * row_height - scroll_offset)
// so a record above the visible part has a top beyond viewport_height and one
// below it a negative bottom. The scroll offset counts pixels from the top of the
// first row and lies in 0 .. max(0, records * row_height - viewport_height);
// scrolling by a positive amount moves toward later records.
#pragma once

#include "record_pool.h"
#include "record_store_observer.h"

#include <pm/container.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pm::container {

// The nth allocate_records of any store from now on (1 = the next one) fails as
// if memory were exhausted (for tests of what a program does then).
void fail_allocation(unsigned long nth);

// The packed key of a sort comparison (CnrSetSortKey in pm/container.h). With a
// key known for the comparison, a sort reads each record once for its key and
// orders the keys, beside the record pointers, without calling the comparison;
// when some record's key does not fit, the comparison sorts as before.
using SortKeyFn = PFNSORTKEY;
void set_sort_key(PFNSORT compare, SortKeyFn key);

class RecordStore {
public:
    static constexpr long kDefaultRowHeight = 16;
    static constexpr long kDefaultTitleHeight = 34; // two title lines and the separator

    RecordStore();
    ~RecordStore(); // frees every record and column it made
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // ---- Records -------------------------------------------------------------
    // count zero-filled records of sizeof(MINIRECORDCORE) + extra bytes each,
    // linked through preccNextRecord, not yet in the view; null on failure.
    PRECORDCORE allocate_records(std::size_t extra, std::size_t count);
    // Frees records that are not in the view. False (and nothing freed) when one
    // of them is in the view or not a record of this store.
    bool free_records(PRECORDCORE const* records, std::size_t count);
    // Inserts insert.cRecordsInsert records, first and those following it through
    // preccNextRecord, at insert.pRecordOrder: CMA_FIRST, CMA_END, or after the
    // given record. With a sort function in the settings they go to their sorted
    // place instead. False when an argument is wrong (nothing is inserted then).
    bool insert(PRECORDCORE first, const RECORDINSERT& insert);
    // Removes the given records (all when records is null or count 0) and frees
    // them with CMA_FREE. Returns the number of records left, or -1 when one of
    // them is not in the view (nothing is removed then).
    long remove(PRECORDCORE const* records, std::size_t count, unsigned flags);
    // Marks records for redrawing (the view redraws them all).
    void invalidate();

    std::size_t size() const { return order_.size(); }
    PRECORDCORE at(std::size_t position) const { return pool_.record_of(order_[position]); }
    // The records in item order (CnrItemAt); the references are valid until the
    // next insertion, removal or sort.
    CNRITEMORDER item_order() const { return {order_.data(), static_cast<ULONG>(order_.size()), pool_.chunk_table()}; }
    PRECORDCORE first() const { return order_.empty() ? nullptr : at(0); }
    PRECORDCORE last() const { return order_.empty() ? nullptr : at(order_.size() - 1); }
    PRECORDCORE next(PRECORDCORE record) const;     // null after the last or for a stranger
    PRECORDCORE previous(PRECORDCORE record) const; // null before the first
    // Item position of a record in the view, or -1.
    long position_of(PRECORDCORE record) const;
    bool contains(PRECORDCORE record) const { return position_of(record) >= 0; }
    bool is_record(const void* p) const { return pool_.owns(p); } // allocated here, in view or not

    // Stable sort by the comparison; item order becomes its ascending order.
    // Linear when the records are already in order.
    void sort(PFNSORT compare, PVOID storage);

    // ---- Emphasis (single selection) ---------------------------------------------
    PRECORDCORE selected() const { return selected_; }
    PRECORDCORE cursored() const { return cursored_; }
    // Turns CRA_SELECTED / CRA_CURSORED (and any other attribute bits) on or off.
    // Selecting a record deselects the one before; the cursor is on one record.
    bool set_emphasis(PRECORDCORE record, bool on, unsigned long attributes);
    // The first record in item order after `after` (from the start when null)
    // having every bit of attributes, or null.
    PRECORDCORE query_emphasis(PRECORDCORE after, unsigned long attributes) const;

    // ---- Columns ---------------------------------------------------------------------
    // count zero-filled FIELDINFOs linked through pNextFieldInfo, cb set.
    PFIELDINFO allocate_fields(std::size_t count);
    // Inserts insert.cFieldInfoInsert fields from first along pNextFieldInfo at
    // pFieldInfoOrder (CMA_FIRST, CMA_END or after a column). Returns the number of
    // columns, or 0 on a wrong argument.
    long insert_fields(PFIELDINFO first, const FIELDINFOINSERT& insert);
    // Removes the given columns (all when null or count 0), freeing them with
    // CMA_FREE. Returns the number of columns left, or -1.
    long remove_fields(PFIELDINFO const* fields, std::size_t count, unsigned flags);
    bool free_fields(PFIELDINFO const* fields, std::size_t count); // not inserted ones
    const std::vector<PFIELDINFO>& columns() const { return columns_; }
    // CMA_FIRST, CMA_LAST (field ignored), CMA_NEXT, CMA_PREV.
    PFIELDINFO query_field(PFIELDINFO field, unsigned cmd) const;
    void invalidate_fields();

    // ---- Settings ------------------------------------------------------------------------
    const CNRINFO& info() const { return info_; }
    // Copies up to cb bytes of the settings (cRecords and cFields current).
    std::size_t query_info(CNRINFO* out, std::size_t cb) const;
    // Applies the fields that mask names (CMA_FLWINDOWATTR, CMA_PFIELDINFOLAST...).
    bool set_info(const CNRINFO& in, unsigned long mask);

    // ---- Geometry ----------------------------------------------------------------------------
    long row_height() const { return row_height_; }
    void set_row_height(long pixels);
    long title_height() const { return titles_shown() ? title_height_ : 0; }
    void set_title_height(long pixels);
    void set_window_size(long cx, long cy);
    // The height of the horizontal scroll bars under the rows (0 without them).
    long bottom_margin() const { return bottom_margin_; }
    void set_bottom_margin(long pixels);
    long window_width() const { return cx_; }
    long window_height() const { return cy_; }
    long viewport_height() const;
    long left_width() const;  // width of the left split window
    long right_width() const; // width of the right one (0 without a split)
    long scroll_offset() const { return scroll_; }
    long max_scroll_offset() const;
    // Scrolls by delta pixels, clamped to the scrollable range; true when it moved.
    bool scroll_vertically(long delta);
    bool record_rect(PRECORDCORE record, bool right_window, RECTL* out) const;
    // The record whose row covers height y of the viewport frame, or null.
    PRECORDCORE record_at(long y) const;
    RECTL viewport_rect(bool right_window) const;

    // ---- Observers ---------------------------------------------------------------------------------
    void add_observer(RecordStoreObserver* observer);
    void remove_observer(RecordStoreObserver* observer);

    // Frees every record and column (the window is going away).
    void clear();

    const RecordPool& pool() const { return pool_; }

private:
    template <class F> void notify(F f)
    {
        for (RecordStoreObserver* o : observers_)
            f(*o);
    }
    bool titles_shown() const;
    void ensure_positions() const;
    void renumber_from(std::size_t from) const;
    void drop_emphasis_of(PRECORDCORE record);
    void clamp_scroll();
    bool owns_field(PFIELDINFO field) const;
    void relink_columns();
    void release_record(PRECORDCORE record);
    // Room in order_ for count more.
    void make_room(std::size_t count);
    bool keyed_sort(SortKeyFn key);
    // True when the records in the view lie in memory with strictly ascending
    // keys, chunk after chunk, but for a few; order_ then holds them in key
    // order. False leaves order_ as it was.
    bool in_memory_key_order(SortKeyFn key);
    // order_ as the records' positions give it (every position valid).
    void restore_item_order();

    RecordPool pool_;
    std::vector<RecordPool::Ref> order_; // the item order
    // Records order_[0 .. positions_valid_) hold their own position; the rest
    // are renumbered on demand (after an insertion in front, a removal or a sort).
    mutable std::size_t positions_valid_ = 0;

    PRECORDCORE selected_ = nullptr;
    PRECORDCORE cursored_ = nullptr;

    std::vector<std::unique_ptr<FIELDINFO>> fields_; // every FIELDINFO made here
    std::vector<PFIELDINFO> columns_;                // inserted ones, in display order

    CNRINFO info_{};

    long row_height_ = kDefaultRowHeight;
    long title_height_ = kDefaultTitleHeight;
    long cx_ = 0;
    long cy_ = 0;
    long bottom_margin_ = 0;
    long scroll_ = 0;

    std::vector<RecordStoreObserver*> observers_;
};

} // namespace pm::container
