// The entries of a register file made in two readings: what the view holds must
// be what appending each record with FillInRecord gives, whatever the second
// reading brings back.
#include "register/entry_batch.h"
#include "register/packed_texts.h"
#include "tests/register/register_fixture.h"

#include <random>
#include <string>
#include <vector>

namespace {

struct Rec {
    ULONG deposit, cleared, mm, dd, yy, dollars, cents;
    std::string check, description;
};

// Every field of every entry in item order, as text.
std::vector<std::string> snapshot()
{
    std::vector<std::string> out;
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p))
        out.push_back(std::to_string(p->index) + "|" + std::to_string(p->mo) + "/" + std::to_string(p->dy) + "/" +
            std::to_string(p->yr) + "|" + p->CheckNum + "|" + p->Description + "|" + p->Cleared + "|" +
            std::to_string(p->Clrd) + std::to_string(p->Depst) + "|" + p->Payment + "|" + p->Deposit + "|" +
            p->Balance + "|" + std::to_string(p->currBalance) + "." + std::to_string(p->currBalanceC));
    out.push_back(
        "total " + std::to_string(Blnce) + "." + std::to_string(Blnce_cents) + " next " + std::to_string(globalIndex));
    return out;
}

class EntryBatchTest : public RegisterTest {
protected:
    void add(EntryBatch& batch, const Rec& r)
    {
        batch.Add(r.deposit, r.cleared, r.mm, r.dd, r.yy, r.dollars, r.cents, r.check.c_str(), r.description.c_str());
    }
    void place(EntryBatch& batch, const Rec& r)
    {
        batch.Place(r.deposit, r.cleared, r.mm, r.dd, r.yy, r.dollars, r.cents, r.check.c_str(), r.description.c_str());
    }
    // The register as FillInRecord makes it from these records, from a start
    // of the same creation number and balance.
    std::vector<std::string> appended(const std::vector<Rec>& records, ULONG index)
    {
        RemoveAllEntries();
        globalIndex = index;
        Blnce = 0;
        Blnce_cents = 0;
        for (const Rec& r : records)
            RegisterTest::add(
                r.deposit, r.mm, r.dd, r.yy, r.description.c_str(), r.dollars, r.cents, r.check.c_str(), r.cleared);
        return snapshot();
    }
    void TearDown() override
    {
        RemoveAllEntries();
        EXPECT_EQ(packed_texts::Holders(), 0u) << "every entry and planned room gave its texts back";
        RegisterTest::TearDown();
    }
};

} // namespace

class EntryBatchHoles : public EntryBatchTest, public ::testing::WithParamInterface<bool> { };

// Records in any order, empty and full texts, deposits and payments, cleared or
// not: the view holds what FillInRecord gives, and the records lie in memory in
// date order but for those made before the first one out of order. With holes
// in the view's memory (records freed among records still out), the records
// of a day do not lie one after the other, and the batch follows their chain.
TEST_P(EntryBatchHoles, TwoReadingsGiveWhatAppendingGives)
{
    std::vector<PRECORDCORE> kept, holes;
    if (GetParam()) {
        constexpr ULONG kFields = sizeof(CNRITEM) - sizeof(MINIRECORDCORE);
        for (int i = 0; i < 4000; ++i) {
            auto* r = static_cast<PRECORDCORE>(
                PVOIDFROMMR(WinSendMsg(hwndCnr, CM_ALLOCRECORD, MPFROMLONG(kFields), MPFROMSHORT(1))));
            ASSERT_NE(r, nullptr);
            (i % 3 ? holes : kept).push_back(r);
        }
        ASSERT_TRUE(WinSendMsg(hwndCnr, CM_FREERECORD, MPFROMP(holes.data()), MPFROMSHORT(holes.size())));
    }
    std::mt19937 rng(7);
    std::vector<Rec> records;
    for (int i = 0; i < 3000; ++i) {
        const bool deposit = rng() % 4 == 0;
        std::string description = i % 7 == 0 ? "" : std::string(1 + rng() % 49, static_cast<char>('a' + i % 26));
        std::string check = deposit || i % 5 == 0 ? "" : std::to_string(rng() % 100000);
        // The first records in date order, then any order; some days crowded.
        const ULONG day = i < 20 ? static_cast<ULONG>(i) : i == 20 ? 0 : static_cast<ULONG>(rng() % (i % 3 ? 400 : 5));
        records.push_back({deposit, static_cast<ULONG>(rng() % 2), 1 + day / 28 % 12, 1 + day % 28, 90 + day / 336,
            static_cast<ULONG>(rng() % 100000), static_cast<ULONG>(rng() % 100), check, description});
    }
    const ULONG index = globalIndex;
    {
        EntryBatch batch;
        for (const Rec& r : records)
            add(batch, r);
        ASSERT_TRUE(batch.Waiting());
        EXPECT_EQ(batch.FirstWaiting(), 20u);
        for (std::size_t i = batch.FirstWaiting(); i < records.size(); ++i)
            place(batch, records[i]);
        batch.Build();
    }
    const std::vector<std::string> read = snapshot();
    if (GetParam()) {
        ASSERT_TRUE(WinSendMsg(hwndCnr, CM_FREERECORD, MPFROMP(kept.data()), MPFROMSHORT(kept.size())));
        EXPECT_EQ(read, appended(records, index));
        return; // the holes were taken in the order they were freed
    }
    // In memory in date order from the first one out of order on.
    std::vector<PCNRITEM> waiting;
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p))
        if (p->index - static_cast<LONG>(index) >= 20)
            waiting.push_back(p);
    std::sort(waiting.begin(), waiting.end());
    for (std::size_t i = 1; i < waiting.size(); ++i) {
        const auto key = [](PCNRITEM p) { return std::make_tuple(p->yr, p->mo, p->dy, p->index); };
        ASSERT_LT(key(waiting[i - 1]), key(waiting[i])) << "record " << i << " out of date order in memory";
    }
    EXPECT_EQ(read, appended(records, index));
}

