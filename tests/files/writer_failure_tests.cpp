// Save when something fails: every failure is shown once, the old file stays
// byte for byte, and the changes stay marked unsaved.
#include "files/register_format.h"
#include "tests/files/register_file_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/lock_holder.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <ostream>

namespace {

using namespace files_test;
using pm::testing::DosCall;
using test_support::exists;
using test_support::read_bytes;
using test_support::write_bytes;

// One record makes 16 + 84 = 100 bytes. The registers saved by these tests hold other entries, so
// a replaced file cannot pass for the old one.
const std::string kOld = file_of({{1, 1, 1, 1, 90, 5, 0, " ", "the old file"}});

// Each test starts with three entries in the register view and a different, valid register file
// already at path, so that a save has something to lose.
class WriterFailure : public RegisterFileTest {
protected:
    std::string path;
    void SetUp() override
    {
        RegisterFileTest::SetUp();
        add_many(3);
        path = dir.file("reg.qvl");
        write_bytes(path, kOld);
    }
    // The temporary is made beside the register file under its name plus ".~tmp". A failed save
    // has to remove it, or it would be left in the user's directory.
    void expect_old_file_and_changes_kept()
    {
        EXPECT_EQ(read_bytes(path), kOld);
        EXPECT_EQ(notsaved, 1u);
        EXPECT_FALSE(exists(path + ".~tmp"));
    }
};

// Each of the three writes of a register of three blocks of records, the last
// one part full.
class WriterWriteFailure : public WriterFailure, public ::testing::WithParamInterface<ULONG> {
protected:
    void SetUp() override
    {
        WriterFailure::SetUp();
        // Together with the three entries of the base class this gives two full blocks and three
        // records over, hence the third, shorter write.
        add_many(2 * register_file::kWriteBlockRecords);
    }
};

TEST_P(WriterWriteFailure, IsShownOnceAndLeavesTheOldFile)
{
    // The parameter picks which write fails, counted from 1. A failure in the second or third
    // write comes when part of the new file is already written.
    pm::testing::fail_dos_call(DosCall::Write, GetParam(), ERROR_DISK_FULL);
    save_named(path);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in write operation"});
    EXPECT_EQ(boxes.last().caption, "Message:");
    expect_old_file_and_changes_kept();
    // A failed write keeps the register's name, so Save can be tried again at once. A failed open,
    // by contrast, goes back to the default name.
    EXPECT_EQ(newfile, 0u);
    EXPECT_EQ(FileName, FileN);
}

// The end of Range is not included, so this gives 1, 2 and 3, one for each write.
INSTANTIATE_TEST_SUITE_P(EveryWrite, WriterWriteFailure, ::testing::Range<ULONG>(1, 3 + 1));

struct StepCase {
    const char* name;
    DosCall call;
    ULONG nth;
    const char* message;
    // Without this operator a failing test would print the parameter as raw bytes instead of its
    // name.
    friend std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.name; }
};

class WriterStepFailure : public WriterFailure, public ::testing::WithParamInterface<StepCase> { };

TEST_P(WriterStepFailure, IsShownOnceAndLeavesTheOldFile)
{
    const StepCase& c = GetParam();
    pm::testing::fail_dos_call(c.call, c.nth, ERROR_WRITE_FAULT);
    save_named(path);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message});
    expect_old_file_and_changes_kept();
}

// Flushing and renaming report the same message as a write, and only closing has its own. The last
// argument turns the case name into the test name, so names must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Table, WriterStepFailure,
    ::testing::Values(StepCase{"FlushToDisk", DosCall::ResetBuffer, 1, "Error in write operation"},
        StepCase{"Close", DosCall::Close, 1, "Error closing file"},
        StepCase{"Rename", DosCall::Move, 1, "Error in write operation"}),
    [](const auto& info) { return std::string(info.param.name); });

// The directory is flushed after the rename, when the old file is already replaced. The shared
// check for the old bytes therefore does not apply here, but the changes must still count as
// unsaved.
TEST_F(WriterFailure, DirectoryFlushFailureKeepsTheChangesMarked)
{
    pm::testing::fail_dos_call(DosCall::FlushDirectory, 1, ERROR_WRITE_FAULT);
    save_named(path);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in write operation"});
    // The new file is complete in its place; only its name may not be on the disk.
    EXPECT_EQ(read_bytes(path).size(), 16u + 84u * 3u);
    EXPECT_EQ(notsaved, 1u);
}

struct OpenCase {
    const char* name;
    enum { Injected, ReadOnly, HeldElsewhere } kind;
    friend std::ostream& operator<<(std::ostream& os, const OpenCase& c) { return os << c.name; }
};

