// The message spy.
#include "tests/harness/message_spy.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace harness {

// Gives matches() readable names for both sides of its report; a message not in the table still
// gets a distinct text, its number in hex.
std::string message_name(ULONG msg)
{
    // Built on the first call and kept, since matches() asks for a name on every line it writes.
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
        {WM_MOVE, "WM_MOVE"},
        {WM_HELP, "WM_HELP"},
        {WM_TIMER, "WM_TIMER"},
        {WM_MENUSELECT, "WM_MENUSELECT"},
        {WM_MENUEND, "WM_MENUEND"},
        {WM_FOCUSCHANGE, "WM_FOCUSCHANGE"},
        {WM_BUTTON2DBLCLK, "WM_BUTTON2DBLCLK"},
        {CM_ALLOCDETAILFIELDINFO, "CM_ALLOCDETAILFIELDINFO"},
        {CM_ALLOCRECORD, "CM_ALLOCRECORD"},
        {CM_FREERECORD, "CM_FREERECORD"},
        {CM_INSERTDETAILFIELDINFO, "CM_INSERTDETAILFIELDINFO"},
        {CM_INSERTRECORD, "CM_INSERTRECORD"},
        {CM_INVALIDATERECORD, "CM_INVALIDATERECORD"},
        {CM_QUERYCNRINFO, "CM_QUERYCNRINFO"},
        {CM_QUERYRECORD, "CM_QUERYRECORD"},
        {CM_QUERYRECORDEMPHASIS, "CM_QUERYRECORDEMPHASIS"},
        {CM_QUERYRECORDRECT, "CM_QUERYRECORDRECT"},
        {CM_QUERYVIEWPORTRECT, "CM_QUERYVIEWPORTRECT"},
        {CM_REMOVEDETAILFIELDINFO, "CM_REMOVEDETAILFIELDINFO"},
        {CM_REMOVERECORD, "CM_REMOVERECORD"},
        {CM_SCROLLWINDOW, "CM_SCROLLWINDOW"},
        {CM_SETCNRINFO, "CM_SETCNRINFO"},
        {CM_SETRECORDEMPHASIS, "CM_SETRECORDEMPHASIS"},
        {CM_SORTRECORD, "CM_SORTRECORD"},
    };
    auto it = names.find(msg);
    if (it != names.end())
        return it->second;
    char buffer[32];
    // Pads to four digits at least, so 0x7 comes out as 0x0007.
    std::snprintf(buffer, sizeof buffer, "0x%04x", static_cast<unsigned>(msg));
    return buffer;
}

namespace {
// The hook finds its spy through this pointer, so just one spy can record at a time: a second one
// takes over from the first, and the end of either stops the recording.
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
        // Messages pass the filters in a fixed order: the ignored set wins even over a message
        // named in m_only, and an empty m_only lets every other message through.
        if (!spy || spy->m_ignored.count(msg))
            return;
        if (!spy->m_only.empty() && !spy->m_only.count(msg))
            return;
        if (spy->m_classifier) {
            // The classifier turns the real window into the handle the tables use, or into 0 to
            // drop the message. While one is set, the watched set is not consulted.
            hwnd = spy->m_classifier(hwnd, msg);
            if (!hwnd)
                return;
        } else if (!spy->m_watched.empty() && !spy->m_watched.count(hwnd)) {
            return;
        }
        // The handle stored is the classified one, which is what matches() compares with the
        // table.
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
    // The first label found for the handle is used; a window without one is shown by its number.
    for (const auto& [h, label] : m_names)
        if (h == hwnd)
            return label;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "hwnd %08x", static_cast<unsigned>(hwnd));
    return buffer;
}

