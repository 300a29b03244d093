// The scripted user.
#include "tests/harness/script.h"

#include "platform/testing/pm_testing.h"

#include <gtest/gtest.h>

namespace harness {

namespace {
// Polls of an idle loop without any step becoming ready before the script counts
// as stuck. Generous: this guards against a hang, it does not time anything.
constexpr long stall_limit = 2'000'000;
} // namespace

Script::Script()
{
    pm::testing::set_idle_hook([this] { return on_idle(); });
}

Script::~Script()
{
    pm::testing::set_idle_hook({});
}

Script& Script::step(std::string what, std::function<bool()> ready, std::function<void()> act)
{
    m_steps.push_back(Step{std::move(what), std::move(ready), std::move(act)});
    return *this;
}

Script& Script::then(std::string what, std::function<void()> act)
{
    return step(std::move(what), [] { return true; }, std::move(act));
}

bool Script::on_idle()
{
    if (m_steps.empty())
        return false;
    if (m_steps.front().ready()) {
        Step s = std::move(m_steps.front());
        m_steps.pop_front();
        m_idle_polls = 0;
        s.act();
        return true;
    }
    if (++m_idle_polls > stall_limit) {
        ADD_FAILURE() << "scripted user stuck waiting for: " << m_steps.front().what;
        m_steps.clear();
        WinPostMsg(0, WM_QUIT, nullptr, nullptr);
        return false;
    }
    return true;
}

HWND active_window()
{
    return WinQueryActiveWindow(HWND_DESKTOP);
}

std::string window_title(HWND hwnd)
{
    char buffer[256];
    WinQueryWindowText(hwnd, sizeof buffer, buffer);
    return buffer;
}

bool active_title_is(const std::string& title)
{
    HWND a = active_window();
    return a && WinIsWindowVisible(a) && window_title(a) == title;
}

} // namespace harness
