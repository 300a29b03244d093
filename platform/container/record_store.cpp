// Records, item order, sorting and emphasis of the record store.
#include "record_store.h"

#include "adaptive_sort.h"
#include "platform/testing/pm_testing.h"

#include <algorithm>

namespace pm::container {

namespace {

constexpr std::uint32_t kViewBits = RecordPool::kMagicMask | RecordPool::kLive | RecordPool::kInView;
constexpr std::uint32_t kInViewTag = RecordPool::kMagic | RecordPool::kLive | RecordPool::kInView;

unsigned long allocations_to_failure = 0; // 0: none armed

struct SortKeyOf {
    PFNSORT compare;
    SortKeyFn key;
};
std::vector<SortKeyOf>& sort_keys()
{
    static std::vector<SortKeyOf> keys;
    return keys;
}

SortKeyFn sort_key_of(PFNSORT compare)
{
    for (const SortKeyOf& k : sort_keys())
        if (k.compare == compare)
            return k.key;
    return nullptr;
}

bool tagged_in_view(PRECORDCORE record)
{
    return (RecordPool::bits(record) & kViewBits) == kInViewTag;
}

} // namespace

RecordStore::RecordStore()
{
    info_.cb = sizeof(CNRINFO);
}

RecordStore::~RecordStore() = default;

void RecordStore::add_observer(RecordStoreObserver* observer)
{
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void RecordStore::remove_observer(RecordStoreObserver* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// ---- Allocation -------------------------------------------------------------------

void set_sort_key(PFNSORT compare, SortKeyFn key)
{
    for (SortKeyOf& k : sort_keys())
        if (k.compare == compare) {
            k.key = key;
            return;
        }
    sort_keys().push_back({compare, key});
}

void fail_allocation(unsigned long nth)
{
    allocations_to_failure = nth;
}

} // namespace pm::container

void pm::testing::fail_record_allocation(ULONG nth)
{
    pm::container::fail_allocation(nth);
}

namespace pm::container {

PRECORDCORE RecordStore::allocate_records(std::size_t extra, std::size_t count)
{
    if (count == 0)
        return nullptr;
    if (allocations_to_failure > 0 && --allocations_to_failure == 0)
        return nullptr;
    PRECORDCORE first = nullptr;
    PRECORDCORE prev = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        PRECORDCORE r = pool_.allocate(extra);
        if (!r) {
            for (PRECORDCORE p = first; p;) {
                PRECORDCORE next = p->preccNextRecord;
                pool_.release(p);
                p = next;
            }
            return nullptr;
        }
        if (prev)
            prev->preccNextRecord = r;
        else
            first = r;
        prev = r;
    }
    return first;
}

void RecordStore::release_record(PRECORDCORE record)
{
    pool_.release(record);
}

bool RecordStore::free_records(PRECORDCORE const* records, std::size_t count)
{
    if (!records)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        PRECORDCORE r = records[i];
        if (!r || !pool_.owns(r) || tagged_in_view(r))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (records[j] == r)
                return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        release_record(records[i]);
    return true;
}

// ---- Positions ------------------------------------------------------------------------

void RecordStore::renumber_from(std::size_t from) const
{
    const RecordPool::Ref* refs = order_.data();
    unsigned char* const* table = pool_.chunk_table();
    for (std::size_t i = from; i < order_.size(); ++i)
        RecordPool::set_position(RecordPool::record_in(table, refs[i]), i);
    positions_valid_ = order_.size();
}

void RecordStore::ensure_positions() const
{
    if (positions_valid_ < order_.size())
        renumber_from(positions_valid_);
}

long RecordStore::position_of(PRECORDCORE record) const
{
    if (!record || !tagged_in_view(record))
        return -1;
    std::uint32_t p = RecordPool::position(record);
    if (p >= positions_valid_ || p >= order_.size() || at(p) != record) {
        ensure_positions();
        p = RecordPool::position(record);
    }
    if (p < order_.size() && at(p) == record)
        return static_cast<long>(p);
    return -1;
}

PRECORDCORE RecordStore::next(PRECORDCORE record) const
{
    const long p = position_of(record);
    if (p < 0 || static_cast<std::size_t>(p) + 1 >= order_.size())
        return nullptr;
    return at(static_cast<std::size_t>(p) + 1);
}

PRECORDCORE RecordStore::previous(PRECORDCORE record) const
{
    const long p = position_of(record);
    if (p <= 0)
        return nullptr;
    return at(static_cast<std::size_t>(p) - 1);
}

// ---- Insertion and removal ---------------------------------------------------------------

// A batch of many (a register's load) gets exactly the room it needs, so the
// item order holds no more than that afterwards; batches of a few, one after
// another, grow the room by a quarter at a time, which keeps the copying
// linear and the room left over small. When the room grows it takes at once
// every record allocated and not yet in the view: a load that allocates its
// records first and inserts them a few at a time then grows the order once,
// not in steps that each hold the old order and the new one.
void RecordStore::make_room(std::size_t count)
{
    const std::size_t size = order_.size();
    const std::size_t need = size + count;
    if (need > order_.capacity())
        order_.reserve(std::max({need, size + size / 4, pool_.live(), std::size_t{16}}));
}

bool RecordStore::insert(PRECORDCORE first, const RECORDINSERT& ri)
{
    const std::size_t count = ri.cRecordsInsert;
    if (!first || count == 0)
        return false;

    std::size_t place = order_.size();
    const auto order = reinterpret_cast<ULONG_PTR>(ri.pRecordOrder);
    if (order == CMA_FIRST) {
        place = 0;
    } else if (order != CMA_END) {
        // A record of the batch is not in the view yet: it names no place.
        const long p = position_of(ri.pRecordOrder);
        if (p < 0)
            return false;
        place = static_cast<std::size_t>(p) + 1;
    }

    // The batch is checked and gathered behind the item order, where it goes
    // when appended (no second array of it); the in-view bit doubles as a
    // "seen" mark.
    const std::size_t before = order_.size();
    make_room(count);
    PRECORDCORE r = first;
    for (std::size_t i = 0; i < count; ++i) {
        RecordPool::Ref ref = 0;
        if (!r || !pool_.find(r, &ref) || tagged_in_view(r)) {
            for (std::size_t j = before; j < order_.size(); ++j)
                RecordPool::clear_bits(at(j), RecordPool::kInView);
            order_.resize(before);
            return false;
        }
        RecordPool::add_bits(r, RecordPool::kInView);
        order_.push_back(ref);
        r = r->preccNextRecord;
    }

    auto* compare = reinterpret_cast<PFNSORT>(info_.pSortRecord);
    if (compare) {
        // Each record goes behind the records it does not sort before.
        const std::vector<RecordPool::Ref> batch(order_.begin() + static_cast<std::ptrdiff_t>(before), order_.end());
        order_.resize(before);
        ensure_positions();
        std::size_t lowest = order_.size();
        for (RecordPool::Ref b : batch) {
            auto it = std::upper_bound(order_.begin(), order_.end(), pool_.record_of(b),
                [&](PRECORDCORE x, RecordPool::Ref y) { return compare(x, pool_.record_of(y), nullptr) < 0; });
            const std::size_t pos = static_cast<std::size_t>(it - order_.begin());
            order_.insert(it, b);
            lowest = std::min(lowest, pos);
        }
        positions_valid_ = std::min(positions_valid_, lowest);
        place = lowest;
    } else if (place != before) {
        std::rotate(order_.begin() + static_cast<std::ptrdiff_t>(place),
            order_.begin() + static_cast<std::ptrdiff_t>(before), order_.end());
        positions_valid_ = std::min(positions_valid_, place);
    } else if (positions_valid_ == place) {
        renumber_from(place);
    }

    notify([&](RecordStoreObserver& o) { o.records_inserted(place, compare ? order_.size() - place : count); });
    if (ri.fInvalidateRecord)
        invalidate();
    return true;
}

void RecordStore::drop_emphasis_of(PRECORDCORE record)
{
    if (selected_ == record)
        selected_ = nullptr;
    if (cursored_ == record)
        cursored_ = nullptr;
}

long RecordStore::remove(PRECORDCORE const* records, std::size_t count, unsigned flags)
{
    const bool free_them = (flags & CMA_FREE) != 0;
    const bool had_emphasis = selected_ || cursored_;
    PRECORDCORE const old_selected = selected_;
    PRECORDCORE const old_cursored = cursored_;

    if (!records || count == 0) {
        for (RecordPool::Ref ref : order_) {
            PRECORDCORE r = pool_.record_of(ref);
            RecordPool::clear_bits(r, RecordPool::kInView);
            r->flRecordAttr &= ~static_cast<ULONG>(CRA_SELECTED | CRA_CURSORED);
            if (free_them)
                release_record(r);
        }
        order_.clear();
        order_.shrink_to_fit();
        positions_valid_ = 0;
        selected_ = cursored_ = nullptr;
        const bool scrolled = scroll_ != 0;
        scroll_ = 0;
        notify([](RecordStoreObserver& o) { o.records_reset(); });
        if (had_emphasis)
            notify([](RecordStoreObserver& o) { o.emphasis_changed(nullptr, nullptr); });
        if (scrolled)
            notify([](RecordStoreObserver& o) { o.scroll_changed(0); });
        if (flags & CMA_INVALIDATE)
            invalidate();
        return 0;
    }

    // Check them all first: a wrong or repeated record removes nothing.
    std::size_t lowest = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const long p = position_of(records[i]);
        if (p < 0)
            return -1;
        for (std::size_t j = 0; j < i; ++j)
            if (records[j] == records[i])
                return -1;
        lowest = std::min(lowest, static_cast<std::size_t>(p));
    }

    if (count == 1) {
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(lowest));
        RecordPool::clear_bits(records[0], RecordPool::kInView);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            RecordPool::clear_bits(records[i], RecordPool::kInView);
        order_.erase(std::remove_if(order_.begin() + static_cast<std::ptrdiff_t>(lowest), order_.end(),
                         [this](RecordPool::Ref r) { return !tagged_in_view(pool_.record_of(r)); }),
            order_.end());
    }
    positions_valid_ = std::min(positions_valid_, lowest);

