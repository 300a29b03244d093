// The anchor block, the message queue, sent and posted messages, and the loop
// functions WinGetMsg, WinPeekMsg and WinDispatchMsg.
#include "initialization.h"
#include "injected_failures.h"
#include "manager.h"
#include "menu_items.h"

#include <pm/win.h>

#include <cstdio>
#include <cstdlib>

namespace pm::wm {

WindowRecord& fixed_window_record(HWND handle);
Backend* make_null_backend();

namespace {
Manager the_manager;
bool is_initialized = false;
BackendFactory factory = nullptr;
bool next_null_backend = false;
// The calls whose next use a test wants to fail (pm::testing::fail_next).
bool failure_armed[static_cast<int>(pm::testing::Failure::WinCreateStdWindow) + 1] = {};
constexpr ULONG keyboard_input = 1; // QMSG.reserved of keyboard input
constexpr ULONG pointer_input = 2;  // QMSG.reserved of pointer input
pm::testing::MessageHook message_hook;
pm::testing::IdleHook idle_hook;
// What the next procedure call is: set by WinDispatchMsg for the message it hands on.
const QMSG* dispatching = nullptr;
} // namespace

Manager& manager()
{
    return the_manager;
}

bool initialized()
{
    return is_initialized;
}

Backend* backend()
{
    return the_manager.backend;
}

void set_backend_factory(BackendFactory f)
{
    factory = f;
}

bool take_injected_failure(pm::testing::Failure which)
{
    bool& armed = failure_armed[static_cast<int>(which)];
    const bool fail = armed;
    armed = false;
    return fail;
}

void set_last_error(ERRORID error)
{
    the_manager.last_error = error;
}

MRESULT call_procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowRecord* record = find_window(hwnd);
    if (!record || !record->proc)
        return nullptr;
    if (message_hook) {
        auto how = pm::testing::Delivery::Sent;
        if (dispatching && dispatching->hwnd == hwnd && dispatching->msg == msg && dispatching->mp1 == mp1 &&
            dispatching->mp2 == mp2)
            how = msg == WM_PAINT ? pm::testing::Delivery::Paint : pm::testing::Delivery::Posted;
        dispatching = nullptr;
        message_hook(hwnd, msg, mp1, mp2, how);
    }
    dispatching = nullptr;
    ++record->in_procedure;
    MRESULT result = record->proc(hwnd, msg, mp1, mp2);
    // The procedure may have destroyed the window; the record stays until the last
    // procedure of it has returned.
    record = find_window(hwnd);
    if (record && --record->in_procedure == 0 && record->torn_down)
        free_window_record(hwnd);
    return result;
}

void translate_accelerator(QMSG& qmsg);

} // namespace pm::wm

using namespace pm::wm;

void pm::wm::arm_injected_failure(pm::testing::Failure which)
{
    if (which <= pm::testing::Failure::WinCreateStdWindow)
        failure_armed[static_cast<int>(which)] = true;
}

namespace pm::testing {

void use_null_backend()
{
    next_null_backend = true;
}

HAB current_hab()
{
    return is_initialized ? the_manager.hab : 0;
}

void set_message_hook(MessageHook hook)
{
    message_hook = std::move(hook);
}

void set_idle_hook(IdleHook hook)
{
    idle_hook = std::move(hook);
}
} // namespace pm::testing

// ---------------------------------------------------------------------------
// Starting the window manager (WinInitialize is platform/init's), WinTerminate
// ---------------------------------------------------------------------------
HAB pm::wm::initialize(ULONG)
{
    if (take_injected_failure(pm::testing::Failure::WinInitialize))
        return 0;
    if (is_initialized)
        return the_manager.hab;
    Manager& m = the_manager;
    if (next_null_backend || !factory) {
        m.backend = make_null_backend();
        next_null_backend = false;
    } else {
        m.backend = factory();
        if (!m.backend)
            return 0;
    }
    m.hab = 1;
    m.hmq = 0;
    m.queue.clear();
    m.quit_pending = false;
    m.focus = 0;
    m.active = 0;
    is_initialized = true;

    SIZEL screen = m.backend->screen_size();
    WindowRecord& desktop = fixed_window_record(HWND_DESKTOP);
    desktop.cx = screen.cx;
    desktop.cy = screen.cy;
    desktop.style = WS_VISIBLE;
    WindowRecord& object = fixed_window_record(HWND_OBJECT);
    object.style = 0;
    register_system_classes();
    return m.hab;
}

