// The QApplication of the process and the factory that WinInitialize calls.
#include "qt_backend.h"

#include "qt_viewer.h"
#include "qt_window_system.h"

#include "platform/wm/window_queries.h"

#include <QApplication>
#include <QWidget>

namespace pm::qt {

namespace {

bool ensure_application()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "quorvell";
        static char* argv[] = {name, nullptr};
        // Kept for the whole process: a later connection runs on the same one.
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false; // a non-widget application: no windows can be shown
    // Windows close when the window manager says so, and the loop is ours.
    QApplication::setQuitOnLastWindowClosed(false);
    return true;
}

wm::Backend* make_backend()
{
    if (!ensure_application())
        return nullptr;
    return new QtBackend;
}

} // namespace

void install_backend()
{
    wm::set_backend_factory(make_backend);
    help::install_qt_viewer();
}

QWidget* widget_for(HWND hwnd)
{
    QtBackend* backend = QtBackend::current();
    return backend ? backend->widget(hwnd) : nullptr;
}

QMargins frame_margins_of(HWND hwnd)
{
    QtBackend* backend = QtBackend::current();
    if (!backend)
        return {};
    const wm::FrameMargins m = backend->frame_margins(wm::top_level_of(hwnd));
    return QMargins(m.left, m.top, m.right, m.bottom);
}

QMargins decorations_of(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
}

} // namespace pm::qt

// Fontconfig, which Qt uses to find fonts, keeps a little memory it never frees
// and never points at again; LeakSanitizer would fail every run that shows text.
// The sanitizer asks for this hook when it runs; otherwise nothing calls it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
