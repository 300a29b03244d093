// The container window procedure: the CM_* messages as the program sends them,
// WM_SIZE and WM_DESTROY, on a headless window system.
#include "platform/container/container_proc.h"
#include "platform/testing/pm_testing.h"
#include "tests/harness/headless.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

namespace {

// The header must stay the first member: the container hands back PMINIRECORDCORE pointers, and
// the tests cast them to Rec* and back, which works only while both share one address.
struct Rec {
    MINIRECORDCORE rc;
    int key;
};

// Comparison callback for CM_SORTRECORD. It reads the key behind each header and returns -1, 0 or
// 1.
SHORT by_key(PMINIRECORDCORE a, PMINIRECORDCORE b, PVOID storage)
{
    // The sort passes on the pointer given in the second message parameter. The tests send 0x1234,
    // so a lost or altered value shows up at each comparison.
    EXPECT_EQ(storage, reinterpret_cast<PVOID>(0x1234));
    const int ka = reinterpret_cast<Rec*>(a)->key, kb = reinterpret_cast<Rec*>(b)->key;
    // Comparing instead of subtracting keeps the sign right after narrowing to SHORT: a difference
    // of 65536 would be cut to 0 and read as equal.
    return static_cast<SHORT>(ka < kb ? -1 : (ka > kb ? 1 : 0));
}

// Gives each test its own window session and a fresh container, so records, columns and scroll
// position never carry over from one test to the next.
class ContainerWindow : public ::testing::Test {
protected:
    HAB hab = 0;
    HMQ hmq = 0;
    HWND cnr = 0;

    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but GoogleTest still runs TearDown, which is
        // why the handles start at 0.
        ASSERT_TRUE(harness::open_headless(hab, hmq));
        cnr = harness::create_register_view();
        ASSERT_NE(cnr, 0u);
    }
    void TearDown() override
    {
        // The handle is 0 when SetUp stopped early, or when a test destroyed the window itself and
        // cleared it.
        if (cnr)
            WinDestroyWindow(cnr);
        // The session closes last, because the window lives in it.
        harness::close_headless(hab, hmq);
    }

    // Allocates one record, sets its key and appends it, all by message. The key is written before
    // the insert, so the record is complete when it enters the view.
    Rec* add(int key)
    {
        // CM_ALLOCRECORD takes the bytes wanted beyond the header, so the header's size is taken
        // off sizeof(Rec).
        auto* r = static_cast<Rec*>(PVOIDFROMMR(
            WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(sizeof(Rec) - sizeof(MINIRECORDCORE)), MPFROMSHORT(1))));
        EXPECT_NE(r, nullptr);
        r->key = key;
        RECORDINSERT ri{};
        ri.cb = sizeof ri;
        // The order field holds either a record to insert after or a small CMA_ code. The code is
        // widened to pointer size before the cast.
        ri.pRecordOrder = reinterpret_cast<PRECORDCORE>(static_cast<ULONG_PTR>(CMA_END));
        ri.zOrder = CMA_TOP;
        ri.cRecordsInsert = 1;
        EXPECT_NE(LONGFROMMR(WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(r), MPFROMP(&ri))), 0u);
        return r;
    }
    // Asks for one step of the walk in item order. CMA_FIRST and CMA_LAST are used with a null
    // start, CMA_NEXT and CMA_PREV with the record to step from.
    PRECORDCORE query(PRECORDCORE from, USHORT cmd)
    {
        return static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(from), MPFROM2SHORT(cmd, CMA_ITEMORDER))));
    }
    // Reads the count from the container's own settings rather than counting a walk, so it checks
    // the two against each other.
    ULONG records()
    {
        CNRINFO info{};
        WinSendMsg(cnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMLONG(sizeof info));
        return info.cRecords;
    }
};

} // namespace

