// The entry dialog with the mouse, on the real program: the spin arrows (in turn
// with typed keys, and held down), quick clicks on buttons, and a click in a
// field putting the caret where it lands.
#include "tests/container_view/program_view_fixture.h"

#include "platform/qt/control_widgets.h"
#include "platform/qt/qt_backend.h"
#include "platform/wm/control_editing.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/script.h"
#include "tests/support/manual_clock.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace view_tests {
namespace {

using harness::Driver;

HWND dlg_item(ULONG id)
{
    return WinWindowFromID(harness::active_window(), id);
}

QWidget* item_widget(ULONG id)
{
    return pm::qt::widget_for(dlg_item(id));
}

pm::qt::DisplayLineEdit* field_widget(ULONG id)
{
    QWidget* w = item_widget(id);
    if (auto* spin = dynamic_cast<pm::qt::SpinButtonWidget*>(w))
        return spin->field();
    return dynamic_cast<pm::qt::DisplayLineEdit*>(w);
}

pm::qt::SpinArrows* arrows_of(ULONG id)
{
    auto* spin = dynamic_cast<pm::qt::SpinButtonWidget*>(item_widget(id));
    return spin ? spin->arrows() : nullptr;
}

std::string text_of(ULONG id)
{
    return harness::window_title(dlg_item(id));
}

using Selection = std::pair<int, int>; // from, to

Selection selection_of(ULONG id)
{
    if (pm::wm::SpinButtonState* s = pm::wm::spin_button_state(dlg_item(id)))
        return {int(std::min(s->edit.anchor, s->edit.cursor)), int(std::max(s->edit.anchor, s->edit.cursor))};
    MRESULT r = WinSendMsg(dlg_item(id), EM_QUERYSEL, nullptr, nullptr);
    return {SHORT1FROMMR(r), SHORT2FROMMR(r)};
}

// The pointer moved over a widget with the given buttons held.
void move_pointer(QWidget* w, QPoint p, Qt::MouseButtons held)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// The held arrows' repeat takes its time from this clock, which stands still
// until a test moves it on. It outlives every widget that may hold a call of it.
test_support::ManualClock& test_clock()
{
    static test_support::ManualClock* clock = new test_support::ManualClock;
    return *clock;
}

// The repeat ticks (WM_SPINARROW with mp2 TRUE) that reached a spin button.
int repeat_ticks = 0;

// What a held arrow does shows only as time passes: the clock moves on past its
// first repeat (after 400 ms) and several more, the program's loop settling
// after each step.
void let_the_repeat_timer_run(Driver& d)
{
    for (int i = 0; i < 12; ++i) {
        d.act([] { test_clock().advance(std::chrono::milliseconds(50)); });
        d.settle();
    }
}

int repeats_seen(Driver& d)
{
    return d.get<int>([] { return repeat_ticks; });
}

class DialogMouse : public ProgramView {
protected:
    void SetUp() override
    {
        ProgramView::SetUp();
        repeat_ticks = 0;
        pm::testing::set_repeat_clock(&test_clock());
        pm::testing::set_message_hook([](HWND, ULONG msg, MPARAM, MPARAM mp2, pm::testing::Delivery) {
            if (msg == pm::wm::WM_SPINARROW && LONGFROMMP(mp2))
                ++repeat_ticks;
        });
    }
    void TearDown() override
    {
        pm::testing::set_message_hook({});
        pm::testing::set_repeat_clock(nullptr);
        ProgramView::TearDown();
    }
    static bool open_add(Driver& d)
    {
        d.act([] { key(Qt::Key_Insert); });
        return d.wait(
            [] {
                return harness::active_title_is("Add Record...") && item_widget(IDC_DESCRIPTION) &&
                    item_widget(IDC_DESCRIPTION)->isVisible();
            },
            "the add dialog");
    }
    // The focus in a field, which holds the text.
    static void focus_with_text(Driver& d, ULONG id, const char* text)
    {
        d.act([id, text] {
            WinSetFocus(HWND_DESKTOP, dlg_item(id));
            WinSetWindowText(dlg_item(id), text);
        });
        d.settle();
    }
    void close_dialog(Driver& d)
    {
        d.act([] { key(Qt::Key_Escape); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
    }
};

} // namespace

// A digit typed into the month and then at once a click on the arrows: the
// click takes its turn after the digit, so the typed month is what spins.
TEST_F(DialogMouse, SpinArrowsTakeTheirTurnBehindKeysTypedBeforeThem)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_MONTH)); }); // selects the month's text
        d.settle();
        d.act([] {
            key(Qt::Key_3);
            QTest::mouseClick(arrows_of(IDC_YEAR), Qt::LeftButton, {}, QPoint(2, 1));
        });
        d.settle();
        EXPECT_EQ(d.get<std::string>([] { return text_of(IDC_MONTH); }), "4");
        close_dialog(d);
    });
}

