// The driver: a body thread that hands its steps to the program's thread.
//
// The program's thread never spins. When a loop there is idle it serves the
// body's request; with nothing to serve it sleeps: in the backend's wait for
// native events (the Qt half), or on the driver's condition variable (the
// headless backend, where nothing but the body's next request can change
// anything). A new request wakes it either way.
#include "tests/harness/driver.h"

#include "platform/testing/pm_testing.h"
#include "platform/wm/backend.h"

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
// How often a pending wait is looked at again although nothing woke the loop:
// for conditions on things outside the program (another X client, a file).
constexpr auto look_again_after = std::chrono::milliseconds(20);
} // namespace

// What a request says when the program's thread has looked at it.
enum class Answer {
    Done,    // finished: the body goes on
    NotYet,  // wait for something to happen (an event, a message, a new request)
    Again,   // look again after one more round of the loop, without waiting
};

struct Driver::State {
    std::mutex mutex;
    std::condition_variable changed;   // for the body: its request is done
    std::condition_variable requested; // for the headless program thread: something to look at
    std::function<Answer()> request;
    bool request_done = false;
    bool body_done = false;
    bool body_end_posted = false;
    bool quit = false;
    bool outer_waiting = false; // the driver's own WinGetMsg is running (no modal loop inside it)
    unsigned long pokes = 0; // bumped whenever the program's thread should look again
    pm::wm::Backend* backend = nullptr; // the backend of the loop, for waking it

    // Called on the program's thread whenever a loop is idle (its queue empty).
    // True: the loop should look at its queue again at once. False: it may wait
    // for native events (only ever when the backend can).
    bool on_idle()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            backend = pm::wm::backend();
            if (body_done) {
                // The outer loop ends once it sees the body is done; a message
                // makes its WinGetMsg return. A modal loop still running (the
                // body gave up on a failure) is ended with WM_QUIT, which every
                // loop passes on outwards, so the test fails instead of hanging.
                if (!std::exchange(body_end_posted, true)) {
                    const bool nested = !outer_waiting;
                    lock.unlock();
                    WinPostMsg(0, nested ? WM_QUIT : WM_NULL, nullptr, nullptr);
                    return true;
                }
                return false;
            }
            if (request && !request_done) {
                std::function<Answer()> r = request;
                lock.unlock();
                const Answer a = r();
                lock.lock();
                if (a == Answer::Done) {
                    request_done = true;
                    changed.notify_all();
                    // The action may have posted messages: the loop takes them first.
                    return true;
                }
                if (a == Answer::Again)
                    return true;
            }
            if (backend && backend->can_wait())
                return false;
            // Headless: nothing happens until the body asks for something (or
            // looks at its wait again).
            const unsigned long seen = pokes;
            requested.wait(lock, [&] { return pokes != seen; });
        }
    }

    // On the body's thread: makes the program's thread look again.
    void poke_locked()
    {
        ++pokes;
        requested.notify_all();
        if (backend)
            backend->wake();
    }

    bool submit(std::function<Answer()> r)
    {
        std::unique_lock lock(mutex);
        request = std::move(r);
        request_done = false;
        poke_locked();
        const auto give_up = std::chrono::steady_clock::now() + stuck_after;
        while (!request_done && std::chrono::steady_clock::now() < give_up)
            if (!changed.wait_for(lock, look_again_after, [this] { return request_done; }))
                poke_locked();
        const bool ok = request_done;
        request = nullptr;
        return ok;
    }

    void end_body()
    {
        std::lock_guard lock(mutex);
        body_done = true;
        poke_locked();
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
        state.end_body();
    });
    auto set_outer_waiting = [](State& s, bool waiting) {
        std::lock_guard lock(s.mutex);
        s.outer_waiting = waiting;
    };
    start();
    QMSG q;
    for (;;) {
        {
            std::lock_guard lock(state.mutex);
            if (state.body_done)
                break;
        }
        HAB hab = pm::testing::current_hab();
        if (hab && !state.quit) {
            // WinGetMsg calls the idle hook whenever the queue is empty, and
            // sleeps when it says so.
            set_outer_waiting(state, true);
            const BOOL got = WinGetMsg(hab, &q, 0, 0, 0);
            set_outer_waiting(state, false);
            if (got)
                WinDispatchMsg(hab, &q);
            else
                state.quit = true;
            continue;
        }
        // No loop of the program's runs any more (it took WM_QUIT): requests
        // are served here, and native events still handled.
        if (!state.on_idle()) {
            if (pm::wm::Backend* b = pm::wm::backend())
                b->process_events(true);
        } else if (pm::wm::Backend* b = pm::wm::backend()) {
            b->process_events(false);
        }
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
            return Answer::Done;
        }))
        ADD_FAILURE() << "the program's thread never took an action";
}

bool Driver::wait(const std::function<bool()>& cond, const std::string& what)
{
    if (state_->submit([&cond] { return cond() ? Answer::Done : Answer::NotYet; }))
        return true;
    ADD_FAILURE() << "waited in vain for: " << what;
    return false;
}

void Driver::settle()
{
    // Nothing queued and no window to paint, twice in a row, with a round of the
    // loop (and so of the native events) between the two looks: what the first
    // look missed in the backend would have been queued by the second.
    int quiet = 0;
    if (!state_->submit([&quiet] {
            QMSG q;
            HAB hab = pm::testing::current_hab();
            if (hab && WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE)) {
                quiet = 0; // the loop takes it first
                return Answer::Again;
            }
            return ++quiet >= 2 ? Answer::Done : Answer::Again;
        }))
        ADD_FAILURE() << "waited in vain for: the program to settle";
}

bool Driver::quit_seen() const
{
    std::lock_guard lock(state_->mutex);
    return state_->quit;
}

} // namespace harness
