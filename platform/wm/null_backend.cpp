// The backend of headless runs: no display, a 1024 x 768 screen, fixed font
// metrics, and no input but what tests post.
#include "backend.h"

namespace pm::wm {

namespace {
// Stands in for a display where there is none: notifications are ignored, queries get fixed
// answers and no painter is handed out. Layout code still gets usable numbers, since text is
// measured by counting characters. The only state is the clipboard text, which lasts as long as
// the object.
class NullBackend final : public Backend {
public:
    void process_events(bool) override { }
    void wake() override { }
    bool can_wait() const override { return false; }
    SIZEL screen_size() override { return SIZEL{1024, 768}; }
    POINTL pointer_position() override { return POINTL{0, 0}; }
    void beep(ULONG, ULONG) override { }
    FontMetrics font_metrics(const std::string&) override { return FontMetrics{}; }
    // Width is the longest line in characters times the average width, and height is the line
    // count times the character height. "ab\ncde" measures 3 characters by 2 lines; an empty text
    // is still one line high.
    SIZEL text_extent(const std::string&, const std::string& text) override
    {
        LONG lines = 1, width = 0, longest = 0;
        for (char c : text) {
            if (c == '\n') {
                ++lines;
                width = 0;
            } else if (++width > longest) {
                longest = width;
            }
        }
        FontMetrics m;
        return SIZEL{longest * m.average_char_width, lines * m.char_height};
    }
    LONG menu_bar_height() override { return 20; }
    void window_created(HWND) override { }
    void window_destroying(HWND) override { }
    void window_changed(HWND, unsigned) override { }
    void focus_changed(HWND, HWND) override { }
    void active_changed(HWND, HWND) override { }
    Painter* begin_paint(HWND) override { return nullptr; }
    void end_paint(HWND, Painter*) override { }
    void popup_menu(HWND, HWND, POINTL, ULONG) override { }
    void start_menu_mode(HWND) override { }
    // Reports every file dialog as cancelled at once, so the caller gets an answer without a user.
    void file_dialog(HWND, FILEDLG& dialog) override { dialog.lReturn = DID_CANCEL_VALUE; }
    // A clipboard of this run only.
    std::string clipboard_text() override { return m_clipboard; }
    void set_clipboard_text(const std::string& text) override { m_clipboard = text; }

private:
    std::string m_clipboard;
    static constexpr LONG DID_CANCEL_VALUE = 2;
};
} // namespace

// The object is allocated with new and ownership passes to the caller.
Backend* make_null_backend()
{
    return new NullBackend;
}

} // namespace pm::wm
