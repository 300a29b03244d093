// The backend that mirrors the window manager's windows in Qt widgets and feeds
// Qt input back as posted messages.
#pragma once

#include "input_filter.h"
#include "window_mirror.h"

#include "platform/wm/backend.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace pm::qt {

// Carries the window manager's calls to Qt: changes go through the mirror to the widgets, and the
// event filter, built on the same mirror, watches the application's events. process_events is the
// loop's one step and wake ends its waiting. Questions about screens and fonts are answered
// directly, without the mirror.
class QtBackend final : public wm::Backend {
public:
    QtBackend();
    ~QtBackend() override;

    // The backend of the running connection, if it is this one.
    static QtBackend* current();
    QWidget* widget(HWND hwnd) const { return m_mirror.widget(hwnd); }
    const WindowMirror& mirror() const { return m_mirror; }

    void process_events(bool wait) override;
    void wake() override;
    bool can_wait() const override { return true; }

    SIZEL screen_size() override;
    std::vector<RECTL> work_areas() override;
    wm::FrameMargins frame_margins(HWND hwnd) override;
    POINTL pointer_position() override;
    void beep(ULONG frequency, ULONG duration) override;
    wm::FontMetrics font_metrics(const std::string& font_name_size) override;
    LONG title_bar_width(const std::string& title) override;
    SIZEL text_extent(const std::string& font_name_size, const std::string& text) override;
    LONG menu_bar_height() override;

    void window_created(HWND hwnd) override;
    void window_destroying(HWND hwnd) override;
    void window_changed(HWND hwnd, unsigned changes) override;
    void focus_changed(HWND old_focus, HWND new_focus) override;
    void active_changed(HWND old_active, HWND new_active) override;

    wm::Painter* begin_paint(HWND hwnd) override;
    void end_paint(HWND hwnd, wm::Painter* painter) override;

    void popup_menu(HWND menu, HWND owner, POINTL desktop_position, ULONG flags) override;
    void start_menu_mode(HWND menu_bar) override;
    void file_dialog(HWND owner, FILEDLG& dialog) override;
    void hold_other_windows(bool hold) override;
    std::string clipboard_text() override;
    void set_clipboard_text(const std::string& text) override;
    std::optional<std::size_t> text_position_at(HWND hwnd, POINTL point) override;

private:
    // A window disabled by hold_other_windows and the widget that had its focus. Both may be
    // destroyed before the release, hence the guarded pointers.
    struct Held {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    std::vector<Held> m_held;
    // The number of holds not yet released; m_held is filled on the step from 0 to 1 and emptied
    // on the way back to 0.
    int m_hold_depth = 0;
    // Must stay declared before m_filter, whose constructor takes it: members are built in this
    // order and destroyed in reverse.
    WindowMirror m_mirror;
    InputFilter m_filter;
    // Empty until menu_bar_height first measures it.
    std::optional<LONG> m_menu_bar_height;
};

} // namespace pm::qt
