// Hooks for tests: failure injection, the headless backend and the message-box
// handler. Not for the program itself.
#pragma once

#include <pm/filedlg.h>
#include <pm/types.h>

#include <functional>
#include <string>

namespace pm::wm {
class Clock;
}

namespace pm::testing {

struct MessageBoxInfo {
    HWND hwnd = 0; // the box itself, already shown
    HWND parent = 0;
    HWND owner = 0;
    std::string text;
    std::string caption;
    ULONG window_id = 0;
    ULONG style = 0;
};

// Called once a message box is shown, from inside its modal loop. Return an MBID_*
// to answer the box at once, or 0 to leave it waiting for real input.
using MessageBoxHandler = std::function<ULONG(const MessageBoxInfo&)>;
void set_message_box_handler(MessageBoxHandler handler);

// Called when the file dialog would be shown; fills szFullFile and lReturn
// (DID_OK or DID_CANCEL) as the user would. Without a handler the backend's
// dialog is shown.
using FileDialogHandler = std::function<void(HWND owner, struct ::FILEDLG& dialog)>;
void set_file_dialog_handler(FileDialogHandler handler);

// Calls whose next use fails, for the start-up failure paths and for a register
// view that finds no memory for a record (the next CM_ALLOCRECORD of any
// container answers null).
enum class Failure {
    WinInitialize,
    WinCreateMsgQueue,
    WinDlgBox,
    WinRegisterClass,
    WinCreateStdWindow,
    RecordAllocation
};
void fail_next(Failure which);
// The nth CM_ALLOCRECORD from now on (1 = the next one) answers null.
void fail_record_allocation(ULONG nth);

// The next WinInitialize uses a backend with no display at all: nothing is drawn,
// no input arrives but what a test posts, the screen is 1024 x 768.
void use_null_backend();

// How often DosBeep has sounded in this process.
unsigned beep_count();

// The anchor block of the current connection (0 when there is none).
HAB current_hab();

// Every message that reaches a window procedure, before the procedure runs:
// sent (WinSendMsg and the window manager's own sends), posted (taken from the
// queue by WinGetMsg/WinPeekMsg and dispatched) or a generated WM_PAINT.
enum class Delivery { Sent, Posted, Paint };
using MessageHook = std::function<void(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, Delivery how)>;
void set_message_hook(MessageHook hook);

// Called by every message loop (the outer one and every nested one) whenever the
// queue is empty, before it would wait. Return true to keep the loop polling
// instead of blocking (a scripted test is still running).
using IdleHook = std::function<bool()>;
void set_idle_hook(IdleHook hook);

// The clock a held spin arrow's repeat takes its time from, instead of the real
// one (null: the real one again). Repeats started before keep their clock.
void set_repeat_clock(pm::wm::Clock* clock);

} // namespace pm::testing
