// The record store on its own: allocation, item order, removal, sorting,
// selection, columns, settings and what observers hear.
#include "platform/container/record_pool.h"
#include "platform/container/record_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using pm::container::RecordPool;
using pm::container::RecordStore;
using pm::container::RecordStoreObserver;

namespace {

// A record with one key and a label, as a program would lay one out.
struct Rec {
    // Must come first, so that a pointer to the header is also a pointer to the Rec.
    MINIRECORDCORE rc;
    int key;
    // Names the record in the expected orders. Tests that sort usually number it by insertion,
    // which makes the order of equal keys visible.
    int label;
};

// Valid only for records allocated with room for a whole Rec; the tests that ask for fewer or
// unrelated bytes do not read a key or label through it.
Rec* as_rec(PRECORDCORE p)
{
    return reinterpret_cast<Rec*>(p);
}

// The count has to agree with the number of chained records the caller wants inserted. Several
// tests replace pRecordOrder afterwards to insert elsewhere.
RECORDINSERT at_end(ULONG count = 1)
{
    RECORDINSERT ri{};
    ri.cb = sizeof ri;
    ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_END));
    ri.zOrder = CMA_TOP;
    ri.cRecordsInsert = count;
    return ri;
}

// Key and label are written before the insert, because a store with a sort function compares the
// new record while inserting it.
Rec* add(RecordStore& s, int key, int label)
{
    PRECORDCORE p = s.allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE), 1);
    EXPECT_NE(p, nullptr);
    as_rec(p)->key = key;
    as_rec(p)->label = label;
    EXPECT_TRUE(s.insert(p, at_end()));
    return as_rec(p);
}

// The callback is a plain function without state of its own, so the count is global. Tests that
// check it set it to 0 right before sorting.
int sort_calls = 0;
SHORT by_key(PMINIRECORDCORE a, PMINIRECORDCORE b, PVOID)
{
    ++sort_calls;
    const int ka = as_rec(a)->key, kb = as_rec(b)->key;
    return static_cast<SHORT>(ka < kb ? -1 : (ka > kb ? 1 : 0));
}

// Walks forward with next until null. Together with labels_backwards it shows that the links of
// neighbours agree in both directions.
std::vector<int> labels(const RecordStore& s)
{
    std::vector<int> out;
    for (PRECORDCORE p = s.first(); p; p = s.next(p))
        out.push_back(as_rec(p)->label);
    return out;
}

// Walks from the last record to the first and puts each label in front, so the result reads in
// forward order and can be compared directly with labels.
std::vector<int> labels_backwards(const RecordStore& s)
{
    std::vector<int> out;
    for (PRECORDCORE p = s.last(); p; p = s.previous(p))
        out.insert(out.begin(), as_rec(p)->label);
    return out;
}

// Turns each notification into a short text, so a test can compare the whole sequence, including
// calls that should not have come. It must be registered after the preparation whose events do not
// matter.
struct Recorder : RecordStoreObserver {
    std::vector<std::string> events;
    void records_inserted(std::size_t first, std::size_t count) override
    {
        events.push_back("inserted " + std::to_string(first) + " " + std::to_string(count));
    }
    void records_removed(std::size_t count) override { events.push_back("removed " + std::to_string(count)); }
    void records_reset() override { events.push_back("reset"); }
    void records_invalidated() override { events.push_back("invalidated"); }
    void records_reordered() override { events.push_back("reordered"); }
    // Reads the label of the selected record, so it is only for stores whose records are of type
    // Rec. The cursored record is not recorded.
    void emphasis_changed(PRECORDCORE selected, PRECORDCORE) override
    {
        events.push_back(std::string("emphasis ") + (selected ? std::to_string(as_rec(selected)->label) : "none"));
    }
    void columns_changed() override { events.push_back("columns"); }
    void info_changed() override { events.push_back("info"); }
    void scroll_changed(long offset) override { events.push_back("scroll " + std::to_string(offset)); }
};

} // namespace

TEST(RecordStore, AllocatedRecordIsZeroedWithHeaderSizeAndNotInView)
{
    RecordStore s;
    PRECORDCORE p = s.allocate_records(100, 1);
    ASSERT_NE(p, nullptr);
    // The size field holds the size of the header alone, without the 100 bytes asked for behind
    // it.
    EXPECT_EQ(p->cb, sizeof(MINIRECORDCORE));
    const auto* bytes = reinterpret_cast<const unsigned char*>(p) + sizeof(MINIRECORDCORE);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(s.size(), 0u);
    // A record has two separate states: known to the store from allocation on, and in the view
    // only once inserted.
    EXPECT_FALSE(s.contains(p));
    EXPECT_TRUE(s.is_record(p));
    EXPECT_TRUE(s.free_records(&p, 1));
    EXPECT_EQ(s.pool().live(), 0u);
}

TEST(RecordStore, ReusedRecordIsZeroedAgain)
{
    RecordStore s;
    PRECORDCORE keep = s.allocate_records(24, 1); // keeps the pool from emptying
    PRECORDCORE p = s.allocate_records(24, 1);
    // Dirties the whole body before giving the record back, so leftovers would be seen if the
    // memory were handed out again without being cleared.
    std::memset(reinterpret_cast<unsigned char*>(p) + sizeof(MINIRECORDCORE), 0xab, 24);
    ASSERT_TRUE(s.free_records(&p, 1));
    PRECORDCORE q = s.allocate_records(24, 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(q) + sizeof(MINIRECORDCORE);
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    PRECORDCORE both[] = {keep, q};
    EXPECT_TRUE(s.free_records(both, 2));
}

TEST(RecordStore, AllocatesChainsAndRefusesOversizedRecords)
{
    RecordStore s;
    PRECORDCORE first = s.allocate_records(8, 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->preccNextRecord, nullptr);
    ASSERT_NE(first->preccNextRecord->preccNextRecord, nullptr);
    EXPECT_EQ(first->preccNextRecord->preccNextRecord->preccNextRecord, nullptr);
    // The chain holds three records and the count says three, so they go in together and keep the
    // order of the chain.
    RECORDINSERT ri = at_end(3);
    EXPECT_TRUE(s.insert(first, ri));
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.at(1), first->preccNextRecord);

    // A record beyond the size limit gives null, and so does a count of zero. Neither is an empty
    // chain the caller could walk.
    EXPECT_EQ(s.allocate_records(10 * 1024 * 1024, 1), nullptr);
    EXPECT_EQ(s.allocate_records(8, 0), nullptr);
}

