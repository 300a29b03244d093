// Armed test hooks: each waits for the nth call of its kind and then fires once.
#include "platform/dos/faults.h"

#include <mutex>
#include <vector>

namespace pm::dos {

std::atomic<bool> faults_armed{false};

namespace {

struct Armed {
    DosCall call;
    ULONG calls_left; // the hook fires when this reaches 0
    APIRET error;
    std::function<void()> action;
};

std::mutex faults_mutex;
std::vector<Armed> armed;

void arm(Armed entry) {
    std::lock_guard lock(faults_mutex);
    if (entry.calls_left == 0)
        entry.calls_left = 1;
    armed.push_back(std::move(entry));
    faults_armed.store(true, std::memory_order_relaxed);
}

} // namespace

APIRET take_fault(DosCall call) {
    std::vector<std::function<void()>> actions;
    APIRET error = 0;
    {
        std::lock_guard lock(faults_mutex);
        for (auto it = armed.begin(); it != armed.end();) {
            if (it->call != call || --it->calls_left != 0) {
                ++it;
                continue;
            }
            if (it->action)
                actions.push_back(std::move(it->action));
            else if (error == 0)
                error = it->error;
            it = armed.erase(it);
        }
        faults_armed.store(!armed.empty(), std::memory_order_relaxed);
    }
    // Outside the lock: an action may itself arm hooks, or never return.
    for (auto& action : actions)
        action();
    return error;
}

} // namespace pm::dos

namespace pm::testing {

void fail_dos_call(DosCall which, ULONG nth_call, APIRET error) {
    pm::dos::arm({which, nth_call, error, {}});
}

void before_dos_call(DosCall which, ULONG nth_call, std::function<void()> action) {
    pm::dos::arm({which, nth_call, 0, std::move(action)});
}

void reset_dos_faults() {
    std::lock_guard lock(pm::dos::faults_mutex);
    pm::dos::armed.clear();
    pm::dos::faults_armed.store(false, std::memory_order_relaxed);
}

} // namespace pm::testing
