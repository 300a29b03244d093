// Accelerator tables and their translation of key presses into commands.
#include "manager.h"

#include "platform/resources/resource_set.h"

#include <pm/win.h>

#include <cctype>
#include <unordered_map>

namespace pm::wm {

namespace {
// Tables by handle, shared by every frame in the process. A frame's record keeps only the handle,
// so once a table is destroyed the lookup in WinTranslateAccel misses and its keys pass through
// untranslated.
std::unordered_map<HACCEL, std::vector<res::AccelEntry>> tables;
HACCEL next_accel = 0x00030001;

// Virtual-key entries need exactly their own modifiers: one with AF_CONTROL alone does not match
// Ctrl+Shift. An entry flagged as both kinds is tested as a virtual key only.
bool entry_matches(const res::AccelEntry& e, USHORT fs, USHORT ch, USHORT vk)
{
    const USHORT modifiers = KC_SHIFT | KC_CTRL | KC_ALT;
    USHORT wanted = 0;
    if (e.flags & AF_SHIFT)
        wanted |= KC_SHIFT;
    if (e.flags & AF_CONTROL)
        wanted |= KC_CTRL;
    if (e.flags & AF_ALT)
        wanted |= KC_ALT;
    if (e.flags & AF_VIRTUALKEY)
        return (fs & KC_VIRTUALKEY) && vk == e.key && (fs & modifiers) == wanted;
    if (e.flags & AF_CHAR) {
        // Character keys match their character; Shift is part of the character.
        if (!(fs & KC_CHAR))
            return false;
        return ch == e.key && (fs & (KC_CTRL | KC_ALT)) == (wanted & (KC_CTRL | KC_ALT));
    }
    return false;
}
} // namespace

// Rewrites q in place when the key belongs to the top-level window above q.hwnd; otherwise q stays
// as it was. That window must be active and enabled, so a frame disabled behind a modal dialog
// gets no commands from its keys.
void translate_accelerator(QMSG& q)
{
    HWND frame = top_level_of(q.hwnd);
    WindowRecord* r = find_window(frame);
    if (!r || !r->accel || frame != manager().active || !is_really_enabled(frame))
        return;
    WinTranslateAccel(manager().hab, frame, r->accel, &q);
}

} // namespace pm::wm

using namespace pm::wm;

HACCEL WinLoadAccelTable(HAB, HMODULE hmod, ULONG idAccelTable)
{
    // Only the program's own resources are searched: a nonzero module handle ends as not found.
    const pm::res::AccelTemplate* t = hmod ? nullptr : pm::res::program_resources().accel_table(idAccelTable);
    if (!t) {
        set_last_error(PMERR_RESOURCE_NOT_FOUND);
        return 0;
    }
    HACCEL h = next_accel++;
    tables[h] = t->entries;
    return h;
}

BOOL WinSetAccelTable(HAB, HACCEL haccel, HWND hwndFrame)
{
    WindowRecord* r = find_window(hwndFrame);
    // A zero handle is accepted and detaches the frame's table.
    if (!r || (haccel && !tables.count(haccel)))
        return FALSE;
    r->accel = haccel;
    return TRUE;
}

HACCEL WinQueryAccelTable(HAB, HWND hwndFrame)
{
    WindowRecord* r = find_window(hwndFrame);
    return r ? r->accel : 0;
}

BOOL WinTranslateAccel(HAB, HWND hwnd, HACCEL haccel, PQMSG pqmsg)
{
    auto it = tables.find(haccel);
    if (it == tables.end() || !pqmsg || pqmsg->msg != WM_CHAR)
        return FALSE;
    USHORT fs = SHORT1FROMMP(pqmsg->mp1);
    // Only the press translates; otherwise the release would give the command a second time.
    if (fs & KC_KEYUP)
        return FALSE;
    USHORT ch = SHORT1FROMMP(pqmsg->mp2);
    USHORT vk = SHORT2FROMMP(pqmsg->mp2);
    // The first matching entry in table order wins.
    for (const pm::res::AccelEntry& e : it->second) {
        if (!entry_matches(e, fs, ch, vk))
            continue;
        pqmsg->hwnd = hwnd;
        // AF_SYSCOMMAND takes precedence over AF_HELP when an entry has both.
        pqmsg->msg = (e.flags & AF_SYSCOMMAND) ? WM_SYSCOMMAND : (e.flags & AF_HELP) ? WM_HELP : WM_COMMAND;
        pqmsg->mp1 = MPFROMSHORT(e.command);
        pqmsg->mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
        return TRUE;
    }
    return FALSE;
}

BOOL WinDestroyAccelTable(HACCEL haccel)
{
    return tables.erase(haccel) ? TRUE : FALSE;
}
