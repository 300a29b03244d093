// The calls on names: full name through symbolic links, rename, delete, the
// directory flush and copying a file's permissions.
#include "tests/dos/dos_helpers.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace dos_test;
using test_support::exists;
using test_support::read_bytes;
using test_support::ScratchDir;
using test_support::write_bytes;

// Checks the calls that work on names, using real links, files and directories in a scratch
// directory. full_name wraps DosQueryPathInfo and returns the resolved name, or an empty string on
// failure, handing out the code when the caller asks for it. Tests that care about the buffer size
// or the level call DosQueryPathInfo directly. The tests of rename, delete and copied permissions
// look at the file system afterwards, so a call that only reports success does not pass.
std::string full_name(const std::string& path, APIRET* rc_out = nullptr)
{
    char buffer[1024] = {};
    APIRET rc = DosQueryPathInfo(path.c_str(), FIL_QUERYFULLNAME, buffer, sizeof buffer);
    if (rc_out)
        *rc_out = rc;
    // The bytes up to the first zero are copied into the returned string, so nothing refers to the
    // local buffer afterwards.
    return rc == NO_ERROR ? buffer : "";
}

TEST(DosQueryPathInfo, FollowsLinksToTheFileTheNameLeadsTo)
{
    ScratchDir dir;
    ASSERT_EQ(mkdir(dir.file("real").c_str(), 0700), 0);
    write_bytes(dir.file("real/target.qvl"), "x");
    // an absolute link to a relative link to the file
    ASSERT_EQ(symlink("real/target.qvl", dir.file("relative").c_str()), 0);
    // The relative link counts from the directory it lies in, not from the current one. The walk
    // goes from absolute to relative, then to real/target.qvl beside it.
    ASSERT_EQ(symlink(dir.file("relative").c_str(), dir.file("absolute").c_str()), 0);
    EXPECT_EQ(full_name(dir.file("absolute")), dir.file("real/target.qvl"));
    // A dangling link leads to the file it would create.
    ASSERT_EQ(symlink("real/missing.qvl", dir.file("dangling").c_str()), 0);
    EXPECT_EQ(full_name(dir.file("dangling")), dir.file("real/missing.qvl"));
    // No file called plain was made: a name that is neither a link nor present comes back as it
    // is.
    EXPECT_EQ(full_name(dir.file("plain")), dir.file("plain"));
}

TEST(DosQueryPathInfo, RelativeNamesStartAtTheCurrentDirectory)
{
    ScratchDir dir;
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    std::string name = full_name("reg.qvl");
    // The current directory belongs to the whole process, so it is restored before any comparison
    // can fail.
    ASSERT_EQ(chdir(old), 0);
    free(old);
    // The system reports the current directory with its links resolved, while the scratch path may
    // itself run through a link, so the expected name is built from realpath.
    char* real = realpath(dir.path().c_str(), nullptr);
    EXPECT_EQ(name, std::string(real) + "/reg.qvl");
    free(real);
}

TEST(DosQueryPathInfo, RefusesLoopsSmallBuffersAndOtherLevels)
{
    ScratchDir dir;
    // A link may be made before its target exists, which is what lets these two point at each
    // other.
    ASSERT_EQ(symlink(dir.file("b").c_str(), dir.file("a").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("a").c_str(), dir.file("b").c_str()), 0);
    APIRET rc = 0;
    full_name(dir.file("a"), &rc);
    EXPECT_EQ(rc, ERROR_PATH_NOT_FOUND);
    char tiny[4];
    EXPECT_EQ(DosQueryPathInfo(dir.file("x").c_str(), FIL_QUERYFULLNAME, tiny, sizeof tiny), ERROR_BUFFER_OVERFLOW);
    // The buffer is still too small here, so this also shows that the level is judged before the
    // size.
    EXPECT_EQ(DosQueryPathInfo(dir.file("x").c_str(), 1, tiny, sizeof tiny), ERROR_INVALID_LEVEL);
}

