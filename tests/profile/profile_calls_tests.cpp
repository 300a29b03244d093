// The Prf calls over a real file: made when missing, every write on the disk at
// once, read-only and unwritable places answered FALSE, and a crash while
// writing leaving a whole profile.
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

#include <pm/profile.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using test_support::exists;
using test_support::read_bytes;
using test_support::ScratchDir;
using test_support::write_bytes;

const LONG kPosition[4] = {212, 283, 600, 201};

TEST(Profile, MissingFileIsMadeAndTheSettingsComeBack)
{
    ScratchDir dir;
    std::string path = dir.file("quorvell.ini");
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    EXPECT_TRUE(exists(path));
    LONG splitbar = 323;
    EXPECT_TRUE(PrfWriteProfileData(hini, "Quorvell", "WindowPosition", kPosition, sizeof kPosition));
    EXPECT_TRUE(PrfWriteProfileString(hini, "Quorvell", "LastFile", "c:\\noname.qvl"));
    EXPECT_TRUE(PrfWriteProfileData(hini, "Quorvell", "Splitbar", &splitbar, sizeof splitbar));
    // Each write is in the file already, before the close.
    EXPECT_NE(read_bytes(path).find("LastFile=c:\\noname.qvl\n"), std::string::npos);
    EXPECT_TRUE(PrfCloseProfile(hini));
    EXPECT_FALSE(PrfCloseProfile(hini));

    std::string text = read_bytes(path);
    // Data is written as hex, four bytes to a group in memory order, low byte first: 283 is 0x11b
    // and becomes 1b010000, and 323 is 0x143 and becomes 43010000. Strings stand as plain text.
    EXPECT_NE(text.find("[Quorvell]\nWindowPosition=hex:d4000000 1b010000 58020000 c9000000\n"
                        "LastFile=c:\\noname.qvl\nSplitbar=hex:43010000\n"),
        std::string::npos)
        << text;

    hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    LONG position[4] = {};
    // The size goes in as the room in the buffer and comes back as the length of the value, so it
    // is set again before the next query.
    ULONG size = sizeof position;
    EXPECT_TRUE(PrfQueryProfileData(hini, "Quorvell", "WindowPosition", position, &size));
    EXPECT_EQ(size, sizeof position);
    EXPECT_EQ(std::memcmp(position, kPosition, sizeof position), 0);
    char name[261] = {};
    // The count includes the closing null: 13 characters and 1 make 14.
    EXPECT_EQ(PrfQueryProfileString(hini, "Quorvell", "LastFile", nullptr, name, sizeof name), 14u);
    EXPECT_STREQ(name, "c:\\noname.qvl");
    splitbar = 0;
    size = sizeof splitbar;
    EXPECT_TRUE(PrfQueryProfileData(hini, "Quorvell", "Splitbar", &splitbar, &size));
    EXPECT_EQ(splitbar, 323);
    EXPECT_TRUE(PrfCloseProfile(hini));
}

// The name is resolved against the working directory at open, not at write: the directory changes
// in between, and the setting still has to land in the first one.
TEST(Profile, RelativeNameStaysTheFileOfTheDirectoryAtOpen)
{
    ScratchDir dir;
    ScratchDir other;
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    HINI hini = PrfOpenProfile(0, "quorvell.ini");
    ASSERT_EQ(chdir(other.path().c_str()), 0);
    EXPECT_TRUE(PrfWriteProfileString(hini, "Quorvell", "LastFile", "x"));
    EXPECT_TRUE(PrfCloseProfile(hini));
    // The working directory belongs to the whole process, so it goes back for the later tests.
    // getcwd allocated old because it was given no buffer, hence the free.
    ASSERT_EQ(chdir(old), 0);
    free(old);
    EXPECT_NE(read_bytes(dir.file("quorvell.ini")).find("LastFile=x"), std::string::npos);
    EXPECT_FALSE(exists(other.file("quorvell.ini")));
}

