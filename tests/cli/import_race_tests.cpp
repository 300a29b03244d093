// qvl import into a register that is missing when it starts: the file it makes
// is its own from the start, so one made meanwhile by another program (another
// import, or the window's Save as) is never replaced by this one's entries.
#include "cli/commands.h"
#include "platform/testing/dos_faults.h"
#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace cli_test;
using pm::testing::DosCall;

TEST(QvlImportRace, ARegisterMadeMeanwhileIsNotReplaced)
{
    test_support::ScratchDir dir;
    const std::string target = dir.file("new.qvl");
    const std::string theirs = register_bytes(sample_register());
    test_support::write_bytes(dir.file("s.csv"), "Date,Description,Amount\n2026-04-01,Mine,-1.00\n");
    const int status = test_support::run_in_child([&] {
        // Another program makes the register just as this import gets to it.
        pm::testing::before_dos_call(DosCall::Open, 1, [&] { test_support::write_bytes(target, theirs); });
        return qvl::RunImport({target, "--from", "csv", dir.file("s.csv")});
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test_support::read_bytes(target), theirs);
}

TEST(QvlImportRace, AMissingRegisterIsMadeAndAFailedImportLeavesNoFile)
{
    test_support::ScratchDir dir;
    const std::string target = dir.file("new.qvl");
    test_support::write_bytes(dir.file("s.csv"), "Date,Description,Amount\n2026-04-01,Mine,-1.00\n");
    // The save's write fails: nothing is left under the name.
    const int failed = test_support::run_in_child([&] {
        pm::testing::fail_dos_call_errno(DosCall::Write, 1, EIO);
        return qvl::RunImport({target, "--from", "csv", dir.file("s.csv")});
    });
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(test_support::exists(target));
    const int made = test_support::run_in_child([&] {
        return qvl::RunImport({target, "--from", "csv", dir.file("s.csv")});
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(test_support::read_bytes(target).size(), 16u + 84u);
}

} // namespace