TEST(RecordStore, InsertAtEndFirstAndAfterARecordKeepsNeighboursRight)
{
    RecordStore s;
    add(s, 0, 1);
    add(s, 0, 2);
    PRECORDCORE p = s.allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE), 1);
    as_rec(p)->label = 0;
    RECORDINSERT ri = at_end();
    ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_FIRST));
    ASSERT_TRUE(s.insert(p, ri));
    PRECORDCORE q = s.allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE), 1);
    as_rec(q)->label = 9;
    // By now label 0 stands in front, so position 1 is label 1 and the new record goes between
    // labels 1 and 2.
    ri.pRecordOrder = s.at(1); // after label 1
    ASSERT_TRUE(s.insert(q, ri));
    EXPECT_EQ(labels(s), (std::vector<int>{0, 1, 9, 2}));
    // An insert in the middle that mended only one direction would pass the forward walk and fail
    // here.
    EXPECT_EQ(labels_backwards(s), labels(s));
    EXPECT_EQ(s.position_of(q), 2);
    EXPECT_EQ(s.previous(s.first()), nullptr);
    EXPECT_EQ(s.next(s.last()), nullptr);
}

TEST(RecordStore, RefusesToInsertTwiceOrAfterAStranger)
{
    RecordStore s;
    Rec* a = add(s, 0, 1);
    // The record is already in the view. Accepting it again would give one record two positions.
    EXPECT_FALSE(s.insert(&a->rc, at_end()));
    EXPECT_EQ(s.size(), 1u);

    PRECORDCORE p = s.allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE), 1);
    // The store knows this record, but it has no position, so nothing can be inserted after it.
    PRECORDCORE stranger = s.allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE), 1); // not inserted
    RECORDINSERT ri = at_end();
    ri.pRecordOrder = stranger;
    EXPECT_FALSE(s.insert(p, ri));
    EXPECT_FALSE(s.contains(p));
    EXPECT_TRUE(s.insert(p, at_end())); // still insertable

    // This one lives on the stack and was never allocated by the store, so every lookup has to
    // turn it away: no neighbour, and position -1.
    Rec outside{};
    EXPECT_FALSE(s.insert(&outside.rc, at_end()));
    EXPECT_EQ(s.next(&outside.rc), nullptr);
    EXPECT_EQ(s.position_of(&outside.rc), -1);
    EXPECT_TRUE(s.free_records(&stranger, 1));
}

// A batch goes in whole at its place, first or after a record; a batch with a
// record already in the view partway along its chain puts nothing in, and its
// records before that one can go in afterwards.
TEST(RecordStore, BatchGoesInWholeOrNotAtAll)
{
    RecordStore s;
    add(s, 0, 1);
    add(s, 0, 2);
    // Makes an allocated chain of the given length and numbers its labels upward from the first,
    // without inserting it.
    auto chain = [&s](int label, ULONG count) {
        PRECORDCORE first = s.allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE), count);
        int l = label;
        for (PRECORDCORE p = first; p; p = p->preccNextRecord)
            as_rec(p)->label = l++;
        return first;
    };
    RECORDINSERT ri = at_end(3);
    // From 1, 2 the first batch makes 1, 10, 11, 12, 2. The second goes in front of that, its own
    // order kept.
    ri.pRecordOrder = s.at(0); // after label 1
    ASSERT_TRUE(s.insert(chain(10, 3), ri));
    ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_FIRST));
    ASSERT_TRUE(s.insert(chain(20, 3), ri));
    const std::vector<int> before{20, 21, 22, 1, 10, 11, 12, 2};
    EXPECT_EQ(labels(s), before);
    EXPECT_EQ(labels_backwards(s), before);

    PRECORDCORE bad = chain(30, 2);
    // Links a record of the view on as third in the chain, so the fault is met only after two good
    // records. Both must be left out again.
    bad->preccNextRecord->preccNextRecord = s.at(5); // label 11, in the view
    ri = at_end(3);
    EXPECT_FALSE(s.insert(bad, ri));
    EXPECT_EQ(labels(s), before);
    EXPECT_EQ(labels_backwards(s), before);
    EXPECT_FALSE(s.contains(bad));
    EXPECT_FALSE(s.contains(bad->preccNextRecord));
    // The second record was linked on to label 11 above, so it is the count of 2 that bounds this
    // batch.
    ASSERT_TRUE(s.insert(bad, at_end(2)));
    EXPECT_EQ(labels(s), (std::vector<int>{20, 21, 22, 1, 10, 11, 12, 2, 30, 31}));
    // Position and item order must agree for each record, also after the refused batch and the one
    // that followed it.
    for (std::size_t i = 0; i < s.size(); ++i)
        ASSERT_EQ(s.position_of(s.at(i)), static_cast<long>(i));
}