    for (std::size_t i = 0; i < count; ++i) {
        PRECORDCORE r = records[i];
        drop_emphasis_of(r);
        r->flRecordAttr &= ~static_cast<ULONG>(CRA_SELECTED | CRA_CURSORED);
        if (free_them)
            release_record(r);
    }
    notify([&](RecordStoreObserver& o) { o.records_removed(count); });
    if (old_selected != selected_ || old_cursored != cursored_)
        notify([&](RecordStoreObserver& o) { o.emphasis_changed(selected_, cursored_); });
    clamp_scroll();
    if (flags & CMA_INVALIDATE)
        invalidate();
    return static_cast<long>(order_.size());
}

void RecordStore::invalidate()
{
    notify([](RecordStoreObserver& o) { o.records_invalidated(); });
}

// ---- Sorting -----------------------------------------------------------------------------------

// The order check reads one key per record and stops at the first step down;
// only then are the keys gathered beside the records. Records that lie in
// memory in key order but for a few are put in order in place; a register in
// no order at all is radix sorted on its keys. Both are stable, like the
// comparison sort.
bool RecordStore::in_memory_key_order(SortKeyFn key)
{
    // Chunk by chunk in memory order, the records go to one ascending run per
    // chunk. A few that break a run (those made before the rest, say) are set
    // aside with their keys and merged back at the end; too many, or two equal
    // keys (put in item order, which memory order need not be), and the answer
    // is no. Only the records set aside and the last few of the run being read
    // are kept, and the item order is written once all have been checked.
    constexpr std::size_t kMostSetAside = 256;
    constexpr std::size_t kMostTakenBack = 8;
    const std::size_t n = order_.size();
    struct Run {
        unsigned long long first, last;
        std::size_t chunk;
    };
    std::vector<Run> runs;
    std::vector<Keyed<RecordPool::Ref>> aside;
    // The end of the run being read, as a ring. Each record set aside from it
    // costs it one, so with room for more than the most set aside and the most
    // looked back at, it always holds what a step looks back at.
    constexpr std::size_t kTail = 512;
    static_assert(kTail > kMostSetAside + 2 * kMostTakenBack + 2);
    std::vector<Keyed<RecordPool::Ref>> tail(kTail);
    std::size_t top = 0;  // where the next of the run goes in tail (mod kTail)
    std::size_t held = 0; // how many of the run's last tail holds
    std::size_t kept = 0; // records in runs, over every chunk
    auto unmark = [&] {
        for (const Keyed<RecordPool::Ref>& a : aside)
            RecordPool::clear_bits(pool_.record_of(a.record), RecordPool::kSetAside);
    };
    auto give_up = [&] {
        unmark();
        return false;
    };
    auto set_aside = [&](unsigned long long k, RecordPool::Ref ref) {
        RecordPool::add_bits(pool_.record_of(ref), RecordPool::kSetAside);
        aside.push_back({k, ref});
    };
    bool fits = true;
    for (std::size_t c = 0; c < pool_.chunk_count() && fits; ++c) {
        std::size_t length = 0; // of this chunk's run
        unsigned long long first = 0;
        pool_.each_in_chunk(c, [&](PRECORDCORE r, RecordPool::Ref ref) {
            if (!fits || !tagged_in_view(r))
                return;
            unsigned long long k = 0;
            if (!key(r, &k) || kept + aside.size() == n) {
                fits = false;
                return;
            }
            // The records at the run's end that this one would have to come
            // before are set aside, if they are few; otherwise this one is.
            std::size_t back = 0;
            while (back <= kMostTakenBack && back < length) {
                if (back >= held) {
                    fits = false; // cannot happen: see kTail
                    return;
                }
                const unsigned long long before = tail[(top + kTail - 1 - back) % kTail].key;
                if (before == k) {
                    fits = false;
                    return;
                }
                if (before < k)
                    break;
                ++back;
            }
            if (back > kMostTakenBack) {
                set_aside(k, ref);
            } else {
                for (; back > 0; --back) {
                    top = (top + kTail - 1) % kTail;
                    set_aside(tail[top].key, tail[top].record);
                    --held;
                    --length;
                    --kept;
                }
                if (length == 0)
                    first = k;
                tail[top] = {k, ref};
                top = (top + 1) % kTail;
                held = std::min(held + 1, kTail);
                ++length;
                ++kept;
            }
            if (aside.size() > kMostSetAside)
                fits = false;
        });
        if (fits && length > 0)
            runs.push_back({first, tail[(top + kTail - 1) % kTail].key, c});
        held = 0;
    }
    if (!fits || kept + aside.size() != n)
        return give_up();
    std::sort(runs.begin(), runs.end(), [](const Run& x, const Run& y) { return x.first < y.first; });
    for (std::size_t i = 1; i < runs.size(); ++i)
        if (runs[i].first <= runs[i - 1].last)
            return give_up();
    std::sort(aside.begin(), aside.end(),
        [](const Keyed<RecordPool::Ref>& x, const Keyed<RecordPool::Ref>& y) { return x.key < y.key; });
    for (std::size_t i = 1; i < aside.size(); ++i)
        if (aside[i].key == aside[i - 1].key)
            return give_up();

    // The runs in key order, the records set aside merged in. A record set
    // aside with the key of one in a run shows only now: the item order then
    // goes back as it was.
    std::size_t w = 0;
    std::size_t next_aside = 0;
    bool clash = false;
    for (const Run& run : runs) {
        pool_.each_in_chunk(run.chunk, [&](PRECORDCORE r, RecordPool::Ref ref) {
            if (clash || (RecordPool::bits(r) & RecordPool::kSetAside) || !tagged_in_view(r))
                return;
            if (next_aside < aside.size()) {
                unsigned long long k = 0;
                key(r, &k);
                for (; next_aside < aside.size() && aside[next_aside].key <= k; ++next_aside) {
                    if (aside[next_aside].key == k || w == n) {
                        clash = true;
                        return;
                    }
                    order_[w++] = aside[next_aside].record;
                }
            }
            if (w == n) {
                clash = true;
                return;
            }
            order_[w++] = ref;
        });
        if (clash)
            break;
    }
    for (; !clash && next_aside < aside.size() && w < n; ++next_aside)
        order_[w++] = aside[next_aside].record;
    unmark();
    if (clash || w != n || next_aside != aside.size()) {
        restore_item_order();
        return false;
    }
    return true;
}

