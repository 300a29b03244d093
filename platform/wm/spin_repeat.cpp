// The repeat of a held spin arrow, and the clock it takes its time from.
#include "spin_repeat.h"

#include "platform/testing/pm_testing.h"

namespace pm::wm {

namespace {
// Without a backend that keeps time nothing is ever due.
class StoppedClock final : public Clock {
public:
    CallId call_after(Milliseconds, std::function<void()>) override { return ++m_last; }
    void cancel(CallId) override { }

private:
    CallId m_last = 0;
};

StoppedClock stopped_clock;
Clock* default_clock = nullptr;
Clock* test_clock = nullptr;
} // namespace

Clock& repeat_clock()
{
    if (test_clock)
        return *test_clock;
    return default_clock ? *default_clock : stopped_clock;
}

void set_default_clock(Clock* clock)
{
    default_clock = clock;
}

void SpinRepeat::start(std::function<bool()> tick)
{
    stop();
    m_tick = std::move(tick);
    m_clock = &repeat_clock();
    schedule(first_delay);
}

void SpinRepeat::stop()
{
    if (m_pending && m_clock)
        m_clock->cancel(m_pending);
    m_pending = 0;
    m_clock = nullptr;
    m_tick = nullptr;
}

void SpinRepeat::schedule(Milliseconds delay)
{
    m_pending = m_clock->call_after(delay, [this] {
        m_pending = 0;
        // The tick may stop the repeat (or start it again): look only at what
        // it leaves.
        std::function<bool()> tick = m_tick;
        if (!tick || !tick()) {
            if (!m_pending)
                stop();
            return;
        }
        if (!m_pending && m_clock)
            schedule(interval);
    });
}

} // namespace pm::wm

namespace pm::testing {
void set_repeat_clock(pm::wm::Clock* clock)
{
    pm::wm::test_clock = clock;
}
} // namespace pm::testing
