// Start-up and the first flows through the real Qt half, offscreen: real key
// presses and mouse clicks on the program's real windows.
#include "app/pmapp.h"
#include "mainwindow/main_window.h"
#include "platform/qt/qt_backend.h"
#include "tests/harness/driver.h"
#include "tests/harness/help_library.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/program_state.h"
#include "tests/harness/script.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using harness::Driver;

namespace {

// The tests recognise the product dialog by this title, so it must match the dialog's text
// exactly.
const char* product_title = "Quorvell - Personal Checkbook Register, Version 1.0";

// Runs the whole program under the harness driver on the Qt backend. A test passes a body that
// alternates between waiting for a state and acting as the user, while run supplies the
// construction and teardown of the program around it.
class QtStartupTest : public harness::ProgramStateTest {
protected:
    void SetUp() override
    {
        // The base class is set up first, and the backend is installed before run constructs the
        // first program object.
        harness::ProgramStateTest::SetUp();
        enter_scratch();
        pm::qt::install_backend();
        harness::use_built_help_library();
    }

    // Starts the program; body drives it as the user.
    void run(const std::function<void(Driver&)>& body)
    {
        Driver::run(
            [this] {
                app = std::make_unique<PMApp>();
                main_window = std::make_unique<MainWindow>();
            },
            body,
            [this] {
                // Teardown reverses construction: the main window goes while the application
                // object it was created under still exists.
                main_window.reset();
                app.reset();
            });
    }

    static QWidget* active_widget() { return pm::qt::widget_for(harness::active_window()); }

    std::unique_ptr<PMApp> app;
    std::unique_ptr<MainWindow> main_window;
};

bool product_dialog_up()
{
    // The title alone is not enough, because the tests send keys to the widget next; it must exist
    // and be visible by then.
    return harness::active_title_is(product_title) && pm::qt::widget_for(harness::active_window()) &&
        pm::qt::widget_for(harness::active_window())->isVisible();
}

} // namespace

TEST_F(QtStartupTest, ProductDialogComesFirstAndEachOfEnterEscapeAndAClickClosesIt)
{
    enum class Close { Enter, Escape, Click };
    // Each way of closing gets a complete run of its own, so the program is also started and ended
    // three times in one process.
    for (Close how : {Close::Enter, Close::Escape, Close::Click}) {
        run([&, this](Driver& d) {
            ASSERT_TRUE(d.wait(product_dialog_up, "the product dialog"));
            d.act([&] {
                // The dialog is the only window of the program on the screen.
                int visible = 0;
                // Qt lists hidden top-level widgets as well, and menus can be among them, so both
                // are left out of the count.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && !w->inherits("QMenu"))
                        ++visible;
                EXPECT_EQ(visible, 1);
                // The pointer is set once the MainWindow constructor has returned, so null shows
                // that the dialog comes before that.
                EXPECT_EQ(main_window, nullptr);
                QWidget* dialog = active_widget();
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->windowTitle().toStdString(), product_title);
                switch (how) {
                // Both keys go to the dialog and not to its button, so the dialog itself has to
                // turn them into an answer.
                case Close::Enter:
                    QTest::keyClick(dialog, Qt::Key_Return);
                    break;
                case Close::Escape:
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    break;
                case Close::Click: {
                    QWidget* ok = pm::qt::widget_for(WinWindowFromID(harness::active_window(), DID_OK));
                    ASSERT_NE(ok, nullptr);
                    QTest::mouseClick(ok, Qt::LeftButton);
                    break;
                }
                }
            });
            // The pointer is tested first because it stays null until construction is finished,
            // and the condition is polled during that time.
            ASSERT_TRUE(
                d.wait([this] { return main_window && WinIsWindowVisible(main_window->frame()); }, "the main window"));
            d.act([this] {
                QWidget* frame = pm::qt::widget_for(main_window->frame());
                ASSERT_NE(frame, nullptr);
                EXPECT_TRUE(frame->isVisible());
                EXPECT_EQ(frame->windowTitle().toStdString(), "Quorvell");
                // The frame's own close reaches the client as WM_CLOSE and ends the loop.
                frame->close();
            });
            EXPECT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the loop to end"));
        });
    }
}

TEST_F(QtStartupTest, InsertOpensTheAddDialogWhichTakesNoAcceleratorsItself)
{
    // Records message boxes for the whole run, so that a search started by F3 would show up in the
    // count.
    harness::MessageBoxLog boxes;
    run([&, this](Driver& d) {
        ASSERT_TRUE(d.wait(product_dialog_up, "the product dialog"));
        d.act([] { QTest::keyClick(active_widget(), Qt::Key_Return); });
        // Being visible would not do here: the next key goes to whatever window is active, so the
        // frame must have become that.
        ASSERT_TRUE(d.wait(
            [this] { return main_window && harness::active_window() == main_window->frame(); }, "the main window"));
        d.act([] { QTest::keyClick(active_widget(), Qt::Key_Insert); });
        ASSERT_TRUE(d.wait([] { return harness::active_title_is("Add Record..."); }, "the add dialog"));
        // A second add dialog would carry the same title, so the handle is kept to prove later
        // that the same window is still active.
        HWND dialog = d.get<HWND>([] { return harness::active_window(); });
        d.act([] {
            // Inside the dialog Ins and F3 are just keys: no second dialog, no search.
            QTest::keyClick(active_widget(), Qt::Key_Insert);
            QTest::keyClick(active_widget(), Qt::Key_F3);
        });
        // The keys are expected to do nothing, which leaves no condition to wait for. Their
        // effects get time to appear before the checks.
        d.settle();
        d.act([&] {
            EXPECT_EQ(harness::active_window(), dialog);
            EXPECT_EQ(boxes.count(), 0u);
            QTest::keyClick(active_widget(), Qt::Key_Escape);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == main_window->frame(); }, "main window"));
        // This closes the program the way the system menu does. The message is posted, so the step
        // returns before the close is carried out.
        d.act([this] { WinPostMsg(main_window->frame(), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), nullptr); });
        EXPECT_TRUE(d.wait([&d] { return d.quit_seen(); }, "the loop to end"));
    });
}