TEST_F(ContainerWindow, StoreFollowsTheWindowSize)
{
    pm::container::RecordStore* store = pm::container_store(cnr);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->window_width(), 600);
    EXPECT_EQ(store->window_height(), 201);
    // No WM_SIZE is sent by hand here: resizing the window has to reach the store by itself.
    WinSetWindowPos(cnr, NULLHANDLE, 0, 0, 400, 300, SWP_SIZE | SWP_MOVE);
    EXPECT_EQ(store->window_width(), 400);
    EXPECT_EQ(store->window_height(), 300);
    // The window itself is still 400 by 300, so finding 320 by 240 shows that the store takes its
    // size from the message, width in the low half and height in the high half.
    WinSendMsg(cnr, WM_SIZE, MPVOID, MPFROM2SHORT(320, 240));
    EXPECT_EQ(store->window_width(), 320);
    EXPECT_EQ(store->window_height(), 240);
    EXPECT_EQ(pm::container_store(HWND_DESKTOP), nullptr);
}

TEST_F(ContainerWindow, WalksInsertsAndQueriesThroughMessages)
{
    Rec* a = add(1);
    Rec* b = add(2);
    Rec* c = add(3);
    EXPECT_EQ(query(nullptr, CMA_FIRST), &a->rc);
    EXPECT_EQ(query(nullptr, CMA_LAST), &c->rc);
    EXPECT_EQ(query(&a->rc, CMA_NEXT), &b->rc);
    // Stepping past either end gives null, which is what ends a walk.
    EXPECT_EQ(query(&c->rc, CMA_NEXT), nullptr);
    EXPECT_EQ(query(&b->rc, CMA_PREV), &a->rc);
    EXPECT_EQ(query(&a->rc, CMA_PREV), nullptr);
    // Only item order (or z-order, the same here) is an order.
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYRECORD, MPVOID, MPFROM2SHORT(CMA_FIRST, 0)), nullptr);
    EXPECT_EQ(records(), 3u);
}

// The keys go in as 3, 1, 2, so sorting has to turn the order a, b, c into b, c, a.
TEST_F(ContainerWindow, EmphasisRemovalAndSortThroughMessages)
{
    Rec* a = add(3);
    Rec* b = add(1);
    Rec* c = add(2);
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED)), nullptr);
    // The first half of the second parameter switches the bits on or off, the second half names
    // them. Selection and cursor are set in a single call.
    EXPECT_TRUE(WinSendMsg(cnr, CM_SETRECORDEMPHASIS, MPFROMP(b), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED)));
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED)), &b->rc);
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_CURSORED)), &b->rc);

    // The callback travels in the first parameter and the pointer for its third argument in the
    // second, where by_key checks it.
    EXPECT_TRUE(WinSendMsg(cnr, CM_SORTRECORD, MPFROMP(reinterpret_cast<PVOID>(by_key)), MPFROMP(0x1234)));
    EXPECT_EQ(query(nullptr, CMA_FIRST), &b->rc);
    EXPECT_EQ(query(&b->rc, CMA_NEXT), &c->rc);
    EXPECT_EQ(query(&c->rc, CMA_NEXT), &a->rc);
    // Selection belongs to the record and not to its position: b moved from second to first and is
    // still the selected one.
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYRECORDEMPHASIS, MPFROMLONG(CMA_FIRST), MPFROMSHORT(CRA_SELECTED)), &b->rc);

    // CM_REMOVERECORD takes an array of record pointers, so a single record is passed as the
    // address of a pointer with a count of 1. The result is the number of records left.
    PRECORDCORE one = &c->rc;
    EXPECT_EQ(
        static_cast<LONG>(LONGFROMMR(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(&one), MPFROM2SHORT(1, CMA_FREE)))), 2);
    // With c gone from between them, b and a have to become neighbours.
    EXPECT_EQ(query(&b->rc, CMA_NEXT), &a->rc);
    // A record that is no longer there is refused.
    EXPECT_EQ(
        static_cast<LONG>(LONGFROMMR(WinSendMsg(cnr, CM_REMOVERECORD, MPFROMP(&one), MPFROM2SHORT(1, CMA_FREE)))), -1);
    // A count of 0 with no array means every record, and the result is again the number left.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(cnr, CM_REMOVERECORD, MPVOID, MPFROM2SHORT(0, CMA_FREE))), 0u);
    EXPECT_EQ(records(), 0u);
    // CMA_FREE also gives the memory back, so the pool counts no live record, not just the view.
    EXPECT_EQ(pm::container_store(cnr)->pool().live(), 0u);
    EXPECT_TRUE(WinSendMsg(cnr, CM_INVALIDATERECORD, MPVOID, MPFROM2SHORT(0, 0)));
}