TEST(RecordStore, RemovesFirstMiddleLastAndOnly)
{
    RecordStore s;
    Rec* r[5];
    for (int i = 0; i < 5; ++i)
        r[i] = add(s, 0, i);
    // Removes from the middle, then the front, then the end, since each case has different
    // neighbours to mend.
    PRECORDCORE one = &r[2]->rc;
    EXPECT_EQ(s.remove(&one, 1, CMA_FREE), 4);
    EXPECT_EQ(labels(s), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(labels_backwards(s), labels(s));
    one = &r[0]->rc;
    EXPECT_EQ(s.remove(&one, 1, CMA_FREE), 3);
    EXPECT_EQ(labels(s), (std::vector<int>{1, 3, 4}));
    one = &r[4]->rc;
    EXPECT_EQ(s.remove(&one, 1, CMA_FREE), 2);
    EXPECT_EQ(labels(s), (std::vector<int>{1, 3}));
    // Label 3 began at position 3. Its position must follow the removals in front of it and is now
    // 1.
    EXPECT_EQ(s.position_of(&r[3]->rc), 1);
    // The array lists the later record first: the order of the records to remove need not be their
    // item order.
    PRECORDCORE two[] = {&r[3]->rc, &r[1]->rc};
    EXPECT_EQ(s.remove(two, 2, CMA_FREE), 0);
    EXPECT_EQ(s.first(), nullptr);
    EXPECT_EQ(s.pool().live(), 0u);
}

TEST(RecordStore, RemoveOfAStrangerOrARepeatedRecordRemovesNothing)
{
    RecordStore s;
    Rec* a = add(s, 0, 1);
    Rec* b = add(s, 0, 2);
    PRECORDCORE loose = s.allocate_records(8, 1);
    PRECORDCORE mixed[] = {&a->rc, loose};
    // The first entry is valid and the second is not in the view. The result is -1 and nothing is
    // removed, not even the valid one.
    EXPECT_EQ(s.remove(mixed, 2, CMA_FREE), -1);
    // Taking the same record twice would free it twice, so a repeat makes the whole call fail.
    PRECORDCORE twice[] = {&b->rc, &b->rc};
    EXPECT_EQ(s.remove(twice, 2, CMA_FREE), -1);
    EXPECT_EQ(labels(s), (std::vector<int>{1, 2}));
    // Without CMA_FREE the record leaves the view but stays the program's.
    PRECORDCORE one = &a->rc;
    EXPECT_EQ(s.remove(&one, 1, 0), 1);
    EXPECT_FALSE(s.contains(one));
    EXPECT_TRUE(s.is_record(one));
    EXPECT_TRUE(s.insert(one, at_end()));
    EXPECT_EQ(labels(s), (std::vector<int>{2, 1}));
    EXPECT_TRUE(s.free_records(&loose, 1));
}

TEST(RecordStore, RemovingAllWithFreeReleasesEveryRecordAndItsMemory)
{
    RecordStore s;
    for (int i = 0; i < 20000; ++i)
        add(s, i, i);
    EXPECT_EQ(s.pool().live(), 20000u);
    // Shows that memory was in use, so the zero after the removal means something.
    EXPECT_GT(s.pool().mapped_bytes(), 0u);
    // No array and a count of 0 stand for all records. With the last one gone the pool gives back
    // its memory as well.
    EXPECT_EQ(s.remove(nullptr, 0, CMA_FREE), 0);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.pool().live(), 0u);
    EXPECT_EQ(s.pool().mapped_bytes(), 0u);
    // And the store works again afterwards.
    add(s, 1, 7);
    EXPECT_EQ(labels(s), (std::vector<int>{7}));
}