INSTANTIATE_TEST_SUITE_P(Memory, EntryBatchHoles, ::testing::Bool());

// A file changed between the readings: records that come back with other dates
// or longer texts than counted are still made, each where there is room, and
// records that do not come back at all are no entries and take no number.
TEST_F(EntryBatchTest, ASecondReadingThatDiffersMakesWhatItBrings)
{
    const std::vector<Rec> first = {{0, 0, 1, 5, 95, 1, 0, "1", "may"}, {1, 0, 1, 1, 95, 100, 0, "", "jan"},
        {0, 1, 2, 1, 95, 10, 0, "2", "feb"}, {0, 0, 3, 1, 95, 20, 0, "3", "mar"}, {0, 0, 4, 1, 95, 30, 0, "4", "apr"}};
    const std::vector<Rec> second = {{1, 0, 1, 1, 95, 100, 0, "", "january, with a far longer description"},
        {0, 1, 7, 7, 95, 10, 0, "2", "feb, now in july"}, {0, 0, 3, 1, 95, 20, 0, "33333", "mar"}};
    const ULONG index = globalIndex;
    {
        EntryBatch batch;
        for (const Rec& r : first)
            add(batch, r);
        EXPECT_EQ(batch.FirstWaiting(), 1u);
        EXPECT_EQ(batch.WaitingCount(), 4u);
        for (const Rec& r : second)
            place(batch, r);
        batch.Build(); // april never came back
    }
    EXPECT_TRUE(boxes.texts().empty());
    std::vector<Rec> made = {first[0]};
    made.insert(made.end(), second.begin(), second.end());
    EXPECT_EQ(snapshot(), appended(made, index));
}

// Records that find no memory, in the first reading and among those made one by
// one in the second: each is reported, counts in no balance and takes no
// creation number, exactly as when FillInRecord finds no memory for them.
TEST_F(EntryBatchTest, RecordsWithoutMemoryTakeNoCreationNumber)
{
    const std::vector<Rec> records = {{0, 0, 1, 1, 95, 1, 0, "1", "jan 1"}, {0, 0, 1, 2, 95, 2, 0, "2", "jan 2 (lost)"},
        {0, 0, 1, 3, 95, 3, 0, "3", "jan 3"}, {1, 0, 1, 1, 95, 100, 0, "", "jan 1 again"},
        {0, 0, 2, 1, 95, 10, 0, "4", "feb (lost)"}, {0, 0, 3, 1, 95, 20, 0, "5", "mar"}};
    const ULONG index = globalIndex;
    // Records: jan 1 (1), jan 2 (2, lost), jan 3 (3); no text room for the
    // waiting ones (text room 3: jan 1 and jan 3 took 1 and 2), so they are
    // made one by one: jan 1 again (4), feb (5, lost), mar (6).
    pm::testing::fail_record_allocation(2);
    {
        EntryBatch batch;
        for (const Rec& r : records)
            add(batch, r);
        packed_texts::FailTake(3);
        pm::testing::fail_record_allocation(2);
        for (std::size_t i = batch.FirstWaiting(); i < records.size(); ++i)
            place(batch, records[i]);
        batch.Build();
    }
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Could not allocate record", "Could not allocate record"}));
    const std::vector<std::string> read = snapshot();
    ASSERT_EQ(read.size(), 5u); // four entries and the totals
    std::vector<Rec> kept = {records[0], records[2], records[3], records[5]};
    EXPECT_EQ(read, appended(kept, index));
}
