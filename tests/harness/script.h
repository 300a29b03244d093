// The scripted user written as steps ahead of the loop the test then runs:
// each step waits for a condition and then acts, run from inside whatever
// message loop is running (the outer one, a dialog's or a message box's). The
// same user as Driver's (see user.h), fed by the test's own thread.
#pragma once

#include "tests/harness/user.h"

#include <functional>
#include <string>

namespace harness {

class Script {
public:
    Script() = default;
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Adds a step: once ready() holds (looked at whenever a loop is idle), act() runs.
    Script& step(std::string what, std::function<bool()> ready, std::function<void()> act);
    // A step that acts as soon as the steps before it have run.
    Script& then(std::string what, std::function<void()> act);

    bool done() const { return m_user.idle(); }
    std::string pending() const { return m_user.pending(); }

private:
    User m_user{User::Feed::Ahead};
};

} // namespace harness
