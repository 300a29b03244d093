// Profiles of the largest size the program reads: every item is found, a key
// given twice keeps its last value, and a file over the limit is not read at all.
// Each line read costs the same however many came before it, so these run at
// once; a reader that looked every key up among those before it never ends here.
#include "platform/profile/profile_text.h"
#include "tests/support/scratch_dir.h"

#include <pm/profile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using test_support::ScratchDir;
using test_support::write_bytes;

constexpr std::size_t kLargestProfile = 16 * 1024 * 1024;
#if defined(__SANITIZE_ADDRESS__)
// The unoptimised sanitizer build reads an eighth of it: the same shape, sooner.
constexpr std::size_t kFilled = kLargestProfile / 8;
#else
constexpr std::size_t kFilled = kLargestProfile;
#endif

const std::string kSettings = "[Quorvell]\nSplitbar=hex:43010000\nLastFile=/home/a/first.qvl\n";
const std::string kLast = "[Quorvell]\nLastFile=/home/a/last.qvl\n";

// kSettings, then filler lines until the file is `size` bytes with kLast at its end.
// `sections` puts every filler key into an application of its own.
std::string large_profile(std::size_t size, bool sections, std::size_t* fillers)
{
    std::string text = kSettings + (sections ? "" : "[Filler]\n");
    std::size_t n = 0;
    char line[64];
    for (;;) {
        int len = sections ? std::snprintf(line, sizeof line, "[App%zu]\nKey=v\n", n)
                           : std::snprintf(line, sizeof line, "K%zu=v\n", n);
        if (text.size() + static_cast<std::size_t>(len) + kLast.size() > size)
            break;
        text += line;
        ++n;
    }
    text += kLast;
    text.append(size - text.size(), '\n');
    *fillers = n;
    return text;
}

struct LargeCase {
    const char* name;
    bool sections;
    friend std::ostream& operator<<(std::ostream& os, const LargeCase& c) { return os << c.name; }
};

class LargeProfile : public ::testing::TestWithParam<LargeCase> { };

TEST_P(LargeProfile, IsReadWholeWithEveryItem)
{
    ScratchDir dir;
    std::string path = dir.file("quorvell.ini");
    std::size_t fillers = 0;
    // A little below the largest size, so that the file written back (in its own
    // layout, a few bytes longer for each application) still fits.
    write_bytes(path,
        large_profile(GetParam().sections ? kFilled - kFilled / 8 : kFilled - 4096, GetParam().sections, &fillers));
    ASSERT_GT(fillers, kFilled / 25);
    EXPECT_LE(kFilled, kLargestProfile);

    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    LONG splitbar = 0;
    ULONG size = sizeof splitbar;
    EXPECT_TRUE(PrfQueryProfileData(hini, "Quorvell", "Splitbar", &splitbar, &size));
    EXPECT_EQ(splitbar, 323);
    char name[261] = "";
    EXPECT_GT(PrfQueryProfileString(hini, "Quorvell", "LastFile", nullptr, name, sizeof name), 0u);
    EXPECT_STREQ(name, "/home/a/last.qvl") << "a key given again keeps its last value";

    // The first, a middle and the last filler item are there.
    for (std::size_t n : {std::size_t{0}, fillers / 2, fillers - 1}) {
        std::string app = GetParam().sections ? "App" + std::to_string(n) : "Filler";
        std::string key = GetParam().sections ? "Key" : "K" + std::to_string(n);
        char value[4] = "";
        EXPECT_EQ(PrfQueryProfileString(hini, app.c_str(), key.c_str(), nullptr, value, sizeof value), 2u) << key;
        EXPECT_STREQ(value, "v");
    }

    // Every application (or every key of the one) is listed once.
    std::vector<char> list(kFilled);
    size = static_cast<ULONG>(list.size());
    ASSERT_TRUE(PrfQueryProfileData(hini, GetParam().sections ? nullptr : "Filler", nullptr, list.data(), &size));
    std::size_t names = 0;
    for (ULONG i = 0; i + 1 < size; ++i)
        names += list[i] == '\0';
    EXPECT_EQ(names, GetParam().sections ? fillers + 1 : fillers);

    // A change is written and read back at the next open.
    EXPECT_TRUE(PrfWriteProfileString(hini, "Quorvell", "LastFile", "/home/a/new.qvl"));
    EXPECT_TRUE(PrfCloseProfile(hini));
    hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    EXPECT_GT(PrfQueryProfileString(hini, "Quorvell", "LastFile", nullptr, name, sizeof name), 0u);
    EXPECT_STREQ(name, "/home/a/new.qvl");
    EXPECT_TRUE(PrfCloseProfile(hini));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargeProfile,
    ::testing::Values(LargeCase{"ManyKeysInOneApplication", false}, LargeCase{"ManyApplications", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that would make the file larger than the program reads is refused, and
// the file keeps what it had: otherwise every setting would be lost at the next start.
TEST(LargeProfile, AWriteThatWouldPassTheLimitIsRefused)
{
    ScratchDir dir;
    std::string path = dir.file("quorvell.ini");
    // One item holds nearly all of it.
    std::string text = kSettings + "[Filler]\nBig=";
    text += std::string(kLargestProfile - text.size() - 1 - kLast.size() - 64, 'x') + "\n" + kLast;
    ASSERT_LE(text.size(), kLargestProfile);
    write_bytes(path, text);
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    std::string long_name(4000, 'n');
    EXPECT_FALSE(PrfWriteProfileString(hini, "Quorvell", "Another", long_name.c_str()));
    char name[261] = "";
    EXPECT_EQ(PrfQueryProfileString(hini, "Quorvell", "Another", nullptr, name, sizeof name), 0u)
        << "a write that failed is not kept";
    EXPECT_TRUE(PrfCloseProfile(hini));
    bool same = test_support::read_bytes(path) == text;
    EXPECT_TRUE(same);
    hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE) << "the next start reads the profile";
    EXPECT_GT(PrfQueryProfileString(hini, "Quorvell", "LastFile", nullptr, name, sizeof name), 0u);
    EXPECT_STREQ(name, "/home/a/last.qvl");
    EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST(LargeProfile, AFileOverTheLimitIsNotOpened)
{
    ScratchDir dir;
    std::string path = dir.file("quorvell.ini");
    std::string text = kSettings;
    text.append(kLargestProfile + 1 - text.size(), '\n');
    write_bytes(path, text);
    EXPECT_EQ(PrfOpenProfile(0, path.c_str()), NULLHANDLE);
    // The file is left as it was.
    bool same = test_support::read_bytes(path) == text;
    EXPECT_TRUE(same);
}

} // namespace
