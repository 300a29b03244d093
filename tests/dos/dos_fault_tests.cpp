// The test hooks themselves: the nth call fails or runs an action, once.
#include "platform/testing/dos_faults.h"
#include "tests/dos/dos_helpers.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace dos_test;
using pm::testing::DosCall;
using test_support::exists;
using test_support::read_bytes;
using test_support::ScratchDir;

class DosFaults : public ::testing::Test {
protected:
    // Faults, actions and counts are set through free functions, so they outlive the test body.
    // TearDown also runs after a failed ASSERT, which keeps a fault that was never reached from
    // hitting the next test.
    void TearDown() override { pm::testing::reset_dos_faults(); }
    ScratchDir dir;
};

TEST_F(DosFaults, NthWriteFailsOnceAndWritesNothing)
{
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(dir.file("f"), hf), NO_ERROR);
    pm::testing::fail_dos_call(DosCall::Write, 2, ERROR_DISK_FULL);
    EXPECT_EQ(write_text(hf, "one"), NO_ERROR);
    // Starts at 99 so that the 0 below can only come from the failing call itself.
    ULONG written = 99;
    EXPECT_EQ(DosWrite(hf, "two", 3, &written), ERROR_DISK_FULL);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(write_text(hf, "three"), NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
    // "three" follows "one" directly, so the failed write neither left a gap nor moved the file
    // position.
    EXPECT_EQ(read_bytes(dir.file("f")), "onethree");
}

