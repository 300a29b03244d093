// The loop's waiting, the screen, fonts and painting of the Qt backend; window
// changes go to the mirror.
#include "qt_window_system.h"

#include "accessibility.h"
#include "file_dialog.h"

#include "client_widget.h"
#include "control_widgets.h"
#include "cp437.h"
#include "fonts.h"
#include "geometry.h"
#include "qt_clock.h"

#include "platform/wm/backend_events.h"
#include "platform/wm/window_queries.h"

#include <pm/win.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>

namespace pm::qt {

namespace {
// Answers the window manager's questions about screens, fonts and the pointer from Qt, and hands
// its window changes and menus to the mirror. Desktop positions are turned over with the primary
// screen's height, because here y counts up from the bottom while Qt counts down from the top. The
// constructor makes its object the running backend and supplies the clock; the destructor undoes
// this only while that object is still the running one. begin_paint and end_paint come in pairs,
// and so do the two directions of hold_other_windows.
QtBackend* running = nullptr;
}

QtBackend::QtBackend() : m_filter(m_mirror)
{
    // The QApplication must exist by now: the filter hangs on it and sees the events of all its
    // widgets.
    qApp->installEventFilter(&m_filter);
    install_accessibility();
    wm::set_default_clock(&qt_clock());
    running = this;
}

QtBackend::~QtBackend()
{
    qApp->removeEventFilter(&m_filter);
    // When another backend has been constructed since, the pointer and the clock belong to that
    // one and stay.
    if (running == this) {
        running = nullptr;
        wm::set_default_clock(nullptr);
    }
}

QtBackend* QtBackend::current()
{
    return running;
}

void QtBackend::process_events(bool wait)
{
    // Without wait this handles what is pending and returns; with it the call sleeps until an
    // event comes or wake() ends the sleep.
    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
    if (wait)
        flags |= QEventLoop::WaitForMoreEvents;
    QCoreApplication::processEvents(flags);
    // A frame kept on the screen with guessed decorations is kept there again
    // with its own, once the desktop's window manager has put them on.
    for (HWND hwnd : m_mirror.take_placed_on_guess())
        wm::keep_on_screen_again(hwnd);
}

void QtBackend::wake()
{
    if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher())
        dispatcher->wakeUp();
}

SIZEL QtBackend::screen_size()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen attached a fixed size stands in, so callers that turn y over still get a
    // usable height.
    if (!screen)
        return SIZEL{1024, 768};
    QSize size = screen->geometry().size();
    return SIZEL{size.width(), size.height()};
}

std::vector<RECTL> QtBackend::work_areas()
{
    std::vector<RECTL> areas;
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        // The primary screen's area always comes first in the result, whatever order Qt lists the
        // screens in.
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    const LONG desktop_cy = screen_size().cy;
    for (QScreen* screen : screens) {
        const QRect a = screen->availableGeometry();
        // RECTL runs left, bottom, right, top. On a 1080 high primary screen with a 40 pixel panel
        // at the bottom, the area from y 0 with height 1040 gives bottom 1080 - 1040 = 40 and top
        // 1080. A screen placed below the primary one gets negative y. The edges are sums with
        // width and height because QRect's right() and bottom() lie one pixel short.
        areas.push_back(
            RECTL{a.left(), desktop_cy - (a.top() + a.height()), a.left() + a.width(), desktop_cy - a.top()});
    }
    return areas;
}

wm::FrameMargins QtBackend::frame_margins(HWND hwnd)
{
    const QMargins m = m_mirror.frame_margins(hwnd);
    // The order changes here: bottom comes second and top last, unlike in QMargins.
    return wm::FrameMargins{m.left(), m.bottom(), m.right(), m.top()};
}

POINTL QtBackend::pointer_position()
{
    return pm_point(QCursor::pos(), screen_size().cy);
}

void QtBackend::beep(ULONG, ULONG)
{
    QApplication::beep();
}

wm::FontMetrics QtBackend::font_metrics(const std::string& font_name_size)
{
    const QFont font = font_for(font_name_size);
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    wm::FontMetrics m;
    m.average_char_width = std::max(1, metrics.averageCharWidth());
    m.char_height = std::max(1, metrics.height());
    // The same measures in 64ths of a pixel keep the fraction that whole pixels lose: an average
    // width of 6.5 gives 416. Each value is at least 1, even if the font reports 0.
    m.average_char_width_64 = std::max(1, qRound(exact.averageCharWidth() * 64));
    m.char_height_64 = std::max(1, qRound(exact.height() * 64));
    return m;
}

SIZEL QtBackend::text_extent(const std::string& font_name_size, const std::string& text)
{
    // With flags 0 a newline in the text starts a new line, so the height covers all lines.
    QSize size = QFontMetrics(font_for(font_name_size)).size(0, from_cp437(text));
    return SIZEL{size.width(), size.height()};
}

