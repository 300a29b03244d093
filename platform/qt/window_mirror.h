// The widgets that show the window manager's windows: made when a window is
// created, kept up to date with every change, deleted when it is destroyed.
#pragma once

#include "widget_registry.h"
#include "window_kind.h"

#include <pm/types.h>

#include <QMargins>

#include <unordered_map>
#include <vector>

class QWidget;

namespace pm::wm {
struct WindowState;
}

namespace pm::qt {

class ClientWidget;

class WindowMirror {
public:
    WindowMirror() = default;
    ~WindowMirror(); // deletes the widgets of windows that are still there
    WindowMirror(const WindowMirror&) = delete;
    WindowMirror& operator=(const WindowMirror&) = delete;

    void created(HWND hwnd);
    void destroying(HWND hwnd);
    void changed(HWND hwnd, unsigned changes);
    void focus_changed(HWND old_focus, HWND new_focus);
    void active_changed(HWND new_active);
    void popup(HWND menu, POINTL desktop_position);
    // Gives Qt's keyboard focus to the widget of the window manager's focus
    // window, where Qt's own handling (a menu bar) took it elsewhere.
    void sync_focus() const;

    QWidget* widget(HWND hwnd) const { return m_registry.widget(hwnd); }
    const WidgetRegistry& registry() const { return m_registry; }
    ClientWidget* client(HWND hwnd) const;

    // The rectangle a window's widget takes in its parent widget (on the screen
    // for a top-level window). Some controls draw a little outside the window's
    // own rectangle, as PM's do.
    QRect widget_rect(HWND hwnd) const;
    // The window's own rectangle in Qt's frame of its parent widget.
    QRect window_rect(HWND hwnd) const;
    // How the window is shown (WindowKind::Other for windows without a widget).
    WindowKind kind(HWND hwnd) const;

    // The decorations the desktop's window manager draws around a top-level
    // window: its own once it is on the screen, else the last ones seen on any
    // of ours (the same window manager decorates them alike).
    QMargins frame_margins(HWND hwnd);
    // Top-level windows placed with decorations that were only guessed, whose
    // own are known now: the window manager places them again with those.
    std::vector<HWND> take_placed_on_guess();

private:
    QWidget* make_widget(HWND hwnd, WindowKind kind, QWidget* parent);

    void apply_all(HWND hwnd);
    void apply_geometry(HWND hwnd);
    void apply_visibility(HWND hwnd);
    void apply_text(HWND hwnd);
    void apply_enabled(HWND hwnd);
    void apply_style(HWND hwnd);
    void apply_state(HWND hwnd);
    void apply_font(HWND hwnd);
    void apply_image(HWND hwnd);
    void apply_field(HWND hwnd);
    void apply_focus_mark(HWND hwnd);
    void apply_accessible_name(HWND hwnd);
    void restack_children(HWND parent);
    // A top-level window about to be shown: its modality and the window it
    // stays above, for the desktop's window manager.
    void announce_stacking(const wm::WindowState& r, QWidget* w) const;
    void place_children(HWND parent);

    void note_margins(const QWidget* w);

    WidgetRegistry m_registry;
    QMargins m_seen_margins;
    std::unordered_map<HWND, QMargins> m_guessed; // the margins each was placed with
    std::unordered_map<HWND, WindowKind> m_kinds;
};

} // namespace pm::qt