void RecordStore::restore_item_order()
{
    pool_.each_in_memory_order([&](PRECORDCORE r, RecordPool::Ref ref) {
        if (tagged_in_view(r))
            order_[RecordPool::position(r)] = ref;
    });
}

bool RecordStore::keyed_sort(SortKeyFn key)
{
    const std::size_t n = order_.size();
    // At hand across the calls of key, which reach nothing of the store.
    const RecordPool::Ref* const refs = order_.data();
    unsigned char* const* const table = pool_.chunk_table();
    auto record = [refs, table](std::size_t i) { return RecordPool::record_in(table, refs[i]); };
    unsigned long long previous = 0;
    if (!key(record(0), &previous))
        return false;
    std::size_t first_out = 1;
    for (; first_out < n; ++first_out) {
        unsigned long long k = 0;
        if (!key(record(first_out), &k))
            return false;
        if (k < previous)
            break;
        previous = k;
    }
    if (first_out == n)
        return true;    // in order: nothing moves
    ensure_positions(); // the records hold their item positions, which break ties
    // The sorted keys become the item order; they are let go before the
    // observers redraw.
    using KeyedRef = Keyed<RecordPool::Ref>;
    auto take_order = [this, n](std::vector<KeyedRef>& keys) {
        for (std::size_t i = 0; i < n; ++i)
            order_[i] = keys[i].record;
        keys.clear();
        keys.shrink_to_fit();
        renumber_from(0);
        notify([](RecordStoreObserver& o) { o.records_reordered(); });
    };
    auto position = [this](
                        const KeyedRef& x) -> std::size_t { return RecordPool::position(pool_.record_of(x.record)); };

    if (first_out < n / 2) {
        // Much out of order, but the records may lie in memory in key order (a
        // register read from a file in no date order is made so, but for the
        // few made before the first out of order): then the memory order is
        // the item order, and no key is kept for the rest.
        if (in_memory_key_order(key)) {
            renumber_from(0);
            notify([](RecordStoreObserver& o) { o.records_reordered(); });
            return true;
        }
        // Otherwise the keys are read in the order the records lie in memory
        // (one pass, not a jump per record), radix sorted, and records of equal
        // keys put back in item order. The keys and the radix sort's scratch
        // (16 bytes a record each) are what records lying in no order cost.
        std::vector<KeyedRef> keys;
        keys.reserve(n);
        bool fits = true;
        pool_.each_in_memory_order([&](PRECORDCORE r, RecordPool::Ref ref) {
            unsigned long long k = 0;
            if (!fits || !tagged_in_view(r))
                return;
            if (!key(r, &k))
                fits = false;
            keys.push_back({k, ref});
        });
        if (!fits)
            return false;
        if (keys.size() == n) {
            {
                std::vector<KeyedRef> buffer;
                radix_sort_keys(keys, buffer);
            }
            auto by_position = [&](const KeyedRef& a, const KeyedRef& b) { return position(a) < position(b); };
            for (std::size_t i = 0; i < n;) {
                std::size_t j = i + 1;
                while (j < n && keys[j].key == keys[i].key)
                    ++j;
                if (j - i > 1)
                    std::sort(keys.begin() + static_cast<std::ptrdiff_t>(i),
                        keys.begin() + static_cast<std::ptrdiff_t>(j), by_position);
                i = j;
            }
            take_order(keys);
            return true;
        }
    }

    // In item order, the keys beside the records (and the sorts' scratch): a
    // full second order, for records that lie in memory in no useful order.
    std::vector<KeyedRef> keys(n);
    std::size_t descents = 0;
    // Records out of order may lie anywhere in memory: those a few steps ahead
    // are asked for early.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(record(i + kAhead), 0);
        unsigned long long k = 0;
        if (!key(record(i), &k))
            return false;
        keys[i].key = k;
        keys[i].record = refs[i];
        if (i > 0 && keys[i].key < keys[i - 1].key)
            ++descents;
    }
    if (descents <= n / 16) {
        auto cmp = [](const KeyedRef& a, const KeyedRef& b) -> int {
            return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
        };
        adaptive_stable_sort(keys, cmp, position);
    } else {
        std::vector<KeyedRef> buffer;
        radix_sort_keys(keys, buffer);
    }
    take_order(keys);
    return true;
}