TEST_F(ContainerWindow, ColumnsAndSettingsThroughMessages)
{
    // One call makes seven columns, chained through pNextFieldInfo. The chain is then inserted as
    // a batch of the same length.
    auto* first = static_cast<PFIELDINFO>(PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMLONG(7), MPVOID)));
    ASSERT_NE(first, nullptr);
    // The third column becomes the last one left of the split bar. It has to be inserted before
    // CM_SETCNRINFO names it, since a column unknown to the container is refused.
    PFIELDINFO third = first->pNextFieldInfo->pNextFieldInfo;
    FIELDINFOINSERT fii{};
    fii.cb = sizeof fii;
    fii.pFieldInfoOrder = reinterpret_cast<PFIELDINFO>(static_cast<ULONG_PTR>(CMA_FIRST));
    fii.fInvalidateFieldInfo = TRUE;
    fii.cFieldInfoInsert = 7;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(first), MPFROMP(&fii))), 7u);
    CNRINFO info{};
    info.cb = sizeof info;
    info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
    info.pFieldInfoLast = third;
    info.xVertSplitbar = 323;
    // The flags say which members of the structure are taken over. The rest of info is zero and
    // must not overwrite settings already made.
    EXPECT_TRUE(WinSendMsg(
        cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR | CMA_PFIELDINFOLAST | CMA_XVERTSPLITBAR)));
    CNRINFO out{};
    // The reply is the number of bytes copied, which is the whole structure when that much is
    // asked for.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(cnr, CM_QUERYCNRINFO, MPFROMP(&out), MPFROMLONG(sizeof out))), sizeof out);
    EXPECT_EQ(out.xVertSplitbar, 323);
    EXPECT_EQ(out.pFieldInfoLast, third);
    EXPECT_EQ(out.cFields, 7u);
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, MPVOID, MPFROMSHORT(CMA_FIRST)), first);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(cnr, CM_REMOVEDETAILFIELDINFO, MPVOID, MPFROM2SHORT(0, CMA_FREE))), 0u);
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYDETAILFIELDINFO, MPVOID, MPFROMSHORT(CMA_FIRST)), nullptr);
}

TEST_F(ContainerWindow, RectanglesAndScrolling)
{
    CNRINFO info{};
    info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
    // Only the window attributes are set and no last left column is named, so the view has a
    // single part.
    WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
    std::vector<Rec*> recs;
    for (int i = 0; i < 100; ++i)
        recs.push_back(add(i));
    RECTL v{};
    ASSERT_TRUE(WinSendMsg(cnr, CM_QUERYVIEWPORTRECT, MPFROMP(&v), MPFROM2SHORT(CMA_WORKSPACE, FALSE)));
    // Heights count upward from the bottom edge of the window. The titles take their share from
    // the top, so the rows begin that much below the window's 201.
    EXPECT_EQ(v.yBottom, 0);
    EXPECT_EQ(v.yTop, 201 - pm::container::RecordStore::kDefaultTitleHeight);
    EXPECT_FALSE(WinSendMsg(cnr, CM_QUERYVIEWPORTRECT, MPFROMP(&v), MPFROM2SHORT(CMA_WORKSPACE, TRUE)))
        << "no split: no right window";

    QUERYRECORDRECT q{sizeof(QUERYRECORDRECT), &recs[50]->rc, FALSE, CMA_TEXT};
    RECTL r{};
    ASSERT_TRUE(WinSendMsg(cnr, CM_QUERYRECORDRECT, MPFROMP(&r), MPFROMP(&q)));
    // Rows are 16 high and record 50 has fifty rows above it, so its top lies 800 below the
    // viewport's top, far outside the window until the view scrolls.
    EXPECT_EQ(r.yTop, v.yTop - 50 * 16);
    // The amount is the target height less the present one. With a viewport of 167 the row top is
    // at -633, so scrolling by 83 + 633 = 716 brings it to 83.
    EXPECT_TRUE(WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(v.yTop / 2 - r.yTop)));
    ASSERT_TRUE(WinSendMsg(cnr, CM_QUERYRECORDRECT, MPFROMP(&r), MPFROMP(&q)));
    EXPECT_EQ(r.yTop, v.yTop / 2);
    // Negative amounts scroll toward earlier records, and no further than the top.
    WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(static_cast<ULONG>(-100000)));
    EXPECT_EQ(pm::container_store(cnr)->scroll_offset(), 0);
    // Horizontal scrolling is refused and reported as such.
    EXPECT_FALSE(WinSendMsg(cnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_HORIZONTAL), MPFROMLONG(10)));
}

