// The whole program on the real Qt half, offscreen, in a scratch directory: the
// product dialog closed with Enter as a user would, the main window up, and a
// body thread that drives the program's thread (harness::Driver) with real Qt
// key and mouse events on the register view's widgets.
#pragma once

#include "app/pmapp.h"
#include "mainwindow/main_window.h"
#include "platform/container/record_store.h"
#include "platform/qt/container_view.h"
#include "register/register.h"
#include "tests/harness/driver.h"
#include "tests/harness/message_box_log.h"
#include "tests/harness/program_state.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace view_tests {

struct Entry {
    const char* check;
    ULONG month, day, year;
    const char* description;
    ULONG dollars, cents;
    bool deposit;
    bool cleared;
};

class ProgramView : public harness::ProgramStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program and runs body as the user.
    void run(const std::function<void(harness::Driver&)>& body);

    // Appends the entries as the add dialog would (on the program's thread) and
    // lets the main window repaint, which sorts and recomputes them.
    void add_entries(harness::Driver& d, const std::vector<Entry>& list);

public:
    static std::vector<PCNRITEM> entries();
    static PCNRITEM selected();
    static pm::qt::ContainerView* view();
    // The row of an entry on the screen, in the view's coordinates (null when off
    // the screen), and a cell of it by column (0 to 6).
    static QRect row_on_screen(PCNRITEM entry, bool right = false);
    static QRect cell_on_screen(PCNRITEM entry, int column);
    // Mouse actions on the viewport of the pane that shows the point.
    static void click(QPoint view_point, Qt::MouseButton button = Qt::LeftButton, bool right_pane = false);
    static void double_click(QPoint view_point);
    // A key as the keyboard gives it, to Qt's focus widget.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

protected:
    std::unique_ptr<harness::MessageBoxLog> boxes;
    std::unique_ptr<PMApp> app;
    std::unique_ptr<MainWindow> main_window;
    HWND frame = 0, client = 0;
};

int count_pixels(const QImage& image, const QRect& rect, const std::function<bool(QColor)>& test);

} // namespace view_tests
