// The driver: a body thread that hands its steps to the program's thread.
#include "tests/harness/driver.h"

#include "platform/testing/pm_testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace harness {

namespace {
// How long a wait may take before it counts as stuck. A guard against a hang,
// not a measure of speed.
constexpr auto stuck_after = std::chrono::seconds(60);
} // namespace

struct Driver::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<bool()> request; // returns true when done (an action always is)
    bool request_done = false;
    bool body_done = false;
    bool quit = false;
    int idle_rounds = 0; // idle rounds seen since the last request, for settle

    // Called on the program's thread whenever a loop is idle.
    bool on_idle()
    {
        std::function<bool()> r;
        {
            std::lock_guard lock(mutex);
            ++idle_rounds;
            if (!request || request_done)
                return !body_done;
            r = request;
        }
        bool finished = r();
        if (finished) {
            std::lock_guard lock(mutex);
            request_done = true;
            changed.notify_all();
        }
        return !body_done;
    }

    bool submit(std::function<bool()> r)
    {
        std::unique_lock lock(mutex);
        request = std::move(r);
        request_done = false;
        bool ok = changed.wait_for(lock, stuck_after, [this] { return request_done; });
        request = nullptr;
        return ok;
    }
};

void Driver::run(const std::function<void()>& start, const std::function<void(Driver&)>& body,
                 const std::function<void()>& finish)
{
    State state;
    Driver driver;
    driver.state_ = &state;
    pm::testing::set_idle_hook([&state] { return state.on_idle(); });
    std::thread thread([&] {
        body(driver);
        std::lock_guard lock(state.mutex);
        state.body_done = true;
    });
    start();
    HAB hab = pm::testing::current_hab();
    QMSG q;
    for (;;) {
        {
            std::lock_guard lock(state.mutex);
            if (state.body_done)
                break;
        }
        if (hab && !state.quit && WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            if (q.msg == WM_QUIT)
                state.quit = true;
            else
                WinDispatchMsg(hab, &q);
            continue;
        }
        state.on_idle();
        std::this_thread::yield();
    }
    thread.join();
    pm::testing::set_idle_hook({});
    if (finish)
        finish();
}

void Driver::act(const std::function<void()>& f)
{
    if (!state_->submit([&f] {
            f();
            return true;
        }))
        ADD_FAILURE() << "the program's thread never took an action";
}

bool Driver::wait(const std::function<bool()>& cond, const std::string& what)
{
    if (state_->submit([&cond] { return cond(); }))
        return true;
    ADD_FAILURE() << "waited in vain for: " << what;
    return false;
}

void Driver::settle()
{
    // Idle twice in a row with nothing queued: the loops have caught up.
    wait(
        [] {
            QMSG q;
            HAB hab = pm::testing::current_hab();
            return !hab || !WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE);
        },
        "the program to settle");
}

bool Driver::quit_seen() const
{
    std::lock_guard lock(state_->mutex);
    return state_->quit;
}

} // namespace harness