BOOL WinTerminate(HAB hab)
{
    if (!is_initialized || hab != the_manager.hab)
        return FALSE;
    Manager& m = the_manager;
    // Destroy what is left, top-level windows first.
    for (HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
        if (WindowRecord* r = find_window(root)) {
            std::vector<HWND> children = r->children;
            for (HWND child : children)
                WinDestroyWindow(child);
        }
    }
    clear_window_records();
    m.classes.clear();
    m.queue.clear();
    m.quit_pending = false;
    m.focus = m.active = 0;
    delete m.backend;
    m.backend = nullptr;
    m.hab = 0;
    m.hmq = 0;
    is_initialized = false;
    return TRUE;
}

ERRORID WinGetLastError(HAB)
{
    ERRORID e = the_manager.last_error;
    the_manager.last_error = 0;
    return e;
}

HMQ WinCreateMsgQueue(HAB hab, LONG)
{
    if (take_injected_failure(pm::testing::Failure::WinCreateMsgQueue))
        return 0;
    if (!is_initialized || hab != the_manager.hab || the_manager.hmq)
        return 0;
    the_manager.hmq = 1;
    return the_manager.hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    if (!is_initialized || hmq == 0 || hmq != the_manager.hmq)
        return FALSE;
    the_manager.queue.clear();
    the_manager.hmq = 0;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Sent and posted messages
// ---------------------------------------------------------------------------
namespace {
// Input waits in the queue marked with its kind, which take_message looks at.
void queue_input(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG kind)
{
    QMSG q{};
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    q.reserved = kind;
    the_manager.queue.push_back(q);
    the_manager.backend->wake();
}
} // namespace

void pm::wm::post_keyboard_input(MPARAM mp1, MPARAM mp2)
{
    if (is_initialized && the_manager.hmq)
        queue_input(0, WM_CHAR, mp1, mp2, keyboard_input);
}

void pm::wm::post_pointer_input(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (is_initialized && the_manager.hmq && find_window(hwnd))
        queue_input(hwnd, msg, mp1, mp2, pointer_input);
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowRecord* record = find_window(hwnd);
    if (!record || (record->destroyed && msg != WM_DESTROY))
        return nullptr;
    return call_procedure(hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!is_initialized || !the_manager.hmq)
        return FALSE;
    if (msg == WM_QUIT) {
        // WM_QUIT is a flag of the queue, taken only when nothing else waits.
        the_manager.quit_pending = true;
        the_manager.backend->wake();
        return TRUE;
    }
    if (hwnd && !find_window(hwnd))
        return FALSE;
    QMSG q{};
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    the_manager.queue.push_back(q);
    the_manager.backend->wake();
    return TRUE;
}

namespace {
bool matches(const QMSG& q, HWND filter, ULONG first, ULONG last)
{
    if (filter && q.hwnd != filter && !is_descendant(filter, q.hwnd))
        return false;
    if (first == 0 && last == 0)
        return true;
    return q.msg >= first && q.msg <= last;
}

// Takes the next message in the loop's order: posted messages and input, then a
// generated WM_PAINT, then WM_QUIT. Returns false when nothing is waiting.
bool take_message(QMSG& out, HWND filter, ULONG first, ULONG last, bool remove)
{
    Manager& m = the_manager;
    // A message for a window destroyed since it was posted is dropped.
    std::erase_if(m.queue, [](const QMSG& q) { return q.hwnd && !find_window(q.hwnd); });
    // So is a click for a window that a modal dialog has disabled since.
    std::erase_if(m.queue, [](const QMSG& q) { return q.reserved == pointer_input && !is_really_enabled(q.hwnd); });
    // Keyboard input goes to the focus window of the moment it is taken.
    if (!m.queue.empty() && m.queue.front().reserved == keyboard_input) {
        HWND target = find_window(m.focus) ? m.focus : (find_window(m.active) ? m.active : 0);
        if (!target) {
            m.queue.pop_front();
            return take_message(out, filter, first, last, remove);
        }
        m.queue.front().hwnd = target;
        m.queue.front().reserved = 0;
    }
    // A menu choice becomes its command when it is taken, as a key becomes its
    // accelerator's, so the command keeps the choice's turn among the input.
    if (!m.queue.empty() && m.queue.front().reserved == pointer_input && m.queue.front().msg == WM_MENUCHOICE) {
        QMSG& q = m.queue.front();
        const USHORT id = SHORT1FROMMP(q.mp1);
        HWND target = chosen_item_target(q.hwnd, id);
        if (!target || !find_window(target)) {
            m.queue.pop_front();
            return take_message(out, filter, first, last, remove);
        }
        q = QMSG{};
        q.hwnd = target;
        q.msg = WM_COMMAND;
        q.mp1 = MPFROMSHORT(id);
        q.mp2 = MPFROM2SHORT(CMDSRC_MENU, FALSE);
    }
    for (auto it = m.queue.begin(); it != m.queue.end(); ++it) {
        if (matches(*it, filter, first, last)) {
            out = *it;
            if (remove)
                m.queue.erase(it);
            return true;
        }
    }
    if (HWND paint = next_window_to_paint()) {
        QMSG q{};
        q.hwnd = paint;
        q.msg = WM_PAINT;
        if (matches(q, filter, first, last)) {
            out = q;
            return true;
        }
    }
    if (m.quit_pending) {
        out = QMSG{};
        out.msg = WM_QUIT;
        if (remove)
            m.quit_pending = false;
        return true;
    }
    return false;
}
} // namespace

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast)
{
    if (!is_initialized || hab != the_manager.hab || !the_manager.hmq || !pqmsg)
        return FALSE;
    Backend* b = the_manager.backend;
    b->process_events(false);
    for (;;) {
        if (take_message(*pqmsg, hwndFilter, msgFirst, msgLast, true)) {
            if (pqmsg->msg == WM_CHAR)
                translate_accelerator(*pqmsg);
            return pqmsg->msg != WM_QUIT;
        }
        if (idle_hook && idle_hook()) {
            b->process_events(false);
            continue;
        }
        if (!b->can_wait()) {
            std::fprintf(stderr, "quorvell: the message loop waits for input that a headless run can never get\n");
            std::abort();
        }
        b->process_events(true);
    }
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, ULONG fl)
{
    if (!is_initialized || hab != the_manager.hab || !the_manager.hmq || !pqmsg)
        return FALSE;
    the_manager.backend->process_events(false);
    if (!take_message(*pqmsg, hwndFilter, msgFirst, msgLast, (fl & PM_REMOVE) != 0))
        return FALSE;
    if ((fl & PM_REMOVE) && pqmsg->msg == WM_CHAR)
        translate_accelerator(*pqmsg);
    return TRUE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg)
{
    if (!pqmsg || !pqmsg->hwnd)
        return nullptr;
    const bool paint = pqmsg->msg == WM_PAINT;
    if (paint)
        if (WindowRecord* r = find_window(pqmsg->hwnd))
            r->validated = false;
    dispatching = pqmsg;
    MRESULT result = WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
    dispatching = nullptr;
    if (paint) {
        // A procedure that did not validate its window would get WM_PAINT
        // forever; one that did may have invalidated it again since, and that
        // invalidation stands.
        if (WindowRecord* r = find_window(pqmsg->hwnd); r && !r->validated)
            r->invalid = false;
    }
    return result;
}
