// Text search (find) and bringing the selected entry into view (scroll).
#include "tests/register/register_fixture.h"

#include <cstring>

namespace {

// Drives the search and the scrolling through the program's globals: a test adds entries, selects
// one, fills ss and the Local, Forward and Case switches, then calls find, which takes no
// arguments. A hit shows as a moved selection, a miss as one recorded message box with the
// selection left where it was. Since the globals outlast a call, a bare find repeats the search
// from the newly selected entry. The scroll tests instead compare record rectangles with the
// viewport.
class Search : public RegisterTest {
protected:
    // The defaults search forward from the selected entry without regard to case. The boxes are
    // emptied first, so that not_found judges this search alone.
    void search_for(const char* text, ULONG local = 1, ULONG forward = 1, ULONG with_case = 0)
    {
        std::strcpy(ss, text);
        Local = local;
        Forward = forward;
        Case = with_case;
        boxes.clear();
        find();
    }
    // Needs exactly one box, so a test that calls find directly clears the boxes before it expects
    // a miss.
    bool not_found() const
    {
        return boxes.count() == 1 && boxes.last().text == "Text not found." && boxes.last().caption == "Message:";
    }
};

} // namespace

// An entry is searched as its description followed directly by its check number: "Rent" and "12"
// give "Rent12", which holds "nt1".
TEST_F(Search, MatchRunsFromTheDescriptionIntoTheCheckNumber)
{
    PCNRITEM first = payment(1, 1, 94, "Food", 5, 0, "7");
    PCNRITEM rent = payment(1, 2, 94, "Rent", 500, 0, "12");
    select(first);
    search_for("nt1");
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(selected(), rent);
    EXPECT_EQ(tempcnri, rent);
    EXPECT_NE(rent->rc.flRecordAttr & CRA_CURSORED, 0u);
    EXPECT_EQ(first->rc.flRecordAttr & CRA_SELECTED, 0u);
}

TEST_F(Search, CaseRules)
{
    PCNRITEM start = payment(1, 1, 94, "start", 1, 0);
    PCNRITEM upper = payment(1, 2, 94, "RENT", 1, 0);
    PCNRITEM lower = payment(1, 3, 94, "rent", 1, 0);
    PCNRITEM accented = payment(1, 4, 94, "caf\x82", 1, 0);       // e acute in code page 437
    PCNRITEM accented_upper = payment(1, 5, 94, "CAF\x90", 1, 0); // E acute

    select(start);
    search_for("Rent");
    EXPECT_EQ(selected(), upper);
    // The same search goes on from "RENT", the hit just selected, and so reaches "rent".
    search_for("Rent");
    EXPECT_EQ(selected(), lower);

    // Bytes outside a-z match only themselves, also without regard to case.
    select(start);
    search_for("caf\x82");
    EXPECT_EQ(selected(), accented);
    // The selection now stands on the 0x82 entry, so only the 0x90 entry is left ahead.
    search_for("caf\x82");
    EXPECT_TRUE(not_found()) << "0x82 must not match 0x90";
    select(start);
    search_for("CAF\x90");
    EXPECT_EQ(selected(), accented_upper);

    // With regard to case only the exact bytes match.
    select(start);
    search_for("rent", 1, 1, 1);
    EXPECT_EQ(selected(), lower);
    select(start);
    search_for("Rent", 1, 1, 1);
    EXPECT_TRUE(not_found());
    EXPECT_EQ(selected(), start) << "a miss keeps the selection";
}

// With Local set the search needs a selected entry to start from; without one it misses, even
// though the only entry matches.
TEST_F(Search, FromTheSelectedEntryWithNothingSelected)
{
    payment(1, 1, 94, "Rent", 1, 0);
    search_for("Rent");
    EXPECT_TRUE(not_found());
    EXPECT_EQ(selected(), nullptr);
}

// Every entry matches here, so a search that wrapped round at either end would find a hit.
TEST_F(Search, EndsOfTheRegister)
{
    PCNRITEM a = payment(1, 1, 94, "Rent", 1, 0);
    payment(1, 2, 94, "Rent", 1, 0);
    PCNRITEM c = payment(1, 3, 94, "Rent", 1, 0);
    select(c);
    search_for("Rent", 1, 1);
    EXPECT_TRUE(not_found()) << "forward from the last entry";
    EXPECT_EQ(selected(), c);
    select(a);
    search_for("Rent", 1, 0);
    EXPECT_TRUE(not_found()) << "backward from the first entry";
    EXPECT_EQ(selected(), a);
}

// The starting entry holds "Rent" too but is passed over, as a search from the selection begins
// with its neighbour.
TEST_F(Search, FindNextVisitsEachLaterHitAndThenReportsTheMiss)
{
    PCNRITEM a = payment(1, 1, 94, "Rent jan", 1, 0);
    payment(1, 2, 94, "Food", 1, 0);
    PCNRITEM c = payment(1, 3, 94, "Rent feb", 1, 0);
    PCNRITEM d = payment(1, 4, 94, "rent mar", 1, 0);
    select(a);
    search_for("rent");
    EXPECT_EQ(selected(), c);
    find();
    EXPECT_EQ(selected(), d);
    boxes.clear();
    find();
    EXPECT_TRUE(not_found());
    EXPECT_EQ(selected(), d);
}

TEST_F(Search, BackwardFromTheSelectedEntry)
{
    PCNRITEM a = payment(1, 1, 94, "Rent", 1, 0);
    PCNRITEM b = payment(1, 2, 94, "Rent", 1, 0);
    PCNRITEM c = payment(1, 3, 94, "Other", 1, 0);
    select(c);
    search_for("rent", 1, 0);
    EXPECT_EQ(selected(), b);
    find();
    EXPECT_EQ(selected(), a);
}