TEST_F(DosFaults, OpenAndReadFailuresDoNothing)
{
    pm::testing::fail_dos_call(DosCall::Open, 1, ERROR_ACCESS_DENIED);
    HFILE hf = 0;
    EXPECT_EQ(create_or_replace(dir.file("f"), hf), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(exists(dir.file("f")));
    // The same call now succeeds: the fault was spent on the first open, and that open had created
    // nothing.
    ASSERT_EQ(create_or_replace(dir.file("f"), hf), NO_ERROR);
    ASSERT_EQ(write_text(hf, "abcdef"), NO_ERROR);
    ASSERT_EQ(DosSetFilePtr(hf, 0, FILE_BEGIN, nullptr), NO_ERROR);
    pm::testing::fail_dos_call(DosCall::Read, 1, ERROR_READ_FAULT);
    APIRET rc = 0;
    EXPECT_EQ(read_text(hf, 3, &rc), "");
    EXPECT_EQ(rc, ERROR_READ_FAULT);
    // Had the failed read moved the position, this would give "def".
    EXPECT_EQ(read_text(hf, 3), "abc");
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST_F(DosFaults, FailedCloseStillReleasesTheFile)
{
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(dir.file("f"), hf), NO_ERROR);
    ASSERT_EQ(write_text(hf, "kept"), NO_ERROR);
    pm::testing::fail_dos_call(DosCall::Close, 1, ERROR_WRITE_FAULT);
    EXPECT_EQ(DosClose(hf), ERROR_WRITE_FAULT);
    // The failed close has already given up the handle, so a caller that gets a close error must
    // not close again.
    EXPECT_EQ(DosClose(hf), ERROR_INVALID_HANDLE);
    EXPECT_EQ(read_bytes(dir.file("f")), "kept");
    // The default mode denies all sharing, so this open also shows that the failed close let go of
    // the file.
    ASSERT_EQ(open_existing(dir.file("f"), hf), NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST_F(DosFaults, ActionRunsBeforeTheNthCallAndResetDisarms)
{
    int ran = 0;
    pm::testing::before_dos_call(DosCall::Move, 2, [&] { ++ran; });
    // No delete happens before the reset, so this fault is still armed there. The DosDelete at the
    // end succeeds only because the reset disarmed it.
    pm::testing::fail_dos_call(DosCall::Delete, 1, ERROR_ACCESS_DENIED);
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(dir.file("a"), hf), NO_ERROR);
    ASSERT_EQ(DosClose(hf), NO_ERROR);
    EXPECT_EQ(DosMove(dir.file("a").c_str(), dir.file("b").c_str()), NO_ERROR);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(DosMove(dir.file("b").c_str(), dir.file("c").c_str()), NO_ERROR);
    EXPECT_EQ(ran, 1);
    // The third move leaves ran at 1: the action belongs to the second call alone, not to each
    // call from the second on.
    EXPECT_EQ(DosMove(dir.file("c").c_str(), dir.file("d").c_str()), NO_ERROR);
    EXPECT_EQ(ran, 1);
    pm::testing::reset_dos_faults();
    EXPECT_EQ(DosDelete(dir.file("d").c_str()), NO_ERROR);
}

TEST_F(DosFaults, ErrnoFaultsGiveTheErrorOfTheirCall)
{
    HFILE hf = 0;
    pm::testing::fail_dos_call_errno(DosCall::Open, 1, EMFILE);
    EXPECT_EQ(create_or_replace(dir.file("f"), hf), ERROR_TOO_MANY_OPEN_FILES);
    ASSERT_EQ(create_or_replace(dir.file("f"), hf), NO_ERROR);
    pm::testing::fail_dos_call_errno(DosCall::Write, 1, ENOSPC);
    // Two faults of one kind can wait side by side, each with its own call number: the first write
    // meets ENOSPC, the second EIO.
    pm::testing::fail_dos_call_errno(DosCall::Write, 2, EIO);
    ULONG n = 0;
    EXPECT_EQ(DosWrite(hf, "a", 1, &n), ERROR_DISK_FULL);
    EXPECT_EQ(DosWrite(hf, "a", 1, &n), ERROR_WRITE_FAULT);
    // EIO again, but on a read it becomes ERROR_READ_FAULT where the write gave ERROR_WRITE_FAULT;
    // the kind of call decides the code.
    pm::testing::fail_dos_call_errno(DosCall::Read, 1, EIO);
    char c;
    EXPECT_EQ(DosRead(hf, &c, 1, &n), ERROR_READ_FAULT);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST_F(DosFaults, ShortCountsMoveOnlyThePartAndSaySo)
{
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(dir.file("f"), hf), NO_ERROR);
    pm::testing::shorten_dos_call(DosCall::Write, 1, 2);
    ULONG n = 0;
    // DosWrite is called directly because write_text would turn the short count into
    // ERROR_WRITE_FAULT.
    EXPECT_EQ(DosWrite(hf, "abcdef", 6, &n), NO_ERROR);
    EXPECT_EQ(n, 2u);
    // The position moved by the 2 bytes written, not the 6 asked for, so "XY" lands right behind
    // "ab".
    EXPECT_EQ(write_text(hf, "XY"), NO_ERROR);
    ASSERT_EQ(DosSetFilePtr(hf, 0, FILE_BEGIN, nullptr), NO_ERROR);
    pm::testing::shorten_dos_call(DosCall::Read, 1, 100); // at most one less than asked
    EXPECT_EQ(read_text(hf, 3), "ab");
    // Nothing is shortened here: the file holds "abXY", so only two bytes are left for a read of
    // three.
    EXPECT_EQ(read_text(hf, 3), "XY");
    EXPECT_EQ(DosClose(hf), NO_ERROR);
    EXPECT_EQ(read_bytes(dir.file("f")), "abXY");
}

TEST_F(DosFaults, CallsAreCountedByKindUntilReset)
{
    pm::testing::count_dos_calls();
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(dir.file("f"), hf), NO_ERROR);
    ASSERT_EQ(write_text(hf, "a"), NO_ERROR);
    ASSERT_EQ(write_text(hf, "b"), NO_ERROR);
    ASSERT_EQ(DosClose(hf), NO_ERROR);
    EXPECT_EQ(pm::testing::dos_call_count(DosCall::Open), 1u);
    EXPECT_EQ(pm::testing::dos_call_count(DosCall::Write), 2u);
    EXPECT_EQ(pm::testing::dos_call_count(DosCall::Close), 1u);
    EXPECT_EQ(pm::testing::dos_call_count(DosCall::Read), 0u);
    pm::testing::reset_dos_faults();
    ASSERT_EQ(open_existing(dir.file("f"), hf), NO_ERROR);
    ASSERT_EQ(DosClose(hf), NO_ERROR);
    // The open after the reset is not counted, so the reset both clears the counts and stops the
    // counting.
    EXPECT_EQ(pm::testing::dos_call_count(DosCall::Open), 0u);
}

} // namespace
