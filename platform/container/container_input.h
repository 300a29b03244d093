// Keyboard and mouse input of the container control in details view: rows hit
// by the pointer, the cursor keys, the focus, and the notifications the owner
// gets (CN_ENTER, CN_CONTEXTMENU).
//
//   WM_BUTTON1DOWN    takes the focus; the record under the pointer becomes the
//                     selected and cursored one (empty space changes nothing).
//   WM_BUTTON1DBLCLK  CN_ENTER with the record under the pointer, or null on
//                     empty space below the rows (NOTIFYRECORDENTER.fKey FALSE).
//   WM_BUTTON2DOWN    takes the focus; the context menu itself comes with the
//                     WM_CONTEXTMENU that the input layer posts behind it.
//   WM_CONTEXTMENU    CN_CONTEXTMENU with the record under the pointer (mp2 low
//                     word TRUE: from the mouse) or the cursored record (FALSE:
//                     from the keyboard); null when there is none. The
//                     selection stays as it is: the owner decides.
//   WM_CHAR           Up, Down, Page Up, Page Down (a page: the rows that fit
//                     in the viewport) and Home move the cursor and the
//                     selection together and scroll the record into view;
//                     Enter (VK_NEWLINE, VK_ENTER) gives CN_ENTER with the
//                     cursored record (fKey TRUE); Shift+F10 gives
//                     CN_CONTEXTMENU with it. Other keys go to WinDefWindowProc,
//                     which hands them to the owner.
//   WM_SETFOCUS       the view redraws, for the cursor's focus emphasis.
//   WM_CNRWHEEL, WM_CNRSCROLLTO, WM_CNRSPLITBAR: the wheel, the scroll bar and
//                     the split bar, below.
// Notifications are sent as WM_CONTROL(MPFROM2SHORT(id, code), data) to the
// container's owner.
#pragma once

#include "record_store.h"

#include <pm/types.h>

namespace pm::container {

// The parts of the view that the backend moves itself report as pointer input
// (so each takes its turn behind the keys and clicks before it):
//   WM_CNRWHEEL     mp1 the wheel's turn (signed), 120 a notch, positive away
//                   from the user: three rows a notch toward the first record;
//                   turns of less than a notch add up.
//   WM_CNRSCROLLTO  mp1 the scroll bar's position: the scroll offset wanted, in
//                   pixels (clamped to the scrollable range).
//   WM_CNRSPLITBAR  mp1 the split bar's position (CNRINFO.xVertSplitbar).
constexpr ULONG WM_CNRWHEEL = 0x0ff1;
constexpr ULONG WM_CNRSCROLLTO = 0x0ff2;
constexpr ULONG WM_CNRSPLITBAR = 0x0ff3;

// What the input keeps between messages.
struct InputState {
    long wheel_rest = 0; // the turn of the wheel short of a notch
};

bool is_input_message(ULONG msg);

// Handles one input message of the container hwnd with its records (null when
// it has none); what it does not use goes to WinDefWindowProc.
MRESULT container_input(HWND hwnd, RecordStore* store, InputState& input, ULONG msg, MPARAM mp1, MPARAM mp2);

// The record whose row lies under a point of the container window (its own PM
// coordinates), or null for empty space, the column titles and points outside.
PRECORDCORE record_at_point(const RecordStore& store, LONG x, LONG y);

// Scrolls as little as needed to show the whole row of record.
void scroll_into_view(RecordStore& store, PRECORDCORE record);

} // namespace pm::container
