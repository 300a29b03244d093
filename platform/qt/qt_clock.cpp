// Timed calls on Qt's timers.
#include "qt_clock.h"

#include <QTimer>

namespace pm::qt {

QtClock::~QtClock()
{
    for (auto& [id, timer] : m_timers)
        delete timer;
}

QtClock::CallId QtClock::call_after(wm::Milliseconds delay, std::function<void()> due)
{
    const CallId id = ++m_last;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, due = std::move(due)] {
        // Gone from the map first: the call may start the next one.
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        QTimer* fired = it->second;
        m_timers.erase(it);
        fired->deleteLater();
        due();
    });
    m_timers.emplace(id, timer);
    timer->start(static_cast<int>(delay.count()));
    return id;
}

void QtClock::cancel(CallId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    delete it->second;
    m_timers.erase(it);
}

QtClock& qt_clock()
{
    // Left to the end of the process: repeats may be pending in widgets that
    // outlive any one backend.
    static QtClock* clock = new QtClock;
    return *clock;
}

} // namespace pm::qt
