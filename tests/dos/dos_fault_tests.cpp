// The test hooks themselves: the nth call fails or runs an action, once.
#include "platform/testing/dos_faults.h"
#include "tests/dos/dos_helpers.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace dos_test;
using pm::testing::DosCall;
using test_support::exists;
using test_support::read_bytes;
using test_support::ScratchDir;

class DosFaults : public ::testing::Test {
protected:
    void TearDown() override { pm::testing::reset_dos_faults(); }
    ScratchDir dir;
};

TEST_F(DosFaults, NthWriteFailsOnceAndWritesNothing) {
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(dir.file("f"), hf), NO_ERROR);
    pm::testing::fail_dos_call(DosCall::Write, 2, ERROR_DISK_FULL);
    EXPECT_EQ(write_text(hf, "one"), NO_ERROR);
    ULONG written = 99;
    EXPECT_EQ(DosWrite(hf, "two", 3, &written), ERROR_DISK_FULL);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(write_text(hf, "three"), NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
    EXPECT_EQ(read_bytes(dir.file("f")), "onethree");
}

TEST_F(DosFaults, OpenAndReadFailuresDoNothing) {
    pm::testing::fail_dos_call(DosCall::Open, 1, ERROR_ACCESS_DENIED);
    HFILE hf = 0;
    EXPECT_EQ(create_or_replace(dir.file("f"), hf), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(exists(dir.file("f")));
    ASSERT_EQ(create_or_replace(dir.file("f"), hf), NO_ERROR);
    ASSERT_EQ(write_text(hf, "abcdef"), NO_ERROR);
    ASSERT_EQ(DosSetFilePtr(hf, 0, FILE_BEGIN, nullptr), NO_ERROR);
    pm::testing::fail_dos_call(DosCall::Read, 1, ERROR_READ_FAULT);
    APIRET rc = 0;
    EXPECT_EQ(read_text(hf, 3, &rc), "");
    EXPECT_EQ(rc, ERROR_READ_FAULT);
    EXPECT_EQ(read_text(hf, 3), "abc");
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST_F(DosFaults, FailedCloseStillReleasesTheFile) {
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(dir.file("f"), hf), NO_ERROR);
    ASSERT_EQ(write_text(hf, "kept"), NO_ERROR);
    pm::testing::fail_dos_call(DosCall::Close, 1, ERROR_WRITE_FAULT);
    EXPECT_EQ(DosClose(hf), ERROR_WRITE_FAULT);
    EXPECT_EQ(DosClose(hf), ERROR_INVALID_HANDLE);
    EXPECT_EQ(read_bytes(dir.file("f")), "kept");
    ASSERT_EQ(open_existing(dir.file("f"), hf), NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST_F(DosFaults, ActionRunsBeforeTheNthCallAndResetDisarms) {
    int ran = 0;
    pm::testing::before_dos_call(DosCall::Move, 2, [&] { ++ran; });
    pm::testing::fail_dos_call(DosCall::Delete, 1, ERROR_ACCESS_DENIED);
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(dir.file("a"), hf), NO_ERROR);
    ASSERT_EQ(DosClose(hf), NO_ERROR);
    EXPECT_EQ(DosMove(dir.file("a").c_str(), dir.file("b").c_str()), NO_ERROR);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(DosMove(dir.file("b").c_str(), dir.file("c").c_str()), NO_ERROR);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(DosMove(dir.file("c").c_str(), dir.file("d").c_str()), NO_ERROR);
    EXPECT_EQ(ran, 1);
    pm::testing::reset_dos_faults();
    EXPECT_EQ(DosDelete(dir.file("d").c_str()), NO_ERROR);
}

} // namespace
