// The whole program, headless, in a scratch directory: the product dialog is
// closed as a user would, the main window is up, and a scripted user drives it
// through the real message loop with key presses.
#pragma once

#include "app/pmapp.h"
#include "mainwindow/main_window.h"
#include "register/register.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/driver.h"
#include "tests/harness/script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace program {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Key presses as the keyboard makes them, to whatever has the focus.
    static void press(USHORT vk, USHORT modifiers = 0);
    static void type(const std::string& text);
    static void ctrl(char c);

protected:
    // A command as a menu item gives it.
    void command(USHORT id) const;

    // Starts the program (closing its product dialog with Enter) and runs body as
    // the user, on its own thread; see harness::Driver.
    void run(const std::function<void(harness::Driver&)>& body);

    static std::vector<PCNRITEM> entries();
    static std::vector<std::string> balances();
    static std::vector<std::string> descriptions();
    static void select(PCNRITEM entry);
    HWND item(ULONG id) const; // a control of the active dialog

    std::unique_ptr<harness::MessageBoxLog> boxes;
    std::unique_ptr<PMApp> app;
    std::unique_ptr<MainWindow> main_window;
    HWND frame = 0, client = 0;

private:
    std::string scratch_;
    std::string previous_dir_;
};

// Posts the keys that fill the entry dialog from its first field (check number,
// month, day, year, description, dollars, cents, Payment or Deposit, Cleared) and
// press Add with Enter.
void post_entry(const std::string& check, int month, int day, int year, const std::string& description, int dollars,
                int cents, bool deposit, bool cleared);

} // namespace program
