// The program on an X server with a window manager (Xvfb and openbox, started
// by the test command): its dialogs and message boxes stay above their owner
// even after a click on the owner, the product dialog above the help window,
// Tab shows the focus and moves the default emphasis on the screen,
// the help window on the screen and off the main window, and a stored window
// position off the screen comes back onto it. Each wait polls the X server's
// state until it holds, for a few seconds at most.
#include "tests/x11/x_display.h"

#include "app/pmapp.h"
#include "mainwindow/main_window.h"
#include "platform/qt/qt_backend.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/driver.h"
#include "tests/harness/help_library.h"
#include "tests/harness/program_state.h"
#include "tests/harness/script.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using harness::Driver;
using x11test::XDisplay;

namespace {

constexpr auto x_limit = std::chrono::seconds(5);
const char* product_title = "Quorvell - Personal Checkbook Register, Version 1.0";

class DesktopTest : public harness::ProgramStateTest {
protected:
    void SetUp() override
    {
        harness::ProgramStateTest::SetUp();
        // They click with the real pointer: only on the display the test
        // command made for them (it starts Xvfb and openbox and asks for them).
        if (!std::getenv("QUORVELL_X11_TESTS"))
            GTEST_SKIP() << "needs an X server of its own with a window manager (scripts/test.sh starts one)";
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "no X display";
        x = std::make_unique<XDisplay>();
        ASSERT_TRUE(x->connected()) << "cannot connect to " << display;
        ASSERT_TRUE(x->has_window_manager()) << "no window manager on " << display;
        enter_scratch();
        pm::qt::install_backend();
        harness::use_built_help_library();
    }

    // A profile with the main window's stored place (PM's: lower-left corner).
    void store_window_position(long x_, long y_, long cx, long cy)
    {
        auto hex = [](long v) {
            unsigned long u = static_cast<unsigned long>(v) & 0xffffffffUL;
            char out[12];
            std::snprintf(
                out, sizeof out, "%02lx%02lx%02lx%02lx", u & 0xff, (u >> 8) & 0xff, (u >> 16) & 0xff, u >> 24);
            return std::string(out);
        };
        std::ofstream(scratch_dir.file("quorvell.ini")) << "[Quorvell]\nWindowPosition=hex:" << hex(x_) << " "
                                                        << hex(y_) << " " << hex(cx) << " " << hex(cy) << "\n";
    }

    // Starts the program, closes its product dialog with Enter, waits for the
    // main window on the screen, runs body, then closes the program.
    void run(const std::function<void(Driver&)>& body)
    {
        Driver::run(
            [this] {
                app = std::make_unique<PMApp>();
                main_window = std::make_unique<MainWindow>();
            },
            [&, this](Driver& d) {
                ASSERT_TRUE(d.wait([] { return harness::active_title_is(product_title); }, "the product dialog"));
                d.act([] { QTest::keyClick(active_widget(), Qt::Key_Return); });
                ASSERT_TRUE(d.wait(
                    [this] { return main_window && WinIsWindowVisible(main_window->frame()); }, "the main window"));
                main_x = d.get<std::uint32_t>([this] { return xid(main_window->frame()); });
                ASSERT_TRUE(holds(
                    d, [this] { return x->is_managed(main_x); }, "the main window managed"));
                body(d);
                d.act([this] { pm::qt::widget_for(main_window->frame())->close(); });
                d.wait([&d] { return d.quit_seen(); }, "the program to end");
            },
            [this] {
                main_window.reset();
                app.reset();
            });
    }

    // Waits until cond holds on the program's thread, for x_limit at most.
    static bool holds(Driver& d, const std::function<bool()>& cond, const std::string& what)
    {
        const auto deadline = std::chrono::steady_clock::now() + x_limit;
        bool held = false;
        d.wait(
            [&] {
                held = cond();
                return held || std::chrono::steady_clock::now() > deadline;
            },
            what);
        EXPECT_TRUE(held) << "within " << x_limit.count() << " s: " << what;
        return held;
    }

    // Lets the program and then the window manager handle all that was sent.
    void catch_up(Driver& d)
    {
        d.settle();
        d.act([this] { x->ask_window_manager(); });
        holds(
            d, [this] { return x->caught_up(); }, "the window manager to catch up");
        d.settle();
    }

