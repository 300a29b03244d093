// Damaged profiles: whatever the file holds, the answers are what can be read in
// it or "not found", never a crash.
#include "platform/profile/profile_text.h"
#include "tests/support/scratch_dir.h"

#include <pm/profile.h>

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace {

using test_support::ScratchDir;
using test_support::write_bytes;

// Feeds broken profile text to the reader, through the Prf calls and straight through the parser.
// The table tests write one damaged file into a scratch directory, open it, and ask for two items
// that must be missing and one that may have survived. The random test leaves files out and passes
// bytes from parse_profile to format_profile and back. The last test puts a directory where the
// file should be and then hands the null handle to the other calls.
struct DamageCase {
    const char* name;
    std::string file;
    bool splitbar_found; // a good Splitbar=hex:43010000 item comes after the damage
    friend std::ostream& operator<<(std::ostream& os, const DamageCase& c) { return os << c.name; }
};

class DamagedProfile : public ::testing::TestWithParam<DamageCase> { };

TEST_P(DamagedProfile, GivesWhatCanBeReadAndNotFoundForTheRest)
{
    const DamageCase& c = GetParam();
    ScratchDir dir;
    std::string path = dir.file("quorvell.ini");
    write_bytes(path, c.file);
    HINI hini = PrfOpenProfile(0, path.c_str());
    // Damage inside the file is no reason to refuse it: even the empty file must give a handle,
    // and the losses show up item by item in the queries.
    ASSERT_NE(hini, NULLHANDLE);

    unsigned char position[16] = {};
    ULONG size = sizeof position;
    EXPECT_FALSE(PrfQueryProfileData(hini, "Quorvell", "WindowPosition", position, &size));
    char name[261] = "untouched";
    // The default is null, so a missing item must return length 0 and leave the buffer alone. The
    // earlier text makes a stray write visible.
    EXPECT_EQ(PrfQueryProfileString(hini, "Quorvell", "LastFile", nullptr, name, sizeof name), 0u);
    EXPECT_STREQ(name, "untouched");

    LONG splitbar = 0;
    // The size is both input and output, so it is set again before the second query.
    size = sizeof splitbar;
    EXPECT_EQ(PrfQueryProfileData(hini, "Quorvell", "Splitbar", &splitbar, &size), c.splitbar_found ? TRUE : FALSE);
    if (c.splitbar_found) {
        // The bytes stand lowest first: 0x43 + 0x01 * 256 = 67 + 256 = 323.
        EXPECT_EQ(splitbar, 323);
    }
    EXPECT_TRUE(PrfCloseProfile(hini));
}

// The leading newline ends whatever line the damage left open, and the repeated header lets
// Splitbar be found even when the damaged header was not accepted.
const std::string kGood = "\n[Quorvell]\nSplitbar=hex:43010000\n";

// OddHexDigits has seven digits, so the last byte is half there. BinaryZeros passes the length 12
// because the literal holds zeros: 11 written bytes and its own terminator.
INSTANTIATE_TEST_SUITE_P(Table, DamagedProfile,
    ::testing::Values(DamageCase{"Empty", "", false},
        DamageCase{"OddHexDigits", "[Quorvell]\nWindowPosition=hex:d400000\n" + kGood, true},
        DamageCase{"BadHexDigit", "[Quorvell]\nWindowPosition=hex:zz\n" + kGood, true},
        DamageCase{"HexSplitInsideAByte", "[Quorvell]\nWindowPosition=hex:d 4\n" + kGood, true},
        DamageCase{"UnterminatedQuote", "[Quorvell]\nLastFile=\"abc\n" + kGood, true},
        DamageCase{"BadEscape", "[Quorvell]\nLastFile=\"a\\qb\"\n" + kGood, true},
        DamageCase{"ZeroEscapeInText", "[Quorvell]\nLastFile=\"a\\x00b\"\n" + kGood, true},
        DamageCase{"JunkAfterQuote", "[Quorvell]\nLastFile=\"a\" junk\n" + kGood, true},
        DamageCase{"NoSection", "LastFile=a\nWindowPosition=hex:00\n", false},
        DamageCase{"BrokenSectionHidesItsItems", "[Quorvell\nLastFile=a\n" + kGood, true},
        DamageCase{"NoEquals", "[Quorvell]\nLastFile\n" + kGood, true},
        DamageCase{"EmptyKey", "[Quorvell]\n=x\n" + kGood, true},
        DamageCase{"BinaryZeros", std::string("\0\0\0[Q\0]\n\0=\0", 12) + kGood, true},
        DamageCase{"CutInTheMiddle", "[Quorvell]\nSplitbar=hex:43010", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedProfile, RandomBytesNeverCrashTheReader)
{
    // A fixed seed gives the same 2000 texts on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    const std::string alphabet = "[]=\"\\x;#hex: \n\r\t0123456789abcdefQuorvel\x01\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 200, '\0');
        // About a quarter of the bytes can have any value. The rest come from characters the
        // format uses, so that headers, quotes and hex items turn up often enough to reach deeper
        // into the parser.
        for (char& c : text)
            c = random() % 4 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        pm::profile::Contents contents = pm::profile::parse_profile(text);
        // What was read is written and read again to the same items.
        pm::profile::Contents again = pm::profile::parse_profile(pm::profile::format_profile(contents));
        for (const auto& app : contents.applications)
            for (const auto& item : app.items) {
                const pm::profile::Item* back = again.find(app.name, item.key);
                ASSERT_NE(back, nullptr);
                ASSERT_EQ(back->bytes, item.bytes);
            }
    }
}

TEST(DamagedProfile, AProfileThatIsNoFileCannotBeOpened)
{
    ScratchDir dir;
    std::string path = dir.file("quorvell.ini");
    // With a directory at this path, the name exists but cannot be read as a profile.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(PrfOpenProfile(0, path.c_str()), NULLHANDLE);
    ULONG size = 4;
    LONG value = 0;
    char text[8];
    EXPECT_FALSE(PrfQueryProfileData(NULLHANDLE, "Quorvell", "Splitbar", &value, &size));
    EXPECT_EQ(PrfQueryProfileString(NULLHANDLE, "Quorvell", "LastFile", nullptr, text, sizeof text), 0u);
    EXPECT_FALSE(PrfWriteProfileData(NULLHANDLE, "Quorvell", "Splitbar", &value, 4));
    EXPECT_FALSE(PrfWriteProfileString(NULLHANDLE, "Quorvell", "LastFile", "x"));
    EXPECT_FALSE(PrfCloseProfile(NULLHANDLE));
}

} // namespace
