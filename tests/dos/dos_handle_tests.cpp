// Calls on open handles: a second handle that keeps the sole use, which file a
// handle is, whether it may be written, and who holds a file.
#include "tests/dos/dos_helpers.h"
#include "tests/support/child_process.h"
#include "tests/support/lock_holder.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

using namespace dos_test;
using test_support::ScratchDir;
using test_support::write_bytes;

// The sole use belongs to the open file that both handles share, not to the first handle. A new
// open is refused until the last of the two is closed.
TEST(DosDupHandle, KeepsTheSoleUseAfterTheFirstHandleIsClosed)
{
    ScratchDir dir;
    write_bytes(dir.file("f"), "abc");
    HFILE first = 0, second = 0, other = 0;
    ASSERT_EQ(open_existing(dir.file("f"), first), NO_ERROR);
    ASSERT_EQ(DosDupHandle(first, &second), NO_ERROR);
    EXPECT_NE(second, first);
    EXPECT_EQ(DosClose(first), NO_ERROR);
    // The duplicate reads from the start of the file, although the handle it was made from is
    // gone.
    EXPECT_EQ(read_text(second, 3), "abc");
    EXPECT_EQ(open_existing(dir.file("f"), other), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(DosClose(second), NO_ERROR);
    ASSERT_EQ(open_existing(dir.file("f"), other), NO_ERROR);
    EXPECT_EQ(DosClose(other), NO_ERROR);
}

TEST(DosQuerySameFile, TellsWhetherTheNameStillLeadsToTheHandlesFile)
{
    ScratchDir dir;
    write_bytes(dir.file("f"), "abc");
    // The target is relative, so it is resolved in the link's own directory and leads to the file
    // opened below.
    ASSERT_EQ(symlink("f", dir.file("link").c_str()), 0);
    HFILE hf = 0;
    ASSERT_EQ(open_existing(dir.file("f"), hf), NO_ERROR);
    BOOL same = FALSE;
    EXPECT_EQ(DosQuerySameFile(hf, dir.file("link").c_str(), &same), NO_ERROR);
    EXPECT_TRUE(same);
    write_bytes(dir.file("new"), "xyz");
    // The rename puts another file under the name "f", while the handle stays on the old one,
    // which no longer has a name. Handle and path now lead to different files.
    ASSERT_EQ(rename(dir.file("new").c_str(), dir.file("f").c_str()), 0);
    EXPECT_EQ(DosQuerySameFile(hf, dir.file("f").c_str(), &same), NO_ERROR);
    EXPECT_FALSE(same);
    // A name that leads nowhere is a plain "not the same", not an error.
    EXPECT_EQ(DosQuerySameFile(hf, dir.file("missing").c_str(), &same), NO_ERROR);
    EXPECT_FALSE(same);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosQueryFileInfo, SaysReadOnlyOnceNobodyMayWrite)
{
    ScratchDir dir;
    write_bytes(dir.file("f"), "abcd");
    HFILE hf = 0;
    ASSERT_EQ(open_existing(dir.file("f"), hf), NO_ERROR);
    FILESTATUS3 info{};
    ASSERT_EQ(DosQueryFileInfo(hf, FIL_STANDARD, &info, sizeof info), NO_ERROR);
    EXPECT_EQ(info.cbFile, 4u);
    EXPECT_EQ(info.attrFile & FILE_READONLY, 0u);
    // Mode 0444 takes the write bit from owner, group and others. The handle was opened for
    // writing and still is, so the attribute follows the file's mode, not the handle's access.
    ASSERT_EQ(chmod(dir.file("f").c_str(), 0444), 0);
    ASSERT_EQ(DosQueryFileInfo(hf, FIL_STANDARD, &info, sizeof info), NO_ERROR);
    EXPECT_EQ(info.attrFile & FILE_READONLY, static_cast<ULONG>(FILE_READONLY));
    EXPECT_EQ(DosQueryFileInfo(hf, FIL_QUERYFULLNAME, &info, sizeof info), ERROR_INVALID_LEVEL);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosQueryFileHolder, NamesTheUserProgramAndProcessThatHoldIt)
{
    ScratchDir dir;
    write_bytes(dir.file("f"), "abc");
    char holder[80];
    // The file exists, so ERROR_FILE_NOT_FOUND here means that nobody holds it.
    EXPECT_EQ(DosQueryFileHolder(dir.file("f").c_str(), holder, sizeof holder), ERROR_FILE_NOT_FOUND);
    test_support::LockHolder other(dir.file("f"));
    ASSERT_TRUE(other.held());
    ASSERT_EQ(DosQueryFileHolder(dir.file("f").c_str(), holder, sizeof holder), NO_ERROR);
    EXPECT_EQ(std::string(holder), other.holder());
    // Cut to the buffer, never past it.
    char small[8];
    // Of the 8 bytes one goes to the closing zero, which leaves 7 characters of the name. A cut
    // name still counts as success, so the return code does not tell the caller about it.
    ASSERT_EQ(DosQueryFileHolder(dir.file("f").c_str(), small, sizeof small), NO_ERROR);
    EXPECT_EQ(std::string(small), other.holder().substr(0, 7));
}

} // namespace