TEST(RecordStore, SortIsStableAndKeepsNeighboursRight)
{
    RecordStore s;
    const int keys[] = {3, 1, 2, 1, 3, 2, 1};
    for (int i = 0; i < 7; ++i)
        add(s, keys[i], i);
    s.sort(by_key, nullptr);
    // Key 1 belongs to labels 1, 3, 6, key 2 to labels 2, 5 and key 3 to labels 0, 4. Within each
    // key the labels ascend, as they were inserted.
    EXPECT_EQ(labels(s), (std::vector<int>{1, 3, 6, 2, 5, 0, 4}));
    EXPECT_EQ(labels_backwards(s), labels(s));
    // Positions are looked up after the sort, so any left from before it would show here.
    for (std::size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(s.position_of(s.at(i)), static_cast<long>(i));
}

TEST(RecordStore, SortOfRecordsInOrderComparesEachNeighbourOnceAndReportsNoChange)
{
    RecordStore s;
    Recorder rec;
    // Halving gives each key twice, so ties must count as being in order too.
    for (int i = 0; i < 1000; ++i)
        add(s, i / 2, i);
    // Registered only after the records are in, so the list holds nothing but what the sort itself
    // reports.
    s.add_observer(&rec);
    sort_calls = 0;
    s.sort(by_key, nullptr);
    // A thousand records have 999 neighbouring pairs, and one comparison for each is enough to
    // find that nothing has to move.
    EXPECT_EQ(sort_calls, 999);
    // Since nothing moved, observers are not told to redraw or to read the order again.
    EXPECT_TRUE(rec.events.empty());
}

TEST(RecordStore, SortAfterOneRecordAppendedWithTheSmallestKey)
{
    RecordStore s;
    Recorder rec;
    for (int i = 0; i < 1000; ++i)
        add(s, 10 + i, i);
    add(s, 0, 1000);
    s.add_observer(&rec);
    sort_calls = 0;
    s.sort(by_key, nullptr);
    // The bound of 4004 is linear. An ordinary merge sort would need around 1001 times 10
    // comparisons.
    EXPECT_LT(sort_calls, 4 * 1001);
    std::vector<int> expected{1000};
    for (int i = 0; i < 1000; ++i)
        expected.push_back(i);
    EXPECT_EQ(labels(s), expected);
    // One event for the whole sort, not one for each record that changed its place.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"reordered"}));
    EXPECT_EQ(s.position_of(s.at(500)), 500);
}

TEST(RecordStore, SortAfterRemovalUsesTheCurrentOrder)
{
    RecordStore s;
    Rec* r[6];
    const int keys[] = {5, 1, 1, 4, 1, 0};
    for (int i = 0; i < 6; ++i)
        r[i] = add(s, keys[i], i);
    PRECORDCORE one = &r[1]->rc;
    s.remove(&one, 1, CMA_FREE); // positions behind it are now stale
    // The sort has to start from the order without label 1. The keys left are 5, 1, 4, 1, 0 for
    // labels 0, 2, 3, 4, 5, which gives labels 5, 2, 4, 3, 0.
    s.sort(by_key, nullptr);
    EXPECT_EQ(labels(s), (std::vector<int>{5, 2, 4, 3, 0}));
}

TEST(RecordStore, SingleSelectionAndCursor)
{
    RecordStore s;
    Recorder rec;
    Rec* a = add(s, 0, 1);
    Rec* b = add(s, 0, 2);
    Rec* c = add(s, 0, 3);
    s.add_observer(&rec);
    EXPECT_EQ(s.query_emphasis(nullptr, CRA_SELECTED), nullptr);
    EXPECT_TRUE(s.set_emphasis(&a->rc, true, CRA_SELECTED | CRA_CURSORED));
    // Selecting b takes both bits away from a, since at most one record is selected and one has
    // the cursor.
    EXPECT_TRUE(s.set_emphasis(&b->rc, true, CRA_SELECTED | CRA_CURSORED));
    EXPECT_EQ(s.selected(), &b->rc);
    EXPECT_EQ(s.cursored(), &b->rc);
    // The bits in the records themselves must follow the store's own idea of the selection,
    // because a program may read them directly.
    EXPECT_EQ(a->rc.flRecordAttr & (CRA_SELECTED | CRA_CURSORED), 0u);
    EXPECT_EQ(b->rc.flRecordAttr & (CRA_SELECTED | CRA_CURSORED), static_cast<ULONG>(CRA_SELECTED | CRA_CURSORED));
    EXPECT_EQ(s.query_emphasis(nullptr, CRA_SELECTED), &b->rc);
    // With a start record the search begins behind it, so b is found from a, but not from c, which
    // comes later.
    EXPECT_EQ(s.query_emphasis(&a->rc, CRA_SELECTED), &b->rc);  // after a: b is later
    EXPECT_EQ(s.query_emphasis(&c->rc, CRA_SELECTED), nullptr); // nothing selected after c
    // Each call changed two bits but is reported once. Clearing a while selecting b brings no
    // event of its own.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"emphasis 1", "emphasis 2"}));

    // Another attribute bit is found by walking.
    EXPECT_TRUE(s.set_emphasis(&c->rc, true, CRA_INUSE));
    EXPECT_EQ(s.query_emphasis(nullptr, CRA_INUSE), &c->rc);

    PRECORDCORE one = &b->rc;
    s.remove(&one, 1, CMA_FREE);
    // Selection and cursor must not outlive their record, or the store would hold a pointer to
    // freed memory.
    EXPECT_EQ(s.selected(), nullptr);
    EXPECT_EQ(s.cursored(), nullptr);
    EXPECT_EQ(s.query_emphasis(nullptr, CRA_SELECTED), nullptr);
    // The variable still holds the address of the freed record. Only its value is passed, and the
    // store has to refuse it.
    EXPECT_FALSE(s.set_emphasis(one, true, CRA_SELECTED)) << "a removed record cannot be selected";

    EXPECT_TRUE(s.set_emphasis(&a->rc, true, CRA_SELECTED));
    EXPECT_TRUE(s.set_emphasis(&a->rc, false, CRA_SELECTED));
    EXPECT_EQ(s.selected(), nullptr);
}

TEST(RecordStore, ColumnsInsertRemoveAndTheLastLeftColumn)
{
    RecordStore s;
    Recorder rec;
    s.add_observer(&rec);
    PFIELDINFO first = s.allocate_fields(7);
    ASSERT_NE(first, nullptr);
    // Keeps the pointers in chain order, so the expected order can still be named by index after
    // columns have been removed.
    std::vector<PFIELDINFO> chain;
    for (PFIELDINFO f = first; f; f = f->pNextFieldInfo) {
        EXPECT_EQ(f->cb, sizeof(FIELDINFO));
        chain.push_back(f);
    }
    ASSERT_EQ(chain.size(), 7u);
    FIELDINFOINSERT fii{};
    fii.cb = sizeof fii;
    fii.pFieldInfoOrder = reinterpret_cast<PFIELDINFO>(static_cast<ULONG_PTR>(CMA_FIRST));
    fii.fInvalidateFieldInfo = TRUE;
    fii.cFieldInfoInsert = 7;
    EXPECT_EQ(s.insert_fields(first, fii), 7);
    EXPECT_EQ(s.columns(), chain);
    // The chain is already in place, so nothing is added; the 0 here is a refusal and not a count
    // of columns.
    EXPECT_EQ(s.insert_fields(first, fii), 0) << "already inserted";
    EXPECT_EQ(s.query_field(nullptr, CMA_FIRST), chain[0]);
    EXPECT_EQ(s.query_field(chain[2], CMA_NEXT), chain[3]);
    EXPECT_EQ(s.query_field(chain[0], CMA_PREV), nullptr);

    CNRINFO info{};
    info.cb = sizeof info;
    info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
    info.pFieldInfoLast = chain[2];
    info.xVertSplitbar = 323;
    EXPECT_TRUE(s.set_info(info, CMA_FLWINDOWATTR | CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR));
    CNRINFO out{};
    EXPECT_EQ(s.query_info(&out, sizeof out), sizeof out);
    EXPECT_EQ(out.pFieldInfoLast, chain[2]);
    EXPECT_EQ(out.xVertSplitbar, 323);
    EXPECT_EQ(out.flWindowAttr, static_cast<ULONG>(CV_DETAIL | CA_DETAILSVIEWTITLES));
    EXPECT_EQ(out.cFields, 7u);
    EXPECT_EQ(out.cRecords, 0u);

    // A last column that is not one of the columns is refused.
    CNRINFO wrong = info;
    // A column made on the stack is not one of the store's. Since the call is refused, the earlier
    // setting has to stay as it was.
    FIELDINFO foreign{};
    wrong.pFieldInfoLast = &foreign;
    EXPECT_FALSE(s.set_info(wrong, CMA_PFIELDINFOLAST));
    EXPECT_EQ(s.info().pFieldInfoLast, chain[2]);

    EXPECT_EQ(s.remove_fields(&chain[2], 1, CMA_FREE), 6);
    // The removed column was the last on the left. Its pointer is dropped from the settings, as it
    // would otherwise refer to freed memory.
    EXPECT_EQ(s.info().pFieldInfoLast, nullptr);
    // The chain through pNextFieldInfo is mended as well, so it leads from the second column
    // straight to the fourth.
    EXPECT_EQ(chain[1]->pNextFieldInfo, chain[3]);
    EXPECT_EQ(s.remove_fields(nullptr, 0, CMA_FREE), 0);
    EXPECT_TRUE(s.columns().empty());
    EXPECT_EQ(rec.events.front(), "columns");
}

TEST(RecordStore, QueryInfoCopiesNoMoreThanAsked)
{
    RecordStore s;
    add(s, 0, 1);
    add(s, 0, 2);
    // Eight bytes longer than the structure and filled with a pattern, so a write beyond the
    // amount asked for can be seen.
    unsigned char buf[sizeof(CNRINFO) + 8];
    std::memset(buf, 0x5a, sizeof buf);
    EXPECT_EQ(s.query_info(reinterpret_cast<CNRINFO*>(buf), 8), 8u);
    // Index 8 is the first byte behind the eight that were asked for and must still hold the
    // pattern.
    EXPECT_EQ(buf[8], 0x5a);
    CNRINFO full{};
    s.query_info(&full, sizeof full);
    EXPECT_EQ(full.cRecords, 2u);
    EXPECT_EQ(full.cb, sizeof(CNRINFO));
}

TEST(RecordStore, ObserversHearInsertsRemovalsAndResets)
{
    RecordStore s;
    Recorder rec;
    s.add_observer(&rec);
    Rec* a = add(s, 0, 1);
    add(s, 0, 2);
    PRECORDCORE one = &a->rc;
    // CMA_INVALIDATE adds a second event to this one call: the removal and then the repaint. The
    // next line brings another repaint event of its own.
    s.remove(&one, 1, CMA_FREE | CMA_INVALIDATE);
    s.invalidate();
    s.remove(nullptr, 0, CMA_FREE);
    // From here on the observer is no longer told anything, so the insert of label 3 is missing
    // from the expected list.
    s.remove_observer(&rec);
    add(s, 0, 3);
    EXPECT_EQ(rec.events,
        (std::vector<std::string>{"inserted 0 1", "inserted 1 1", "removed 1", "invalidated", "invalidated", "reset"}));
}

TEST(RecordStore, ClearFreesRecordsInAndOutOfTheView)
{
    RecordStore s;
    add(s, 0, 1);
    // Records and columns that were allocated but not inserted are in no order, so clear cannot
    // find them by walking the view.
    s.allocate_records(16, 4); // never inserted
    s.allocate_fields(3);
    s.clear();
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.pool().live(), 0u);
    EXPECT_EQ(s.pool().mapped_bytes(), 0u);
    EXPECT_TRUE(s.columns().empty());
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The second test
// is nested because a compiler without __has_feature could not parse the call in the same
// condition.
#define POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_ASAN 1
#endif
#endif

#ifdef POOL_TEST_ASAN
// The sanitizer build sees a freed record used, although the pool keeps it.
TEST(RecordStoreDeathTest, UseOfAFreedRecordIsCaught)
{
    RecordStore s;
    PRECORDCORE keep = s.allocate_records(64, 1); // the pool stays mapped
    PRECORDCORE p = s.allocate_records(64, 1);
    ASSERT_TRUE(s.free_records(&p, 1));
    // Points behind the header into the body. The volatile type keeps the compiler from dropping a
    // read whose value is not used.
    auto* body = reinterpret_cast<volatile unsigned char*>(p) + sizeof(MINIRECORDCORE);
    // The read happens in a child process that is expected to die with this message, so the test
    // itself goes on and can free the other record.
    EXPECT_DEATH((void)*body, "use-after-poison");
    EXPECT_TRUE(s.free_records(&keep, 1));
}
#endif

TEST(RecordStore, WithASortFunctionInsertedRecordsGoToTheirPlace)
{
    RecordStore s;
    CNRINFO info{};
    // The function is stored in a plain pointer member and takes effect for the inserts that
    // follow.
    info.pSortRecord = reinterpret_cast<PVOID>(by_key);
    ASSERT_TRUE(s.set_info(info, CMA_PSORTRECORD));
    const int keys[] = {5, 1, 3, 1, 9, 0};
    // add asks for the end each time, but the sort function decides. The second key 1 (label 3)
    // goes behind the first (label 1), and the final key 0 goes to the front.
    for (int i = 0; i < 6; ++i)
        add(s, keys[i], i);
    // Equal keys keep their order of insertion.
    EXPECT_EQ(labels(s), (std::vector<int>{5, 1, 3, 2, 0, 4}));
    EXPECT_EQ(labels_backwards(s), labels(s));
}

namespace {

// Kept apart from sort_calls, so a sort by plain key cannot disturb the count of calls that should
// not happen.
int packed_compare_calls = 0;
// Orders exactly as by_key does, but is a function of its own: the packed key is registered for
// this one, while by_key has none here and so gives the comparison sort to check against.
SHORT by_key_with_packed_key(PMINIRECORDCORE a, PMINIRECORDCORE b, PVOID)
{
    ++packed_compare_calls;
    const int ka = as_rec(a)->key, kb = as_rec(b)->key;
    return static_cast<SHORT>(ka < kb ? -1 : (ka > kb ? 1 : 0));
}

// The key of by_key_with_packed_key; keys of 1000 and more do not fit.
BOOL packed_key(const MINIRECORDCORE* r, unsigned long long* key)
{
    // The sign bit is flipped below so that unsigned order matches signed order: -5 becomes
    // 0x7FFFFFFB, 0 becomes 0x80000000 and 1 becomes 0x80000001.
    const int k = reinterpret_cast<const Rec*>(r)->key;
    // Refusing large keys gives the tests a way to force the fall back to the comparison with a
    // single record.
    if (k >= 1000)
        return FALSE;
    *key = static_cast<unsigned long long>(static_cast<unsigned>(k) ^ 0x80000000u);
    return TRUE;
}

} // namespace

// A sort with a packed key gives exactly the order of the comparison sort, stable
// ties included, whether the records are in order, nearly so or in none, and
// falls back to the comparison when a key does not fit; it never calls the
// comparison when every key fits.
TEST(RecordStore, PackedKeySortOrdersExactlyAsTheComparison)
{
    // Ties the key function to the comparison function. A later sort finds it through the
    // comparison it is given.
    CnrSetSortKey(by_key_with_packed_key, packed_key);
    struct Case {
        const char* name;
        // The cases use lambdas without captures, which convert to this plain function pointer.
        int (*key)(int i);
    };
    // Except in the last case, the keys stay below the limit of packed_key for 3000 records: the
    // first reaches 2999 / 3 = 999, the descending one starts at 900.
    const Case cases[] = {
        {"in order", [](int i) { return i / 3; }},
        {"one moved", [](int i) { return i == 1500 ? -5 : i / 4; }},
        {"a few moved", [](int i) { return i % 97 == 0 ? 500 - i / 7 : i / 4; }},
        {"no order, many ties", [](int i) { return static_cast<int>((i * 7919L) % 61) - 30; }},
        {"descending", [](int i) { return 900 - i / 4; }},
        {"a key that does not fit", [](int i) { return i == 10 ? 5000 : static_cast<int>((i * 31L) % 101); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both stores receive the same keys and labels, one to be sorted by packed keys and the
        // other by comparison. Equal labels then mean the same order, ties included.
        RecordStore packed, plain;
        for (int i = 0; i < 3000; ++i) {
            add(packed, c.key(i), i);
            add(plain, c.key(i), i);
        }
        packed_compare_calls = 0;
        packed.sort(by_key_with_packed_key, nullptr);
        // Goes by the name of the case, so renaming the last case means changing this text as
        // well.
        const bool fits = std::string(c.name) != "a key that does not fit";
        // Checks both directions: no comparison at all when every key fits, and at least one when
        // a key does not.
        EXPECT_EQ(packed_compare_calls == 0, fits);
        plain.sort(by_key, nullptr);
        EXPECT_EQ(labels(packed), labels(plain));
        EXPECT_EQ(labels_backwards(packed), labels(plain));
        for (std::size_t i = 0; i < packed.size(); ++i)
            ASSERT_EQ(packed.position_of(packed.at(i)), static_cast<long>(i));
    }
}

// Records whose item order is not the order they lie in memory (each inserted in
// front): the packed sort still keeps records of equal keys in item order.
TEST(RecordStore, PackedKeySortKeepsItemOrderOfEqualKeysWhateverTheMemoryOrder)
{
    CnrSetSortKey(by_key_with_packed_key, packed_key);
    RecordStore packed, plain;
    // Each record goes in front of those made before it, so item order is the reverse of the order
    // of allocation. For equal keys the labels must then descend; ties settled by address or by
    // age would come out the other way round.
    RECORDINSERT front = at_end();
    front.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_FIRST));
    for (RecordStore* s : {&packed, &plain}) {
        for (int i = 0; i < 3000; ++i) {
            PRECORDCORE p = s->allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE), 1);
            ASSERT_NE(p, nullptr);
            // Only 37 different keys for 3000 records, so each is shared by some eighty records
            // and the order of ties is put to a real test.
            as_rec(p)->key = static_cast<int>((i * 7919L) % 37);
            as_rec(p)->label = i;
            ASSERT_TRUE(s->insert(p, front));
        }
    }
    packed_compare_calls = 0;
    packed.sort(by_key_with_packed_key, nullptr);
    // Proves that the packed path did the work; the comparison would have given the right order
    // too.
    EXPECT_EQ(packed_compare_calls, 0);
    plain.sort(by_key, nullptr);
    EXPECT_EQ(labels(packed), labels(plain));
}