// Held down, an arrow goes on spinning until it is let go.
TEST_F(DialogMouse, AnArrowHeldDownGoesOnSpinning)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_CENTS)); });
        d.act([] { QTest::mousePress(arrows_of(IDC_CENTS), Qt::LeftButton, {}, QPoint(2, 1)); });
        let_the_repeat_timer_run(d);
        ASSERT_TRUE(d.wait([] { return std::atoi(text_of(IDC_CENTS).c_str()) >= 5; }, "the cents spun up while held"));
        const int held = repeats_seen(d);
        EXPECT_EQ(held, 5) << "a repeat after 400 ms and every 50 ms after it";
        d.act([] { QTest::mouseRelease(arrows_of(IDC_CENTS), Qt::LeftButton, {}, QPoint(2, 1)); });
        d.settle();
        const std::string let_go = d.get<std::string>([] { return text_of(IDC_CENTS); });
        let_the_repeat_timer_run(d);
        EXPECT_EQ(d.get<std::string>([] { return text_of(IDC_CENTS); }), let_go) << "it stops when let go";
        EXPECT_EQ(repeats_seen(d), held) << "no repeat after the release";
        close_dialog(d);
    });
}

// Two quick clicks on Add are two presses of it, as on the Cleared box.
TEST_F(DialogMouse, ADoubleClickOnAButtonIsTwoClicks)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        auto double_click = [](ULONG id) {
            QWidget* w = item_widget(id);
            QWidget* top = w->window();
            // Through the window, as the pointer gives it: press, release, double click, release.
            QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
        };
        d.act([&] { double_click(IDC_CLEARED); });
        d.settle();
        EXPECT_EQ(
            d.get<long>([] { return long(WinSendMsg(dlg_item(IDC_CLEARED), BM_QUERYCHECK, nullptr, nullptr)); }), 0)
            << "the Cleared box toggled twice";
        d.act([&] { double_click(1); });
        ASSERT_TRUE(d.wait([] { return entries().size() == 2; }, "two entries added"));
        close_dialog(d);
    });
}

// A click in a field puts the caret where it lands: in the field that has the
// focus, and in one that gets the focus by the click (which selects nothing,
// unlike coming by Tab); Shift with the click selects up to there.
TEST_F(DialogMouse, AClickInAFieldPutsTheCaretWhereItLands)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_DESCRIPTION)); });
        d.act([] {
            WinSetWindowText(dlg_item(IDC_DESCRIPTION), "Hello world");
            WinSendMsg(dlg_item(IDC_DESCRIPTION), EM_SETSEL, MPFROM2SHORT(11, 11), nullptr);
        });
        d.settle();
        // Clicks at the first pixel where the field itself would put its caret
        // after the prefix.
        auto click_before = [](ULONG id, const char* prefix, Qt::KeyboardModifiers mods = {}) {
            pm::qt::DisplayLineEdit* f = field_widget(id);
            const int y = f->height() / 2;
            int x = 0;
            while (x < f->width() && f->cursorPositionAt(QPoint(x, y)) != int(std::strlen(prefix)))
                ++x;
            ASSERT_LT(x, f->width()) << "no place for the caret after " << prefix;
            QWidget* control = item_widget(id);
            QTest::mouseClick(control, Qt::LeftButton, mods, f->mapTo(control, QPoint(x, y)));
        };
        d.act([&] { click_before(IDC_DESCRIPTION, "He"); });
        d.settle();
        EXPECT_EQ(d.get<Selection>([] { return selection_of(IDC_DESCRIPTION); }), Selection(2, 2));
        d.act([] { key(Qt::Key_X); });
        d.settle();
        EXPECT_EQ(d.get<std::string>([] { return text_of(IDC_DESCRIPTION); }), "Hexllo world");

        // Into the check number, then back by a click: the caret lands, nothing selected.
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_CHECKNUMBER)); });
        d.act([&] { click_before(IDC_DESCRIPTION, "Hexllo"); });
        d.settle();
        EXPECT_EQ(d.get<HWND>([] { return WinQueryFocus(HWND_DESKTOP); }),
            d.get<HWND>([] { return dlg_item(IDC_DESCRIPTION); }));
        EXPECT_EQ(d.get<Selection>([] { return selection_of(IDC_DESCRIPTION); }), Selection(6, 6));
        d.act([&] { click_before(IDC_DESCRIPTION, "He", Qt::ShiftModifier); });
        d.settle();
        EXPECT_EQ(d.get<Selection>([] { return selection_of(IDC_DESCRIPTION); }), Selection(2, 6));

        // The same in a spin button's field.
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_DOLLARS)); });
        d.act([] { WinSendMsg(dlg_item(IDC_DOLLARS), SPBM_SETCURRENTVALUE, MPFROMLONG(1234), nullptr); });
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_CHECKNUMBER)); });
        d.settle();
        d.act([&] { click_before(IDC_DOLLARS, "12"); });
        d.settle();
        EXPECT_EQ(d.get<Selection>([] { return selection_of(IDC_DOLLARS); }), Selection(2, 2));
        close_dialog(d);
    });
}

