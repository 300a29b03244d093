// The scripted user: requests served in order by whichever of the program's
// message loops is idle (the outer one, a dialog's or a message box's), so a
// test can drive modal flows as a user would. The requests come either from a
// test body on a thread of its own, one at a time (Driver), or from the test
// itself ahead of the loop it then runs (Script).
//
// The loops never poll: with nothing to serve they sleep, in the backend's wait
// for native events (the Qt half) or, headless, until the body's next request.
#pragma once

#include <pm/pm.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace pm::wm {
class Backend;
}

namespace harness {

class User {
public:
    // What a request says once the program's thread has looked at it.
    enum class Answer {
        Done,   // finished: the next request's turn
        NotYet, // wait for something to happen (a message, an event, a request)
        Again,  // look again after one more round of the loop, without waiting
    };
    using Request = std::function<Answer()>;
    enum class Feed { Thread, Ahead };

    explicit User(Feed feed); // becomes the loops' idle hook
    ~User();
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    // On the program's thread, whenever a loop is idle: true when the loop
    // should look at its queue again at once, false when it may wait.
    bool on_idle();

    // Ahead: queues a request (on the program's thread, outside any loop).
    void push(std::string what, Request request);
    // Thread: queues a request and waits until it is done; false when it is
    // not done in a generous time (it is dropped then).
    bool submit(std::string what, Request request);
    // Thread: the body has ended; the driver's loop may end.
    void end();
    bool ended() const;

    bool idle() const;
    std::string pending() const;
    // Drops every request not yet done (a test that gives up).
    void abandon();

private:
    struct Item {
        std::uint64_t id;
        std::string what;
        Request request;
    };
    void poke_locked();

    const Feed m_feed;
    mutable std::mutex m_mutex;
    std::condition_variable m_done;      // for the body: a request was done
    std::condition_variable m_requested; // for the program's thread, headless
    std::deque<Item> m_items;
    std::uint64_t m_next_id = 1;
    std::uint64_t m_last_done = 0;
    unsigned long m_pokes = 0;
    bool m_ended = false;
    bool m_end_posted = false;
    bool m_outer_waiting = false;
    pm::wm::Backend* m_backend = nullptr;

public:
    // Whether the driver's own outer WinGetMsg runs, with no modal loop inside
    // it: a body that ends then ends the driver's loop, one that ends inside a
    // modal loop ends that loop with WM_QUIT.
    void set_outer_waiting(bool waiting);
};

// Conditions tests often wait for.
HWND active_window();
std::string window_title(HWND hwnd);
bool active_title_is(const std::string& title);

} // namespace harness
