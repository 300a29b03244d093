// Texts of an entry: made, laid out, replaced and released, each by its home.
#include "register/amount_text.h"
#include "register/entry_texts.h"
#include "register/packed_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An entry with its texts laid out as the register lays them out.
struct Entry {
    CNRITEM e{};
    std::size_t bytes = 0;
    char* room = nullptr;
    // Lengths are passed without their terminators. The room is sized for the texts first and
    // filled second, and the destructor gives it back through the entry's texts, not through the
    // room pointer.
    Entry(bool deposit, const char* check, const char* description, const char* amount)
    {
        e.Depst = deposit;
        bytes = EntryTextBytes(std::strlen(check), std::strlen(description), std::strlen(amount), deposit);
        // One byte more than the texts need is taken, to hold the guard.
        room = packed_texts::Take(bytes + 1);
        room[bytes] = '#'; // a guard: nothing is written past the room
        PlaceEntryTexts(&e, nullptr, room, check, std::strlen(check), description, std::strlen(description), amount,
            std::strlen(amount));
    }
    ~Entry() { ReleaseEntryTexts(&e); }
};

class EntryTexts : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A heap failure armed by one test must not reach into the next.
        FailHeapText(0);
        EXPECT_EQ(packed_texts::Holders(), 0u) << "every entry gave its room back";
        // Besides having no holders, the packed memory itself must be unmapped again.
        EXPECT_EQ(packed_texts::MappedBytes(), 0u);
    }
};

} // namespace

TEST_F(EntryTexts, MakeTextCopiesWithinItsBound)
{
    // The bound counts characters without the terminator, so 5 keeps "abcde".
    PSZ t = MakeText("abcdefgh", 5);
    EXPECT_STREQ(t, "abcde");
    EXPECT_EQ(HomeOf(t), TextHome::Heap);
    FreeText(t);
    // A null source gives an empty text and not a null pointer, so the result can be read like any
    // other.
    t = MakeText(nullptr, 5);
    EXPECT_STREQ(t, "");
    FreeText(t);
    FreeText(nullptr);
    FreeText(BlankText()); // shared texts are never released
    FreeText(EmptyText());
    EXPECT_STREQ(BlankText(), " ");
    EXPECT_STREQ(ClearedMarkText(), "\xFB");
    for (PSZ shared : {BlankText(), ClearedMarkText(), EmptyText(), NoMemoryBalanceText()})
        EXPECT_EQ(HomeOf(shared), TextHome::Shared);
    EXPECT_EQ(HomeOf(nullptr), TextHome::None);
}

TEST_F(EntryTexts, TextsAreLaidOutInExactlyTheirRoom)
{
    {
        Entry p(false, "101", "Rent", "$12.07");
        EXPECT_STREQ(p.e.CheckNum, "101");
        EXPECT_STREQ(p.e.Description, "Rent");
        EXPECT_STREQ(p.e.Payment, "$12.07");
        // The pointers are compared, not the words: an unused column shares the one blank text and
        // takes nothing from the room.
        EXPECT_EQ(p.e.Deposit, BlankText());
        EXPECT_EQ(p.e.Cleared, BlankText());
        // The balance is still empty but already packed, because its slot is set aside before any
        // balance is known.
        EXPECT_STREQ(p.e.Balance, "");
        for (PCSZ t : {p.e.CheckNum, p.e.Description, p.e.Payment, p.e.Balance})
            EXPECT_EQ(HomeOf(t), TextHome::Packed);
        // Each text takes its length plus a terminator: "101" is 4, "Rent" is 5 and "$12.07" is 7,
        // on top of the fixed balance slot.
        EXPECT_EQ(p.bytes, kBalanceSlot + 4 + 5 + 7);
        EXPECT_EQ(p.room[p.bytes], '#');
    }
    {
        // A deposit keeps no check number; empty texts take no room.
        Entry d(true, "77", "", "$5.00");
        EXPECT_EQ(d.e.CheckNum, BlankText());
        EXPECT_EQ(d.e.Payment, BlankText());
        EXPECT_STREQ(d.e.Deposit, "$5.00");
        EXPECT_EQ(d.e.Description, EmptyText());
        // Just "$5.00" with its terminator is added to the slot; the check number "77" is not
        // counted, although its length was passed in.
        EXPECT_EQ(d.bytes, kBalanceSlot + 6);
        EXPECT_EQ(d.room[d.bytes], '#');
    }
}

TEST_F(EntryTexts, TakingAShorterTextReusesThePackedPlace)
{
    Entry r(true, "", "Long words", "$1.00");
    PSZ old = r.e.Description;
    // TakeEntryText becomes the owner of the text it is given. "Short" fits in the place of the 10
    // characters of "Long words", so it is copied there and the address stays the same.
    TakeEntryText(&r.e, &r.e.Description, MakeText("Short", 49), 49);
    EXPECT_EQ(r.e.Description, old);
    EXPECT_STREQ(r.e.Description, "Short");
    // 16 characters do not fit in that place, so the entry ends up with a heap text.
    TakeEntryText(&r.e, &r.e.Description, MakeText("Much longer text", 49), 49);
    EXPECT_EQ(HomeOf(r.e.Description), TextHome::Heap);
    EXPECT_STREQ(r.e.Description, "Much longer text");
    // An over-long text handed over is held to the bound.
    PSZ longer = static_cast<PSZ>(std::malloc(8));
    std::memcpy(longer, "1234567", 8);
    // A deposit's check number starts as the shared blank, so this replaces a shared text, which
    // must be neither written to nor freed.
    TakeEntryText(&r.e, &r.e.CheckNum, longer, 5);
    EXPECT_STREQ(r.e.CheckNum, "12345");
    EXPECT_EQ(r.room[r.bytes], '#');
}