// Dragging over a field's text with button 1 down selects what it passes over;
// typing then replaces just that.
TEST_F(DialogMouse, DraggingOverAFieldSelectsWhatItPassesOver)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        focus_with_text(d, IDC_DESCRIPTION, "Hello world");
        d.act([] {
            pm::qt::DisplayLineEdit* f = field_widget(IDC_DESCRIPTION);
            QWidget* control = item_widget(IDC_DESCRIPTION);
            const int y = f->height() / 2;
            auto x_before = [&](int position) {
                int x = 0;
                while (x < f->width() && f->cursorPositionAt(QPoint(x, y)) != position)
                    ++x;
                return f->mapTo(control, QPoint(x, y));
            };
            const QPoint from = x_before(0), to = x_before(5);
            QTest::mousePress(control, Qt::LeftButton, {}, from);
            for (int i = 1; i <= 4; ++i) {
                const QPoint p = from + (to - from) * i / 4;
                move_pointer(control, p, Qt::LeftButton);
            }
            QTest::mouseRelease(control, Qt::LeftButton, {}, to);
        });
        d.settle();
        EXPECT_EQ(d.get<Selection>([] { return selection_of(IDC_DESCRIPTION); }), Selection(0, 5));
        EXPECT_EQ(d.get<QString>([] { return field_widget(IDC_DESCRIPTION)->selectedText(); }), QStringLiteral("Hello"))
            << "the field shows what is selected";
        // Moving without the button after the release selects nothing more.
        d.act([] {
            QWidget* control = item_widget(IDC_DESCRIPTION);
            const QPoint p(control->width() - 2, control->height() / 2);
            move_pointer(control, p, Qt::NoButton);
        });
        d.settle();
        EXPECT_EQ(d.get<Selection>([] { return selection_of(IDC_DESCRIPTION); }), Selection(0, 5));
        d.act([] { key(Qt::Key_J); });
        d.settle();
        EXPECT_EQ(d.get<std::string>([] { return text_of(IDC_DESCRIPTION); }), "j world");
        close_dialog(d);
    });
}

// Held on the year's arrows with the month focused, then Shift+Tab to
// the check number field: the repeat must not pull the focus back.
TEST_F(DialogMouse, ARepeatDoesNotPullTheFocusBackAfterShiftTab)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_MONTH)); });
        d.settle();
        d.act([] { QTest::mousePress(arrows_of(IDC_YEAR), Qt::LeftButton, {}, QPoint(2, 1)); });
        d.settle();
        d.act([] { key(Qt::Key_Tab, Qt::ShiftModifier); });
        ASSERT_TRUE(d.wait(
            [] { return WinQueryFocus(HWND_DESKTOP) == dlg_item(IDC_CHECKNUMBER); }, "Shift+Tab to the check number"));
        const std::string year = d.get<std::string>([] { return text_of(IDC_YEAR); });
        const int before = repeats_seen(d);
        let_the_repeat_timer_run(d);
        EXPECT_GT(repeats_seen(d), before) << "the arrow, still held, went on repeating";
        EXPECT_EQ(d.get<HWND>([] { return WinQueryFocus(HWND_DESKTOP); }), d.get<HWND>([] {
            return dlg_item(IDC_CHECKNUMBER);
        })) << "the repeat took the focus back";
        EXPECT_EQ(d.get<std::string>([] { return text_of(IDC_YEAR); }), year) << "the year spun after the focus left";
        d.act([] { QTest::mouseRelease(arrows_of(IDC_YEAR), Qt::LeftButton, {}, QPoint(2, 1)); });
        d.settle();
        close_dialog(d);
    });
}

