// The driver: a body thread that hands its steps to the program's thread.
#include "tests/harness/driver.h"

#include "platform/testing/pm_testing.h"
#include "platform/wm/backend.h"

#include <gtest/gtest.h>

#include <thread>

namespace harness {

void Driver::run(
    const std::function<void()>& start, const std::function<void(Driver&)>& body, const std::function<void()>& finish)
{
    Driver driver;
    {
        User user(User::Feed::Thread);
        driver.m_user = &user;
        std::thread thread([&] {
            body(driver);
            user.end();
        });
        start();
        QMSG q;
        while (!user.ended()) {
            HAB hab = pm::testing::current_hab();
            if (hab && !driver.m_quit) {
                // WinGetMsg calls the idle hook whenever the queue is empty, and
                // sleeps when it says so.
                user.set_outer_waiting(true);
                const BOOL got = WinGetMsg(hab, &q, 0, 0, 0);
                user.set_outer_waiting(false);
                if (got)
                    WinDispatchMsg(hab, &q);
                else
                    driver.m_quit = true;
                continue;
            }
            // No loop of the program's runs any more (it took WM_QUIT): requests
            // are served here, and native events still handled.
            const bool again = user.on_idle();
            if (pm::wm::Backend* b = pm::wm::backend())
                b->process_events(!again && b->can_wait());
        }
        thread.join();
        driver.m_user = nullptr;
    }
    if (finish)
        finish();
}

void Driver::act(const std::function<void()>& f)
{
    if (!m_user->submit("an action", [&f] {
            f();
            return User::Answer::Done;
        }))
        ADD_FAILURE() << "the program's thread never took an action";
}

bool Driver::wait(const std::function<bool()>& cond, const std::string& what)
{
    if (m_user->submit(what, [&cond] { return cond() ? User::Answer::Done : User::Answer::NotYet; }))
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
    if (!m_user->submit("the program to settle", [&quiet] {
            QMSG q;
            HAB hab = pm::testing::current_hab();
            if (hab && WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE)) {
                quiet = 0; // the loop takes it first
                return User::Answer::Again;
            }
            return ++quiet >= 2 ? User::Answer::Done : User::Answer::Again;
        }))
        ADD_FAILURE() << "waited in vain for: the program to settle";
}

bool Driver::quit_seen() const
{
    return m_quit.load();
}

} // namespace harness
