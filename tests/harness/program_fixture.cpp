// The whole-program fixture.
#include "tests/harness/program_fixture.h"
#include "register/view_access.h"

#include "tests/harness/help_library.h"
#include "tests/harness/qt_keys.h"

#include "dialogs/help.h"
#include "files/document.h"
#include "platform/help/help_viewer.h"
#include "platform/help/library_file.h"
#include "platform/qt/qt_backend.h"
#include "platform/testing/pm_testing.h"
#include "platform/wm/backend.h"
#include "register/app_base.h"
#include "register/register_commands.h"

#include <algorithm>
#include <cstring>

#include <cstdlib>

namespace program {

namespace {
const char* product_title = "Quorvell - Personal Checkbook Register, Version 1.0";

// Whether keys are real Qt events (the program runs on the Qt half) or posted
// as the headless backend's keyboard input.
bool real_key_events = false;

void post_key(USHORT fs, USHORT ch, USHORT vk)
{
    if (real_key_events) {
        harness::send_qt_key(fs, ch, vk);
        return;
    }
    pm::wm::post_keyboard_input(MPFROMLONG(fs | (1u << 16)), MPFROM2SHORT(ch, vk));
}
} // namespace

void ProgramTest::SetUp()
{
    harness::ProgramStateTest::SetUp();
    enter_scratch();

    boxes = std::make_unique<harness::MessageBoxLog>();
    harness::use_built_help_library();
    pm::help::testing::clear_shown();
    pm::testing::set_file_dialog_handler([this](HWND owner, FILEDLG& dialog) {
        file_dialogs.push_back({owner, dialog.cbSize, dialog.fl,
            std::string(dialog.szFullFile, strnlen(dialog.szFullFile, sizeof dialog.szFullFile))});
        if (file_answers_.empty()) {
            ADD_FAILURE() << "a file dialog that the test did not expect";
            dialog.lReturn = DID_CANCEL;
            return;
        }
        std::optional<std::string> answer = file_answers_.front();
        file_answers_.pop_front();
        if (!answer) {
            dialog.lReturn = DID_CANCEL;
            return;
        }
        std::memset(dialog.szFullFile, 0, sizeof dialog.szFullFile);
        std::memcpy(dialog.szFullFile, answer->data(), std::min(answer->size(), sizeof dialog.szFullFile));
        dialog.lReturn = DID_OK;
    });
}

void ProgramTest::run(const std::function<void(harness::Driver&)>& body)
{
    reset_program_globals();
    harness::Driver::run(
        [this] {
            real_key_events = qt_;
            if (qt_)
                pm::qt::install_backend();
            else
                pm::testing::use_null_backend();
            app = std::make_unique<PMApp>();
            main_window = std::make_unique<MainWindow>();
            frame = main_window->frame();
            client = main_window->client();
        },
        [&](harness::Driver& d) {
            ASSERT_TRUE(d.wait([] { return harness::active_title_is(product_title); }, "the product dialog"));
            d.act([] { press(VK_NEWLINE); });
            ASSERT_TRUE(d.wait([this] { return frame && harness::active_window() == frame; }, "the main window"));
            d.settle();
            body(d);
        },
        [this] {
            // A test that does not close the window lets its entries go as the
            // close does, so that no text they hold outlives them.
            if (hwndCnr && WinIsWindow(app ? AppBase::hab : 0, hwndCnr))
                RemoveAllEntries();
            main_window.reset();
            app.reset();
            frame = client = 0;
            real_key_events = false;
        });
}

void ProgramTest::TearDown()
{
    boxes.reset();
    pm::help::testing::set_library_directories({});
    pm::help::testing::clear_shown();
    // The globals, the test hooks and the current directory; the scratch
    // directory goes with the fixture, read-only parts and all.
    harness::ProgramStateTest::TearDown();
}

void ProgramTest::press(USHORT vk, USHORT modifiers)
{
    post_key(KC_VIRTUALKEY | modifiers, 0, vk);
}

void ProgramTest::type(const std::string& text)
{
    for (char c : text)
        post_key(KC_CHAR, static_cast<unsigned char>(c), 0);
}

void ProgramTest::ctrl(char c)
{
    post_key(KC_CHAR | KC_CTRL, static_cast<unsigned char>(c), 0);
}

void ProgramTest::alt(char c)
{
    post_key(KC_CHAR | KC_ALT, static_cast<unsigned char>(c), 0);
}

void ProgramTest::answer_boxes_with_keys()
{
    boxes.reset(); // one handler at a time
    boxes = std::make_unique<harness::MessageBoxLog>(harness::MessageBoxLog::Mode::LeaveWaiting);
}

void ProgramTest::command(USHORT id) const
{
    WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

std::vector<PCNRITEM> ProgramTest::entries()
{
    std::vector<PCNRITEM> result;
    auto* e = FirstEntry();
    while (e) {
        result.push_back(e);
        e = NextEntry(e);
    }
    return result;
}

std::vector<std::string> ProgramTest::balances()
{
    std::vector<std::string> result;
    for (PCNRITEM e : entries())
        result.emplace_back(e->Balance);
    return result;
}

std::vector<std::string> ProgramTest::descriptions()
{
    std::vector<std::string> result;
    for (PCNRITEM e : entries())
        result.emplace_back(e->Description);
    return result;
}

void ProgramTest::select(PCNRITEM entry)
{
    WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(entry), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
}

HWND ProgramTest::item(ULONG id) const
{
    return WinWindowFromID(harness::active_window(), id);
}

void post_entry(const std::string& check, int month, int day, int year, const std::string& description, int dollars,
    int cents, bool deposit, bool cleared)
{
    // Every field selects its text when the focus comes to it, so typing replaces it.
    ProgramTest::type(check);
    if (check.size() < 5) // a full check number moves on by itself
        post_key(KC_VIRTUALKEY, 0, VK_TAB);
    ProgramTest::type(std::to_string(month));
    post_key(KC_VIRTUALKEY, 0, VK_TAB);
    ProgramTest::type(std::to_string(day));
    post_key(KC_VIRTUALKEY, 0, VK_TAB);
    ProgramTest::type(std::to_string(year));
    post_key(KC_VIRTUALKEY, 0, VK_TAB);
    ProgramTest::type(description);
    post_key(KC_VIRTUALKEY, 0, VK_TAB);
    ProgramTest::type(std::to_string(dollars));
    post_key(KC_VIRTUALKEY, 0, VK_TAB);
    ProgramTest::type(std::to_string(cents));
    post_key(KC_VIRTUALKEY, 0, VK_TAB); // on Payment
    if (deposit)
        post_key(KC_VIRTUALKEY, 0, VK_RIGHT); // onto Deposit, which chooses it
    else
        post_key(KC_VIRTUALKEY, 0, VK_TAB); // past Deposit, which has a tab stop too
    post_key(KC_VIRTUALKEY, 0, VK_TAB);     // on Cleared
    if (cleared)
        post_key(KC_CHAR, ' ', 0);
    post_key(KC_VIRTUALKEY, 0, VK_NEWLINE); // Add, the default button
}

} // namespace program
