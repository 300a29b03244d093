// A clock for the window manager's timed calls that stands still until the test
// moves it on: what is due by then is called, in time order, on the caller's
// thread (the program's).
#pragma once

#include "platform/wm/spin_repeat.h"

#include <map>
#include <utility>

namespace test_support {

class ManualClock final : public pm::wm::Clock {
public:
    CallId call_after(pm::wm::Milliseconds delay, std::function<void()> due) override
    {
        const CallId id = ++m_last;
        m_calls.emplace(std::make_pair(m_now + delay, id), std::move(due));
        return id;
    }
    void cancel(CallId id) override
    {
        for (auto it = m_calls.begin(); it != m_calls.end(); ++it)
            if (it->first.second == id) {
                m_calls.erase(it);
                return;
            }
    }

    // Moves the time on by step, making every call due by then, the ones the
    // calls make too.
    void advance(pm::wm::Milliseconds step)
    {
        const pm::wm::Milliseconds until = m_now + step;
        while (!m_calls.empty() && m_calls.begin()->first.first <= until) {
            auto first = m_calls.begin();
            m_now = first->first.first;
            std::function<void()> due = std::move(first->second);
            m_calls.erase(first);
            due();
        }
        m_now = until;
    }

    pm::wm::Milliseconds now() const { return m_now; }
    std::size_t pending() const { return m_calls.size(); }

private:
    pm::wm::Milliseconds m_now{0};
    CallId m_last = 0;
    // By time, then by the order they were asked for.
    std::map<std::pair<pm::wm::Milliseconds, CallId>, std::function<void()>> m_calls;
};

} // namespace test_support
