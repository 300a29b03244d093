// The test's own loop.
#include "tests/harness/run_loop.h"

#include "platform/testing/pm_testing.h"
#include "platform/wm/backend.h"

#include <pm/pm.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace harness {

bool run_loop_until(const std::function<bool()>& condition, std::chrono::milliseconds give_up_after)
{
    const HAB hab = pm::testing::current_hab();
    pm::wm::Backend* backend = pm::wm::backend();
    if (!hab || !backend)
        return condition();
    // The watchdog sleeps until the time is up, then wakes the loop's wait.
    std::mutex mutex;
    std::condition_variable finished_changed;
    bool finished = false;
    std::atomic<bool> expired = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // False only when the time ran out with finished still unset. The wake is needed because
        // the loop may be asleep in process_events and would not look at expired.
        if (!finished_changed.wait_for(lock, give_up_after, [&] { return finished; })) {
            expired = true;
            backend->wake();
        }
    });
    bool held = false;
    while (!(held = condition()) && !expired) {
        QMSG q;
        // One message per pass, so the condition is asked after each and later messages stay
        // queued once it holds.
        if (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
            if (q.msg != WM_QUIT)
                WinDispatchMsg(hab, &q);
            continue;
        }
        if (!backend->can_wait())
            break;
        backend->process_events(true);
    }
    {
        // Set under the mutex so the watchdog cannot miss it between checking and sleeping; it
        // holds references to these locals, hence the join.
        std::lock_guard lock(mutex);
        finished = true;
    }
    finished_changed.notify_all();
    watchdog.join();
    return held || condition();
}

} // namespace harness
