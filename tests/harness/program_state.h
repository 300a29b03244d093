// The base of every fixture that runs any part of the program: its globals as
// a new process has them, before the test and again after it (they live on
// between tests, as they would between two runs), the test hooks put back, and
// a scratch folder of the test's own, removed with everything in it.
#pragma once

#include "tests/support/scratch_dir.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace harness {

// The program's globals as a new process has them (a held register file is
// let go).
void reset_program_globals();

class ProgramStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the scratch folder the current directory; the test's end goes back.
    void enter_scratch();

    test_support::ScratchDir scratch_dir;

private:
    std::filesystem::path m_previous_dir;
};

// The register without a display: the window manager on the headless backend
// and one container window as the register view (hwndCnr), emptied and
// destroyed at the end.
class HeadlessRegisterTest : public ProgramStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    HAB hab = 0;
    HMQ hmq = 0;
};

} // namespace harness
