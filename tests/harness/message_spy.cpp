// The message spy.
#include "tests/harness/message_spy.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace harness {

std::string message_name(ULONG msg)
{
    static const std::map<ULONG, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SHOW, "WM_SHOW"},
        {WM_SIZE, "WM_SIZE"},
        {WM_SETWINDOWPARAMS, "WM_SETWINDOWPARAMS"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_CONTROL, "WM_CONTROL"},
        {WM_INITMENU, "WM_INITMENU"},
        {WM_DRAWITEM, "WM_DRAWITEM"},
        {WM_INITDLG, "WM_INITDLG"},
        {WM_ERASEBACKGROUND, "WM_ERASEBACKGROUND"},
        {WM_PRESPARAMCHANGED, "WM_PRESPARAMCHANGED"},
        {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
        {WM_BUTTON1UP, "WM_BUTTON1UP"},
        {WM_BUTTON1DBLCLK, "WM_BUTTON1DBLCLK"},
        {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
        {WM_BUTTON2UP, "WM_BUTTON2UP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    };
    auto it = names.find(msg);
    if (it != names.end())
        return it->second;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%04x", static_cast<unsigned>(msg));
    return buffer;
}

namespace {
MessageSpy* active_spy = nullptr;

const char* how_name(Delivery how)
{
    switch (how) {
    case Delivery::Sent:
        return "sent";
    case Delivery::Posted:
        return "posted";
    case Delivery::Paint:
        return "paint";
    }
    return "?";
}
} // namespace

MessageSpy::MessageSpy()
{
    active_spy = this;
    pm::testing::set_message_hook([](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, Delivery how) {
        MessageSpy* spy = active_spy;
        if (!spy || spy->m_ignored.count(msg))
            return;
        if (!spy->m_watched.empty() && !spy->m_watched.count(hwnd))
            return;
        spy->m_recorded.push_back(Recorded{hwnd, msg, how, mp1, mp2});
    });
}

MessageSpy::~MessageSpy()
{
    pm::testing::set_message_hook({});
    active_spy = nullptr;
}

std::string MessageSpy::describe(HWND hwnd) const
{
    for (const auto& [h, label] : m_names)
        if (h == hwnd)
            return label;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "hwnd %08x", static_cast<unsigned>(hwnd));
    return buffer;
}

::testing::AssertionResult MessageSpy::matches(const std::vector<Expected>& expected) const
{
    size_t got = 0;
    bool ok = true;
    std::ostringstream report;
    auto line = [&](const Expected* e, const Recorded* r, const char* mark) {
        std::ostringstream left, right;
        if (e)
            left << describe(e->hwnd) << " " << message_name(e->msg) << " " << how_name(e->how)
                 << ((e->flags & Optional) ? " (optional)" : "");
        if (r)
            right << describe(r->hwnd) << " " << message_name(r->msg) << " " << how_name(r->how) << " mp1="
                  << r->mp1 << " mp2=" << r->mp2;
        std::string l = left.str();
        l.resize(std::max<size_t>(l.size(), 44), ' ');
        report << "  " << mark << " " << l << " | " << right.str() << "\n";
    };
    for (const Expected& e : expected) {
        const Recorded* r = got < m_recorded.size() ? &m_recorded[got] : nullptr;
        bool same = r && r->hwnd == e.hwnd && r->msg == e.msg && r->how == e.how &&
                    (!(e.flags & CheckMp1) || r->mp1 == e.mp1) && (!(e.flags & CheckMp2) || r->mp2 == e.mp2);
        if (same) {
            line(&e, r, " ");
            ++got;
        } else if (e.flags & Optional) {
            line(&e, nullptr, "?");
        } else {
            line(&e, r, "X");
            ok = false;
            if (r)
                ++got;
        }
    }
    for (; got < m_recorded.size(); ++got) {
        line(nullptr, &m_recorded[got], "+");
        ok = false;
    }
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "message sequence differs (expected | recorded):\n" << report.str();
}

} // namespace harness
