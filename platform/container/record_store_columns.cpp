// Columns (the FIELDINFO chain) and view settings (CNRINFO) of the record store.
#include "record_store.h"

#include <algorithm>
#include <cstring>

namespace pm::container {

// Makes the zero-filled fields and chains them in creation order, so that insert_fields can walk
// the result. Each FIELDINFO is a heap object of its own held by fields_, so its address stays
// good when that vector grows. Null comes back for a count of 0 or above 65535.
PFIELDINFO RecordStore::allocate_fields(std::size_t count)
{
    if (count == 0 || count > 0xffff)
        return nullptr;
    PFIELDINFO first = nullptr;
    PFIELDINFO prev = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        auto field = std::make_unique<FIELDINFO>();
        field->cb = sizeof(FIELDINFO);
        PFIELDINFO p = field.get();
        fields_.push_back(std::move(field));
        if (prev)
            prev->pNextFieldInfo = p;
        else
            first = p;
        prev = p;
    }
    return first;
}

// Compares addresses only and never reads through field, so a null or foreign pointer may be
// passed; the other column methods rely on that before they follow one.
bool RecordStore::owns_field(PFIELDINFO field) const
{
    return field && std::any_of(fields_.begin(), fields_.end(), [field](const auto& f) { return f.get() == field; });
}

// Rebuilds the whole pNextFieldInfo chain from columns_, which is the authority on display order;
// it has to run after each change to that vector.
void RecordStore::relink_columns()
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i]->pNextFieldInfo = i + 1 < columns_.size() ? columns_[i + 1] : nullptr;
}

// Works in two passes: the batch is gathered and checked in full first, so a wrong argument
// returns 0 with columns and links as they were. The links of the batch are read before
// relink_columns overwrites them.
long RecordStore::insert_fields(PFIELDINFO first, const FIELDINFOINSERT& insert)
{
    const std::size_t count = insert.cFieldInfoInsert;
    if (!first || count == 0)
        return 0;
    std::vector<PFIELDINFO> batch;
    PFIELDINFO f = first;
    for (std::size_t i = 0; i < count; ++i) {
        // Ownership is tested first because f may be null where the chain is shorter than count,
        // and its link is read below. The search in batch stops a chain that loops back on itself.
        if (!owns_field(f) || std::find(columns_.begin(), columns_.end(), f) != columns_.end() ||
            std::find(batch.begin(), batch.end(), f) != batch.end())
            return 0;
        batch.push_back(f);
        f = f->pNextFieldInfo;
    }
    std::size_t at;
    // The order field carries either a column pointer or one of the CMA_ values, so it is compared
    // as an integer before it is looked up as a pointer.
    const auto order = reinterpret_cast<ULONG_PTR>(insert.pFieldInfoOrder);
    if (order == CMA_FIRST) {
        at = 0;
    } else if (order == CMA_END) {
        at = columns_.size();
    } else {
        auto it = std::find(columns_.begin(), columns_.end(), insert.pFieldInfoOrder);
        if (it == columns_.end())
            return 0;
        // One past the column found: with columns A, B, D and an order of B, the index 1 becomes 2
        // and the batch lands between B and D.
        at = static_cast<std::size_t>(it - columns_.begin()) + 1;
    }
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(at), batch.begin(), batch.end());
    relink_columns();
    notify([](RecordStoreObserver& o) { o.columns_changed(); });
    return static_cast<long>(columns_.size());
}

// The request is checked in full before anything changes, and a column named twice counts as
// wrong. The -1 for failure is distinct from 0, which means that no columns are left.
long RecordStore::remove_fields(PFIELDINFO const* fields, std::size_t count, unsigned flags)
{
    std::vector<PFIELDINFO> going;
    if (!fields || count == 0) {
        // A copy, since the loop below erases from columns_ while it walks this list.
        going = columns_;
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            if (std::find(columns_.begin(), columns_.end(), fields[i]) == columns_.end() ||
                std::find(going.begin(), going.end(), fields[i]) != going.end())
                return -1;
            going.push_back(fields[i]);
        }
    }
    for (PFIELDINFO f : going) {
        columns_.erase(std::find(columns_.begin(), columns_.end(), f));
        f->pNextFieldInfo = nullptr;
        // The settings must not keep a pointer to a column that has left. Clearing pFieldInfoLast
        // also ends the split: left_width then gives the full window width and right_width 0.
        if (info_.pFieldInfoLast == f)
            info_.pFieldInfoLast = nullptr;
        if (info_.pFieldInfoObject == f)
            info_.pFieldInfoObject = nullptr;
    }
    relink_columns();
    // Dropping the owning pointer destroys the FIELDINFO. Without CMA_FREE the column stays in
    // fields_, to be inserted again or passed to free_fields.
    if (flags & CMA_FREE) {
        fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                          [&](const auto& f) { return std::find(going.begin(), going.end(), f.get()) != going.end(); }),
            fields_.end());
    }
    notify([](RecordStoreObserver& o) { o.columns_changed(); });
    return static_cast<long>(columns_.size());
}

