// The text form of a profile: every item comes back byte for byte, and the file
// stays readable by a person.
#include "platform/profile/profile_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using pm::profile::Contents;
using pm::profile::format_profile;
using pm::profile::parse_profile;

// Checks that Contents, format_profile and parse_profile agree on one text form. An item is a
// plain byte string, and text is told from data by a single zero at its end, which text_item adds.
// The table tests set one item, format it, look for the exact line and parse it back. The
// remaining tests cover application names, files typed by hand, repeated keys and erasing.
std::string text_item(const std::string& text)
{
    return text + '\0';
}

struct ItemCase {
    const char* name;
    std::string key;
    std::string bytes;
    std::string line; // how the item stands in the file
    friend std::ostream& operator<<(std::ostream& os, const ItemCase& c) { return os << c.name; }
};

class ProfileItems : public ::testing::TestWithParam<ItemCase> { };

TEST_P(ProfileItems, ComeBackByteForByteAndReadably)
{
    const ItemCase& c = GetParam();
    Contents contents;
    contents.set("Quorvell", c.key, c.bytes);
    std::string text = format_profile(contents);
    // The search text starts with a newline and runs from the header into the item, so both must
    // stand on lines of their own with nothing between them.
    EXPECT_NE(text.find("\n[Quorvell]\n" + c.line + "\n"), std::string::npos) << text;
    Contents back = parse_profile(text);
    const pm::profile::Item* item = back.find("Quorvell", c.key);
    ASSERT_NE(item, nullptr) << text;
    EXPECT_EQ(item->bytes, c.bytes);
}

// The final zero decides the form: empty text is written as "LastFile=", while no bytes at all
// become "K=hex:". Text is quoted when it has control characters, outer blanks or a start like
// "hex:". The 16 bytes of WindowPosition are split into groups of four.
INSTANTIATE_TEST_SUITE_P(Table, ProfileItems,
    ::testing::Values(ItemCase{"FileName", "LastFile", text_item("c:\\noname.qvl"), "LastFile=c:\\noname.qvl"},
        ItemCase{"EmptyText", "LastFile", text_item(""), "LastFile="},
        ItemCase{"HighBytesStay", "LastFile", text_item("/home/j\xc3\xb6rg/\x82.qvl"),
            "LastFile=/home/j\xc3\xb6rg/\x82.qvl"},
        ItemCase{"NewlineEscaped", "K", text_item("a\nb\tc\rd\x01"), "K=\"a\\nb\\tc\\rd\\x01\""},
        ItemCase{"QuotesAndBackslashInQuotedText", "K", text_item("\"q\" \\"), "K=\"\\\"q\\\" \\\\\""},
        ItemCase{"LeadingAndTrailingBlanks", "K", text_item(" padded "), "K=\" padded \""},
        ItemCase{"LooksLikeData", "K", text_item("hex:00"), "K=\"hex:00\""},
        ItemCase{"Splitbar", "Splitbar", std::string("\x43\x01\x00\x00", 4), "Splitbar=hex:43010000"},
        ItemCase{"WindowPosition", "WindowPosition",
            std::string("\xd4\x00\x00\x00\x1b\x01\x00\x00\x58\x02\x00\x00\xc9\x00\x00\x00", 16),
            "WindowPosition=hex:d4000000 1b010000 58020000 c9000000"},
        ItemCase{"DataWithoutTerminator", "K", "abc", "K=hex:616263"}, ItemCase{"EmptyData", "K", "", "K=hex:"},
        ItemCase{"TwoZeros", "K", std::string("a\0b\0", 4), "K=hex:61006200"},
        ItemCase{"KeyWithEquals", "a=b", text_item("v"), "\"a=b\"=v"},
        ItemCase{"KeyLikeASection", "[k", text_item("v"), "\"[k\"=v"},
        ItemCase{"KeyLikeAComment", ";k", text_item("v"), "\";k\"=v"}),
    [](const auto& info) { return std::string(info.param.name); });

// Written bare, the "]" would end the header early and the leading blank would be lost to
// trimming, so these names depend on quoting.
TEST(ProfileText, ApplicationNamesThatNeedQuotesComeBack)
{
    Contents contents;
    contents.set("odd]name", "k", text_item("1"));
    contents.set(" spaced", "k", text_item("2"));
    contents.set("Quorvell", "k", text_item("3"));
    Contents back = parse_profile(format_profile(contents));
    ASSERT_NE(back.find("odd]name", "k"), nullptr);
    EXPECT_EQ(back.find("odd]name", "k")->bytes, text_item("1"));
    ASSERT_NE(back.find(" spaced", "k"), nullptr);
    EXPECT_EQ(back.find(" spaced", "k")->bytes, text_item("2"));
    EXPECT_EQ(back.find("Quorvell", "k")->bytes, text_item("3"));
}

// Covers what an editor may leave behind: CRLF line ends, comments with ";" or "#", indented
// lines, and blanks around "=" or between hex bytes. Blanks at the ends of a value go, but the one
// inside "a b.qvl" stays.
TEST(ProfileText, HandEditedFileIsRead)
{
    Contents back = parse_profile(
        "  ; my settings\r\n# another comment\n[Quorvell]\r\n"
        "  Splitbar = hex:43 01 00 00  \r\n"
        "LastFile =  /tmp/a b.qvl \n"
        "[Other]\nLastFile=x\n");
    ASSERT_NE(back.find("Quorvell", "Splitbar"), nullptr);
    EXPECT_EQ(back.find("Quorvell", "Splitbar")->bytes, std::string("\x43\x01\x00\x00", 4));
    ASSERT_NE(back.find("Quorvell", "LastFile"), nullptr);
    EXPECT_EQ(back.find("Quorvell", "LastFile")->bytes, text_item("/tmp/a b.qvl"));
    EXPECT_EQ(back.find("Other", "LastFile")->bytes, text_item("x"));
}

// The second [A] continues the first one: k goes from 1 to 2 to 4, and two applications are
// listed, not three.
TEST(ProfileText, LaterItemOfTheSameKeyWins)
{
    Contents back = parse_profile("[A]\nk=1\nk=2\n[B]\nj=3\n[A]\nk=4\n");
    EXPECT_EQ(back.find("A", "k")->bytes, text_item("4"));
    EXPECT_EQ(back.find("B", "j")->bytes, text_item("3"));
    EXPECT_EQ(back.applications.size(), 2u);
}

TEST(ProfileText, EraseRemovesKeysAndEmptyApplications)
{
    Contents contents;
    contents.set("A", "k", "1");
    contents.set("A", "j", "2");
    contents.erase("A", "k");
    EXPECT_EQ(contents.find("A", "k"), nullptr);
    ASSERT_NE(contents.find("A", "j"), nullptr);
    // This was the last item of A, so the application itself must go too. The find with one
    // argument looks for the application.
    contents.erase("A", "j");
    EXPECT_EQ(contents.find("A"), nullptr);
}

} // namespace
