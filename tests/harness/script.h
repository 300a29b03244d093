// A scripted user: steps that wait for a condition and then act, run from
// inside whatever message loop is running (the outer one, a dialog's or a
// message box's), so a test can drive modal flows as a user would.
#pragma once

#include <pm/pm.h>

#include <deque>
#include <functional>
#include <string>

namespace harness {

class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Adds a step: once ready() holds (checked whenever a loop is idle), act() runs.
    Script& step(std::string what, std::function<bool()> ready, std::function<void()> act);
    // A step that acts as soon as the steps before it have run.
    Script& then(std::string what, std::function<void()> act);

    bool done() const { return m_steps.empty(); }
    std::string pending() const { return m_steps.empty() ? std::string("nothing") : m_steps.front().what; }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    bool on_idle();
    std::deque<Step> m_steps;
    long m_idle_polls = 0;
};

// Conditions tests often wait for.
HWND active_window();
std::string window_title(HWND hwnd);
bool active_title_is(const std::string& title);

} // namespace harness