    // A real click of the pointer, through the X server, so that the window
    // manager sees it as it sees the user's.
    void click(Driver& d, QPoint at)
    {
        const std::string command =
            "xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        catch_up(d);
    }

    static QWidget* active_widget() { return pm::qt::widget_for(harness::active_window()); }
    static std::uint32_t xid(HWND hwnd)
    {
        QWidget* w = pm::qt::widget_for(hwnd);
        return w ? static_cast<std::uint32_t>(w->window()->winId()) : 0;
    }
    static QWidget* help_window()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("quorvellHelpWindow") && w->isVisible())
                return w;
        return nullptr;
    }

    // Whether `upper` is stacked above `lower`.
    bool above(std::uint32_t upper, std::uint32_t lower)
    {
        std::vector<std::uint32_t> list = x->stacking();
        auto u = std::find(list.begin(), list.end(), upper), l = std::find(list.begin(), list.end(), lower);
        return u != list.end() && l != list.end() && u > l;
    }

    // A point of `window` that `cover` does not hide.
    QPoint uncovered_point(std::uint32_t window, std::uint32_t cover)
    {
        const QRect w = x->outer_frame(window).adjusted(4, 4, -4, -4);
        const QRect c = x->outer_frame(cover).adjusted(-4, -4, 4, 4);
        for (int py = w.top(); py <= w.bottom(); py += 8)
            for (int px = w.left(); px <= w.right(); px += 8)
                if (!c.contains(QPoint(px, py)))
                    return QPoint(px, py);
        ADD_FAILURE() << "the window is covered whole";
        return w.topLeft();
    }

    void post_command(Driver& d, USHORT id)
    {
        d.act([this, id] {
            WinPostMsg(main_window->frame(), WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        });
    }

    // A key pressed through the X server, to whichever window has its focus.
    void key(Driver& d, const char* name)
    {
        const std::string command = std::string("xdotool key ") + name;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        catch_up(d);
    }

    // What the X server shows where a control lies.
    static QImage on_screen(HWND control)
    {
        QWidget* w = pm::qt::widget_for(control);
        if (!w)
            return {};
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        return w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    }

    std::unique_ptr<XDisplay> x;
    std::unique_ptr<PMApp> app;
    std::unique_ptr<MainWindow> main_window;
    std::uint32_t main_x = 0;
};

} // namespace

TEST_F(DesktopTest, ADialogAndAMessageBoxStayAboveTheirOwnerAfterAClickOnIt)
{
    struct Modal {
        const char* what;
        USHORT command;
        const char* title;
    } modals[] = {
        {"the Add dialog", 201, "Add Record..."},
        {"a message box", 105, "Attention:"},
    };
    run([&, this](Driver& d) {
        for (const Modal& m : modals) {
            SCOPED_TRACE(m.what);
            post_command(d, m.command);
            ASSERT_TRUE(d.wait([&] { return harness::active_title_is(m.title); }, m.what));
            const std::uint32_t modal = d.get<std::uint32_t>([] { return xid(harness::active_window()); });
            ASSERT_TRUE(holds(
                d, [&, this] { return x->is_managed(modal); }, "the window manager to manage it"));
            d.act([&, this] {
                EXPECT_EQ(x->transient_for(modal), main_x) << "transient for the main window";
                EXPECT_TRUE(x->has_state(modal, "_NET_WM_STATE_MODAL"));
            });
            ASSERT_TRUE(holds(
                d, [&, this] { return above(modal, main_x); }, "it above the main window"));

            click(d, uncovered_point(main_x, modal));
            d.act([&, this] {
                EXPECT_TRUE(above(modal, main_x)) << "the click raised the main window over it";
                EXPECT_EQ(x->active_window(), modal) << "the click took the keyboard from it";
                EXPECT_TRUE(harness::active_title_is(m.title)) << "still up";
            });
            d.act([] { QTest::keyClick(active_widget(), Qt::Key_Escape); });
            ASSERT_TRUE(d.wait([this] { return harness::active_window() == main_window->frame(); }, "it closed"));
        }
    });
}

