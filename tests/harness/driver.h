// The scripted user (see user.h) writing its script as straight-line code: the
// test body runs on a thread of its own, and every action it takes and every
// condition it waits for is carried out on the program's thread whenever a
// message loop there is idle (the outer loop or any nested one of a dialog or
// a message box).
//
// Actions should give input (post messages, send Qt events) rather than run a
// modal flow themselves: the body waits until each action has returned.
//
// The program's thread never polls: between requests its loops sleep until a
// message, a native event or the body's next request wakes them.
#pragma once

#include "tests/harness/user.h"

#include <pm/pm.h>

#include <atomic>
#include <functional>
#include <string>

namespace harness {

class Driver {
public:
    // Runs start() on this thread (it may itself run modal loops, such as the
    // product dialog at start-up), then the message loop, until body has ended on
    // its thread. After body, finish() runs on this thread.
    static void run(const std::function<void()>& start, const std::function<void(Driver&)>& body,
        const std::function<void()>& finish = {});

    // Runs f on the program's thread and waits for it.
    void act(const std::function<void()>& f);
    // Waits until cond holds on the program's thread; false (and a test failure)
    // when it does not within a generous time.
    bool wait(const std::function<bool()>& cond, const std::string& what);
    // Lets the program work until its loops have nothing left to do: nothing
    // queued and nothing to paint, seen twice in a row with a round of the loop
    // (and of the backend's native events) between the two looks.
    void settle();
    // True once the outer loop has taken WM_QUIT.
    bool quit_seen() const;

    template <class T> T get(const std::function<T()>& f)
    {
        T value{};
        act([&] { value = f(); });
        return value;
    }

private:
    Driver() = default;
    User* m_user = nullptr;
    std::atomic<bool> m_quit = false;
};

} // namespace harness