void RecordStore::sort(PFNSORT compare, PVOID storage)
{
    if (!compare || order_.size() < 2)
        return;
    if (SortKeyFn key = sort_key_of(compare); key && keyed_sort(key))
        return;
    ensure_positions(); // the records hold their original positions, which break ties
    // The comparison sort works on the item order itself; when much is out of
    // order, adaptive_stable_sort's merge sort takes a second order as scratch.
    auto cmp = [this, compare, storage](RecordPool::Ref a, RecordPool::Ref b) -> int {
        return compare(pool_.record_of(a), pool_.record_of(b), storage);
    };
    auto ordinal = [this](RecordPool::Ref r) -> std::size_t { return RecordPool::position(pool_.record_of(r)); };
    if (adaptive_stable_sort(order_, cmp, ordinal)) {
        renumber_from(0);
        notify([](RecordStoreObserver& o) { o.records_reordered(); });
    }
}

// ---- Emphasis -------------------------------------------------------------------------------------

bool RecordStore::set_emphasis(PRECORDCORE record, bool on, unsigned long attributes)
{
    if (!contains(record))
        return false;
    PRECORDCORE old_selected = selected_;
    PRECORDCORE old_cursored = cursored_;
    const ULONG bits = static_cast<ULONG>(attributes);
    if (on) {
        if ((bits & CRA_SELECTED) && selected_ != record) {
            if (selected_)
                selected_->flRecordAttr &= ~static_cast<ULONG>(CRA_SELECTED);
            selected_ = record;
        }
        if ((bits & CRA_CURSORED) && cursored_ != record) {
            if (cursored_)
                cursored_->flRecordAttr &= ~static_cast<ULONG>(CRA_CURSORED);
            cursored_ = record;
        }
        record->flRecordAttr |= bits;
    } else {
        if ((bits & CRA_SELECTED) && selected_ == record)
            selected_ = nullptr;
        if ((bits & CRA_CURSORED) && cursored_ == record)
            cursored_ = nullptr;
        record->flRecordAttr &= ~bits;
    }
    if (old_selected != selected_ || old_cursored != cursored_ || (bits & ~(CRA_SELECTED | CRA_CURSORED)))
        notify([&](RecordStoreObserver& o) { o.emphasis_changed(selected_, cursored_); });
    return true;
}