TEST_F(DesktopTest, TheFileDialogStaysAboveTheMainWindowAfterAClickOnIt)
{
    store_window_position(10, 20, 1000, 700); // larger than the file dialog, which opens over it
    run([&, this](Driver& d) {
        post_command(d, IDM_OPEN); // Open...
        ASSERT_TRUE(d.wait([] { return QApplication::activeModalWidget() != nullptr; }, "the file dialog"));
        const std::uint32_t dialog =
            d.get<std::uint32_t>([] { return static_cast<std::uint32_t>(QApplication::activeModalWidget()->winId()); });
        ASSERT_TRUE(holds(
            d, [&, this] { return x->is_managed(dialog); }, "the file dialog managed"));
        d.act([&, this] {
            EXPECT_EQ(x->transient_for(dialog), main_x) << "transient for the main window";
            EXPECT_TRUE(x->has_state(dialog, "_NET_WM_STATE_MODAL"));
        });
        click(d, uncovered_point(main_x, dialog));
        d.act([&, this] {
            EXPECT_TRUE(above(dialog, main_x)) << "the click raised the main window over it";
            EXPECT_EQ(x->active_window(), dialog) << "the click took the keyboard from it";
        });
        d.act([] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        ASSERT_TRUE(d.wait([] { return QApplication::activeModalWidget() == nullptr; }, "the file dialog closed"));
        // The keyboard is back with the main window, not with nobody.
        holds(
            d, [this] { return x->active_window() == main_x; }, "the main window active again");
    });
}

TEST_F(DesktopTest, TheProductDialogStaysAboveTheHelpWindow)
{
    run([&, this](Driver& d) {
        post_command(d, IDM_HELPCONTENTS); // help contents
        ASSERT_TRUE(d.wait([] { return help_window() != nullptr; }, "the help window"));
        const std::uint32_t help =
            d.get<std::uint32_t>([] { return static_cast<std::uint32_t>(help_window()->winId()); });
        ASSERT_TRUE(holds(
            d, [&, this] { return x->is_managed(help); }, "the help window managed"));
        // From the main window, as the user opens it from the Help menu.
        d.act([this] { WinSetActiveWindow(HWND_DESKTOP, main_window->frame()); });
        post_command(d, IDM_PRODUCTINFO);
        ASSERT_TRUE(d.wait([] { return harness::active_title_is(product_title); }, "the product dialog"));
        const std::uint32_t product = d.get<std::uint32_t>([] { return xid(harness::active_window()); });
        ASSERT_TRUE(holds(
            d, [&, this] { return x->is_managed(product); }, "the product dialog managed"));
        ASSERT_TRUE(holds(
            d, [&, this] { return above(product, help) && above(product, main_x); },
            "the product dialog above every window"));

        for (std::uint32_t behind : {help, main_x}) {
            click(d, uncovered_point(behind, product));
            d.act([&, this] {
                EXPECT_TRUE(above(product, help)) << "a click raised the help window over it";
                EXPECT_TRUE(above(product, main_x)) << "a click raised the main window over it";
                EXPECT_TRUE(harness::active_title_is(product_title));
            });
        }
        d.act([] { QTest::keyClick(active_widget(), Qt::Key_Return); });
        ASSERT_TRUE(d.wait([] { return !harness::active_title_is(product_title); }, "the product dialog closed"));
    });
}

TEST_F(DesktopTest, TabShowsTheFocusOnTheScreenAndMovesTheDefaultEmphasisThatEnterPresses)
{
    run([&, this](Driver& d) {
        post_command(d, 201);
        ASSERT_TRUE(d.wait([] { return harness::active_title_is("Add Record..."); }, "the Add dialog"));
        const HWND dialog = d.get<HWND>([] { return harness::active_window(); });
        const std::uint32_t dialog_x = d.get<std::uint32_t>([dialog] { return xid(dialog); });
        ASSERT_TRUE(holds(
            d, [&, this] { return x->is_managed(dialog_x); }, "the dialog managed"));
        ASSERT_TRUE(holds(
            d, [&, this] { return x->active_window() == dialog_x; }, "the dialog active"));
        catch_up(d);
        HWND add = NULLHANDLE, done = NULLHANDLE, cleared = NULLHANDLE;
        d.act([&] {
            add = WinWindowFromID(dialog, DID_OK);
            done = WinWindowFromID(dialog, DID_CANCEL);
            cleared = WinWindowFromID(dialog, 313); // the check box
        });
        QImage add_before, done_before, cleared_before;
        d.act([&] {
            add_before = on_screen(add);
            done_before = on_screen(done);
            cleared_before = on_screen(cleared);
        });
        ASSERT_FALSE(add_before.isNull());

        // Tab, as the user presses it, on to the check box and then to Done.
        auto tab_to = [&, this](HWND target) {
            for (int i = 0; i < 16 && d.get<HWND>([] { return WinQueryFocus(HWND_DESKTOP); }) != target; ++i)
                key(d, "Tab");
            return d.get<HWND>([] { return WinQueryFocus(HWND_DESKTOP); }) == target;
        };
        ASSERT_TRUE(tab_to(cleared));
        d.act([&] { EXPECT_NE(on_screen(cleared), cleared_before) << "the check box shows no focus"; });
        ASSERT_TRUE(tab_to(done));
        d.act([&] {
            EXPECT_NE(on_screen(done), done_before) << "Done shows neither the focus nor the emphasis";
            EXPECT_NE(on_screen(add), add_before) << "Add still looks the default";
            EXPECT_EQ(on_screen(cleared), cleared_before) << "the check box's focus mark stays behind";
        });
        // Enter presses Done, which shows the emphasis: the dialog closes (Add would keep it open).
        key(d, "Return");
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == main_window->frame(); }, "Done pressed"));
    });
}

