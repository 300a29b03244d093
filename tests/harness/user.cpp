// The scripted user's requests and the idle hook that serves them.
#include "tests/harness/user.h"

#include "platform/testing/pm_testing.h"
#include "platform/wm/backend.h"

#include <gtest/gtest.h>

#include <chrono>

namespace harness {

namespace {
// How long a request may wait before it counts as stuck. A guard against a
// hang, not a measure of speed.
constexpr auto stuck_after = std::chrono::seconds(60);
// How often a body's pending request is looked at again although nothing woke
// the loop: for conditions on things outside the program (another X client).
constexpr auto look_again_after = std::chrono::milliseconds(20);
} // namespace

User::User(Feed feed) : m_feed(feed)
{
    pm::testing::set_idle_hook([this] { return on_idle(); });
}

User::~User()
{
    pm::testing::set_idle_hook({});
}

bool User::on_idle()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_backend = pm::wm::backend();
        const bool can_wait = m_backend && m_backend->can_wait();
        if (m_ended) {
            // The driver's loop ends once it sees the body is done; a message
            // makes its WinGetMsg return. A modal loop still running (the body
            // gave up on a failure) is ended with WM_QUIT, which every loop
            // passes on outwards, so the test fails instead of hanging.
            if (std::exchange(m_end_posted, true))
                return false;
            const bool nested = !m_outer_waiting;
            lock.unlock();
            WinPostMsg(0, nested ? WM_QUIT : WM_NULL, nullptr, nullptr);
            return true;
        }
        if (!m_items.empty()) {
            const std::uint64_t id = m_items.front().id;
            const Request request = m_items.front().request;
            lock.unlock();
            const Answer answer = request();
            lock.lock();
            if (answer == Answer::Done) {
                if (!m_items.empty() && m_items.front().id == id)
                    m_items.pop_front();
                m_last_done = id;
                m_done.notify_all();
                // The action may have posted messages: the loop takes them first.
                return true;
            }
            if (answer == Answer::Again)
                return true;
            if (m_feed == Feed::Ahead && !can_wait) {
                // Headless and on the program's thread alone: nothing can change
                // any more.
                ADD_FAILURE() << "scripted user stuck waiting for: " << m_items.front().what;
                m_items.clear();
                lock.unlock();
                WinPostMsg(0, WM_QUIT, nullptr, nullptr);
                return true;
            }
        } else if (m_feed == Feed::Ahead) {
            return false; // the script has run; the loop goes on as without it
        }
        if (can_wait)
            return false;
        // Headless: nothing happens until the body asks for something (or looks
        // at its request again).
        const unsigned long seen = m_pokes;
        m_requested.wait(lock, [&] { return m_pokes != seen; });
    }
}

void User::poke_locked()
{
    ++m_pokes;
    m_requested.notify_all();
    if (m_backend)
        m_backend->wake();
}

void User::push(std::string what, Request request)
{
    std::lock_guard lock(m_mutex);
    m_items.push_back(Item{m_next_id++, std::move(what), std::move(request)});
}

bool User::submit(std::string what, Request request)
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t id = m_next_id++;
    m_items.push_back(Item{id, std::move(what), std::move(request)});
    poke_locked();
    const auto give_up = std::chrono::steady_clock::now() + stuck_after;
    while (m_last_done < id && std::chrono::steady_clock::now() < give_up)
        if (!m_done.wait_for(lock, look_again_after, [&] { return m_last_done >= id; }))
            poke_locked();
    if (m_last_done >= id)
        return true;
    std::erase_if(m_items, [id](const Item& item) { return item.id == id; });
    return false;
}

void User::end()
{
    std::lock_guard lock(m_mutex);
    m_ended = true;
    poke_locked();
}

bool User::ended() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

bool User::idle() const
{
    std::lock_guard lock(m_mutex);
    return m_items.empty();
}

std::string User::pending() const
{
    std::lock_guard lock(m_mutex);
    return m_items.empty() ? std::string("nothing") : m_items.front().what;
}

void User::abandon()
{
    std::lock_guard lock(m_mutex);
    m_items.clear();
}

void User::set_outer_waiting(bool waiting)
{
    std::lock_guard lock(m_mutex);
    m_outer_waiting = waiting;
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
