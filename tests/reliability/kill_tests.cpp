// A save killed at each of its steps (every write, every other call) leaves the
// old file or the new one, never a mix, and the next save is not hindered.
#include "files/held_file.h"
#include "files/register_format.h"
#include "tests/reliability/reliability_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <map>

namespace {

using namespace reliability;
using files_test::file_of;
using test_support::read_bytes;
using test_support::write_bytes;

const std::string kOld = file_of({{0, 0, 1, 1, 90, 5, 0, "1", "the old file"}, {1, 1, 2, 2, 90, 6, 0, " ", "more"}});

class KilledSave : public RegisterFileTest {
protected:
    std::string path;
    std::string fresh;
    std::map<DosCall, ULONG> counts;
    ULONG kills = 0;

    // The old file read, then entries added: the register holds its file.
    void prepare(ULONG added)
    {
        ReleaseRegisterFile();
        RemoveAllEntries();
        Blnce = Blnce_cents = 0;
        write_bytes(path, kOld);
        open_named(path);
        add_many(added);
        notsaved = 1;
    }

    void measure(ULONG added)
    {
        path = dir.file("reg.qvl");
        prepare(added);
        pm::testing::count_dos_calls();
        Save();
        for (DosCall call : all_calls())
            counts[call] = pm::testing::dos_call_count(call);
        pm::testing::reset_dos_faults();
        ASSERT_TRUE(boxes.texts().empty());
        fresh = read_bytes(path);
        ASSERT_EQ(fresh.size(), 16u + 84u * (2 + added));
    }

    // Kills a child saving the register just before the nth call of that kind.
    void kill_at(DosCall call, ULONG nth, ULONG added)
    {
        const std::string where = std::string(call_name(call)) + " #" + std::to_string(nth);
        prepare(added);
        pid_t pid = fork();
        if (pid == 0) {
            pm::testing::before_dos_call(call, nth, [] { raise(SIGKILL); });
            Save();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << where << ": not reached";
        ++kills;
        const std::string now = read_bytes(path);
        EXPECT_TRUE(now == kOld || now == fresh) << where << ": " << now.size() << " bytes";
        // Saved again, under the name chosen again as after a new start: what
        // the killed save left does not stand in the way.
        boxes.clear();
        save_named(path);
        EXPECT_TRUE(boxes.texts().empty()) << where;
        EXPECT_EQ(read_bytes(path), fresh) << where;
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"reg.qvl"}) << where;
    }
};

TEST_F(KilledSave, AtEveryCallOfASmallRegister)
{
    constexpr ULONG kAdded = 30;
    ASSERT_NO_FATAL_FAILURE(measure(kAdded));
    ASSERT_EQ(counts[DosCall::Write], 1u); // one block of records
    for (DosCall call : all_calls())
        for (ULONG nth = 1; nth <= counts[call]; ++nth)
            kill_at(call, nth, kAdded);
    std::cout << kills << " saves killed\n";
}

// Large enough that the writes reach the disk in several pieces before the end.
TEST_F(KilledSave, AcrossTheWritesOfALargeRegister)
{
    constexpr ULONG kAdded = 2 * register_file::kWriteBlockRecords + 1000; // three blocks
    ASSERT_NO_FATAL_FAILURE(measure(kAdded));
    for (ULONG nth = 1; nth <= counts[DosCall::Write]; ++nth)
        kill_at(DosCall::Write, nth, kAdded);
    kill_at(DosCall::Write, counts[DosCall::Write], kAdded);
    kill_at(DosCall::ResetBuffer, 1, kAdded);
    std::cout << kills << " saves killed\n";
}

} // namespace