TEST_F(DesktopTest, TheHelpWindowsFrameLiesOnTheScreenAndOffTheMainWindow)
{
    // Centred (no room beside it: the help window goes below) and near the
    // bottom (it goes above, clear of the main window's title bar).
    struct Layout {
        const char* what;
        bool stored;
        long y;
    } layouts[] = {{"centred", false, 0}, {"near the bottom", true, 20}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        std::filesystem::remove("quorvell.ini");
        if (l.stored)
            store_window_position(212, l.y, 600, 201);
        run([&, this](Driver& d) {
            // Help is asked for on a main window that is on the screen, decorated.
            holds(
                d,
                [this] {
                    QWidget* w = pm::qt::widget_for(main_window->frame());
                    return w && w->frameGeometry() != w->geometry();
                },
                "the program to know the main window's decorations");
            post_command(d, IDM_HELPCONTENTS);
            ASSERT_TRUE(d.wait([] { return help_window() != nullptr; }, "the help window"));
            const std::uint32_t help =
                d.get<std::uint32_t>([] { return static_cast<std::uint32_t>(help_window()->winId()); });
            ASSERT_TRUE(holds(
                d, [&, this] { return x->is_managed(help); }, "the help window managed"));
            catch_up(d);
            d.act([&, this] {
                const QRect area = x->work_area(), frame = x->outer_frame(help), main = x->outer_frame(main_x);
                EXPECT_FALSE(area.isEmpty());
                EXPECT_TRUE(area.contains(frame))
                    << "help frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
                EXPECT_FALSE(frame.intersects(main)) << "help over the main window at " << main.x() << "," << main.y()
                                                     << " " << main.width() << "x" << main.height();
            });
            d.act([] { QTest::keyClick(help_window(), Qt::Key_Escape); });
            ASSERT_TRUE(d.wait([] { return help_window() == nullptr; }, "the help window closed"));
        });
    }
}

TEST_F(DesktopTest, AStoredPositionOffTheScreenComesBackOntoIt)
{
    struct Stored {
        const char* what;
        long x, y, cx, cy;
    } cases[] = {
        {"title bar above the screen", 212, 700, 600, 201},
        {"on a screen that is gone", 1500, 283, 600, 201},
        {"65535 x 65535", 100, 100, 65535, 65535},
    };
    for (const Stored& s : cases) {
        SCOPED_TRACE(s.what);
        store_window_position(s.x, s.y, s.cx, s.cy);
        run([&, this](Driver& d) {
            if (!holds(
                    d, [this] { return x->work_area().contains(x->outer_frame(main_x)); },
                    std::string(s.what) + ": the main window's frame inside the screen's work area"))
                d.act([this] {
                    const QRect f = x->outer_frame(main_x), a = x->work_area();
                    ADD_FAILURE() << "frame " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height()
                                  << " in " << a.x() << "," << a.y() << " " << a.width() << "x" << a.height();
                });
        });
    }
}