// Records allocated in ascending key order over several chunks of the pool, as
// a register read from a file in no date order is made, but inserted in no
// order: the packed sort gives the comparison's order, also when two keys are
// equal or records lie out of place in memory.
TEST(RecordStore, PackedKeySortOfRecordsLyingInKeyOrderOrdersAsTheComparison)
{
    CnrSetSortKey(by_key_with_packed_key, packed_key);
    // Stays below 1000, so the keys of the cases below fit packed_key and the comparison is never
    // needed.
    constexpr int kRecords = 900;
    constexpr ULONG kPadding = 16000; // about fourteen megabytes: several chunks
    struct Case {
        const char* name;
        int (*key)(int i);
    };
    // The cases run from no disorder in memory, over a tie and a single stray record, to a hundred
    // strays in a row. In that one the strays have the keys 899 down to 800, which the last
    // hundred records have as well.
    const Case cases[] = {
        {"strictly ascending", [](int i) { return i; }},
        {"two equal keys", [](int i) { return i == 700 ? 699 : i; }},
        {"one out of place", [](int i) { return i == 800 ? -1 : i; }},
        {"three made before the rest", [](int i) { return i < 3 ? 897 + i : i - 3; }},
        {"a chunk's worth out of place", [](int i) { return i >= 100 && i < 200 ? 999 - i : i; }},
        // Set aside, it has the key of one in a run that comes first in item order.
        {"one out of place with the key of another", [](int i) { return i == 800 ? 0 : i; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStore packed, plain;
        for (RecordStore* s : {&packed, &plain}) {
            // All records are allocated before the first is inserted, so the order in memory and
            // the item order can be chosen independently.
            std::vector<PRECORDCORE> made;
            for (int i = 0; i < kRecords; ++i) {
                PRECORDCORE p = s->allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE) + kPadding, 1);
                ASSERT_NE(p, nullptr);
                as_rec(p)->key = c.key(i);
                as_rec(p)->label = i;
                made.push_back(p);
            }
            // 7919 and 900 have no common factor, so the products modulo 900 hit each index
            // exactly once: 0, 719, 538 and so on.
            for (int i = 0; i < kRecords; ++i)
                ASSERT_TRUE(s->insert(made[static_cast<std::size_t>((i * 7919L) % kRecords)], at_end()));
        }
        packed_compare_calls = 0;
        packed.sort(by_key_with_packed_key, nullptr);
        EXPECT_EQ(packed_compare_calls, 0);
        plain.sort(by_key, nullptr);
        EXPECT_EQ(labels(packed), labels(plain));
        EXPECT_EQ(labels_backwards(packed), labels(plain));
        // The forward and backward walks are checked above; this makes sure the positions were
        // renumbered too.
        for (std::size_t i = 0; i < packed.size(); ++i)
            ASSERT_EQ(packed.position_of(packed.at(i)), static_cast<long>(i));
    }
}

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The same order as by_key, paired with a key function that has no limit, for tests whose keys go
// beyond 1000.
SHORT by_wide_key(PMINIRECORDCORE a, PMINIRECORDCORE b, PVOID)
{
    const int ka = as_rec(a)->key, kb = as_rec(b)->key;
    return static_cast<SHORT>(ka < kb ? -1 : (ka > kb ? 1 : 0));
}

