// DosRead, DosWrite, DosSetFilePtr, DosResetBuffer and DosClose through the
// handle's buffer: the bytes and positions must be those of unbuffered calls.
#include "platform/testing/pm_testing.h"
#include "tests/dos/dos_helpers.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace dos_test;
using test_support::read_bytes;
using test_support::ScratchDir;
using test_support::write_bytes;

// Each round writes a 4-byte number and a text of 0 to 50 bytes, 144951 bytes in all. The uneven
// sizes make fields start at ever-changing offsets, and the rounds where i % 51 is 0 also check
// that an empty write succeeds.
TEST(DosIo, FieldsWrittenOneByOneComeBackInOrder)
{
    ScratchDir dir;
    std::string path = dir.file("fields");
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(path, hf), NO_ERROR);
    std::string expected;
    for (ULONG i = 0; i < 5000; ++i) {
        ULONG value = i * 2654435761u;
        ULONG written = 0;
        ASSERT_EQ(DosWrite(hf, &value, 4, &written), NO_ERROR);
        ASSERT_EQ(written, 4u);
        expected.append(reinterpret_cast<const char*>(&value), 4);
        std::string text(i % 51, static_cast<char>('a' + i % 26));
        ASSERT_EQ(write_text(hf, text), NO_ERROR);
        expected += text;
    }
    ASSERT_EQ(DosClose(hf), NO_ERROR);
    ASSERT_EQ(read_bytes(path), expected);

    ASSERT_EQ(open_existing(path, hf), NO_ERROR);
    ULONG pos = 99;
    ASSERT_EQ(DosSetFilePtr(hf, 0, FILE_BEGIN, &pos), NO_ERROR);
    EXPECT_EQ(pos, 0u);
    std::string back;
    // Reads in the sizes of the written records, so a byte lost or doubled in one read shifts all
    // that follow.
    for (ULONG i = 0; i < 5000; ++i)
        back += read_text(hf, 4 + i % 51);
    EXPECT_EQ(back, expected);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosIo, ReadAtTheEndIsShortButNotAnError)
{
    ScratchDir dir;
    std::string path = dir.file("short");
    write_bytes(path, "0123456789");
    HFILE hf = 0;
    ASSERT_EQ(open_existing(path, hf), NO_ERROR);
    APIRET rc = 1;
    EXPECT_EQ(read_text(hf, 4, &rc), "0123");
    EXPECT_EQ(rc, NO_ERROR);
    // Twelve bytes are asked for and six are left. The end of the file shows only in the count,
    // and the next read returns nothing, still with NO_ERROR.
    EXPECT_EQ(read_text(hf, 12, &rc), "456789");
    EXPECT_EQ(rc, NO_ERROR);
    EXPECT_EQ(read_text(hf, 4, &rc), "");
    EXPECT_EQ(rc, NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosIo, BigTransfersPassTheBuffer)
{
    ScratchDir dir;
    std::string path = dir.file("big");
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string data(300000, '\0');
    for (char& c : data)
        c = static_cast<char>(random());
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(path, hf), NO_ERROR);
    // These 10 bytes may still be in the buffer when the 200000 follow; they must reach the file
    // first or the order breaks.
    ASSERT_EQ(write_text(hf, data.substr(0, 10)), NO_ERROR);
    ASSERT_EQ(write_text(hf, data.substr(10, 200000)), NO_ERROR);
    ASSERT_EQ(write_text(hf, data.substr(200010)), NO_ERROR);
    ASSERT_EQ(DosClose(hf), NO_ERROR);
    EXPECT_EQ(read_bytes(path), data);

    ASSERT_EQ(open_existing(path, hf), NO_ERROR);
    std::string back = read_text(hf, 3);
    // The small read before this may have read ahead, so those bytes must be used up before more
    // come from the file. After 3 + 250000 bytes, 49997 remain for the last read.
    back += read_text(hf, 250000);
    back += read_text(hf, 100000);
    EXPECT_EQ(back, data);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosIo, MixedReadsWritesAndSeeksSeeOneFile)
{
    ScratchDir dir;
    std::string path = dir.file("mixed");
    write_bytes(path, "abcdefghij");
    HFILE hf = 0;
    ASSERT_EQ(open_existing(path, hf), NO_ERROR);
    EXPECT_EQ(read_text(hf, 2), "ab");
    ULONG pos = 0;
    // The read-ahead must not move the logical position.
    ASSERT_EQ(DosSetFilePtr(hf, 0, FILE_CURRENT, &pos), NO_ERROR);
    EXPECT_EQ(pos, 2u);
    // The write must go to position 2, where the caller stands, and not to wherever the read-ahead
    // stopped.
    ASSERT_EQ(write_text(hf, "XY"), NO_ERROR); // over "cd"
    EXPECT_EQ(read_text(hf, 2), "ef");         // sees the file after the write
    // One before the end of 10 bytes is 9. Writing "JK" there replaces "j" and makes the file 11
    // bytes long.
    ASSERT_EQ(DosSetFilePtr(hf, -1, FILE_END, &pos), NO_ERROR);
    EXPECT_EQ(pos, 9u);
    ASSERT_EQ(write_text(hf, "JK"), NO_ERROR); // over "j", then grows
    ASSERT_EQ(DosSetFilePtr(hf, 0, FILE_CURRENT, &pos), NO_ERROR);
    EXPECT_EQ(pos, 11u);
    ASSERT_EQ(DosSetFilePtr(hf, 1, FILE_BEGIN, &pos), NO_ERROR);
    EXPECT_EQ(read_text(hf, 4), "bXYe");
    // The read from 1 ended at 5, so going back 20 would lead to -15.
    EXPECT_EQ(DosSetFilePtr(hf, -20, FILE_CURRENT, &pos), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(DosSetFilePtr(hf, 0, 7, &pos), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
    EXPECT_EQ(read_bytes(path), "abXYefghiJK");
}

TEST(DosIo, SetFileSizeCutsAndKeepsBufferedBytes)
{
    ScratchDir dir;
    std::string path = dir.file("sized");
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(path, hf), NO_ERROR);
    ASSERT_EQ(write_text(hf, "0123456789"), NO_ERROR);
    // The ten bytes may still be in the buffer. They have to count as written before the cut;
    // flushed after it, they would make the file longer than 4 again.
    ASSERT_EQ(DosSetFileSize(hf, 4), NO_ERROR);
    ASSERT_EQ(DosClose(hf), NO_ERROR);
    EXPECT_EQ(read_bytes(path), "0123");
}

TEST(DosIo, FullDiskIsReportedOnceByTheCallThatWrites)
{
    HFILE hf = 0;
    ASSERT_EQ(open_existing("/dev/full", hf, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE), NO_ERROR);
    ULONG type = 99;
    EXPECT_EQ(DosQueryHType(hf, &type, nullptr), NO_ERROR);
    EXPECT_EQ(type, static_cast<ULONG>(HANDTYPE_DEVICE));
    // /dev/full refuses all data with "no space", but eight bytes only go into the buffer, so the
    // error first comes up at DosResetBuffer.
    EXPECT_EQ(write_text(hf, "buffered"), NO_ERROR);
    EXPECT_EQ(DosResetBuffer(hf), ERROR_DISK_FULL);
    // The reported error does not stick to the handle: this write succeeds, and the close then
    // reports the failure of its own flush.
    EXPECT_EQ(write_text(hf, "again"), NO_ERROR);
    EXPECT_EQ(DosClose(hf), ERROR_DISK_FULL);

    ASSERT_EQ(open_existing("/dev/full", hf, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE), NO_ERROR);
    std::string big(100000, 'x');
    // Too big for the buffer, so the write itself fails. Nothing is left to flush and the close
    // has no error to repeat.
    EXPECT_EQ(write_text(hf, big), ERROR_DISK_FULL);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosIo, HandlesDieWithTheirClose)
{
    ScratchDir dir;
    HFILE first = 0;
    ASSERT_EQ(create_or_replace(dir.file("a"), first), NO_ERROR);
    ASSERT_EQ(DosClose(first), NO_ERROR);
    EXPECT_EQ(DosClose(first), ERROR_INVALID_HANDLE);
    // Many more opens reuse the slot; the old handle stays dead.
    for (int i = 0; i < 5000; ++i) {
        HFILE hf = 0;
        ASSERT_EQ(open_existing(dir.file("a"), hf), NO_ERROR);
        // If an old value came back, a stale handle would read or write somebody else's file.
        ASSERT_NE(hf, first);
        ASSERT_EQ(DosClose(hf), NO_ERROR);
    }
    char byte = 0;
    ULONG n = 0;
    EXPECT_EQ(DosRead(first, &byte, 1, &n), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosWrite(first, &byte, 1, &n), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosSetFilePtr(first, 0, FILE_BEGIN, &n), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosResetBuffer(first), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosRead(0, &byte, 1, &n), ERROR_INVALID_HANDLE);
}

TEST(DosIo, WriteOnlyHandleCannotRead)
{
    ScratchDir dir;
    HFILE hf = 0;
    ASSERT_EQ(create_or_replace(dir.file("w"), hf, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREADWRITE), NO_ERROR);
    APIRET rc = 0;
    // The text is of no interest; the file is empty anyway, so only rc tells a refusal from the
    // end of the file.
    read_text(hf, 1, &rc);
    EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosIo, BeepNeverFailsAndIsCounted)
{
    // The count runs on across tests, so only the difference is checked.
    unsigned before = pm::testing::beep_count();
    EXPECT_EQ(DosBeep(440, 100), NO_ERROR);
    EXPECT_EQ(DosBeep(0, 0), NO_ERROR);
    EXPECT_EQ(pm::testing::beep_count(), before + 2);
}

} // namespace