::testing::AssertionResult MessageSpy::matches(const std::vector<Expected>& expected) const
{
    // Index of the first recorded message not yet accounted for. The table is walked row by row,
    // and this moves on only when a recorded message is matched, reported as extra or set against
    // a differing row.
    size_t got = 0;
    bool ok = true;
    std::ostringstream report;
    // One line per step: its number (the table's row; recorded extras go on
    // counting), a mark (blank: as expected; X: differs;
    // ?: optional and absent; +: recorded beyond the table), the table's entry
    // and what was recorded there.
    size_t row = 0;
    // Either pointer may be null, which leaves that side of the line blank: no row for an extra
    // message, no message for an absent row.
    auto line = [&](const Expected* e, const Recorded* r, const char* mark) {
        std::ostringstream left, right;
        if (e) {
            left << describe(e->hwnd) << " " << message_name(e->msg) << " " << how_name(e->how);
            if (e->flags & CheckMp1)
                left << " mp1=" << e->mp1;
            if (e->flags & CheckMp2)
                left << " mp2=" << e->mp2;
            if (e->flags & Optional)
                left << " (optional)";
        }
        if (r)
            right << describe(r->hwnd) << " " << message_name(r->msg) << " " << how_name(r->how) << " mp1=" << r->mp1
                  << " mp2=" << r->mp2;
        std::string l = left.str();
        // Pads the left side to 48 characters to line up the bars; the max keeps a longer text
        // from being cut.
        l.resize(std::max<size_t>(l.size(), 48), ' ');
        char index[16];
        std::snprintf(index, sizeof index, "%3zu", row++);
        report << "  " << index << " " << mark << " " << l << " | " << right.str() << "\n";
    };
    // A null message equals no row, so rows left after the end of the recording fall through to
    // the mismatch handling below. Parameters count only where the row's flags ask for them.
    auto same = [](const Expected& e, const Recorded* r) {
        return r && r->hwnd == e.hwnd && r->msg == e.msg && r->how == e.how &&
            (!(e.flags & CheckMp1) || r->mp1 == e.mp1) && (!(e.flags & CheckMp2) || r->mp2 == e.mp2);
    };
    // How far a mismatch looks ahead to tell a missing entry from an extra one,
    // so that one difference does not shift every line after it.
    constexpr size_t lookahead = 4;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        const Recorded* r = got < m_recorded.size() ? &m_recorded[got] : nullptr;
        if (same(e, r)) {
            line(&e, r, " ");
            ++got;
            continue;
        }
        // got stays put, so the same message is tried against the next row. An absent optional row
        // does not fail the match.
        if (e.flags & Optional) {
            line(&e, nullptr, "?");
            continue;
        }
        ok = false;
        bool missing = false;
        // If the current message fits one of the next four rows, this row is taken as missing.
        // With rows A, B, C and A, C recorded, C fits the row after B, so B alone is marked X and
        // C then matches. This is tried before the search for extras, so it wins when both would
        // fit.
        for (size_t j = i + 1; r && j < expected.size() && j <= i + lookahead; ++j)
            if (same(expected[j], r))
                missing = true;
        if (missing) {
            line(&e, nullptr, "X");
            continue;
        }
        size_t extra = 0;
        // Otherwise the row is looked for among the next four recorded messages, and the nearest
        // hit counts. With rows A, B and A, P, Q, B recorded, got is 1 at row B and the hit is at
        // 3, so extra is 2: P and Q are marked + and B is matched.
        for (size_t k = got + 1; k < m_recorded.size() && k <= got + lookahead && !extra; ++k)
            if (same(e, &m_recorded[k]))
                extra = k - got;
        if (extra) {
            for (; extra > 0; --extra, ++got)
                line(nullptr, &m_recorded[got], "+");
            line(&e, &m_recorded[got], " ");
            ++got;
            continue;
        }
        // Neither explanation fits, so row and message are shown side by side and both used up.
        // Past the end of the recording there is no message to use up.
        line(&e, r, "X");
        if (r)
            ++got;
    }
    // Messages left over after the last row fail the match, even when every row was met.
    for (; got < m_recorded.size(); ++got) {
        line(nullptr, &m_recorded[got], "+");
        ok = false;
    }
    if (ok)
        return ::testing::AssertionSuccess();
    // What was recorded, in the form of table rows, for when the change is meant.
    std::ostringstream rows;
    // Windows are written by their labels, so the rows can go into a table as they are when the
    // labels equal the names used there.
    for (const Recorded& r : m_recorded) {
        const char* how = r.how == Delivery::Sent ? "Sent" : r.how == Delivery::Posted ? "Posted" : "Paint";
        rows << "    {" << describe(r.hwnd) << ", " << message_name(r.msg) << ", " << how << "},\n";
    }
    return ::testing::AssertionFailure()
        << "message sequence differs (step, mark: X differs, ? optional and absent, + not in the table;"
           " expected | recorded):\n"
        << report.str() << "recorded, as table rows (without flags and parameters):\n"
        << rows.str();
}

} // namespace harness
