// What the window manager's control procedures do to their state: the mutable
// state of a control, the default emphasis, spinning, editing a text, the
// pointer in a field and the fields' pop-up menu. Only platform/wm includes it;
// the backend reads the states through window_queries.h.
#pragma once

#include "control_states.h"

#include <pm/types.h>

#include <cstddef>
#include <string>

namespace pm::wm {

ButtonState* button_state(HWND hwnd);
// Moves the default emphasis of the dialog that holds the new focus window: to
// a push button that takes the focus, back to the dialog's own default button
// when the focus goes to any other of its controls.
void default_follows_focus(HWND focus);
EntryFieldState* entry_field_state(HWND hwnd);
SpinButtonState* spin_button_state(HWND hwnd);

// Spins the focused field of a master spin button's group (or the master
// itself), as a click on the master's arrows does.
void spin_arrow_clicked(HWND master, bool up);
// Button 1 and the pointer in an entry field or spin button (WM_BUTTON1DOWN,
// WM_MOUSEMOVE, WM_BUTTON1UP). A press gives the focus (without selecting the
// whole text, as coming by the keyboard does) and puts the caret where the
// pointer is; with Shift the selection stretches to there. Moves with the
// button still down stretch the selection from the press to the pointer.
void field_pointer_input(HWND hwnd, EditCursor& edit, ULONG msg, MPARAM mp1, MPARAM mp2);
// True while a press in a field gives it the focus.
bool focus_comes_from_click();

// The pop-up menu of an entry field or spin button (WM_CONTEXTMENU): Cut, Copy,
// Paste and Select All, each enabled when it can do something. The field
// takes the focus first, as a click gives it. Choosing an item posts
// WM_COMMAND with one of these ids to the field.
enum : USHORT {
    EDIT_MENU_CUT = 0x7ff0,
    EDIT_MENU_COPY,
    EDIT_MENU_PASTE,
    EDIT_MENU_SELECT_ALL,
};
bool show_edit_menu(HWND field, const EditCursor& edit, bool editable, MPARAM mp1, MPARAM mp2);
// Shift+F10 (the context-menu key gives it too) opens that menu from the keyboard.
bool is_edit_menu_key(USHORT fs, USHORT vk);
// Carries out a command of that menu as its key (Ctrl+X, C, V, A) would; false
// for any other id.
bool edit_menu_command(HWND field, USHORT id);

// Applies one key press to an editable text. Returns false when the key is not an
// editing key (the caller passes it on). Sets changed when the text changed and
// rejected when a character was refused (over the limit, or not a digit).
struct EditResult {
    bool handled = false;
    bool changed = false;
    bool rejected = false;
    bool inserted = false; // text was typed or pasted in (an auto-tab field may move on)
};
EditResult edit_text(
    std::string& text, EditCursor& edit, USHORT fs, USHORT ch, USHORT vk, std::size_t limit, bool digits_only);

} // namespace pm::wm
