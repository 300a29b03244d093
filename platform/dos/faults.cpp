// Armed test hooks: each waits for the nth call of its kind and then fires once.
#include "platform/dos/faults.h"

#include "platform/dos/error_codes.h"

#include <array>
#include <mutex>
#include <vector>

namespace pm::dos {

std::atomic<bool> faults_armed{false};

namespace {

struct Armed {
    DosCall call;
    ULONG calls_left; // the hook fires when this reaches 0
    Fault fault;
    std::function<void()> action;
};

std::mutex faults_mutex;
std::vector<Armed> armed;
bool counting = false;
std::array<ULONG, pm::testing::kDosCallKinds> counts{};

void update_armed_flag()
{
    faults_armed.store(counting || !armed.empty(), std::memory_order_relaxed);
}

void arm(Armed entry)
{
    std::lock_guard lock(faults_mutex);
    if (entry.calls_left == 0)
        entry.calls_left = 1;
    armed.push_back(std::move(entry));
    update_armed_flag();
}

// The kind of system call each file call stands for, so that an errno becomes
// the error that call reports for it.
Operation operation_of(DosCall call)
{
    switch (call) {
    case DosCall::Open:
        return Operation::Open;
    case DosCall::Read:
        return Operation::Read;
    case DosCall::Write:
    case DosCall::ResetBuffer:
    case DosCall::SetFileSize:
    case DosCall::Close:
        return Operation::Write;
    default:
        return Operation::Other;
    }
}

} // namespace

Fault take_fault(DosCall call)
{
    std::vector<std::function<void()>> actions;
    Fault fault;
    {
        std::lock_guard lock(faults_mutex);
        if (counting)
            ++counts[static_cast<std::size_t>(call)];
        for (auto it = armed.begin(); it != armed.end();) {
            if (it->call != call || --it->calls_left != 0) {
                ++it;
                continue;
            }
            if (it->action)
                actions.push_back(std::move(it->action));
            else if (fault.error == 0 && !fault.shorten)
                fault = it->fault;
            it = armed.erase(it);
        }
        update_armed_flag();
    }
    // Outside the lock: an action may itself arm hooks, or never return.
    for (auto& action : actions)
        action();
    return fault;
}

} // namespace pm::dos

namespace pm::testing {

void fail_dos_call(DosCall which, ULONG nth_call, APIRET error)
{
    pm::dos::arm({which, nth_call, {error, false, 0}, {}});
}

void fail_dos_call_errno(DosCall which, ULONG nth_call, int error_number)
{
    fail_dos_call(which, nth_call, pm::dos::error_from_errno(error_number, pm::dos::operation_of(which)));
}

void shorten_dos_call(DosCall which, ULONG nth_call, ULONG bytes)
{
    pm::dos::arm({which, nth_call, {0, true, bytes}, {}});
}

void before_dos_call(DosCall which, ULONG nth_call, std::function<void()> action)
{
    pm::dos::arm({which, nth_call, {}, std::move(action)});
}

void count_dos_calls()
{
    std::lock_guard lock(pm::dos::faults_mutex);
    pm::dos::counting = true;
    pm::dos::counts.fill(0);
    pm::dos::update_armed_flag();
}

ULONG dos_call_count(DosCall which)
{
    std::lock_guard lock(pm::dos::faults_mutex);
    return pm::dos::counts[static_cast<std::size_t>(which)];
}

void reset_dos_faults()
{
    std::lock_guard lock(pm::dos::faults_mutex);
    pm::dos::armed.clear();
    pm::dos::counting = false;
    pm::dos::counts.fill(0);
    pm::dos::update_armed_flag();
}

} // namespace pm::testing
