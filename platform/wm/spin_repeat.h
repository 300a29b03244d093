// How a held spin arrow repeats: a first repeat after a pause, then quick ones,
// until the arrow is let go. Its time comes from a clock: the Qt half supplies
// the real one, tests one they move on by hand.
#pragma once

#include <chrono>
#include <functional>

namespace pm::wm {

using Milliseconds = std::chrono::milliseconds;

// Calls at a time to come.
class Clock {
public:
    using CallId = unsigned long; // never 0
    virtual ~Clock() = default;
    // Calls due once, after delay, from the program's loop.
    virtual CallId call_after(Milliseconds delay, std::function<void()> due) = 0;
    // The call does not come; an id already called or cancelled is ignored.
    virtual void cancel(CallId id) = 0;
};

// The clock of the repeat: the one tests set, else the backend's (set by the Qt
// half), else one that never calls (a headless run holds no arrows down).
Clock& repeat_clock();
void set_default_clock(Clock* clock);

class SpinRepeat {
public:
    static constexpr Milliseconds first_delay{400};
    static constexpr Milliseconds interval{50};

    SpinRepeat() = default;
    ~SpinRepeat() { stop(); }
    SpinRepeat(const SpinRepeat&) = delete;
    SpinRepeat& operator=(const SpinRepeat&) = delete;

    // Calls tick after first_delay and then every interval, for as long as it
    // returns true and until stop().
    void start(std::function<bool()> tick);
    void stop();
    bool is_running() const { return m_pending != 0; }

private:
    void schedule(Milliseconds delay);

    std::function<bool()> m_tick;
    Clock* m_clock = nullptr;
    Clock::CallId m_pending = 0;
};

} // namespace pm::wm
