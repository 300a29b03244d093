// Help instances. An instance is an object window of a private class (so its
// handle is a real window handle that answers WinSendMsg); its window words hold
// the instance's library, help table and help window. Everything the instance
// needs is read and checked when it is made: the help table resource and the
// library file.
#include "help_instance.h"

#include "help_table.h"
#include "help_viewer.h"
#include "library_file.h"

#include <pm/help.h>
#include <pm/win.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace pm::help {

namespace {

const char instance_class[] = "#HelpInstance";

struct Instance {
    HAB hab = 0;
    Library library;
    bool have_table = false;
    HelpTable table;
    HWND app = 0;    // the associated application window
    HWND active = 0; // set by HM_SET_ACTIVE_WINDOW; used before app when set
    std::unique_ptr<Session> session;
    std::unique_ptr<Viewer> viewer;
};

std::vector<HWND> live_instances;

Instance* words_of(HWND hwnd)
{
    return static_cast<Instance*>(WinQueryWindowPtr(hwnd, 0));
}

ULONG present(Instance& in)
{
    if (!in.viewer)
        in.viewer = make_viewer();
    in.viewer->show(*in.session, in.active ? in.active : in.app);
    return HMERR_NO_ERROR;
}

// The panel a contents or index request shows first when nothing is shown yet:
// the top of the contents, or else the first index entry's panel.
USHORT front_panel(const Library& lib)
{
    if (!lib.contents.empty())
        return lib.contents.front().panel;
    if (!lib.index.empty())
        return lib.index.front().panel;
    return 0;
}

ULONG contents(Instance& in)
{
    if (in.library.contents.empty())
        return HMERR_CONTENT_NOT_FOUND;
    in.session->set_pane(Pane::Contents);
    in.session->show(in.library.contents.front().panel);
    return present(in);
}

ULONG index(Instance& in)
{
    if (in.library.index.empty())
        return HMERR_INDEX_NOT_FOUND;
    in.session->set_pane(Pane::Index);
    if (!in.session->current())
        in.session->show(front_panel(in.library));
    return present(in);
}

// The extended help of the associated window: the first window up its parent
// chain that the help table knows (for a main window, the frame above the
// client) names the panel.
ULONG extended_help(Instance& in)
{
    HWND start = in.active ? in.active : in.app;
    if (!start || !WinIsWindow(in.hab, start))
        return HMERR_INVALID_ASSOC_APP_WND;
    if (!in.have_table)
        return HMERR_HELPTABLE_UNDEFINE;
    const HelpTableEntry* entry = nullptr;
    for (HWND w = start; w && w != HWND_DESKTOP && w != HWND_OBJECT && !entry; w = WinQueryWindow(w, QW_PARENT))
        entry = in.table.find(WinQueryWindowUShort(w, QWS_ID));
    if (!entry)
        return HMERR_HELPITEM_NOT_FOUND;
    if (!in.session->show(entry->extended_panel))
        return HMERR_PANEL_NOT_FOUND;
    return present(in);
}

ULONG display(Instance& in, MPARAM mp1, MPARAM mp2)
{
    if (LONGFROMMP(mp1) == 0) {
        in.session->show_using_help();
        return present(in);
    }
    if (SHORT1FROMMP(mp2) != HM_RESOURCEID || LONGFROMMP(mp1) > 0xFFFF)
        return HMERR_PANEL_NOT_FOUND; // panels have no names in our libraries
    if (!in.session->show(SHORT1FROMMP(mp1)))
        return HMERR_PANEL_NOT_FOUND;
    return present(in);
}

MRESULT instance_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Instance* in = words_of(hwnd);
    if (!in)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case HM_HELP_CONTENTS:
        return MRFROMLONG(contents(*in));
    case HM_HELP_INDEX:
        return MRFROMLONG(index(*in));
    case HM_EXT_HELP:
        return MRFROMLONG(extended_help(*in));
    case HM_DISPLAY_HELP:
        return MRFROMLONG(display(*in, mp1, mp2));
    case HM_DISMISS_WINDOW:
        if (in->viewer)
            in->viewer->close();
        return MRFROMLONG(HMERR_NO_ERROR);
    case HM_SET_ACTIVE_WINDOW: {
        HWND w = HWNDFROMMP(mp1);
        if (w && !WinIsWindow(in->hab, w))
            return MRFROMLONG(HMERR_INVALID_ASSOC_APP_WND);
        in->active = w;
        return MRFROMLONG(HMERR_NO_ERROR);
    }
    case WM_DESTROY:
        if (in->viewer)
            in->viewer->close();
        WinSetWindowPtr(hwnd, 0, nullptr);
        std::erase(live_instances, hwnd);
        delete in;
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// What the help manager checks before it makes an instance; HMERR_NO_ERROR or the
// reason it cannot.
ULONG prepare(HAB hab, const HELPINIT& init, Instance& in)
{
    if (!WinRegisterClass(hab, instance_class, instance_proc, 0, sizeof(PVOID)))
        return HMERR_INVALID_HAB;
    in.hab = hab;
    if (init.phtHelpTable) {
        // Only the program's own resources hold help tables here.
        std::optional<USHORT> id = resource_reference(reinterpret_cast<std::uintptr_t>(init.phtHelpTable));
        if (!id || init.hmodHelpTableModule != NULLHANDLE || !load_program_help_table(*id, in.table))
            return HMERR_RESOURCE_NOT_FOUND;
        in.have_table = true;
    }
    if (!init.pszHelpLibraryName)
        return HMERR_OPEN_LIB_FILE;
    return load_library(init.pszHelpLibraryName, in.library);
}

} // namespace