// Each int fits, so a sort with this key never has a reason to fall back. The sign bit is flipped
// for the same reason as in packed_key.
BOOL wide_key(const MINIRECORDCORE* r, unsigned long long* key)
{
    *key = static_cast<unsigned long long>(static_cast<unsigned>(reinterpret_cast<const Rec*>(r)->key) ^ 0x80000000u);
    return TRUE;
}

} // namespace

// Records of every kind of chunk (the small first ones, a large one, and one
// after it) are named by references that lead back to them: the item order,
// read by position, by neighbours and through CnrItemAt, is the order they were
// put in.
TEST(RecordStore, ItemOrderReachesRecordsOfEveryChunk)
{
    RecordStore s;
    constexpr std::size_t kExtra = 60 * 1024; // sixteen to a small chunk, over five hundred to a large one
    std::vector<PRECORDCORE> made;
    // Goes on until the tenth chunk is mapped: eight small ones of 1 MiB together, then two of 32
    // MiB. The second condition only rounds the number of records up to a multiple of 7.
    while (s.pool().mapped_bytes() <= 8 * kMiB + 32 * kMiB || made.size() % 7 != 0) {
        PRECORDCORE p = s.allocate_records(kExtra, 1);
        ASSERT_NE(p, nullptr);
        as_rec(p)->label = static_cast<int>(made.size());
        made.push_back(p);
    }
    ASSERT_EQ(s.pool().mapped_bytes(), 8 * kMiB + 2 * 32 * kMiB);
    // Put in from both ends toward the middle, so neighbours lie in different chunks.
    std::vector<PRECORDCORE> expected;
    // Takes the first, the last, the second, the one before last and so on. The check in the
    // middle keeps the last remaining record of an odd number from being added twice.
    for (std::size_t lo = 0, hi = made.size(); lo < hi;) {
        expected.push_back(made[lo++]);
        if (lo < hi)
            expected.push_back(made[--hi]);
    }
    // Each record goes in by itself at the end, so the item order is that of expected and not that
    // of the allocation.
    for (PRECORDCORE p : expected) {
        p->preccNextRecord = nullptr;
        ASSERT_TRUE(s.insert(p, at_end()));
    }
    const CNRITEMORDER order = s.item_order();
    ASSERT_EQ(order.cRecords, made.size());
    bool high_place = false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(s.at(i), expected[i]) << i;
        ASSERT_EQ(CnrItemAt(order, static_cast<ULONG>(i)), expected[i]) << i;
        ASSERT_EQ(s.position_of(expected[i]), static_cast<long>(i));
        ASSERT_EQ(s.next(expected[i]), i + 1 < expected.size() ? expected[i + 1] : nullptr);
        ASSERT_EQ(s.previous(expected[i]), i > 0 ? expected[i - 1] : nullptr);
        // The low bits of a reference give the place within a chunk and the bits above them the
        // number of the chunk. A place in the upper half shows that the whole range of the low
        // bits is in use.
        high_place = high_place || (order.pulRecords[i] & RecordPool::kPlaceMask) > RecordPool::kPlaceMask / 2;
    }
    EXPECT_TRUE(high_place); // the far half of a large chunk was reached
    // A copy, because sorting the lent array would disturb the order it stands for. Once sorted,
    // two records with the same reference would be neighbours.
    std::vector<ULONG> refs(order.pulRecords, order.pulRecords + order.cRecords);
    std::sort(refs.begin(), refs.end());
    EXPECT_EQ(std::adjacent_find(refs.begin(), refs.end()), refs.end());
    // Chunks count from 0. The chunk number occupies the high bits, so the greatest reference
    // belongs to the last chunk.
    EXPECT_EQ(refs.back() >> RecordPool::kPlaceBits, 9u); // the tenth chunk

    // Removing every other record keeps the rest in order.
    std::vector<PRECORDCORE> gone;
    std::vector<PRECORDCORE> left;
    for (std::size_t i = 0; i < expected.size(); ++i)
        (i % 2 ? gone : left).push_back(expected[i]);
    // The records at odd positions go, all in one call. The result is the number of those left,
    // and they have to close up in their old order.
    ASSERT_EQ(s.remove(gone.data(), gone.size(), CMA_FREE), static_cast<long>(left.size()));
    for (std::size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ(s.at(i), left[i]) << i;
}

