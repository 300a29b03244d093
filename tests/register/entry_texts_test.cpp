// Texts of an entry: made, owned, replaced and released.
#include "register/entry_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// An entry record as the register view would hand it out, zero-filled.
struct Record {
    std::vector<unsigned char> bytes;
    ULONG extra;
    Record(std::size_t check, std::size_t description, std::size_t amount, bool deposit)
    {
        extra = EntryExtraBytes(check, description, amount, deposit);
        bytes.assign(sizeof(MINIRECORDCORE) + extra, 0);
        InitEntryStorage(entry(), extra);
    }
    PCNRITEM entry() { return reinterpret_cast<PCNRITEM>(bytes.data()); }
};

} // namespace

TEST(EntryTexts, MakeTextCopiesWithinItsBound)
{
    PSZ t = MakeText("abcdefgh", 5);
    EXPECT_STREQ(t, "abcde");
    FreeText(t);
    t = MakeText(nullptr, 5);
    EXPECT_STREQ(t, "");
    FreeText(t);
    FreeText(nullptr);
    FreeText(BlankText()); // shared texts are never released
    FreeText(EmptyText());
    EXPECT_STREQ(BlankText(), " ");
    EXPECT_STREQ(ClearedMarkText(), "\xFB");
}

TEST(EntryTexts, InlineTextsFillTheRoomAndNoMore)
{
    Record r(3, 4, 6, false);
    PCNRITEM e = r.entry();
    PSZ a = PlaceInlineText(e, "Rent", 4);
    PSZ b = PlaceInlineText(e, "$12.07", 6);
    PSZ c = PlaceInlineText(e, "101", 3);
    ASSERT_TRUE(a && b && c);
    EXPECT_STREQ(a, "Rent");
    EXPECT_STREQ(b, "$12.07");
    EXPECT_STREQ(c, "101");
    EXPECT_TRUE(IsInlineText(e, c));
    EXPECT_EQ(PlaceInlineText(e, "x", 1), nullptr) << "the room is used up";
    PSZ heap = MakeText("heap", 10);
    EXPECT_FALSE(IsInlineText(e, heap));
    FreeText(heap);
}

TEST(EntryTexts, TakingAShorterTextReusesTheInlinePlace)
{
    Record r(0, 10, 4, true);
    PCNRITEM e = r.entry();
    e->Description = PlaceInlineText(e, "Long words", 10);
    PSZ old = e->Description;
    TakeEntryText(e, &e->Description, MakeText("Short", 49), 49);
    EXPECT_EQ(e->Description, old);
    EXPECT_STREQ(e->Description, "Short");
    TakeEntryText(e, &e->Description, MakeText("Much longer text", 49), 49);
    EXPECT_FALSE(IsInlineText(e, e->Description));
    EXPECT_STREQ(e->Description, "Much longer text");
    // An over-long text handed over is held to the bound.
    PSZ longer = static_cast<PSZ>(std::malloc(8));
    std::memcpy(longer, "1234567", 8);
    TakeEntryText(e, &e->CheckNum, longer, 5);
    EXPECT_STREQ(e->CheckNum, "12345");
    ReleaseEntryTexts(e);
    EXPECT_EQ(e->Description, nullptr);
}

TEST(EntryTexts, BalanceTextGoesToTheHeapOnlyWhenTooLongAndComesBack)
{
    Record r(0, 0, 4, true);
    PCNRITEM e = r.entry();
    e->currBalance = -99999999;
    e->currBalanceC = -99;
    SetBalanceText(e);
    EXPECT_STREQ(e->Balance, "-$99,999,999.99");
    EXPECT_TRUE(IsInlineText(e, e->Balance));
    e->currBalance = 999999999;
    e->currBalanceC = 99;
    SetBalanceText(e);
    EXPECT_STREQ(e->Balance, "$999,999,999.99");
    EXPECT_TRUE(IsInlineText(e, e->Balance));
    e->currBalance = -100000000;
    e->currBalanceC = 0;
    SetBalanceText(e);
    EXPECT_STREQ(e->Balance, "-$100,000,000.00");
    EXPECT_FALSE(IsInlineText(e, e->Balance));
    PSZ heap = e->Balance;
    e->currBalance = -9000000000000000000LL;
    SetBalanceText(e);
    EXPECT_EQ(e->Balance, heap) << "a heap balance buffer is reused";
    EXPECT_STREQ(e->Balance, "-$9,000,000,000,000,000,000.00");
    e->currBalance = 3;
    SetBalanceText(e);
    EXPECT_TRUE(IsInlineText(e, e->Balance));
    EXPECT_STREQ(e->Balance, "$3.00");
    ReleaseEntryTexts(e);
}

TEST(EntryTexts, AmountTextIsRewrittenInPlaceWhenItFits)
{
    Record r(0, 0, 9, true);
    PCNRITEM e = r.entry();
    e->Deposit = PlaceInlineText(e, "$1,234.56", 9);
    PSZ inl = e->Deposit;
    e->Amt = 5;
    e->AmtC = 0;
    SetAmountText(e, &e->Deposit);
    EXPECT_EQ(e->Deposit, inl);
    EXPECT_STREQ(e->Deposit, "$5.00");
    e->Amt = 99999;
    e->AmtC = 99;
    SetAmountText(e, &e->Deposit);
    EXPECT_STREQ(e->Deposit, "$99,999.99");
    EXPECT_FALSE(IsInlineText(e, e->Deposit));
    ReleaseEntryTexts(e);
}