// The system follows 40 links in one name; so do we, and no more.
TEST(DosQueryPathInfo, FollowsFortyLinksAndRefusesTheFortyFirst)
{
    for (int links : {40, 41}) {
        ScratchDir dir;
        std::string next = "file";
        // Built from the far end: with 40 links, l39 points to file, l38 to l39, and so on down to
        // l0, so resolving l0 follows exactly 40.
        for (int i = links - 1; i >= 0; --i) {
            ASSERT_EQ(symlink(next.c_str(), dir.file("l" + std::to_string(i)).c_str()), 0);
            next = "l" + std::to_string(i);
        }
        APIRET rc = 0;
        std::string name = full_name(dir.file("l0"), &rc);
        if (links == 40) {
            EXPECT_EQ(rc, NO_ERROR);
            EXPECT_EQ(name, dir.file("file"));
        } else {
            EXPECT_EQ(rc, ERROR_PATH_NOT_FOUND);
        }
    }
}

TEST(DosQueryPathInfo, RefusesANameThatGrowsPastTheLongestPath)
{
    ScratchDir dir;
    std::string dots;
    // Stops at 2100 characters. Each link's text fits Linux's limit of 4096 by itself, but
    // resolving outer and then inner puts both runs of dots in one name, more than 4200
    // characters.
    while (dots.size() < 2100)
        dots += "./";
    ASSERT_EQ(symlink((dots + "file").c_str(), dir.file("inner").c_str()), 0);
    ASSERT_EQ(symlink((dots + "inner").c_str(), dir.file("outer").c_str()), 0);
    // Larger than the combined name, so the refusal cannot be a buffer overflow.
    char buffer[8192];
    EXPECT_EQ(DosQueryPathInfo(dir.file("outer").c_str(), FIL_QUERYFULLNAME, buffer, sizeof buffer),
        ERROR_FILENAME_EXCED_RANGE);
}

TEST(DosMove, ReplacesTheTargetInOneStep)
{
    ScratchDir dir;
    write_bytes(dir.file("new"), "new bytes");
    write_bytes(dir.file("old"), "old bytes");
    EXPECT_EQ(DosMove(dir.file("new").c_str(), dir.file("old").c_str()), NO_ERROR);
    EXPECT_EQ(read_bytes(dir.file("old")), "new bytes");
    EXPECT_FALSE(exists(dir.file("new")));
    EXPECT_EQ(DosMove(dir.file("gone").c_str(), dir.file("old").c_str()), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosFlushDirectory(dir.path().c_str()), NO_ERROR);
    // Only failure is required here; the exact code is left open.
    EXPECT_NE(DosFlushDirectory(dir.file("nowhere").c_str()), NO_ERROR);
}

TEST(DosDelete, RemovesAFileOnly)
{
    ScratchDir dir;
    write_bytes(dir.file("f"), "x");
    EXPECT_EQ(DosDelete(dir.file("f").c_str()), NO_ERROR);
    EXPECT_FALSE(exists(dir.file("f")));
    EXPECT_EQ(DosDelete(dir.file("f").c_str()), ERROR_FILE_NOT_FOUND);
    // The directory is empty by now, so a delete that also removed empty directories would succeed
    // here.
    EXPECT_EQ(DosDelete(dir.path().c_str()), ERROR_ACCESS_DENIED);
}

TEST(DosCopyFileAccess, GivesTheTargetTheSourcesPermissions)
{
    ScratchDir dir;
    write_bytes(dir.file("source"), "s");
    // 0640 differs from the 0644 that a file created with 0666 gets under the common umask 022, so
    // a copy that did nothing would show.
    ASSERT_EQ(chmod(dir.file("source").c_str(), 0640), 0);
    HFILE source = 0, target = 0;
    ASSERT_EQ(open_existing(dir.file("source"), source, kSoleReadWrite), NO_ERROR);
    ASSERT_EQ(create_or_replace(dir.file("target"), target), NO_ERROR);
    EXPECT_EQ(DosCopyFileAccess(source, target), NO_ERROR);
    EXPECT_EQ(DosClose(target), NO_ERROR);
    EXPECT_EQ(DosClose(source), NO_ERROR);
    EXPECT_EQ(test_support::mode_of(dir.file("target")), 0640u);
    struct stat a {
    }, b{};
    stat(dir.file("source").c_str(), &a);
    stat(dir.file("target").c_str(), &b);
    // The group must match too, or the group read bit in 0640 would admit different people.
    EXPECT_EQ(a.st_gid, b.st_gid);
}

} // namespace
