// The program's loop run by the test itself until a condition holds: messages
// taken and dispatched, the backend's native events handled, and a sleep in the
// backend's wait whenever nothing is left to do (never a busy loop).
#pragma once

#include <chrono>
#include <functional>

namespace harness {

// False when the condition still does not hold after give_up_after (a guard
// against a hang, not a measure of speed), or at once headless when nothing is
// queued any more (nothing else can happen then). WM_QUIT is dropped.
bool run_loop_until(
    const std::function<bool()>& condition, std::chrono::milliseconds give_up_after = std::chrono::seconds(10));

} // namespace harness
