// The whole program, headless, in a scratch directory: the product dialog is
// closed as a user would, the main window is up, and a scripted user drives it
// through the real message loop with key presses. The file dialog is answered
// as the test says; a test may start the program several times, as a user
// starts it again.
#pragma once

#include "app/pmapp.h"
#include "mainwindow/main_window.h"
#include "register/register.h"
#include "tests/harness/driver.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/program_state.h"
#include "tests/harness/script.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace program {

class ProgramTest : public harness::ProgramStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program on the real Qt half (offscreen) instead of the headless
    // backend; every key press is then a real Qt key event sent where Qt sends
    // a keyboard's keys (the open menu, else Qt's focus widget). Set before run.
    void use_qt(bool on) { qt_ = on; }

public:
    // Key presses as the keyboard makes them, to whatever has the focus.
    static void press(USHORT vk, USHORT modifiers = 0);
    static void type(const std::string& text);
    static void ctrl(char c);
    // Alt with a letter, as the keyboard sends it.
    static void alt(char c);

protected:
    // A command as a menu item gives it.
    void command(USHORT id) const;

    // Starts the program (closing its product dialog with Enter) and runs body as
    // the user, on its own thread; see harness::Driver. Each run is a fresh start
    // of the program in the current directory (the scratch directory unless the
    // test moved), with the globals as a new process has them.
    void run(const std::function<void(harness::Driver&)>& body);

    // The scratch directory, and a name in it.
    const std::string& scratch() const { return scratch_dir.path(); }
    std::string path(const std::string& name) const { return scratch_dir.file(name); }

    // How the next file dialog is answered: a name chosen (as the bytes the
    // dialog would give, up to the whole field without terminator), or Cancel.
    // A dialog with no answer queued is cancelled and fails the test. Queue
    // answers before run or inside the driver's lambdas.
    void choose_file(const std::string& name) { file_answers_.push_back(name); }
    void cancel_file_dialog() { file_answers_.push_back(std::nullopt); }
    struct FileDialogSeen {
        HWND owner = 0;
        ULONG cbSize = 0;
        ULONG fl = 0;
        std::string initial; // szFullFile as the program filled it
    };
    std::vector<FileDialogSeen> file_dialogs;

    static std::vector<PCNRITEM> entries();
    static std::vector<std::string> balances();
    static std::vector<std::string> descriptions();
    static void select(PCNRITEM entry);
    HWND item(ULONG id) const; // a control of the active dialog

    // Message boxes are left for the keyboard (by default the fixture answers
    // them itself).
    void answer_boxes_with_keys();

    std::unique_ptr<harness::MessageBoxLog> boxes;
    std::unique_ptr<PMApp> app;
    std::unique_ptr<MainWindow> main_window;
    HWND frame = 0, client = 0;

private:
    bool qt_ = false;
    std::deque<std::optional<std::string>> file_answers_;
};

// The program's globals as a new process has them.
using harness::reset_program_globals;

// Posts the keys that fill the entry dialog from its first field (check number,
// month, day, year, description, dollars, cents, Payment or Deposit, Cleared) and
// press Add with Enter.
void post_entry(const std::string& check, int month, int day, int year, const std::string& description, int dollars,
    int cents, bool deposit, bool cleared);

} // namespace program