// Every entry is checked before the first is freed: a stranger, a column still inserted or a
// repeated pointer gives false and frees nothing.
bool RecordStore::free_fields(PFIELDINFO const* fields, std::size_t count)
{
    if (!fields)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!owns_field(fields[i]) || std::find(columns_.begin(), columns_.end(), fields[i]) != columns_.end())
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (fields[j] == fields[i])
                return false;
    }
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                      [&](const auto& f) { return std::find(fields, fields + count, f.get()) != fields + count; }),
        fields_.end());
    return true;
}

PFIELDINFO RecordStore::query_field(PFIELDINFO field, unsigned cmd) const
{
    if (columns_.empty())
        return nullptr;
    if (cmd == CMA_FIRST)
        return columns_.front();
    if (cmd == CMA_LAST)
        return columns_.back();
    // Only the relative commands need field to be an inserted column; for one that is not, the
    // answer is null, as it is past either end.
    auto it = std::find(columns_.begin(), columns_.end(), field);
    if (it == columns_.end())
        return nullptr;
    if (cmd == CMA_NEXT)
        return it + 1 == columns_.end() ? nullptr : *(it + 1);
    if (cmd == CMA_PREV)
        return it == columns_.begin() ? nullptr : *(it - 1);
    return nullptr;
}

void RecordStore::invalidate_fields()
{
    notify([](RecordStoreObserver& o) { o.columns_changed(); });
}

std::size_t RecordStore::query_info(CNRINFO* out, std::size_t cb) const
{
    if (!out)
        return 0;
    // The counts are filled in on a copy, taken from the vectors at the time of the call. A cb
    // below the full size yields just the leading bytes, and the return value tells how many were
    // written.
    CNRINFO current = info_;
    current.cb = sizeof(CNRINFO);
    current.cRecords = static_cast<ULONG>(order_.size());
    current.cFields = static_cast<ULONG>(columns_.size());
    const std::size_t n = std::min(cb, sizeof(CNRINFO));
    std::memcpy(out, &current, n);
    return n;
}

// Both column pointers are checked before the first assignment, so a false return leaves the
// settings untouched. A null pFieldInfoLast is accepted and removes the split.
bool RecordStore::set_info(const CNRINFO& in, unsigned long mask)
{
    // A last left-pane column must be one of the columns (or none).
    if ((mask & CMA_PFIELDINFOLAST) && in.pFieldInfoLast &&
        std::find(columns_.begin(), columns_.end(), in.pFieldInfoLast) == columns_.end())
        return false;
    if ((mask & CMA_PFIELDINFOOBJECT) && in.pFieldInfoObject &&
        std::find(columns_.begin(), columns_.end(), in.pFieldInfoObject) == columns_.end())
        return false;
    // Only stores the comparison; records already in the view keep their order until something
    // sorts them.
    if (mask & CMA_PSORTRECORD)
        info_.pSortRecord = in.pSortRecord;
    if (mask & CMA_PFIELDINFOLAST)
        info_.pFieldInfoLast = in.pFieldInfoLast;
    if (mask & CMA_PFIELDINFOOBJECT)
        info_.pFieldInfoObject = in.pFieldInfoObject;
    if (mask & CMA_CNRTITLE)
        info_.pszCnrTitle = in.pszCnrTitle;
    if (mask & CMA_FLWINDOWATTR)
        info_.flWindowAttr = in.flWindowAttr;
    if (mask & CMA_PTLORIGIN)
        info_.ptlOrigin = in.ptlOrigin;
    if (mask & CMA_DELTA)
        info_.cDelta = in.cDelta;
    if (mask & CMA_SLBITMAPORICON)
        info_.slBitmapOrIcon = in.slBitmapOrIcon;
    if (mask & CMA_LINESPACING)
        info_.cyLineSpacing = in.cyLineSpacing;
    // Stored as given, even outside the window; left_width clamps it whenever it is read.
    if (mask & CMA_XVERTSPLITBAR)
        info_.xVertSplitbar = in.xVertSplitbar;
    notify([](RecordStoreObserver& o) { o.info_changed(); });
    clamp_scroll(); // the titles may have come or gone
    return true;
}

} // namespace pm::container
