// Menu windows: loading them from the resources, their MM_ messages, pop-up
// menus, and the commands they produce.
#include "backend_events.h"
#include "manager.h"
#include "menu_items.h"

#include "platform/resources/resource_set.h"

#include <pm/win.h>

#include <cstring>

namespace pm::wm {

namespace {

// Keeps menus as windows whose items sit in a MenuState; an item with a submenu holds the handle
// of a further menu window, owned by the menu above it. Searches and destruction go down through
// those handles, while commands and WM_INITMENU climb the owner chain to the first window that is
// not a menu. The backend does the showing, and a choice comes back as WM_MENUCHOICE.
bool is_menu(HWND hwnd)
{
    WindowRecord* r = find_window(hwnd);
    return r && r->window_class && r->window_class->name == WC_MENU;
}

// Creates the window first, because its WM_CREATE attaches the MenuState that the items are then
// added to, and calls itself for submenus with this menu as their owner.
HWND create_menu_window(HWND parent, HWND owner, ULONG id, const std::vector<res::MenuItemTemplate>& items)
{
    HWND menu = WinCreateWindow(parent, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner, HWND_BOTTOM, id, nullptr, nullptr);
    if (!menu)
        return 0;
    MenuState* state = menu_state(menu);
    for (const res::MenuItemTemplate& t : items) {
        MenuItemState item;
        item.id = t.id;
        item.style = t.style;
        item.attribute = t.attribute;
        item.text = t.text;
        // The parent is HWND_OBJECT, so a submenu is not among this menu's children and
        // destroy_submenus has to find it through the item. An item marked MIS_SUBMENU without
        // entries still gets an empty menu window.
        if ((t.style & MIS_SUBMENU) && !t.submenu.empty())
            item.submenu = create_menu_window(HWND_OBJECT, menu, t.id, t.submenu);
        else if (t.style & MIS_SUBMENU)
            item.submenu = create_menu_window(HWND_OBJECT, menu, t.id, {});
        state->items.push_back(item);
    }
    return menu;
}

// Finds the item with the id in the menu or, when deep, in its submenus.
MenuItemState* find_item(HWND menu, USHORT id, bool deep, HWND* holder)
{
    MenuState* state = menu_state(menu);
    if (!state)
        return nullptr;
    for (MenuItemState& item : state->items) {
        if (item.id == id) {
            if (holder)
                *holder = menu;
            // Points into the items vector, so it holds only until that vector grows or its menu
            // goes away.
            return &item;
        }
    }
    if (!deep)
        return nullptr;
    // Submenus are searched only after the whole level has failed to match, so an id used both
    // here and further down finds the item here.
    for (MenuItemState& item : state->items)
        if (item.submenu)
            if (MenuItemState* found = find_item(item.submenu, id, true, holder))
                return found;
    return nullptr;
}

void destroy_submenus(HWND menu)
{
    MenuState* state = menu_state(menu);
    if (!state)
        return;
    // The handles are copied first because destroying a window runs its procedure, which comes
    // back here for the submenus below it.
    std::vector<HWND> subs;
    for (MenuItemState& item : state->items)
        if (item.submenu)
            subs.push_back(item.submenu);
    for (HWND sub : subs)
        WinDestroyWindow(sub);
}

} // namespace

MenuState* menu_state(HWND menu)
{
    return control_state_as<MenuState>(menu);
}

HWND menu_command_target(HWND menu)
{
    HWND h = menu;
    // From a submenu of a frame's menu bar this steps to the bar and then to the frame, where it
    // stops. A handle that is no menu comes back unchanged.
    while (is_menu(h)) {
        WindowRecord* r = find_window(h);
        h = r->owner;
    }
    return h;
}

// Sent rather than posted, so the program can enable or check items before the menu appears.
void menu_opening(HWND menu)
{
    HWND target = menu_command_target(menu);
    WindowRecord* r = find_window(menu);
    if (target && r)
        WinSendMsg(target, WM_INITMENU, MPFROMSHORT(r->id), MPFROMHWND(menu));
}

HWND chosen_item_target(HWND menu, USHORT id)
{
    HWND holder = 0;
    MenuItemState* item = find_item(menu, id, true, &holder);
    if (!item || (item->attribute & MIA_DISABLED) || (item->style & (MIS_SEPARATOR | MIS_SUBMENU)))
        return 0;
    return menu_command_target(menu);
}

void menu_item_chosen(HWND menu, USHORT id)
{
    // Posted, so the command runs from the message loop and not inside the menu's procedure.
    if (HWND target = chosen_item_target(menu, id))
        WinPostMsg(target, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

MRESULT menu_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CREATE:
        set_control_state(hwnd, std::make_unique<MenuState>());
        return nullptr;
    case WM_DESTROY:
        destroy_submenus(hwnd);
        return nullptr;
    case WM_MENUCHOICE:
        // The loop turns a choice into its WM_COMMAND when it takes it; one that
        // a filtered loop took as it stands is posted on from here.
        menu_item_chosen(hwnd, SHORT1FROMMP(mp1));
        return nullptr;
    case MM_SETITEMATTR: {
        HWND holder = 0;
        MenuItemState* item = find_item(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &holder);
        if (!item)
            return MRFROMLONG(FALSE);
        USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
        // Only bits in the mask change: 0x6000 with mask 0x4000 and value 0 becomes 0x2000.
        USHORT updated = static_cast<USHORT>((item->attribute & ~mask) | (value & mask));
        if (updated != item->attribute) {
            item->attribute = updated;
            // The item may sit in a submenu, so the notice names the menu that holds it, not the
            // one that got the message.
            notify_changed(holder, ChangeState);
        }
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMATTR: {
        MenuItemState* item = find_item(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, nullptr);
        // A result of 0 means either that none of the asked bits is set or that there is no such
        // item.
        return MRFROMSHORT(item ? (item->attribute & SHORT1FROMMP(mp2)) : 0);
    }
    case MM_QUERYITEM: {
        HWND holder = 0;
        MenuItemState* item = find_item(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0, &holder);
        auto* out = static_cast<MENUITEM*>(PVOIDFROMMP(mp2));
        if (!item || !out)
            return MRFROMLONG(FALSE);
        // The position is the item's distance from the start of its own vector, so it needs the
        // holder's state; with hwnd's, a submenu item would be measured against the wrong array.
        MenuState* state = menu_state(holder);
        out->iPosition = static_cast<SHORT>(item - state->items.data());
        out->afStyle = item->style;
        out->afAttribute = item->attribute;
        out->id = item->id;
        out->hwndSubMenu = item->submenu;
        out->hItem = 0;
        return MRFROMLONG(TRUE);
    }
    case MM_QUERYITEMCOUNT: {
        MenuState* state = menu_state(hwnd);
        return MRFROMSHORT(state ? state->items.size() : 0);
    }
    case MM_ITEMIDFROMPOSITION: {
        MenuState* state = menu_state(hwnd);
        USHORT pos = SHORT1FROMMP(mp1);
        if (!state || pos >= state->items.size())
            return MRFROMSHORT(MIT_ERROR);
        return MRFROMSHORT(state->items[pos].id);
    }
    case MM_ITEMPOSITIONFROMID: {
        MenuState* state = menu_state(hwnd);
        // Looks at this menu's own items only; an id found just in a submenu gives MIT_NONE.
        if (state)
            for (size_t i = 0; i < state->items.size(); ++i)
                if (state->items[i].id == SHORT1FROMMP(mp1))
                    return MRFROMSHORT(i);
        return MRFROMSHORT(MIT_NONE);
    }
    case MM_QUERYITEMTEXT: {
        // Submenus are always searched, as the high word of mp1 carries the buffer size here
        // instead of a search flag.
        MenuItemState* item = find_item(hwnd, SHORT1FROMMP(mp1), true, nullptr);
        auto* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
        USHORT max = SHORT2FROMMP(mp1);
        if (!item || !buffer || max == 0)
            return MRFROMSHORT(0);
        // The size includes the closing zero: ten characters into a buffer of 5 copy 4 and return
        // 4. A size of 0 is turned away above, since subtracting 1u would wrap.
        size_t n = std::min<size_t>(item->text.size(), max - 1u);
        std::memcpy(buffer, item->text.data(), n);
        buffer[n] = 0;
        return MRFROMSHORT(n);
    }
    case MM_STARTMENUMODE:
        if (Backend* b = backend())
            b->start_menu_mode(hwnd);
        return MRFROMLONG(TRUE);
    case MM_SETITEMTEXT: {
        HWND holder = 0;
        MenuItemState* item = find_item(hwnd, SHORT1FROMMP(mp1), true, &holder);
        if (!item)
            return MRFROMLONG(FALSE);
        // The string is copied into the item, so the caller may reuse its buffer afterwards.
        item->text = static_cast<const char*>(PVOIDFROMMP(mp2));
        notify_changed(holder, ChangeState);
        return MRFROMLONG(TRUE);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::wm

using namespace pm::wm;

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu)
{
    if (hmod != 0) {
        set_last_error(PMERR_RESOURCE_NOT_FOUND);
        return 0;
    }
    const pm::res::MenuTemplate* t = pm::res::program_resources().menu(idMenu);
    WindowRecord* parent = find_window(hwndFrame);
    if (!t || !parent) {
        set_last_error(PMERR_RESOURCE_NOT_FOUND);
        return 0;
    }
    // The first menu loaded for a frame flagged FCF_MENU becomes its bar and takes the id
    // FID_MENU, by which layout_frame finds it. WinCreateStdWindow must therefore store
    // frame_flags before it calls this. Later menus keep idMenu.
    bool bar = parent->window_class && parent->window_class->name == WC_FRAME && (parent->frame_flags & FCF_MENU) &&
        !WinWindowFromID(hwndFrame, FID_MENU);
    HWND menu = create_menu_window(hwndFrame, hwndFrame, bar ? FID_MENU : idMenu, t->items);
    // Menu windows are created without WS_VISIBLE; the bar is shown at once, others stay hidden.
    if (menu && bar)
        WinShowWindow(menu, TRUE);
    return menu;
}

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG, ULONG fs)
{
    WindowRecord* r = find_window(hwndMenu);
    if (!r || !is_menu(hwndMenu) || !find_window(hwndParent))
        return FALSE;
    // Must come before menu_opening, which follows the owner to find who gets WM_INITMENU; later
    // commands take the same path.
    r->owner = hwndOwner;
    menu_opening(hwndMenu);
    POINTL at{x, y};
    WinMapWindowPoints(hwndParent, HWND_DESKTOP, &at, 1);
    if (Backend* b = backend())
        b->popup_menu(hwndMenu, hwndOwner, at, fs);
    return TRUE;
}
