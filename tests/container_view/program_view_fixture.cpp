// The whole program on Qt.
#include "tests/container_view/program_view_fixture.h"
#include "register/view_access.h"

#include "files/document.h"
#include "platform/qt/container_model.h"
#include "platform/qt/container_pane.h"
#include "platform/qt/qt_backend.h"
#include "tests/harness/script.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>

namespace view_tests {

namespace {

// The wait in run recognises the opening dialog by this title, so a change of the program's title
// must be followed here.
const char* product_title = "Quorvell - Personal Checkbook Register, Version 1.0";

// Null while the active window has no widget, which is why run tests it before sending the key.
QWidget* active_widget()
{
    return pm::qt::widget_for(harness::active_window());
}

pm::qt::PaneView* pane(bool right)
{
    pm::qt::ContainerView* v = ProgramView::view();
    return right ? v->right_pane() : v->left_pane();
}

} // namespace

// The final 0 of setenv keeps a platform already chosen in the environment. The variable must be
// set before the application object is constructed, since Qt reads it then; run constructs the
// application later.
void ProgramView::SetUp()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    harness::ProgramStateTest::SetUp();
    enter_scratch();
    pm::qt::install_backend();
    boxes = std::make_unique<harness::MessageBoxLog>();
}

void ProgramView::TearDown()
{
    boxes.reset();
    harness::ProgramStateTest::TearDown();
}

// A failed ASSERT returns only from the lambda it stands in, so if either window does not come up,
// body is not run but the last lambda is still handed to the driver for the cleanup.
void ProgramView::run(const std::function<void(harness::Driver&)>& body)
{
    harness::Driver::run(
        [this] {
            app = std::make_unique<PMApp>();
            main_window = std::make_unique<MainWindow>();
            frame = main_window->frame();
            client = main_window->client();
        },
        [&](harness::Driver& d) {
            ASSERT_TRUE(d.wait(
                [] { return harness::active_title_is(product_title) && active_widget(); }, "the product dialog"));
            d.act([] { QTest::keyClick(active_widget(), Qt::Key_Return); });
            // view() is part of the condition because the tests click into the container at once;
            // an active frame alone would not be enough.
            ASSERT_TRUE(
                d.wait([this] { return frame && harness::active_window() == frame && view(); }, "the main window"));
            d.settle();
            body(d);
        },
        [this] {
            // Reverse order of construction: the main window goes while the application still
            // exists.
            main_window.reset();
            app.reset();
        });
}

void ProgramView::add_entries(harness::Driver& d, const std::vector<Entry>& list)
{
    d.act([&] {
        for (const Entry& e : list) {
            szDescription = MakeText(e.description, kDescriptionMax);
            szCheckNum = MakeText(e.check, kCheckNumMax);
            FillInRecord(e.deposit, e.month, e.day, e.year, szDescription, e.dollars, e.cents, szCheckNum, e.cleared);
            FreeText(szCheckNum); // a deposit's, which no entry took
            szCheckNum = nullptr;
        }
        // A null region stands for the whole client. The settle below gives the repaint its turn,
        // so callers read entries already sorted and with their balances.
        WinInvalidateRegion(client, NULLHANDLE, FALSE);
    });
    d.settle();
}

// The pointers are to the program's own records, in the order of its chain, so a test's e[1] is
// the second entry as sorted. Call it on the program's thread.
std::vector<PCNRITEM> ProgramView::entries()
{
    std::vector<PCNRITEM> result;
    auto* e = FirstEntry();
    while (e) {
        result.push_back(e);
        e = NextEntry(e);
    }
    return result;
}

PCNRITEM ProgramView::selected()
{
    return SelectedEntry();
}

pm::qt::ContainerView* ProgramView::view()
{
    return dynamic_cast<pm::qt::ContainerView*>(pm::qt::widget_for(hwndCnr));
}

// The pane's model holds only a stretch of the store's records, starting at first(), so a store
// position has to be turned into a model row. With first() 50 and 20 rows, position 57 is row 7,
// while 49 and 70 give a null rectangle.
QRect ProgramView::row_on_screen(PCNRITEM entry, bool right)
{
    pm::qt::ContainerView* v = view();
    pm::qt::PaneView* p = right ? v->right_pane() : v->left_pane();
    const auto& model = *static_cast<const pm::qt::RecordWindowModel*>(p->model());
    const long at = v->store()->position_of(&entry->rc);
    // The order matters: a negative position must be refused before the cast to unsigned, and one
    // before first() before the subtraction, which would wrap round.
    if (at < 0 || static_cast<std::size_t>(at) < model.first() ||
        static_cast<std::size_t>(at) - model.first() >= static_cast<std::size_t>(model.rowCount()))
        return {};
    const int row = static_cast<int>(static_cast<std::size_t>(at) - model.first());
    const QRect in_pane(0, p->rowViewportPosition(row), p->viewport()->width(), p->rowHeight(row));
    return QRect(p->viewport()->mapTo(v, in_pane.topLeft()), in_pane.size());
}

QRect ProgramView::cell_on_screen(PCNRITEM entry, int column)
{
    pm::qt::ContainerView* v = view();
    // Each column is looked for in the right pane first; if hidden there, it is taken from the
    // left one.
    const bool right = !v->right_pane()->isColumnHidden(column);
    pm::qt::PaneView* p = right ? v->right_pane() : v->left_pane();
    const QRect row = row_on_screen(entry, right);
    if (row.isNull())
        return {};
    const QPoint at = p->viewport()->mapTo(v, QPoint(p->columnViewportPosition(column), 0));
    return QRect(at.x(), row.top(), p->columnWidth(column), row.height());
}

// The caller names the pane; it is not worked out from the point.
void ProgramView::click(QPoint view_point, Qt::MouseButton button, bool right_pane)
{
    QWidget* viewport = pane(right_pane)->viewport();
    QTest::mouseClick(viewport, button, {}, viewport->mapFrom(view(), view_point));
}

void ProgramView::double_click(QPoint view_point)
{
    QWidget* viewport = pane(false)->viewport();
    const QPoint at = viewport->mapFrom(view(), view_point);
    // Together these give press, release, double click, release, as a real mouse would. They go to
    // the left pane, so the point must lie there.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

void ProgramView::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    // Without a focus widget the key goes to the active window's widget.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : active_widget();
    QTest::keyClick(target, k, modifiers);
}

} // namespace view_tests