PRECORDCORE RecordStore::query_emphasis(PRECORDCORE after, unsigned long attributes) const
{
    const ULONG bits = static_cast<ULONG>(attributes);
    if (bits == 0)
        return nullptr;
    long from = -1;
    if (after) {
        from = position_of(after);
        if (from < 0)
            return nullptr;
    }
    if ((bits & ~static_cast<ULONG>(CRA_SELECTED | CRA_CURSORED)) == 0) {
        // Selection and cursor are tracked: no walk needed.
        PRECORDCORE candidate = (bits & CRA_SELECTED) ? selected_ : cursored_;
        if (!candidate || (candidate->flRecordAttr & bits) != bits)
            return nullptr;
        if (after && position_of(candidate) <= from)
            return nullptr;
        return candidate;
    }
    for (std::size_t i = static_cast<std::size_t>(from + 1); i < order_.size(); ++i)
        if ((at(i)->flRecordAttr & bits) == bits)
            return at(i);
    return nullptr;
}

// ---- Teardown ------------------------------------------------------------------------------------------

void RecordStore::clear()
{
    const bool had_records = !order_.empty();
    order_.clear();
    order_.shrink_to_fit();
    positions_valid_ = 0;
    selected_ = cursored_ = nullptr;
    scroll_ = 0;
    pool_.release_everything(); // also the records allocated but never inserted
    columns_.clear();
    fields_.clear();
    info_.pFieldInfoLast = nullptr;
    info_.pFieldInfoObject = nullptr;
    if (had_records)
        notify([](RecordStoreObserver& o) { o.records_reset(); });
}

} // namespace pm::container

void CnrSetSortKey(PFNSORT pfnCompare, PFNSORTKEY pfnKey)
{
    pm::container::set_sort_key(pfnCompare, pfnKey);
}
