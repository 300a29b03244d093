// DosOpen: the open actions, the share modes (also across processes) and
// read-only files.
#include "tests/dos/dos_helpers.h"
#include "tests/support/lock_holder.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>

namespace {

using namespace dos_test;
using test_support::exists;
using test_support::read_bytes;
using test_support::ScratchDir;
using test_support::write_bytes;

// Runs DosOpen against real files, with a scratch directory for each test. Two tables drive the
// parameterized tests: one sets a starting state and action flags against the return code, the
// reported action and the bytes left behind; the other sets two successive opens against whether
// the second may succeed. The single tests cover refused paths, read-only files, the initial size,
// sharing with another process through LockHolder, and names as raw bytes. Where an open is
// expected to succeed, its handle is closed again before the test ends.
struct OpenCase {
    const char* name;
    bool file_exists;
    ULONG flags;
    APIRET rc;
    ULONG action;         // when rc is NO_ERROR
    const char* contents; // of the file afterwards, nullptr: no file
    // GoogleTest prints a parameter through this operator, so a failure shows the row's name and
    // not a dump of the struct's bytes.
    friend std::ostream& operator<<(std::ostream& os, const OpenCase& c) { return os << c.name; }
};

class DosOpenActions : public ::testing::TestWithParam<OpenCase> { };

TEST_P(DosOpenActions, TakeTheActionTheFlagsAskFor)
{
    const OpenCase& c = GetParam();
    ScratchDir dir;
    std::string path = dir.file("register.qvl");
    if (c.file_exists)
        write_bytes(path, "old contents");
    HFILE hf = 0;
    ULONG action = 0;
    // The code is compared with EXPECT, not ASSERT, so the check of the file's contents still runs
    // when the code is wrong.
    APIRET rc = open_file(path, hf, c.flags, kSoleReadWrite, &action);
    EXPECT_EQ(rc, c.rc);
    // Looks at rc, not c.rc, so an open that succeeds against the table's expectation is still
    // closed.
    if (rc == NO_ERROR) {
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(DosClose(hf), NO_ERROR);
    }
    // A null pointer and an empty string mean different things here: MissingOpenIfExists must
    // leave no file, MissingCreate must leave one of zero bytes.
    if (c.contents == nullptr) {
        EXPECT_FALSE(exists(path));
    } else {
        EXPECT_EQ(read_bytes(path), c.contents);
    }
}

// A valid request joins one choice for an existing file with one for a missing file. Refusing both
// is an invalid parameter, not a failed open. In rows that expect an error the action 0 is only a
// filler. The row names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, DosOpenActions,
    ::testing::Values(OpenCase{"MissingOpenIfExists", false, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                          ERROR_OPEN_FAILED, 0, nullptr},
        OpenCase{"MissingCreate", false, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS, NO_ERROR,
            FILE_CREATED, ""},
        OpenCase{"ExistingReplace", true, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS, NO_ERROR,
            FILE_TRUNCATED, ""},
        OpenCase{"ExistingOpen", true, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, NO_ERROR, FILE_EXISTED,
            "old contents"},
        OpenCase{"ExistingFailIfExists", true, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
            ERROR_OPEN_FAILED, 0, "old contents"},
        OpenCase{"NoActionAtAll", true, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW, ERROR_INVALID_PARAMETER,
            0, "old contents"},
        OpenCase{"UnknownAction", true, 0x0003, ERROR_INVALID_PARAMETER, 0, "old contents"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DosOpen, RefusesAMissingDirectoryAndADirectory)
{
    ScratchDir dir;
    HFILE hf = 0;
    // Here the parent directory is absent, which gives a different code from the empty name two
    // checks further on.
    EXPECT_EQ(create_or_replace(dir.file("no/such/file"), hf), ERROR_PATH_NOT_FOUND);
    // Read access with full sharing, so the refusal can only come from the name being a directory,
    // not from a write request or a share conflict.
    EXPECT_EQ(open_existing(dir.path(), hf, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE), ERROR_ACCESS_DENIED);
    EXPECT_EQ(open_existing("", hf), ERROR_FILE_NOT_FOUND);
    // The null name is what gets refused, not the null action pointer:
    // InitialSizeAppliesToACreatedFile passes that too and expects NO_ERROR.
    EXPECT_EQ(DosOpen(nullptr, &hf, nullptr, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, kSoleReadWrite, nullptr),
        ERROR_INVALID_PARAMETER);
}

TEST(DosOpen, ReadOnlyFileRefusesWriteAccessButNotReading)
{
    ScratchDir dir;
    std::string path = dir.file("locked.qvl");
    write_bytes(path, "keep me");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    HFILE hf = 0;
    EXPECT_EQ(open_existing(path, hf), ERROR_ACCESS_DENIED);
    EXPECT_EQ(create_or_replace(path, hf), ERROR_ACCESS_DENIED);
    // Shows that the refused replace did not truncate first and check the access afterwards.
    EXPECT_EQ(read_bytes(path), "keep me");
    ASSERT_EQ(open_existing(path, hf, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE), NO_ERROR);
    EXPECT_EQ(read_text(hf, 100), "keep me");
    // The handle keeps the access it was opened with: it has just given the bytes, but it takes
    // none.
    EXPECT_EQ(write_text(hf, "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosOpen, CreatedReadOnlyFileIsWritableThroughItsOwnHandle)
{
    ScratchDir dir;
    std::string path = dir.file("new.qvl");
    HFILE hf = 0;
    ULONG action = 0;
    // FILE_READONLY restricts later opens, not the handle that creates the file; otherwise a new
    // read-only file could never be filled.
    ASSERT_EQ(DosOpen(path.c_str(), &hf, &action, 0, FILE_READONLY, OPEN_ACTION_CREATE_IF_NEW, kSoleReadWrite, nullptr),
        NO_ERROR);
    EXPECT_EQ(write_text(hf, "abc"), NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
    EXPECT_EQ(read_bytes(path), "abc");
    // 0222 masks the write bits of owner, group and others; all three must be clear.
    EXPECT_EQ(test_support::mode_of(path) & 0222, 0u);
    EXPECT_EQ(open_existing(path, hf), ERROR_ACCESS_DENIED);
}

TEST(DosOpen, InitialSizeAppliesToACreatedFile)
{
    ScratchDir dir;
    std::string path = dir.file("sized");
    HFILE hf = 0;
    ASSERT_EQ(DosOpen(path.c_str(), &hf, nullptr, 10, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW, kSoleReadWrite, nullptr),
        NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
    // Nothing was written, so the ten bytes come from the size argument alone and must read as
    // zeros. The count constructor keeps them all, where a plain literal would end at its first
    // zero.
    EXPECT_EQ(read_bytes(path), std::string(10, '\0'));
}

struct ShareCase {
    const char* name;
    ULONG first;
    ULONG second;
    bool second_opens;
    friend std::ostream& operator<<(std::ostream& os, const ShareCase& c) { return os << c.name; }
};

class DosShareModes : public ::testing::TestWithParam<ShareCase> { };

TEST_P(DosShareModes, SoleUseExcludesEveryOtherOpenInThisProcess)
{
    const ShareCase& c = GetParam();
    ScratchDir dir;
    std::string path = dir.file("shared");
    write_bytes(path, "data");
    HFILE first = 0, second = 0;
    ASSERT_EQ(open_existing(path, first, c.first), NO_ERROR);
    // Both handles belong to one process, so locks that are owned per process, like classic fcntl
    // record locks, would not produce the violations expected here.
    APIRET rc = open_existing(path, second, c.second);
    EXPECT_EQ(rc, c.second_opens ? NO_ERROR : ERROR_SHARING_VIOLATION);
    if (rc == NO_ERROR) {
        EXPECT_EQ(DosClose(second), NO_ERROR);
    }
    EXPECT_EQ(DosClose(first), NO_ERROR);
    // Once the first is closed, anyone may open it again.
    ASSERT_EQ(open_existing(path, second, c.second), NO_ERROR);
    EXPECT_EQ(DosClose(second), NO_ERROR);
}

// These two sets deny nothing to others and differ only in access, so SharedThenShared shows a
// reader and a writer side by side.
constexpr ULONG kReadShared = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE;
constexpr ULONG kWriteShared = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE;

// The conflict must be found from either side: in SoleThenShared the first open shuts out the
// second, in SharedThenSole the second asks for sole use while a handle that denies nothing is
// open.
INSTANTIATE_TEST_SUITE_P(Table, DosShareModes,
    ::testing::Values(ShareCase{"SoleThenSole", kSoleReadWrite, kSoleReadWrite, false},
        ShareCase{"SoleThenShared", kSoleReadWrite, kReadShared, false},
        ShareCase{"SharedThenSole", kReadShared, kSoleReadWrite, false},
        ShareCase{"SharedThenShared", kReadShared, kWriteShared, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DosOpen, FileHeldByAnotherProcessIsASharingViolationUntilReleased)
{
    ScratchDir dir;
    std::string path = dir.file("held.qvl");
    write_bytes(path, "in use");
    test_support::LockHolder holder(path);
    // Without the lock in place the violations expected below would prove nothing.
    ASSERT_TRUE(holder.held());
    HFILE hf = 0;
    EXPECT_EQ(open_existing(path, hf), ERROR_SHARING_VIOLATION);
    // A replacing open must not cut the file it may not have.
    EXPECT_EQ(create_or_replace(path, hf), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(read_bytes(path), "in use");
    // Released by hand because the holder stays in scope, and the next open needs the file free.
    holder.release();
    ASSERT_EQ(open_existing(path, hf), NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosOpen, SharedOpenInAnotherProcessStillBlocksSoleUse)
{
    ScratchDir dir;
    std::string path = dir.file("reading.qvl");
    write_bytes(path, "being read");
    test_support::LockHolder reader(path, kReadShared);
    ASSERT_TRUE(reader.held());
    HFILE hf = 0;
    EXPECT_EQ(open_existing(path, hf), ERROR_SHARING_VIOLATION);
    // The same file opens once the request is shared, so the violation above came from asking for
    // sole use, not from the file merely being open elsewhere.
    ASSERT_EQ(open_existing(path, hf, kReadShared), NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
}

TEST(DosOpen, FileNamesAreBytes)
{
    ScratchDir dir;
    // Not valid UTF-8: the name must reach the file system unchanged.
    std::string name = std::string("caf") + static_cast<char>(0xe9) + static_cast<char>(0x82) + ".qvl";
    HFILE hf = 0;
    // 0xe9 begins a three-byte UTF-8 sequence and 0x82 continues it, but the dot breaks it off, so
    // any conversion to or from UTF-8 would alter or reject the name.
    ASSERT_EQ(create_or_replace(dir.file(name), hf), NO_ERROR);
    EXPECT_EQ(DosClose(hf), NO_ERROR);
    bool found = false;
    // Lists the directory and does not reopen the name, since a conversion applied alike to both
    // opens would go unnoticed.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        found = found || entry.path().filename().string() == name;
    EXPECT_TRUE(found);
}

} // namespace