// With b selected, a search from the selection would give c forward and a backward; the expected
// hits are the other way round, which proves that the selection is ignored.
TEST_F(Search, EntireRegister)
{
    PCNRITEM a = payment(1, 1, 94, "Rent", 1, 0);
    PCNRITEM b = payment(1, 2, 94, "Food", 1, 0);
    PCNRITEM c = payment(1, 3, 94, "Rent", 1, 0);
    select(b);
    search_for("rent", 0, 1);
    EXPECT_EQ(selected(), a) << "forward: from the first entry, which is examined";
    select(b);
    search_for("rent", 0, 0);
    EXPECT_EQ(selected(), c) << "backward: from the last entry";
}

// Even an empty search string needs at least one byte of text to match, so b is passed over.
TEST_F(Search, EmptySearchStringHitsTheNextEntryWithText)
{
    PCNRITEM a = payment(1, 1, 94, "", 1, 0, ""); // empty search text
    PCNRITEM b = payment(1, 2, 94, "", 1, 0, ""); // empty search text
    PCNRITEM dep = deposit(1, 3, 94, "", 1, 0);   // " " from its blank check number
    select(a);
    search_for("");
    EXPECT_EQ(selected(), dep);
    EXPECT_NE(selected(), b);
}

// Both entries read "ab1": four bytes cannot fit, while three match up to the very end. The miss
// leaves a selected, so the second search starts there again.
TEST_F(Search, SearchStringLongerThanTheTextNeverMatches)
{
    PCNRITEM a = payment(1, 1, 94, "ab", 1, 0, "1");
    payment(1, 2, 94, "ab", 1, 0, "1");
    select(a);
    search_for("ab12");
    EXPECT_TRUE(not_found());
    search_for("ab1");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Search, LongestTextsMatchToTheirLastByte)
{
    const std::string d49(48, 'x');
    PCNRITEM a = payment(1, 1, 94, "start", 1, 0);
    // 48 x's, the Q and five digits make 54 bytes; the match covers indexes 48 to 53, across the
    // join.
    PCNRITEM b = payment(1, 2, 94, (d49 + "Q").c_str(), 1, 0, "98765");
    select(a);
    search_for("Q98765");
    EXPECT_EQ(selected(), b);
}

TEST_F(Search, SearchStringKeepsItsCaseEvenWhileTheMessageIsShown)
{
    payment(1, 1, 94, "Rent", 1, 0);
    std::string during;
    // Copies ss while the box is up; during stays empty if no box appears, so the check below also
    // proves that one did.
    pm::testing::set_message_box_handler([&during](const pm::testing::MessageBoxInfo&) -> ULONG {
        during = ss;
        return MBID_OK;
    });
    std::strcpy(ss, "mIxEd");
    Local = 0;
    Forward = 1;
    Case = 0;
    find();
    EXPECT_EQ(during, "mIxEd");
    EXPECT_STREQ(ss, "mIxEd");
    EXPECT_EQ(pszSS, ss);
    // The handler refers to a local variable and must be removed before the test returns.
    pm::testing::set_message_box_handler({});
}

TEST_F(Search, ScrollBringsTheSelectedEntryToTheMiddle)
{
    for (int i = 0; i < 200; ++i)
        payment(1, 1, 94, "row", 1, 0);
    // Index 120 of 200 leaves 120 rows before it and 79 after, room to centre it away from both
    // ends.
    PCNRITEM target = entries()[120];
    select(target);
    scroll();
    EXPECT_EQ(tempcnri, target);
    RECTL r{}, v{};
    QUERYRECORDRECT q{sizeof(QUERYRECORDRECT), &target->rc, FALSE, CMA_TEXT};
    ASSERT_TRUE(WinSendMsg(hwndCnr, CM_QUERYRECORDRECT, MPFROMP(&r), MPFROMP(&q)));
    ASSERT_TRUE(WinSendMsg(hwndCnr, CM_QUERYVIEWPORTRECT, MPFROMP(&v), MPFROM2SHORT(CMA_WORKSPACE, FALSE)));
    EXPECT_EQ(r.yTop, v.yTop / 2);

    // The refresh runs scroll last: the selection comes back to the middle.
    WinSendMsg(hwndCnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(static_cast<ULONG>(-1000)));
    // The view was just scrolled away, so the same position afterwards can only come from the
    // refresh.
    RefreshContainer();
    ASSERT_TRUE(WinSendMsg(hwndCnr, CM_QUERYRECORDRECT, MPFROMP(&r), MPFROMP(&q)));
    EXPECT_EQ(r.yTop, v.yTop / 2);
    EXPECT_EQ(tempcnri, target);
}

// The view is first moved off its start, so that a jump back to the top would show as a changed
// yTop of the first entry.
TEST_F(Search, ScrollWithNothingSelectedLeavesTheView)
{
    for (int i = 0; i < 50; ++i)
        payment(1, 1, 94, "row", 1, 0);
    WinSendMsg(hwndCnr, CM_SCROLLWINDOW, MPFROMSHORT(CMA_VERTICAL), MPFROMLONG(100));
    PCNRITEM first = entries().front();
    RECTL before{}, after{};
    QUERYRECORDRECT q{sizeof(QUERYRECORDRECT), &first->rc, FALSE, CMA_TEXT};
    WinSendMsg(hwndCnr, CM_QUERYRECORDRECT, MPFROMP(&before), MPFROMP(&q));
    scroll();
    WinSendMsg(hwndCnr, CM_QUERYRECORDRECT, MPFROMP(&after), MPFROMP(&q));
    EXPECT_EQ(before.yTop, after.yTop);
    EXPECT_EQ(tempcnri, nullptr);
}
