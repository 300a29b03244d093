// The flow fixture.
#include "tests/flows/flow_fixture.h"

#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace flows {

void FlowTest::SetUp()
{
    ProgramTest::SetUp();
    use_qt(true);
}

void FlowTest::click(ULONG id) const
{
    // The id is looked up in the dialog active now, so wait for that dialog first. A missing
    // control fails the test without throwing, and the caller carries on.
    QWidget* widget = pm::qt::widget_for(item(id));
    if (!widget) {
        ADD_FAILURE() << "no control " << id << " in the active dialog";
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton);
}

bool FlowTest::active(harness::Driver& d, const std::string& title)
{
    return d.wait([title] { return harness::active_title_is(title); }, "the window \"" + title + "\"");
}

bool FlowTest::back_in_main_window(harness::Driver& d) const
{
    return d.wait([this] { return harness::active_window() == frame; }, "the main window active again");
}

bool FlowTest::menu_open()
{
    return QApplication::activePopupWidget() != nullptr;
}

bool FlowTest::prompt_up(harness::Driver& d) const
{
    // Matches by kind of window, not by text: another message box of the program would also end
    // this wait, so callers check the wording themselves.
    return d.wait([] { return program_window(harness::active_window()) == box; }, "the unsaved-changes prompt");
}

bool FlowTest::add_entry(harness::Driver& d, const Entry& e)
{
    // Counted beforehand so that the wait below works on a register that already has entries: with
    // 2 present, it waits for 3.
    size_t before = d.get<size_t>([] { return entries().size(); });
    d.act([] { press(VK_INSERT); });
    if (!active(d, "Add Record..."))
        return false;
    d.act([&] { program::post_entry(e.check, 3, e.day, 26, e.description, e.dollars, 0, e.deposit, e.cleared); });
    if (!d.wait([&] { return entries().size() == before + 1; }, "the entry added"))
        return false;
    // The add dialog is still up after an entry is posted, so Escape closes it.
    d.act([] { press(VK_ESC); });
    return back_in_main_window(d);
}

} // namespace flows
