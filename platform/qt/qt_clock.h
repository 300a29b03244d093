// The real clock of the window manager's timed calls (a held spin arrow's
// repeat): Qt's timers on the program's loop.
#pragma once

#include "platform/wm/spin_repeat.h"

#include <map>

class QTimer;

namespace pm::qt {

class QtClock final : public wm::Clock {
public:
    ~QtClock() override;
    CallId call_after(wm::Milliseconds delay, std::function<void()> due) override;
    void cancel(CallId id) override;

private:
    std::map<CallId, QTimer*> m_timers;
    CallId m_last = 0;
};

// The one clock of the process, made on first use.
QtClock& qt_clock();

} // namespace pm::qt