bool is_help_instance(HWND hwnd)
{
    if (!hwnd || !WinIsWindow(0, hwnd))
        return false;
    char name[sizeof instance_class + 1] = {};
    if (WinQueryClassName(hwnd, sizeof name, name) <= 0 || std::strcmp(name, instance_class) != 0)
        return false;
    return words_of(hwnd) != nullptr;
}

HWND associated_window(HWND instance)
{
    return is_help_instance(instance) ? words_of(instance)->app : NULLHANDLE;
}

} // namespace pm::help

using namespace pm::help;

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit)
{
    if (!phinit)
        return NULLHANDLE;
    if (phinit->cb != sizeof(HELPINIT)) {
        phinit->ulReturnCode = HMERR_INVALID_HELPINIT;
        return NULLHANDLE;
    }
    auto in = std::make_unique<Instance>();
    ULONG rc = prepare(hab, *phinit, *in);
    phinit->ulReturnCode = rc;
    if (rc != HMERR_NO_ERROR)
        return NULLHANDLE;

    std::string title = phinit->pszHelpWindowTitle ? phinit->pszHelpWindowTitle : in->library.title;
    in->session = std::make_unique<Session>(in->library, title, phinit->fShowPanelId != 0);
    HWND hwnd = WinCreateWindow(
        HWND_OBJECT, instance_class, nullptr, 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0, nullptr, nullptr);
    if (!hwnd) {
        phinit->ulReturnCode = HMERR_INVALID_HAB;
        return NULLHANDLE;
    }
    WinSetWindowPtr(hwnd, 0, in.release());
    live_instances.push_back(hwnd);
    return hwnd;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance)
{
    if (!is_help_instance(hwndHelpInstance))
        return FALSE;
    return WinDestroyWindow(hwndHelpInstance);
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp)
{
    if (!hwndApp || hwndApp == HWND_DESKTOP || hwndApp == HWND_OBJECT || !WinIsWindow(0, hwndApp))
        return FALSE;
    if (hwndHelpInstance && !is_help_instance(hwndHelpInstance))
        return FALSE;
    // A window has at most one help instance: taking it from any other, and with
    // NULLHANDLE from all of them.
    for (HWND other : live_instances)
        if (Instance* in = words_of(other); in && in->app == hwndApp)
            in->app = NULLHANDLE;
    if (hwndHelpInstance)
        words_of(hwndHelpInstance)->app = hwndApp;
    return TRUE;
}