// Released over another widget of the dialog, the repeat stops.
TEST_F(DialogMouse, ReleasedElsewhereTheRepeatStops)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_CENTS)); });
        d.act([] {
            QWidget* a = arrows_of(IDC_CENTS);
            QWidget* top = a->window();
            QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, a->mapTo(top, QPoint(2, 1)));
        });
        let_the_repeat_timer_run(d);
        ASSERT_TRUE(d.wait([] { return std::atoi(text_of(IDC_CENTS).c_str()) >= 3; }, "spinning"));
        const int held = repeats_seen(d);
        EXPECT_GT(held, 0) << "the repeat ran while held";
        d.act([] {
            QWidget* w = item_widget(IDC_DESCRIPTION);
            QWidget* top = w->window();
            QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
        });
        d.settle();
        const std::string let_go = d.get<std::string>([] { return text_of(IDC_CENTS); });
        let_the_repeat_timer_run(d);
        EXPECT_EQ(d.get<std::string>([] { return text_of(IDC_CENTS); }), let_go);
        EXPECT_EQ(repeats_seen(d), held) << "no repeat after the release";
        close_dialog(d);
    });
}

// The dialog disabled while an arrow is held (as a message box would), the
// button let go meanwhile, the dialog enabled again: the repeat does not come back.
TEST_F(DialogMouse, DisabledWhileHeldTheRepeatEnds)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_CENTS)); });
        d.act([] { QTest::mousePress(arrows_of(IDC_CENTS), Qt::LeftButton, {}, QPoint(2, 1)); });
        let_the_repeat_timer_run(d);
        ASSERT_TRUE(d.wait([] { return std::atoi(text_of(IDC_CENTS).c_str()) >= 2; }, "spinning"));
        const int held = repeats_seen(d);
        EXPECT_GT(held, 0) << "the repeat ran while held";
        d.act([] { WinEnableWindow(harness::active_window(), FALSE); });
        d.settle();
        d.act([] { QTest::mouseRelease(arrows_of(IDC_CENTS), Qt::LeftButton, {}, QPoint(2, 1)); });
        d.settle();
        d.act([] { WinEnableWindow(harness::active_window(), TRUE); });
        d.settle();
        const std::string let_go = d.get<std::string>([] { return text_of(IDC_CENTS); });
        let_the_repeat_timer_run(d);
        EXPECT_EQ(d.get<std::string>([] { return text_of(IDC_CENTS); }), let_go);
        EXPECT_EQ(repeats_seen(d), held) << "the repeat did not come back";
        close_dialog(d);
    });
}

// A drag released over another widget ends; moves after it select nothing.
TEST_F(DialogMouse, ADragReleasedElsewhereEnds)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        focus_with_text(d, IDC_DESCRIPTION, "Hello world");
        d.act([] {
            QWidget* control = item_widget(IDC_DESCRIPTION);
            QWidget* top = control->window();
            const QPoint from(4, control->height() / 2);
            QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, from));
            QTest::mouseMove(top->windowHandle(), control->mapTo(top, from + QPoint(20, 0)));
            QWidget* other = item_widget(1);
            QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, other->mapTo(top, other->rect().center()));
        });
        d.settle();
        const Selection after = d.get<Selection>([] { return selection_of(IDC_DESCRIPTION); });
        d.act([] {
            QWidget* control = item_widget(IDC_DESCRIPTION);
            QWidget* top = control->window();
            QTest::mouseMove(
                top->windowHandle(), control->mapTo(top, QPoint(control->width() - 2, control->height() / 2)));
        });
        d.settle();
        EXPECT_EQ(d.get<Selection>([] { return selection_of(IDC_DESCRIPTION); }), after);
        close_dialog(d);
    });
}

// The dialog closed by Escape while an arrow is held, and the button let go
// after: nothing spins on, and the next dialog works.
TEST_F(DialogMouse, ClosedWhileHeldNothingSpinsOn)
{
    run([&](Driver& d) {
        ASSERT_TRUE(open_add(d));
        d.act([] { WinSetFocus(HWND_DESKTOP, dlg_item(IDC_CENTS)); });
        QPointer<QWidget> arrows;
        d.act([&] {
            arrows = arrows_of(IDC_CENTS);
            QTest::mousePress(arrows, Qt::LeftButton, {}, QPoint(2, 1));
        });
        let_the_repeat_timer_run(d);
        ASSERT_TRUE(d.wait([] { return std::atoi(text_of(IDC_CENTS).c_str()) >= 2; }, "spinning"));
        const int held = repeats_seen(d);
        EXPECT_GT(held, 0) << "the repeat ran while held";
        d.act([] { key(Qt::Key_Escape); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
        let_the_repeat_timer_run(d);
        EXPECT_EQ(repeats_seen(d), held) << "nothing spins on after the dialog closed";
        d.act([&] {
            if (arrows)
                QTest::mouseRelease(arrows, Qt::LeftButton, {}, QPoint(2, 1));
        });
        d.settle();
        EXPECT_TRUE(open_add(d));
        close_dialog(d);
    });
}

} // namespace view_tests
