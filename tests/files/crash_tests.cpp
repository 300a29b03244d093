// A save killed at any moment leaves the old file or the new one, never a mix.
#include "files/register_format.h"
#include "tests/files/register_file_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <random>
#include <thread>

namespace {

using namespace files_test;
using pm::testing::DosCall;
using test_support::read_bytes;
using test_support::write_bytes;

// Kills a forked child in the middle of a save and checks which bytes the parent then finds under
// the file's name. KilledSave strikes just before a chosen Dos call; the last test strikes after a
// random delay while the child saves two registers in turn. In both, reference files are saved
// first from the same entries, so the result can be compared byte for byte with the old file or a
// complete new one.
const std::string kOld = file_of({{0, 0, 1, 1, 90, 5, 0, "1", "the old file"}});
// Three blocks of records, so three writes; the last one part full.
constexpr ULONG kEntries = 2 * register_file::kWriteBlockRecords + 40;

struct KillCase {
    const char* name;
    DosCall call;
    ULONG nth;
    bool new_file_expected;
    friend std::ostream& operator<<(std::ostream& os, const KillCase& c) { return os << c.name; }
};

class KilledSave : public RegisterFileTest, public ::testing::WithParamInterface<KillCase> { };

TEST_P(KilledSave, LeavesTheOldOrTheNewFile)
{
    const KillCase& c = GetParam();
    add_many(kEntries);
    std::string reference = dir.file("reference.qvl");
    save_named(reference);
    const std::string fresh = read_bytes(reference);
    // A 16-byte header and 84 bytes per record; a reference that was itself cut short would make
    // the later comparisons worthless.
    ASSERT_EQ(fresh.size(), 16u + 84u * kEntries);

    std::string path = dir.file("reg.qvl");
    write_bytes(path, kOld);
    pid_t pid = fork();
    if (pid == 0) {
        // Armed after the fork, so only the child dies and the parent can save again below.
        // SIGKILL cannot be caught, so no cleanup code runs.
        pm::testing::before_dos_call(c.call, c.nth, [] { raise(SIGKILL); });
        save_named(path);
        _exit(0); // not killed: the kill point was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A kill point that was never reached ends in a normal exit and fails here.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read_bytes(path), c.new_file_expected ? fresh : kOld);

    // The next save is not hindered by what the killed one left.
    boxes.clear();
    save_named(path);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(read_bytes(path), fresh);
}

// The hook runs before its call: a kill at Move still finds the old file, while at FlushDirectory
// the rename is already done.
INSTANTIATE_TEST_SUITE_P(Table, KilledSave,
    ::testing::Values(KillCase{"FirstWrite", DosCall::Write, 1, false},
        KillCase{"MiddleWrite", DosCall::Write, 2, false}, KillCase{"LastWrite", DosCall::Write, 3, false},
        KillCase{"FlushToDisk", DosCall::ResetBuffer, 1, false}, KillCase{"Close", DosCall::Close, 1, false},
        KillCase{"Rename", DosCall::Move, 1, false}, KillCase{"DirectoryFlush", DosCall::FlushDirectory, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegisterFileTest, SaveKilledAtRandomMomentsNeverLeavesAMix)
{
    constexpr ULONG kBig = 5000;
    std::string registers[2];
    for (ULONG seed = 0; seed < 2; ++seed) {
        RemoveAllEntries();
        add_many(kBig, seed);
        std::string reference = dir.file("reference" + std::to_string(seed));
        save_named(reference);
        registers[seed] = read_bytes(reference);
    }
    // If both registers were equal, a mix of them could not be told from a whole file.
    ASSERT_NE(registers[0], registers[1]);

    std::string path = dir.file("reg.qvl");
    write_bytes(path, kOld);
    std::mt19937 random(2024);
    for (int round = 0; round < 12; ++round) {
        pid_t pid = fork();
        if (pid == 0) {
            // Has no exit of its own; the parent's SIGKILL ends it.
            for (ULONG i = 0;; ++i) {
                RemoveAllEntries();
                Blnce = 0;
                Blnce_cents = 0;
                add_many(kBig, i % 2);
                save_named(path);
            }
        }
        // Waits 0 to 39999 microseconds. The kill may come before the first save is complete,
        // which is why kOld remains an accepted result.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        kill(pid, SIGKILL);
        // Waits until the child is gone, so no save can still change the file while it is read.
        waitpid(pid, nullptr, 0);
        std::string now = read_bytes(path);
        EXPECT_TRUE(now == kOld || now == registers[0] || now == registers[1])
            << "round " << round << ": " << now.size() << " bytes";
    }
}

} // namespace
