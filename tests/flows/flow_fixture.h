// The whole program on the real Qt half, offscreen, for the flow tables: keys
// and clicks are real Qt events, and the message boxes wait for real keys too.
#pragma once

#include "tests/flows/flow_spy.h"
#include "tests/harness/program_fixture.h"

#include <memory>
#include <string>

namespace flows {

class FlowTest : public program::ProgramTest {
protected:
    void SetUp() override;

    // Clicks a control of the active dialog with the mouse.
    void click(ULONG id) const;

    // Waits for a window with this title to be active.
    static bool active(harness::Driver& d, const std::string& title);
    // Waits for the main window to be active again.
    bool back_in_main_window(harness::Driver& d) const;
    // Whether a menu is open (a pop-up of the menu bar).
    static bool menu_open();
    // Waits for the unsaved-changes prompt.
    bool prompt_up(harness::Driver& d) const;

    // Adds one entry (dated March of '26) through the add dialog with the
    // keyboard and closes the dialog.
    struct Entry {
        std::string check;
        std::string description;
        int dollars = 0;
        int day = 15;
        bool deposit = false;
        bool cleared = false;
    };
    bool add_entry(harness::Driver& d, const Entry& entry);
    bool add_entry(harness::Driver& d, const std::string& check, const std::string& description, int dollars)
    {
        return add_entry(d, Entry{check, description, dollars});
    }
};

} // namespace flows