// A pool limited to two chunks hands out what they hold and then fails, without
// harm to the records it made; a record given back is made again.
TEST(RecordPool, AllocationFailsCleanlyPastTheLastChunk)
{
    RecordPool pool(2);
    // Asks for the largest record allowed, so that a chunk fills up after a few records and the
    // limit is reached quickly.
    const std::size_t extra = RecordPool::kMaxRecordBytes - sizeof(MINIRECORDCORE);
    std::vector<PRECORDCORE> made;
    while (PRECORDCORE r = pool.allocate(extra)) {
        made.push_back(r);
        // Ends the loop should the pool never report that it is full.
        ASSERT_LE(made.size(), 64u);
    }
    EXPECT_EQ(made.size(), 32u); // sixteen to a chunk of 1 MiB
    EXPECT_EQ(pool.mapped_bytes(), 2 * kMiB);
    // Even the smallest record is refused now, and the failed requests must not have changed the
    // count of live ones.
    EXPECT_EQ(pool.allocate(0), nullptr);
    EXPECT_EQ(pool.live(), 32u);
    // A reference must lead back to the very record it was made from, also after allocation has
    // failed.
    for (PRECORDCORE r : made) {
        RecordPool::Ref ref = 0;
        ASSERT_TRUE(pool.find(r, &ref));
        ASSERT_EQ(pool.record_of(ref), r);
    }
    PRECORDCORE last = made.back();
    pool.release(last);
    // A released record no longer counts as the pool's, although its memory stays there and the
    // next request of that size gets the same address.
    EXPECT_FALSE(pool.owns(last));
    EXPECT_EQ(pool.allocate(extra), last);
}

