// What a view of a container's records hears from its RecordStore. Every call
// comes after the change, on the thread that made it; a view that repaints
// everything can treat each call as "redraw". Positions are item-order indexes.
#pragma once

#include <pm/container.h>

#include <cstddef>

namespace pm::container {

class RecordStoreObserver {
public:
    virtual ~RecordStoreObserver() = default;

    // count records now stand at positions first .. first + count - 1; the ones
    // that stood there before moved behind them.
    virtual void records_inserted(std::size_t first, std::size_t count)
    {
        (void)first;
        (void)count;
    }
    // Some records left the view (count of them); positions behind them moved up.
    virtual void records_removed(std::size_t count) { (void)count; }
    // Every record left the view.
    virtual void records_reset() { }
    // The records' fields changed: draw them all again.
    virtual void records_invalidated() { }
    // A sort changed the item order.
    virtual void records_reordered() { }
    // The selected or the cursored record changed (either may now be null).
    virtual void emphasis_changed(PRECORDCORE selected, PRECORDCORE cursored)
    {
        (void)selected;
        (void)cursored;
    }
    // Columns were inserted, removed or invalidated.
    virtual void columns_changed() { }
    // View settings (CNRINFO: attributes, last left-pane column, split bar) changed.
    virtual void info_changed() { }
    // The vertical scroll offset (pixels from the top of the rows) changed.
    virtual void scroll_changed(long offset) { (void)offset; }
    // Row height, title height or window size changed.
    virtual void geometry_changed() { }
};

} // namespace pm::container