LONG QtBackend::title_bar_width(const std::string& title)
{
    // The window manager's title font is its own; the desktop's title font,
    // bold as most draw it, is the best guess. Beside the text: the window's
    // icon and up to three buttons, each about as wide as the bar is high, and
    // the bar's padding.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = metrics.height() + 10;
    // Example: a font height of 20 gives a bar of 30, so a title 100 wide with characters
    // averaging 8 needs 100 + 120 + 16 = 236.
    return metrics.horizontalAdvance(from_cp437(title)) + 4 * bar + 2 * metrics.averageCharWidth();
}

LONG QtBackend::menu_bar_height()
{
    // Measured once on a throwaway bar and then kept. The bar needs an entry to have a text
    // height, and must not be native, or the desktop could show it outside the window.
    if (!m_menu_bar_height) {
        QMenuBar bar;
        bar.setNativeMenuBar(false);
        bar.addMenu(QStringLiteral("&File"));
        m_menu_bar_height = bar.sizeHint().height();
    }
    return *m_menu_bar_height;
}

void QtBackend::window_created(HWND hwnd)
{
    m_mirror.created(hwnd);
}

void QtBackend::window_destroying(HWND hwnd)
{
    m_mirror.destroying(hwnd);
}

void QtBackend::window_changed(HWND hwnd, unsigned changes)
{
    m_mirror.changed(hwnd, changes);
}

void QtBackend::focus_changed(HWND old_focus, HWND new_focus)
{
    m_mirror.focus_changed(old_focus, new_focus);
}

void QtBackend::active_changed(HWND, HWND new_active)
{
    m_mirror.active_changed(new_active);
}

wm::Painter* QtBackend::begin_paint(HWND hwnd)
{
    ClientWidget* client = m_mirror.client(hwnd);
    // The caller holds the painter until it passes it to end_paint, which deletes it. A window
    // without a client widget gives null.
    return client ? new ImagePainter(client) : nullptr;
}

void QtBackend::end_paint(HWND hwnd, wm::Painter* painter)
{
    // The painter goes first, then the widget is asked to redraw. The client is looked up again
    // because the window may have gone since begin_paint.
    delete painter;
    if (ClientWidget* client = m_mirror.client(hwnd))
        client->update();
}

void QtBackend::popup_menu(HWND menu, HWND, POINTL desktop_position, ULONG)
{
    m_mirror.popup(menu, desktop_position);
}

void QtBackend::start_menu_mode(HWND menu_bar)
{
    auto* bar = qobject_cast<QMenuBar*>(m_mirror.widget(menu_bar));
    // front() needs at least one entry, so an empty bar is left alone.
    if (!bar || bar->actions().isEmpty())
        return;
    bar->setFocus(Qt::MenuBarFocusReason);
    bar->setActiveAction(bar->actions().front());
}

void QtBackend::file_dialog(HWND owner, FILEDLG& dialog)
{
    run_file_dialog(owner, dialog);
}

std::string QtBackend::clipboard_text()
{
    return to_cp437(QGuiApplication::clipboard()->text());
}

void QtBackend::set_clipboard_text(const std::string& text)
{
    QGuiApplication::clipboard()->setText(from_cp437(text));
}

std::optional<std::size_t> QtBackend::text_position_at(HWND hwnd, POINTL point)
{
    QWidget* control = m_mirror.widget(hwnd);
    const wm::WindowState* r = wm::query_window(hwnd);
    QLineEdit* field = qobject_cast<QLineEdit*>(control);
    if (auto* spin = dynamic_cast<SpinButtonWidget*>(control))
        field = spin->field();
    if (!field || !r)
        return std::nullopt;
    // The point in the widget's frame: the widget may reach a little beyond
    // the window's rectangle.
    const QPoint offset = m_mirror.widget_rect(hwnd).topLeft() - m_mirror.window_rect(hwnd).topLeft();
    // If the widget starts 2 pixels left of and above the window, offset is (-2, -2) and the
    // window's point (5, 5) becomes (7, 7) in the widget.
    const QPoint in_control = qt_point(point, r->cy) - offset;
    const int at = field->cursorPositionAt(field->mapFrom(control, in_control));
    // One character per byte: code page 437 has a single Unicode character for each.
    return at < 0 ? 0 : static_cast<std::size_t>(at);
}

void QtBackend::hold_other_windows(bool hold)
{
    if (hold) {
        // Holds nest: only the outermost one disables windows, and only its matching release
        // enables them again.
        if (m_hold_depth++ > 0)
            return;
        // Windows that show one of the window manager's own are skipped, as are those already
        // disabled, so that the release does not enable something it never held.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->isEnabled() || m_mirror.registry().hwnd_of(w))
                continue;
            // Disabling a window takes the focus out of it; it goes back after.
            m_held.push_back({w, w->focusWidget()});
            w->setEnabled(false);
        }
        return;
    }
    // A release without a hold is ignored, and an inner release only lowers the count.
    if (m_hold_depth == 0 || --m_hold_depth > 0)
        return;
    // The pointers are guarded: a window or focus widget destroyed during the hold reads as null
    // and is passed over.
    for (const Held& h : m_held) {
        if (!h.window)
            continue;
        h.window->setEnabled(true);
        if (h.focus)
            h.focus->setFocus(Qt::OtherFocusReason);
    }
    m_held.clear();
}

} // namespace pm::qt