// Two hundred thousand records over many chunks, made in key order but for a
// few made first and one in the middle, inserted in no order: the packed sort
// orders them in place exactly as the comparison does.
TEST(RecordStore, PackedKeySortOfManyRecordsLyingInKeyOrder)
{
    CnrSetSortKey(by_wide_key, wide_key);
    constexpr int kRecords = 200000;
    // Record 0 gets 400001, the largest key, record 1 gets 15 and record 2 gets 200001. The one in
    // the middle gets 3, the smallest. The others get twice their index, so record 3 starts the
    // regular run with 6.
    auto key = [](int i) {
        // Odd keys for those out of place, so that no two keys are equal.
        if (i < 3)
            return i == 0 ? 2 * kRecords + 1 : (i == 1 ? 15 : kRecords + 1);
        if (i == kRecords / 2)
            return 3;
        return 2 * i;
    };
    RecordStore packed, plain;
    for (RecordStore* s : {&packed, &plain}) {
        std::vector<PRECORDCORE> made;
        for (int i = 0; i < kRecords; ++i) {
            PRECORDCORE p = s->allocate_records(sizeof(Rec) - sizeof(MINIRECORDCORE), 1);
            ASSERT_NE(p, nullptr);
            as_rec(p)->key = key(i);
            as_rec(p)->label = i;
            made.push_back(p);
        }
        for (int i = 0; i < kRecords; ++i) {
            // 7919 shares no factor with 200000, so each record is picked exactly once, in an
            // order far from that of the memory.
            PRECORDCORE p = made[static_cast<std::size_t>((i * 7919L) % kRecords)];
            p->preccNextRecord = nullptr;
            ASSERT_TRUE(s->insert(p, at_end()));
        }
    }
    // Makes sure the records reach beyond the small chunks, which end at 8 MiB; otherwise the sort
    // would not meet a large one.
    ASSERT_GT(packed.pool().mapped_bytes(), 8 * kMiB); // large chunks too
    packed.sort(by_wide_key, nullptr);
    plain.sort(by_key, nullptr);
    // Taken once and compared twice, since walking 200000 records in a second store adds nothing.
    const std::vector<int> want = labels(plain);
    EXPECT_EQ(labels(packed), want);
    EXPECT_EQ(labels_backwards(packed), want);
    // The two ends are known from the keys: 3 belongs to the middle record and 400001 to record 0.
    // This checks the comparison sort as well, not only that both agree.
    EXPECT_EQ(want.front(), kRecords / 2);
    EXPECT_EQ(want.back(), 0);
    for (std::size_t i = 0; i < packed.size(); ++i)
        ASSERT_EQ(packed.position_of(packed.at(i)), static_cast<long>(i));
}