TEST_F(EntryTexts, BalanceTextUsesItsSlotThenTheHeapThenTheMarker)
{
    Entry r(true, "", "", "$1.00");
    PCNRITEM e = &r.e;
    // "-$99,999.99" and "$999,999.99" are both 11 characters long, and both still fit in the slot
    // without touching the guard.
    e->currBalance = -99999;
    e->currBalanceC = -99;
    SetBalanceText(e);
    EXPECT_STREQ(e->Balance, "-$99,999.99");
    EXPECT_EQ(HomeOf(e->Balance), TextHome::Packed);
    e->currBalance = 999999;
    e->currBalanceC = 99;
    SetBalanceText(e);
    EXPECT_STREQ(e->Balance, "$999,999.99");
    EXPECT_EQ(HomeOf(e->Balance), TextHome::Packed);
    EXPECT_EQ(r.room[r.bytes], '#');
    // "-$1,000,000.00" has 14 characters, too many for the slot, so the balance moves to the heap.
    e->currBalance = -1000000;
    e->currBalanceC = 0;
    SetBalanceText(e);
    EXPECT_STREQ(e->Balance, "-$1,000,000.00");
    EXPECT_EQ(HomeOf(e->Balance), TextHome::Heap);
    PSZ heap = e->Balance;
    // The text grows from 14 to 30 characters at the same address, so the heap buffer must have
    // room for far more than the text it was first made for.
    e->currBalance = -9000000000000000000LL;
    SetBalanceText(e);
    EXPECT_EQ(e->Balance, heap) << "a heap balance buffer is reused";
    EXPECT_STREQ(e->Balance, "-$9,000,000,000,000,000,000.00");
    e->currBalance = 3;
    SetBalanceText(e);
    EXPECT_STREQ(e->Balance, "$3.00");

    // No memory for a longer balance: the marker, until there is memory again.
    Entry m(false, "1", "x", "$1.00");
    m.e.currBalance = 12345678;
    // The failure is used up by the next heap text, so the second SetBalanceText call finds memory
    // and replaces the marker.
    FailHeapText(1);
    SetBalanceText(&m.e);
    EXPECT_EQ(m.e.Balance, NoMemoryBalanceText());
    EXPECT_STREQ(m.e.Balance, "$########");
    SetBalanceText(&m.e);
    EXPECT_STREQ(m.e.Balance, "$12,345,678.00");
}

TEST_F(EntryTexts, AmountTextIsRewrittenInPlaceWhenItFits)
{
    Entry r(true, "", "", "$1,234.56");
    PCNRITEM e = &r.e;
    PSZ packed = e->Deposit;
    e->Amt = 5;
    e->AmtC = 0;
    SetAmountText(e, &e->Deposit);
    EXPECT_EQ(e->Deposit, packed);
    EXPECT_STREQ(e->Deposit, "$5.00");
    // "$99,999.99" is 10 characters, one more than the "$1,234.56" the place was made for.
    e->Amt = 99999;
    e->AmtC = 99;
    SetAmountText(e, &e->Deposit);
    EXPECT_STREQ(e->Deposit, "$99,999.99");
    EXPECT_EQ(HomeOf(e->Deposit), TextHome::Heap);
}

// The room goes back to the system with the last packed text of the last
// entry, whether the entry is released or its texts are all replaced.
TEST_F(EntryTexts, RoomIsGivenBackWithTheLastPackedText)
{
    // This entry is made with new so that it can outlive b and be released last, by hand.
    auto* a = new Entry(false, "1", "Rent", "$1.00");
    {
        // A deposit without a check number has three packed texts: description, deposit and
        // balance. Each has to be replaced before b stops counting as a holder.
        Entry b(true, "", "Pay", "$2.00");
        EXPECT_EQ(packed_texts::Holders(), 2u);
        // b's texts all replaced by heap texts: b no longer holds the room.
        TakeEntryText(&b.e, &b.e.Description, MakeText("A far longer description", 49), 49);
        b.e.Amt = 100000;
        SetAmountText(&b.e, &b.e.Deposit);
        b.e.currBalance = 100000000;
        SetBalanceText(&b.e);
        EXPECT_EQ(packed_texts::Holders(), 1u);
        EXPECT_STREQ(b.e.Description, "A far longer description");
    }
    // Releasing b now must not lower the count again, since b had already given up its hold;
    // otherwise a's texts would lose their room.
    EXPECT_EQ(packed_texts::Holders(), 1u);
    EXPECT_GT(packed_texts::MappedBytes(), 0u);
    EXPECT_STREQ(a->e.Description, "Rent");
    delete a;
}

TEST(AmountText, LengthWithoutMakingTheText)
{
    char text[kAmountTextSize];
    // The values sit on both sides of each change in length: the sign, the first comma (99999 and
    // 100000 cents), the second comma, and the ends of the range. The smallest value is written as
    // a subtraction because its digits alone do not fit a LONGLONG.
    for (LONGLONG cents : {0LL, 5LL, -5LL, 100LL, 99999LL, 100000LL, -123456LL, 99999999LL, 100000000LL,
             -922337203685477580LL, 9223372036854775807LL, -9223372036854775807LL - 1})
        EXPECT_EQ(CentsTextLength(cents), FormatCents(text, cents)) << cents;
}
