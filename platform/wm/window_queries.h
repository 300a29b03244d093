// What the Qt half may read of the window manager's state: one window's shown
// state (class, text, place, style, tree, what kind of dialog or frame it is),
// the focus and active window, and questions about the window tree. Nothing here
// changes anything; the Qt half reports input through the queue (backend.h).
#pragma once

#include <pm/types.h>

#include <map>
#include <string>
#include <vector>

namespace pm::wm {

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG window_data = 0;
};

// How much of the program a dialog that runs modally keeps still: its owner
// (dialogs and message boxes), or every window of the program, the help window
// too (system-modal dialogs).
enum class ModalScope { None, Owner, Program };

// The part of a window's record that is shown on the screen. The window manager
// keeps it in the record (window_record.h, private to it); others read it
// through query_window.
struct WindowState {
    HWND handle = 0;
    const WindowClass* window_class = nullptr;
    HWND parent = 0;
    HWND owner = 0;
    std::vector<HWND> children; // z-order, top first
    ULONG id = 0;
    ULONG style = 0;
    std::string text;                  // code page 437
    LONG x = 0, y = 0, cx = 0, cy = 0; // in the parent, PM's frame
    std::map<ULONG, std::vector<unsigned char>> pres_params;

    // Marked for destruction: no longer shown, freed when idle.
    bool destroyed = false;

    // Dialogs: while its modal loop runs, how far it holds the program still,
    // and the top-level window it stays above on the screen (0 for none).
    bool is_dialog = false;
    ModalScope modal = ModalScope::None;
    HWND stays_above = 0;

    // Frames: the frame-creation flags, the icon, a message box's MB_ style.
    ULONG frame_flags = 0;
    ULONG icon_id = 0;
    ULONG box_style = 0;

    bool has_style(ULONG bits) const { return (style & bits) == bits; }
};

// The shown state of a window; null for stale or unknown handles. Valid until
// the window manager next runs a procedure or destroys a window.
const WindowState* query_window(HWND hwnd);

// The state a control's widget draws (control_states.h, menu_model.h); null
// when the window is no such control.
struct ButtonState;
struct EntryFieldState;
struct SpinButtonState;
struct MenuState;
const ButtonState* query_button(HWND hwnd);
const EntryFieldState* query_entry_field(HWND hwnd);
const SpinButtonState* query_spin_button(HWND hwnd);
const MenuState* query_menu(HWND hwnd);

HWND focus_window();  // the window with the keyboard focus, or 0
HWND active_window(); // the active top-level window, or 0
HAB anchor_block();   // the anchor block of WinInitialize, or 0

// The window tree.
bool is_desktop(HWND hwnd);
HWND top_level_of(HWND hwnd);                 // the ancestor whose parent is the desktop
bool is_descendant(HWND ancestor, HWND hwnd); // hwnd inside ancestor (or equal)
bool is_really_visible(HWND hwnd);            // it and all its ancestors visible
bool is_really_enabled(HWND hwnd);            // it and all its ancestors enabled

// The top-level window that a modal window of `owner` (a dialog, a message box,
// the file dialog) stays above on the screen: the owner's frame, or for the
// desktop (or no owner) the window that was active when it opened. 0 when
// there is none; never `self`.
HWND modal_anchor(HWND owner, HWND active, HWND self);

} // namespace pm::wm