TEST_F(ContainerWindow, DestroyFreesEverything)
{
    for (int i = 0; i < 1000; ++i)
        add(i);
    WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(16), MPFROMSHORT(3)); // never inserted
    WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMLONG(2), MPVOID);
    pm::container::RecordStore* store = pm::container_store(cnr);
    // Without this check, the zero expected at the end would also pass if nothing had ever been
    // mapped.
    ASSERT_GT(store->pool().mapped_bytes(), 0u);
    // What the store holds right as it lets go of everything at WM_DESTROY.
    struct Watch : pm::container::RecordStoreObserver {
        // The numbers start at 1, so the zeros expected below can only come from the callback
        // having run and read them.
        pm::container::RecordStore* store;
        bool reset = false;
        std::size_t live = 1, mapped = 1, records = 1, columns = 1;
        // The store is read inside the callback because that is the last moment the test may use
        // it: the window's destruction ends the store's use.
        void records_reset() override
        {
            reset = true;
            live = store->pool().live();
            mapped = store->pool().mapped_bytes();
            records = store->size();
            columns = store->columns().size();
        }
    } watch;
    watch.store = store;
    store->add_observer(&watch);
    EXPECT_TRUE(WinDestroyWindow(cnr));
    // Tells TearDown that the window is already gone, so it does not destroy it a second time.
    cnr = 0;
    EXPECT_TRUE(watch.reset);
    EXPECT_EQ(watch.live, 0u);
    EXPECT_EQ(watch.mapped, 0u);
    EXPECT_EQ(watch.records, 0u);
    EXPECT_EQ(watch.columns, 0u);
}

TEST_F(ContainerWindow, UnknownMessagesGoToTheDefaultProcedure)
{
    EXPECT_EQ(WinSendMsg(cnr, WM_USER + 5, MPFROMLONG(1), MPFROMLONG(2)), nullptr);
    // A CM_ message can end up in the default procedure too, with the same null answer.
    EXPECT_EQ(WinSendMsg(cnr, CM_QUERYRECORDFROMRECT, MPVOID, MPVOID), nullptr);
}

namespace {

// The item order the extension lends is the order CM_QUERYRECORD walks, also
// after a sort; other windows and an empty container have none.
TEST_F(ContainerWindow, ItemOrderIsTheWalkOfTheMessages)
{
    // An empty container lends an order of length 0, so a loop over it does nothing.
    EXPECT_EQ(CnrQueryItemOrder(cnr).cRecords, 0u);
    for (int k : {3, 1, 2})
        add(k);
    WinSendMsg(cnr, CM_SORTRECORD, MPFROMP(reinterpret_cast<PVOID>(by_key)), MPFROMP(reinterpret_cast<PVOID>(0x1234)));
    const CNRITEMORDER order = CnrQueryItemOrder(cnr);
    ASSERT_EQ(order.cRecords, 3u);
    auto* p = static_cast<PRECORDCORE>(
        PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, MPVOID, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER))));
    // Steps through the lent array and the message walk side by side. Keys 3, 1, 2 are sorted to
    // 1, 2, 3, so the key at index i has to be i + 1.
    for (ULONG i = 0; i < order.cRecords; ++i) {
        EXPECT_EQ(CnrItemAt(order, i), p);
        EXPECT_EQ(reinterpret_cast<Rec*>(CnrItemAt(order, i))->key, static_cast<int>(i) + 1);
        p = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_QUERYRECORD, MPFROMP(p), MPFROM2SHORT(CMA_NEXT, CMA_ITEMORDER))));
    }
    // The walk must end exactly where the array does. A longer walk would leave p pointing to a
    // record here.
    EXPECT_EQ(p, nullptr);
    const CNRITEMORDER none = CnrQueryItemOrder(HWND_DESKTOP);
    EXPECT_EQ(none.cRecords, 0u);
    EXPECT_EQ(none.pulRecords, nullptr);
}

} // namespace