TEST(Profile, QueriesAnswerTheSizesAndDefaults)
{
    ScratchDir dir;
    HINI hini = PrfOpenProfile(0, dir.file("p.ini").c_str());
    ASSERT_NE(hini, NULLHANDLE);
    ASSERT_TRUE(PrfWriteProfileData(hini, "Quorvell", "Short", "ab", 2));
    ASSERT_TRUE(PrfWriteProfileString(hini, "Quorvell", "LastFile", "/a/long/name.qvl"));

    char buffer[16];
    ULONG size = 1;
    EXPECT_FALSE(PrfQueryProfileData(hini, "Quorvell", "Short", buffer, &size)); // does not fit
    size = sizeof buffer;
    EXPECT_TRUE(PrfQueryProfileData(hini, "Quorvell", "Short", buffer, &size)); // shorter: its size
    EXPECT_EQ(size, 2u);
    size = sizeof buffer;
    EXPECT_FALSE(PrfQueryProfileData(hini, "Quorvell", "Missing", buffer, &size));
    EXPECT_FALSE(PrfQueryProfileData(hini, "Nobody", "Short", buffer, &size));

    // The value needs 17 bytes with its null. It is not cut to fit 8: the answer is 0 and an empty
    // string.
    EXPECT_EQ(PrfQueryProfileString(hini, "Quorvell", "LastFile", nullptr, buffer, 8), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(PrfQueryProfileString(hini, "Quorvell", "Missing", "dflt", buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "dflt");

    size = sizeof buffer;
    // With no key name the call lists the section's keys, each ended by a null and the list by one
    // more: 5 + 1 + 8 + 1 + 1 = 16 bytes, just the buffer's size. The expected string is given its
    // length, as it would otherwise stop at the first null.
    EXPECT_TRUE(PrfQueryProfileData(hini, "Quorvell", nullptr, buffer, &size));
    EXPECT_EQ(std::string(buffer, size), std::string("Short\0LastFile\0\0", 16));

    EXPECT_TRUE(PrfWriteProfileData(hini, "Quorvell", "Short", nullptr, 0));
    size = sizeof buffer;
    EXPECT_FALSE(PrfQueryProfileData(hini, "Quorvell", "Short", buffer, &size));
    EXPECT_FALSE(PrfWriteProfileString(hini, nullptr, "k", "v"));
    EXPECT_FALSE(PrfWriteProfileString(hini, "Quorvell", "", "v"));
    EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST(Profile, ReadOnlyProfileIsReadButNotWritten)
{
    ScratchDir dir;
    std::string path = dir.file("quorvell.ini");
    write_bytes(path, "[Quorvell]\nLastFile=/r.qvl\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    char name[261];
    EXPECT_GT(PrfQueryProfileString(hini, "Quorvell", "LastFile", nullptr, name, sizeof name), 0u);
    EXPECT_STREQ(name, "/r.qvl");
    EXPECT_FALSE(PrfWriteProfileString(hini, "Quorvell", "LastFile", "/w.qvl"));
    // The refused change is not kept either.
    EXPECT_GT(PrfQueryProfileString(hini, "Quorvell", "LastFile", nullptr, name, sizeof name), 0u);
    EXPECT_STREQ(name, "/r.qvl");
    EXPECT_TRUE(PrfCloseProfile(hini));
    EXPECT_EQ(read_bytes(path), "[Quorvell]\nLastFile=/r.qvl\n");
    EXPECT_EQ(test_support::mode_of(path), 0444u);
}

TEST(Profile, WriteKeepsPermissionsAndLinks)
{
    ScratchDir dir;
    std::string real = dir.file("real.ini");
    write_bytes(real, "[Quorvell]\n");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    std::string link = dir.file("quorvell.ini");
    // The target is relative to the link's own directory. Writing has to follow the link: a new
    // file put in its place would lose the link, and one put over real.ini could lose mode 0640.
    ASSERT_EQ(symlink("real.ini", link.c_str()), 0);
    HINI hini = PrfOpenProfile(0, link.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    EXPECT_TRUE(PrfWriteProfileString(hini, "Quorvell", "LastFile", "/x.qvl"));
    EXPECT_TRUE(PrfCloseProfile(hini));
    struct stat st { };
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(read_bytes(real).find("LastFile=/x.qvl"), std::string::npos);
    EXPECT_EQ(test_support::mode_of(real), 0640u);
}

TEST(Profile, UnwritablePlaces)
{
    ScratchDir dir;
    EXPECT_EQ(PrfOpenProfile(0, dir.file("no/such/dir/quorvell.ini").c_str()), NULLHANDLE);

    // A directory nobody may write to: a profile cannot be made there, but an
    // existing writable one is rewritten in place.
    write_bytes(dir.file("writable.ini"), "[Quorvell]\nLastFile=old\n");
    ASSERT_EQ(chmod(dir.file("writable.ini").c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    // Root is not held back by permission bits, so root rights are dropped first, in a child so
    // that the later tests keep theirs. The numbers 10 to 13 tell which step failed.
    int result = test_support::run_in_child([&] {
        if (!test_support::drop_root())
            return 10;
        if (PrfOpenProfile(0, dir.file("quorvell.ini").c_str()) != NULLHANDLE)
            return 11;
        HINI hini = PrfOpenProfile(0, dir.file("writable.ini").c_str());
        if (hini == NULLHANDLE)
            return 12;
        // No new file can be made in this directory, so a temporary file renamed over the old one
        // is not possible here and the profile itself has to be rewritten.
        if (!PrfWriteProfileString(hini, "Quorvell", "LastFile", "new"))
            return 13;
        PrfCloseProfile(hini);
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(exists(dir.file("quorvell.ini")));
    EXPECT_NE(read_bytes(dir.file("writable.ini")).find("LastFile=new\n"), std::string::npos);
}

TEST(Profile, KilledWhileWritingLeavesAWholeProfile)
{
    ScratchDir dir;
    std::string path = dir.file("quorvell.ini");
    for (int round = 0; round < 20; ++round) {
        pid_t pid = fork();
        if (pid == 0) {
            HINI hini = PrfOpenProfile(0, path.c_str());
            // The child writes until it is killed and never returns into the test runner. All four
            // values are the same number, so a half-written array shows as a mismatch, and the two
            // names differ in length, so the file's size keeps changing.
            for (LONG i = 0;; ++i) {
                LONG values[4] = {i, i, i, i};
                PrfWriteProfileData(hini, "Quorvell", "WindowPosition", values, sizeof values);
                PrfWriteProfileString(hini, "Quorvell", "LastFile", i % 2 ? "/odd.qvl" : "/even.qvl");
            }
        }
        // The kill comes at a different moment in each round, between 2000 and 6999 microseconds:
        // round 5 waits 2000 + 4985 = 6985, and round 6 waits 2000 + 982 = 2982.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + round * 997 % 5000));
        kill(pid, SIGKILL);
        // Waits until the child is really gone, so that it cannot write while the file is opened
        // below.
        waitpid(pid, nullptr, 0);

        HINI hini = PrfOpenProfile(0, path.c_str());
        ASSERT_NE(hini, NULLHANDLE);
        // Four different values, so a query that answers TRUE without filling the array fails the
        // equality check.
        LONG values[4] = {-1, -2, -3, -4};
        ULONG size = sizeof values;
        // The file stays from round to round, so FALSE is right only while no round has yet
        // completed a write.
        if (PrfQueryProfileData(hini, "Quorvell", "WindowPosition", values, &size)) {
            EXPECT_EQ(size, sizeof values);
            EXPECT_TRUE(values[0] == values[1] && values[1] == values[2] && values[2] == values[3]);
        } else {
            // Killed before the first write finished: the file is the empty one made at open.
            EXPECT_EQ(read_bytes(path).find("[Quorvell]"), std::string::npos) << read_bytes(path);
        }
        EXPECT_TRUE(PrfCloseProfile(hini));
    }
}

} // namespace
