// The program's state between tests.
#include "tests/harness/program_state.h"

#include "tests/harness/headless.h"

#include "dialogs/help.h"
#include "files/document.h"
#include "files/held_file.h"
#include "mainwindow/main_window.h"
#include "platform/testing/dos_faults.h"
#include "platform/testing/pm_testing.h"
#include "register/register.h"
#include "register/view_access.h"

namespace harness {

void reset_program_globals()
{
    ReleaseRegisterFile();
    notsaved = 0;
    newfile = 1;
    FileN[0] = '\0';
    FileName = FileN;
    rec = 0;
    tempcnri = nullptr;
    Blnce = 0;
    Blnce_cents = 0;
    // Handles are only forgotten here, not destroyed, so whoever made the windows must destroy
    // them before this runs.
    hwndCnr = NULLHANDLE;
    done = FALSE;
    splitbar = 0;
    hwndPopupMenu = NULLHANDLE;
    hwndFrm = NULLHANDLE;
    rClient = {0, 0, 0, 0};
    hini = NULLHANDLE;
    hwndMenu = NULLHANDLE;
    hwndHelpInstance = NULLHANDLE;
    fHelpEnabled = 0;
    Local = 1;
    Forward = 1;
    Case = 0;
    ss[0] = '\0';
}

void ProgramStateTest::SetUp()
{
    reset_program_globals();
}

void ProgramStateTest::TearDown()
{
    pm::testing::set_file_dialog_handler({});
    pm::testing::reset_dos_faults();
    reset_program_globals();
    // Leaves the scratch folder now because scratch_dir is a member, destroyed only after
    // TearDown; the error_code overload keeps a failed change from throwing.
    if (!m_previous_dir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(m_previous_dir, ec);
        m_previous_dir.clear();
    }
}

void ProgramStateTest::enter_scratch()
{
    // Only the first call saves the directory, so a second one cannot replace it with the scratch
    // folder.
    if (m_previous_dir.empty())
        m_previous_dir = std::filesystem::current_path();
    std::filesystem::current_path(scratch_dir.path());
}

void HeadlessRegisterTest::SetUp()
{
    ProgramStateTest::SetUp();
    ASSERT_TRUE(open_headless(hab, hmq));
    hwndCnr = create_register_view();
    ASSERT_NE(hwndCnr, 0u);
}

void HeadlessRegisterTest::TearDown()
{
    pm::testing::reset_dos_faults();
    pm::testing::set_file_dialog_handler({});
    ReleaseRegisterFile();
    // Still 0 when SetUp stopped at a failed assertion, since gtest runs TearDown even then. The
    // entries go while their container exists, and the window goes before close_headless.
    if (hwndCnr) {
        RemoveAllEntries();
        WinDestroyWindow(hwndCnr);
    }
    hwndCnr = 0;
    close_headless(hab, hmq);
    ProgramStateTest::TearDown();
}

} // namespace harness
