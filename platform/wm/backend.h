// The interface between the window manager and whatever draws windows and
// delivers input (the Qt half, or the null backend of headless tests). The window
// manager owns all state; the backend mirrors it and reports input by posting
// messages.
#pragma once

#include <pm/filedlg.h>
#include <pm/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pm::wm {

// What changed about a window, for Backend::window_changed.
enum Change : unsigned {
    ChangeGeometry = 1u << 0,
    ChangeVisibility = 1u << 1,
    ChangeText = 1u << 2,
    ChangeEnabled = 1u << 3,
    ChangeStyle = 1u << 4,
    ChangeZOrder = 1u << 5,
    ChangeState = 1u << 6, // control state: check, hilite, selection, items, limits
    ChangePresParams = 1u << 7,
    ChangeContent = 1u << 8, // drawn content changed (after a paint)
};

// Drawing on a presentation space. Coordinates are window coordinates, PM's
// frame (origin lower left, y up).
class Painter {
public:
    virtual ~Painter() = default;
    virtual bool fill_rect(const RECTL& rect, LONG color) = 0;
    // Draws cp437 text; returns the number of characters drawn (0 on failure).
    virtual LONG draw_text(const std::string& text, const RECTL& rect, LONG fore, LONG back, ULONG flags) = 0;
};

// The decorations the desktop's window manager draws around a top-level
// window, in pixels on each side.
struct FrameMargins {
    LONG left = 0, bottom = 0, right = 0, top = 0;
};

struct FontMetrics {
    LONG average_char_width = 6;
    LONG char_height = 13; // ascent and descent
    // The same, unrounded, in 64ths of a pixel: dialog units come from these,
    // so that rounding each metric first does not make every dialog smaller.
    LONG average_char_width_64 = 6 * 64;
    LONG char_height_64 = 13 * 64;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Processes the native events that are pending; with wait, blocks until at
    // least one arrives (or wake() is called). Input becomes posted messages.
    virtual void process_events(bool wait) = 0;
    // Makes a process_events(true) return soon; called when a message is posted.
    virtual void wake() = 0;
    // True when a blocking wait could ever return (false for the null backend).
    virtual bool can_wait() const = 0;

    virtual SIZEL screen_size() = 0;
    // The parts of the screens that windows may cover (without panels and
    // docks), in desktop coordinates (right and top exclusive), the primary
    // screen first.
    virtual std::vector<RECTL> work_areas()
    {
        const SIZEL size = screen_size();
        return {RECTL{0, 0, size.cx, size.cy}};
    }
    // The decorations around a top-level window; for a window not on the
    // screen yet, those of the windows that are (zero when none is known).
    virtual FrameMargins frame_margins(HWND hwnd)
    {
        (void)hwnd;
        return {};
    }
    virtual POINTL pointer_position() = 0; // desktop coordinates
    virtual void beep(ULONG frequency, ULONG duration) = 0;
    virtual FontMetrics font_metrics(const std::string& font_name_size) = 0;
    // Width and height in pixels of a cp437 text (lines separated by '\n').
    virtual SIZEL text_extent(const std::string& font_name_size, const std::string& text) = 0;
    // Height in pixels of a frame's menu bar.
    virtual LONG menu_bar_height() = 0;
    // How wide a window must be for its title bar to show the text whole, the
    // frame's own buttons included; 0 when the backend draws no title bars.
    virtual LONG title_bar_width(const std::string& title)
    {
        (void)title;
        return 0;
    }

    virtual void window_created(HWND hwnd) = 0;
    virtual void window_destroying(HWND hwnd) = 0;
    virtual void window_changed(HWND hwnd, unsigned changes) = 0;
    virtual void focus_changed(HWND old_focus, HWND new_focus) = 0;
    virtual void active_changed(HWND old_active, HWND new_active) = 0;

    // Painting: the window manager calls begin_paint inside WinBeginPaint/WinGetPS
    // and end_paint when the presentation space is released.
    virtual Painter* begin_paint(HWND hwnd) = 0;
    virtual void end_paint(HWND hwnd, Painter* painter) = 0;

    // Shows a pop-up menu window at a desktop position; choosing an item posts
    // WM_COMMAND to the menu's owner.
    virtual void popup_menu(HWND menu, HWND owner, POINTL desktop_position, ULONG flags) = 0;
    // Puts a frame's menu bar into menu mode: its first menu opens for the
    // keyboard.
    virtual void start_menu_mode(HWND menu_bar) = 0;

    // Runs the standard file dialog modally (on our own loop); fills lReturn and
    // szFullFile.
    virtual void file_dialog(HWND owner, FILEDLG& dialog) = 0;

    // While a system-modal dialog is up, the windows that are not the window
    // manager's (the help window) take no input either; calls nest.
    virtual void hold_other_windows(bool hold) { (void)hold; }

    // The system clipboard's text, as code page 437 bytes (characters it cannot
    // hold are dropped), and setting it.
    virtual std::string clipboard_text() = 0;
    virtual void set_clipboard_text(const std::string& text) = 0;

    // Which character of an entry field's or spin button's text a point of the
    // window (its own coordinates) lies before; nothing when the backend draws
    // no text.
    virtual std::optional<std::size_t> text_position_at(HWND hwnd, POINTL point)
    {
        (void)hwnd;
        (void)point;
        return std::nullopt;
    }
};

// Keyboard input: queued like a posted WM_CHAR, but its window is the focus
// window at the moment the loop takes it (the active window when nothing has
// the focus), as with a real keyboard: keys typed ahead follow the focus.
void post_keyboard_input(MPARAM mp1, MPARAM mp2);
// Pointer input (buttons, the context menu, a click on the close box): queued
// like a posted message, and dropped when the loop takes it if its window has
// been disabled since (a modal dialog opened by an earlier click).
void post_pointer_input(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Everything else the backend tells the window manager goes through
// backend_events.h.

Backend* backend();

// The function that makes the backend for WinInitialize. The Qt half installs its
// own; by default (and after pm::testing::use_null_backend) the null backend.
using BackendFactory = Backend* (*)();
void set_backend_factory(BackendFactory factory);

} // namespace pm::wm