class WriterOpenFailure : public WriterFailure, public ::testing::WithParamInterface<OpenCase> { };

TEST_P(WriterOpenFailure, ForgetsTheNameButKeepsTheChanges)
{
    // Declared outside the switch so that the holder lives through the save and can still be asked
    // for its name when the expected message is built.
    std::unique_ptr<test_support::LockHolder> other;
    switch (GetParam().kind) {
    case OpenCase::Injected:
        pm::testing::fail_dos_call(DosCall::Open, 1, ERROR_ACCESS_DENIED);
        break;
    case OpenCase::ReadOnly:
        // Replacing a file by renaming needs write permission on the directory only, so the rename
        // alone would not be stopped by this mode. The save must still respect it and be refused.
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        break;
    case OpenCase::HeldElsewhere:
        other = std::make_unique<test_support::LockHolder>(path);
        ASSERT_TRUE(other->held());
        break;
    }
    save_named(path);
    const std::string message =
        other ? "Error in opening file\nIt is in use by " + other->holder() + "." : "Error in opening file";
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{message});
    expect_old_file_and_changes_kept();
    // The name falls back to the default and newfile is set, so the next Save asks for another
    // place instead of failing on the same file again.
    EXPECT_TRUE(file_name_is_default());
    EXPECT_EQ(newfile, 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, WriterOpenFailure,
    ::testing::Values(OpenCase{"Injected", OpenCase::Injected}, OpenCase{"ReadOnly", OpenCase::ReadOnly},
        OpenCase{"HeldElsewhere", OpenCase::HeldElsewhere}),
    [](const auto& info) { return std::string(info.param.name); });

// No file exists under this name beforehand, so neither an empty or partial file nor the temporary
// may be there afterwards.
TEST_F(WriterFailure, FailedSaveOfANewNameLeavesNoFile)
{
    std::string fresh = dir.file("fresh.qvl");
    pm::testing::fail_dos_call(DosCall::Write, 1, ERROR_DISK_FULL);
    save_named(fresh);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in write operation"});
    EXPECT_FALSE(exists(fresh));
    EXPECT_FALSE(exists(fresh + ".~tmp"));
    EXPECT_EQ(notsaved, 1u);
}

TEST_F(WriterFailure, FullDiskForRealLeavesTheOldFile)
{
    // The file size limit makes the system refuse the write as a full disk would.
    RemoveAllEntries();
    // The file would take 16 + 84 * 2000 = 168016 bytes, past the limit of 100000 set below, so
    // the write has to fail part way.
    add_many(2000); // 168 kB: more than one buffer of the file layer
    // The limit and the ignored signal apply to a whole process, so they are confined to a child.
    // The child reports through its result: 10 if the limit could not be set, 11 for wrong
    // messages, 12 if the changes were no longer marked unsaved.
    int result = test_support::run_in_child([&] {
        // By default this signal ends the process when the limit is passed. Ignored, it lets the
        // write return an error that the program can handle.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {100000, 100000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 10;
        boxes.clear();
        save_named(path);
        if (boxes.texts() != std::vector<std::string>{"Error in write operation"})
            return 11;
        return notsaved == 1 ? 0 : 12;
    });
    EXPECT_EQ(result, 0);
    // The parent can check this because both processes see the same files.
    EXPECT_EQ(read_bytes(path), kOld);
    EXPECT_FALSE(exists(path + ".~tmp"));
}

// What is written into a pipe is kept nowhere, and a large register would block
// the program once the pipe is full.
TEST_F(WriterFailure, PipeIsRefusedAsAFileThatCannotBeOpened)
{
    std::string pipe = dir.file("pipe.qvl");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // With the three entries from SetUp the file would take 16 + 84 * 1003 = 84268 bytes, more
    // than the 64 kB a Linux pipe holds by default.
    add_many(1000);
    save_named(pipe);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in opening file"});
    EXPECT_EQ(notsaved, 1u);
    struct stat st { };
    ASSERT_EQ(stat(pipe.c_str(), &st), 0);
    // The pipe must also still be a pipe: renaming a new file over it would have replaced it with
    // a plain one.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A register is saved into a plain file only.
TEST_F(WriterFailure, FullDeviceIsRefusedAsAFileThatCannotBeOpened)
{
    // Every write to this device fails for lack of space. The expected message is the one for
    // opening, so the save must be refused before it gets as far as writing.
    save_named("/dev/full");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error in opening file"});
    EXPECT_EQ(notsaved, 1u);
    EXPECT_EQ(newfile, 1u);
    struct stat st { };
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

} // namespace
