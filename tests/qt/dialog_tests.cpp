// Message boxes and dialogs from templates, driven by real Qt input through the
// window manager's modal loops.
#include "qt_session.h"

#include "platform/qt/control_widgets.h"
#include "platform/qt/qt_backend.h"
#include "platform/testing/pm_testing.h"
#include "resources/quorvell_ids.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>

namespace qt_tests {
namespace {

using pm::qt::widget_for;

// Searches all descendants, not just direct children, and compares the whole string, so a mnemonic
// mark counts: a button labelled "&Yes" is not found under "Yes". The first match in Qt's
// traversal order wins, and no match gives null.
template <class T> T* child_with_text(QWidget* parent, const QString& text)
{
    for (T* child : parent->findChildren<T*>())
        if (child->text() == text)
            return child;
    return nullptr;
}

class Dialogs : public QtSession {
protected:
    // The handlers capture locals of the test body by reference. Clearing the handler before the
    // base teardown keeps a later message box from calling a lambda whose captures are gone.
    void TearDown() override
    {
        pm::testing::set_message_box_handler({});
        QtSession::TearDown();
    }
};

// The two ways a user answers a box with its OK button.
struct BoxAnswer {
    const char* name;
    // A plain function pointer, so the lambdas in the table below must not capture anything; what
    // they need comes in through the two parameters.
    void (*act)(QWidget* box, QPushButton* ok);
};
// Enter goes to the box itself and reaches OK only if the box passes the key on to its default
// button. The click goes straight to the button's widget.
const BoxAnswer box_answers[] = {
    {"Enter", [](QWidget* box, QPushButton*) { QTest::keyClick(box, Qt::Key_Return); }},
    {"click on OK", [](QWidget*, QPushButton* ok) { QTest::mouseClick(ok, Qt::LeftButton); }},
};

TEST_F(Dialogs, MessageBoxShowsCaptionAndTextAndIsAnsweredByRealInput)
{
    for (const BoxAnswer& way : box_answers) {
        // Declared inside the loop so that what the first way of answering recorded cannot satisfy
        // the checks of the second.
        QString title, text;
        bool has_icon = false;
        pm::testing::set_message_box_handler([&](const pm::testing::MessageBoxInfo& info) -> ULONG {
            QWidget* box = widget_for(info.hwnd);
            if (!box)
                return MBID_ERROR;
            title = box->windowTitle();
            EXPECT_TRUE(box->isWindow());
            EXPECT_TRUE(box->isVisible());
            // The label must hold both lines in one text with the newline kept. If no label
            // matches, text stays empty and the comparison after the box has closed fails.
            if (QLabel* label = child_with_text<QLabel>(box, QStringLiteral("First line\nSecond line")))
                text = label->text();
            // The icon's label has no text to find it by, so a pixmap on any label of the box
            // counts as the icon.
            for (QLabel* label : box->findChildren<QLabel*>())
                has_icon = has_icon || !label->pixmap().isNull();
            QPushButton* ok = child_with_text<QPushButton>(box, QStringLiteral("OK"));
            // ASSERT_TRUE returns without a value and does not compile in a lambda that returns
            // ULONG, hence the expectation followed by an explicit return.
            EXPECT_TRUE(ok) << way.name;
            if (!ok)
                return MBID_ERROR;
            way.act(box, ok);
            return 0; // the box waits for the input just given
        });
        // The call blocks until the box is answered. The handler runs inside it, which is why the
        // values it stored can be checked right afterwards.
        ULONG answer = WinMessageBox(
            HWND_DESKTOP, HWND_DESKTOP, "First line\nSecond line", "Message:", 0, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(answer, ULONG(MBID_OK)) << way.name;
        EXPECT_EQ(title, QStringLiteral("Message:")) << way.name;
        EXPECT_EQ(text, QStringLiteral("First line\nSecond line")) << way.name;
        EXPECT_TRUE(has_icon) << way.name;
    }
}

TEST_F(Dialogs, EscapeAnswersAYesNoCancelBoxWithCancel)
{
    pm::testing::set_message_box_handler([&](const pm::testing::MessageBoxInfo& info) -> ULONG {
        QWidget* box = widget_for(info.hwnd);
        EXPECT_TRUE(child_with_text<QPushButton>(box, QStringLiteral("&Yes")));
        EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
        // The key goes to the box, not to a button, so turning Escape into the Cancel answer is
        // left to the box.
        QTest::keyClick(box, Qt::Key_Escape);
        return 0;
    });
    EXPECT_EQ(
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Save changes?", "Quorvell", 5, MB_YESNOCANCEL), ULONG(MBID_CANCEL));
}

// The entry dialog's procedure as far as the test needs it: limits as the
// program sets them.
MRESULT entry_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        // Five characters is the number of digits the typing test sends, so its last digit fills
        // the field and triggers the automatic move to the next one.
        WinSendDlgItemMsg(hwnd, IDC_CHECKNUMBER, EM_SETTEXTLIMIT, MPFROMSHORT(5), nullptr);
        // SPBM_SETLIMITS takes the upper limit first and the lower one second, so this is 1 to 12.
        WinSendDlgItemMsg(hwnd, IDC_MONTH, SPBM_SETLIMITS, MPFROMLONG(12), MPFROMLONG(1));
        // The other tests build on this 5: the field's first text is "5", one click up makes it 6
        // and two clicks down from there make it 4.
        WinSendDlgItemMsg(hwnd, IDC_MONTH, SPBM_SETCURRENTVALUE, MPFROMLONG(5), nullptr);
        WinSendDlgItemMsg(hwnd, IDC_DAY, SPBM_SETLIMITS, MPFROMLONG(31), MPFROMLONG(1));
        WinSendDlgItemMsg(hwnd, IDC_YEAR, SPBM_SETLIMITS, MPFROMLONG(2099), MPFROMLONG(1900));
        // Month and day become servants of the year field. They show no arrows of their own; the
        // year's arrows spin whichever servant has the focus.
        WinSendDlgItemMsg(hwnd, IDC_MONTH, SPBM_SETMASTER, MPFROMHWND(WinWindowFromID(hwnd, IDC_YEAR)), nullptr);
        WinSendDlgItemMsg(hwnd, IDC_DAY, SPBM_SETMASTER, MPFROMHWND(WinWindowFromID(hwnd, IDC_YEAR)), nullptr);
        // FALSE tells the dialog manager that the procedure has not set the focus itself, so the
        // focus goes to the first tab stop, where the typing test expects it.
        return MRFROMLONG(FALSE);
    }
    // Default processing gives the remaining messages their meaning, including the Escape key that
    // ends the dialog with DID_CANCEL.
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

QLineEdit* field_widget(HWND dialog, ULONG id)
{
    // An entry field's widget is itself a QLineEdit, while a spin button's widget contains one, so
    // both kinds of control can be asked for by id. An unknown id or a control without a line edit
    // gives null.
    QWidget* w = widget_for(WinWindowFromID(dialog, id));
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    return w ? w->findChild<QLineEdit*>() : nullptr;
}

TEST_F(Dialogs, EntryDialogTakesTypedKeysThroughTheWindowManager)
{
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, entry_dialog_proc, 0, IDD_ENTRY, nullptr);
    ASSERT_TRUE(dialog);
    HWND check_number = WinWindowFromID(dialog, IDC_CHECKNUMBER), month = WinWindowFromID(dialog, IDC_MONTH),
         day = WinWindowFromID(dialog, IDC_DAY);
    QLineEdit* check_edit = field_widget(dialog, IDC_CHECKNUMBER);
    ASSERT_TRUE(check_edit);
    // The script must exist before WinProcessDlg, because that call does not return until the
    // dialog is dismissed. Steps that test a state alternate with steps that act and return true,
    // so input is sent once the effect of the previous input has arrived.
    ScriptedUser user({
        // Qt's focus follows the window manager's: the first tab stop.
        [&] { return widget_for(dialog)->isVisible() && QApplication::focusWidget() == check_edit; },
        [&] {
            QTest::keyClicks(key_receiver(), "12345");
            return true;
        },
        // The field is full after five digits and tabs on by itself.
        [&] { return WinQueryFocus(HWND_DESKTOP) == month; },
        [&] {
            QTest::keyClick(key_receiver(), Qt::Key_Tab);
            return true;
        },
        [&] {
            // The focus is checked on both sides, since the window manager and Qt each keep their
            // own and a key sent to the wrong widget would go astray.
            return WinQueryFocus(HWND_DESKTOP) == day && QApplication::focusWidget() == field_widget(dialog, IDC_DAY);
        },
        [&] {
            QTest::keyClick(key_receiver(), Qt::Key_Escape);
            return true;
        },
    });
    ULONG result = WinProcessDlg(dialog);
    EXPECT_TRUE(user.finished()) << "stopped at step " << user.step();
    EXPECT_EQ(result, ULONG(DID_CANCEL));
    // The text is read through the window manager and again from the Qt widget, to show that typed
    // keys reached both. Dismissing the dialog hides it without destroying it, so its controls can
    // still be queried here.
    char text[16] = {};
    WinQueryWindowText(check_number, sizeof text, text);
    EXPECT_STREQ(text, "12345");
    EXPECT_EQ(check_edit->text(), QStringLiteral("12345"));
    EXPECT_FALSE(widget_for(dialog)->isVisible());
    WinDestroyWindow(dialog);
}

TEST_F(Dialogs, EntryDialogLooksAsItsTemplateSays)
{
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, entry_dialog_proc, 0, IDD_ENTRY, nullptr);
    ASSERT_TRUE(dialog);
    QWidget* d = widget_for(dialog);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Record..."));
    EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(d->minimumSize(), d->maximumSize()); // dialogs have a fixed size
    QStringList helvetica{QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans")};
    EXPECT_TRUE(helvetica.contains(d->font().family())) << d->font().family().toStdString();
    EXPECT_EQ(d->font().pointSize(), 8);

    // The group box frames the radio buttons but is not their parent.
    QWidget* group = widget_for(WinWindowFromID(dialog, IDC_TYPE_GROUP));
    auto* payment = qobject_cast<QRadioButton*>(widget_for(WinWindowFromID(dialog, IDC_PAYMENT)));
    ASSERT_TRUE(group && payment);
    // Both have the dialog as parent, so their geometries share one coordinate system and the
    // containment check below compares like with like.
    EXPECT_EQ(payment->parentWidget(), d);
    EXPECT_EQ(group->parentWidget(), d);
    EXPECT_TRUE(group->geometry().contains(payment->geometry()));
    // The frame covers the radio buttons' area as their sibling. Without this attribute it could
    // take the clicks meant for them.
    EXPECT_TRUE(group->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(payment->text(), QStringLiteral("Payment"));
    // The boxes and circles fit the buttons' height, which the template sets.
    for (ULONG id : {301u, 302u, 313u}) {
        QWidget* button = widget_for(WinWindowFromID(dialog, id));
        ASSERT_NE(button, nullptr) << id;
        // The option carries the button's rectangle and state to the style, which then answers
        // where it would draw the indicator. The result is in the button's own coordinates, so it
        // can be compared with rect().
        QStyleOptionButton option;
        option.initFrom(button);
        const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
        const QRect indicator = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
        EXPECT_TRUE(button->rect().contains(indicator))
            << id << ": indicator " << indicator.height() << " px high in a button of " << button->height();
    }

    auto* add = qobject_cast<QPushButton*>(widget_for(WinWindowFromID(dialog, DID_OK)));
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->isDefault());
    // Only the masters have arrows.
    EXPECT_TRUE(static_cast<pm::qt::SpinButtonWidget*>(widget_for(WinWindowFromID(dialog, IDC_YEAR)))->arrows());
    // arrows() is null for a servant, so the pointer itself tells the two kinds apart.
    EXPECT_FALSE(static_cast<pm::qt::SpinButtonWidget*>(widget_for(WinWindowFromID(dialog, IDC_MONTH)))->arrows());
    EXPECT_EQ(field_widget(dialog, IDC_MONTH)->text(), QStringLiteral("5"));
    WinDestroyWindow(dialog);
}

TEST_F(Dialogs, TemplateTextsShowWholeAndTheirLinesDoNotTouch)
{
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, entry_dialog_proc, 0, IDD_ENTRY, nullptr);
    ASSERT_TRUE(dialog);
    const QFontMetricsF metrics(widget_for(dialog)->font());
    // Buttons and fields have room for a line of their font, descenders included.
    for (ULONG id : {301u, 302u, 313u, 304u, 308u}) {
        QWidget* w = widget_for(WinWindowFromID(dialog, id));
        ASSERT_TRUE(w) << id;
        EXPECT_GE(w->height(), std::ceil(metrics.height())) << id;
    }
    // "Amount of" above "Transaction": the letters of the upper line end above
    // those of the lower one begin.
    QWidget* upper = widget_for(WinWindowFromID(dialog, IDC_AMOUNT_LABEL));
    QWidget* lower = widget_for(WinWindowFromID(dialog, IDC_TRANSACTION_LABEL));
    ASSERT_TRUE(upper && lower);
    // The tight rectangle is measured from the baseline, with negative values above it. Adding the
    // label's y and the ascent turns it into dialog coordinates. With an ascent of 10, an upper
    // label at 20 whose ink ends at 0 gives 30, and a lower one at 30 whose ink starts at -8 gives
    // 32: a gap of 2, just enough.
    const QRectF upper_ink = metrics.tightBoundingRect(QStringLiteral("Amount of"));
    const QRectF lower_ink = metrics.tightBoundingRect(QStringLiteral("Transaction"));
    const double upper_bottom = upper->y() + metrics.ascent() + upper_ink.bottom();
    const double lower_top = lower->y() + metrics.ascent() + lower_ink.top();
    EXPECT_GE(lower_top - upper_bottom, 2.0);
    WinDestroyWindow(dialog);
}

TEST_F(Dialogs, MasterArrowsSpinTheFocusedServant)
{
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, entry_dialog_proc, 0, IDD_ENTRY, nullptr);
    ASSERT_TRUE(dialog);
    HWND month = WinWindowFromID(dialog, IDC_MONTH);
    auto* master = static_cast<pm::qt::SpinButtonWidget*>(widget_for(WinWindowFromID(dialog, IDC_YEAR)));
    ASSERT_TRUE(master && master->arrows());
    // A buffer size of 0 makes SPBM_QUERYVALUE store a LONG instead of text, and SPBQ_DONOTUPDATE
    // keeps the query from changing the field it reads.
    auto value = [&] {
        LONG v = 0;
        WinSendMsg(month, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
        return v;
    };
    // The first step waits for arrows more than 2 pixels high, so that row 1 and the bottom row,
    // clicked later, are different rows.
    ScriptedUser user({
        [&] { return master->arrows()->isVisible() && master->arrows()->height() > 2; },
        [&] {
            // The focus decides which servant the arrows act on, so it has to be on the month
            // before the click. The click near the top edge spins up, from 5 to 6.
            WinSetFocus(HWND_DESKTOP, month);
            QTest::mouseClick(master->arrows(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 1));
            return true;
        },
        [&] { return value() == 6 && field_widget(dialog, IDC_MONTH)->text() == QStringLiteral("6"); },
        [&] {
            QWidget* arrows = master->arrows();
            // The bottom row spins down. Two clicks take 6 to 4, a value that a lost click would
            // not reach. The next step also checks that clicking the arrows left the focus on the
            // month.
            QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, QPoint(2, arrows->height() - 1));
            QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, QPoint(2, arrows->height() - 1));
            return true;
        },
        [&] { return value() == 4 && WinQueryFocus(HWND_DESKTOP) == month; },
        [&] {
            QTest::keyClick(key_receiver(), Qt::Key_Escape);
            return true;
        },
    });
    EXPECT_EQ(WinProcessDlg(dialog), ULONG(DID_CANCEL));
    EXPECT_TRUE(user.finished()) << "stopped at step " << user.step();
    WinDestroyWindow(dialog);
}

// What a control looks like on the screen now.
QImage look(HWND control)
{
    QWidget* w = widget_for(control);
    // Grabbing renders the widget at this moment, so two calls can be compared as images. A
    // missing widget gives a null image, and two null images are equal, so callers should rule
    // that out before trusting a match.
    return w ? w->grab().toImage() : QImage();
}

// Tab reaches a control of the find dialog: it shows the focus, a push button
// takes the default emphasis from OK, and Enter presses what shows it.
struct FocusCase {
    const char* name;
    ULONG id;
    int tabs; // from the text field
    // What WinProcessDlg returns after Enter. The radio button and the check box do not take the
    // default emphasis, so Enter there still presses OK.
    ULONG enter_answer;
};
const FocusCase focus_cases[] = {
    {"radio button", IDC_FROMCURSOR, 1, DID_OK},
    {"check box", IDC_CASESENSITIVE, 5, DID_OK},
    {"the default push button", DID_OK, 6, DID_OK},
    {"the other push button", DID_CANCEL, 7, DID_CANCEL},
};

TEST_F(Dialogs, TabShowsTheFocusOnEachKindOfButtonAndMovesTheDefaultEmphasis)
{
    for (const FocusCase& c : focus_cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case puts the focus back on the text field, from which the tabs
        // are counted, and keeps one case's emphasis or button states out of the next.
        HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, IDD_FIND, nullptr);
        ASSERT_TRUE(dialog);
        HWND control = WinWindowFromID(dialog, c.id), field = WinWindowFromID(dialog, IDC_FINDTEXT),
             ok = WinWindowFromID(dialog, DID_OK);
        auto* ok_widget = qobject_cast<QPushButton*>(widget_for(ok));
        ASSERT_TRUE(ok_widget);
        QImage control_before, control_focused, control_after, ok_before, ok_meanwhile;
        // Starts as true so that the Cancel case, which expects false, fails if the step that
        // records it is never reached.
        bool ok_default_meanwhile = true;
        // The receiver is asked for again before each key, because the previous Tab has moved the
        // focus.
        auto tab = [](int times) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(key_receiver(), Qt::Key_Tab);
        };
        // The control is pictured without the focus, with it, and after losing it again. Then Tab
        // returns to it and Enter ends the dialog, so the pictures must be taken before that last
        // key.
        ScriptedUser user({
            [&] { return widget_for(dialog)->isVisible() && WinQueryFocus(HWND_DESKTOP) == field; },
            [&] {
                control_before = look(control);
                ok_before = look(ok);
                tab(c.tabs);
                return true;
            },
            [&] { return WinQueryFocus(HWND_DESKTOP) == control; },
            [&] {
                control_focused = look(control);
                ok_meanwhile = look(ok);
                ok_default_meanwhile = ok_widget->isDefault();
                // Back to the control before: the mark goes with the focus.
                QTest::keyClick(key_receiver(), Qt::Key_Tab, Qt::ShiftModifier);
                return true;
            },
            [&] { return WinQueryFocus(HWND_DESKTOP) != control; },
            [&] {
                control_after = look(control);
                tab(1);
                return true;
            },
            [&] { return WinQueryFocus(HWND_DESKTOP) == control; },
            [&] {
                QTest::keyClick(key_receiver(), Qt::Key_Return);
                return true;
            },
        });
        EXPECT_EQ(WinProcessDlg(dialog), c.enter_answer);
        EXPECT_TRUE(user.finished()) << "stopped at step " << user.step();
        // If the script never got to its first picture, the images would all be null and the
        // equality check below would pass without meaning anything.
        ASSERT_FALSE(control_before.isNull());
        EXPECT_NE(control_focused, control_before) << "the focus does not show";
        EXPECT_EQ(control_after, control_before) << "the focus mark or the emphasis stays behind";
        if (c.id == DID_CANCEL) {
            // Cancel took the emphasis: OK looks different and is no longer the default.
            EXPECT_FALSE(ok_default_meanwhile);
            EXPECT_NE(ok_meanwhile, ok_before);
        } else {
            EXPECT_TRUE(ok_default_meanwhile);
            // In the OK case the control is the OK button itself, whose picture changes because it
            // has the focus, so it is left out of this comparison.
            if (c.id != DID_OK) {
                EXPECT_EQ(ok_meanwhile, ok_before);
            }
        }
        WinDestroyWindow(dialog);
    }
}

// The dotted focus frame of a check box or radio button surrounds its text and
// leaves the box or circle beside it as it was.
TEST_F(Dialogs, TheFocusFrameOfACheckBoxOrRadioButtonStaysOffItsIndicator)
{
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 48, nullptr);
    ASSERT_TRUE(dialog);
    // No modal loop runs in this test. The dialog is shown directly and the focus is set by call
    // instead of by keys.
    WinShowWindow(dialog, TRUE);
    for (ULONG id : {50u, 54u}) { // a radio button, the check box
        SCOPED_TRACE(id);
        HWND control = WinWindowFromID(dialog, id);
        QWidget* button = widget_for(control);
        ASSERT_TRUE(button);
        QStyleOptionButton option;
        option.initFrom(button);
        const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
        const QRect indicator = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
        // An indicator without area would leave the image comparison below with nothing to say
        // about it.
        ASSERT_FALSE(indicator.isEmpty());
        // Moves the focus to another control first, so that the picture taken next shows the
        // button without its frame.
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, 49));
        const QImage before = look(control);
        WinSetFocus(HWND_DESKTOP, control);
        ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), control);
        const QImage focused = look(control);
        ASSERT_NE(focused, before) << "the focus does not show";
        const qreal ratio = before.devicePixelRatio();
        // The style answers in logical pixels, but the grabbed image is in device pixels. At a
        // ratio of 2, an indicator at (0, 3) of 13 by 13 becomes the area at (0, 6) of 26 by 26.
        const QRect pixels = QRectF(QPointF(indicator.topLeft()) * ratio, QSizeF(indicator.size()) * ratio).toRect();
        EXPECT_EQ(focused.copy(pixels), before.copy(pixels)) << "the focus frame crosses the indicator";
    }
    WinDestroyWindow(dialog);
}

// The action of an open pop-up menu whose text begins with the given words
// (mnemonic marks left out).
QAction* popup_action(const QString& text)
{
    // The cast gives null both when no pop-up is open and when the open one is not a menu, so a
    // script step can keep calling this until the menu appears.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible())
        return nullptr;
    // text() returns a copy, so removing the marks does not alter the menu. Matching the beginning
    // lets an entry such as "&Copy" followed by a shortcut text be found as "Copy".
    for (QAction* action : menu->actions())
        if (action->text().remove(QLatin1Char('&')).startsWith(text))
            return action;
    return nullptr;
}

void click_popup_action(QAction* action)
{
    // Needs an open menu that contains the action; neither is checked here. The callers first wait
    // for the menu with popup_action.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
}

TEST_F(Dialogs, AFieldsPopupMenuSelectsAllAndCopiesThroughTheWindowManager)
{
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, entry_dialog_proc, 0, IDD_ENTRY, nullptr);
    ASSERT_TRUE(dialog);
    HWND description = WinWindowFromID(dialog, IDC_DESCRIPTION);
    QLineEdit* edit = field_widget(dialog, IDC_DESCRIPTION);
    ASSERT_TRUE(edit);
    // A known old content, so that finding "Rent due" on the clipboard later can only come from
    // the copy made in this test.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    // Starts as true, so the check for false at the end fails if the menu was never looked at.
    bool copy_offered_at_first = true;
    auto right_click = [&] { QTest::mouseClick(edit, Qt::RightButton, Qt::NoModifier, QPoint(4, edit->height() / 2)); };
    ScriptedUser user({
        [&] { return widget_for(dialog)->isVisible() && WinQueryFocus(HWND_DESKTOP) != 0; },
        [&] {
            // A click into the field and some typing: the caret, nothing selected.
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
            // Eight characters including the space, which is why the selection is later expected
            // to run from 0 to 8.
            QTest::keyClicks(key_receiver(), "Rent due");
            right_click();
            return true;
        },
        [&] { return popup_action(QStringLiteral("Select All")) != nullptr; },
        [&] {
            copy_offered_at_first = popup_action(QStringLiteral("Copy"))->isEnabled();
            click_popup_action(popup_action(QStringLiteral("Select All")));
            return true;
        },
        [&] {
            // Waits for the menu to close as well as for the selection. EM_QUERYSEL packs the
            // start into the low half of its result and the end into the high half.
            return !QApplication::activePopupWidget() &&
                WinSendMsg(description, EM_QUERYSEL, nullptr, nullptr) == MRFROM2SHORT(0, 8);
        },
        [&] {
            // The second right click must leave the selection standing, otherwise Copy would not
            // be enabled in the next step.
            right_click();
            return true;
        },
        [&] { return popup_action(QStringLiteral("Copy")) && popup_action(QStringLiteral("Copy"))->isEnabled(); },
        [&] {
            click_popup_action(popup_action(QStringLiteral("Copy")));
            return true;
        },
        [&] { return QApplication::clipboard()->text() == QStringLiteral("Rent due"); },
        [&] {
            QTest::keyClick(key_receiver(), Qt::Key_Escape);
            return true;
        },
    });
    EXPECT_EQ(WinProcessDlg(dialog), ULONG(DID_CANCEL));
    EXPECT_TRUE(user.finished()) << "stopped at step " << user.step();
    EXPECT_FALSE(copy_offered_at_first); // nothing was selected
    EXPECT_EQ(edit->text(), QStringLiteral("Rent due"));
    WinDestroyWindow(dialog);
}

TEST_F(Dialogs, ProductDialogShowsItsBitmapAndClosesOnEnter)
{
    HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, IDD_PRODUCT, nullptr);
    ASSERT_TRUE(dialog);
    QWidget* d = widget_for(dialog);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Quorvell - Personal Checkbook Register, Version 1.0"));
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    HWND logo = WinWindowFromID(dialog, IDC_PRODUCTLOGO);
    auto* label = qobject_cast<QLabel*>(widget_for(logo));
    ASSERT_TRUE(label);
    QPixmap pixmap = label->pixmap();
    ASSERT_FALSE(pixmap.isNull());
    // The label keeps the bitmap at its own size; scaling to the control happens when it is drawn,
    // which picture_rect reports below.
    EXPECT_EQ(pixmap.size(), QSize(170, 137));
    // Drawn in its own proportions, as large as the control holds, centred:
    // the picture's edges are where the widget says.
    auto* bitmap = dynamic_cast<pm::qt::StaticBitmapWidget*>(label);
    ASSERT_TRUE(bitmap);
    const QRect drawn = bitmap->picture_rect();
    // Whole-pixel sizes cannot hit the proportion exactly. The original is about 1.241, and a
    // drawing of 85 by 68 gives 1.25, which is within the tolerance.
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 170.0 / 137.0, 0.02);
    EXPECT_TRUE(
        drawn.width() == label->width() || drawn.height() == label->height() || drawn.size() == QSize(170, 137));
    // QRect::center() rounds to whole pixels, so an evenly centred picture may still be off by
    // one.
    EXPECT_LE(std::abs(drawn.center().x() - label->rect().center().x()), 1);
    const QImage shown = label->grab().toImage();
    const QColor background = label->palette().color(QPalette::Window);
    // The pixel just left of the picture must still be background, which ties the reported
    // rectangle to what is painted. A picture that starts at 0 has no such pixel.
    if (drawn.left() > 0) {
        EXPECT_EQ(shown.pixelColor(drawn.left() - 1, drawn.center().y()), background);
    }
    EXPECT_NE(shown.pixelColor(drawn.center()), background);
    // The title bar is wide enough for the product notice.
    QFont title_font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    // The title is measured in bold, the wider form, so the dialog's width must suffice for a bold
    // title bar font.
    title_font.setBold(true);
    EXPECT_GT(d->width(), QFontMetrics(title_font).horizontalAdvance(d->windowTitle()));
    // The bitmap and the button stay in the middle of the widened dialog.
    QWidget* ok = widget_for(WinWindowFromID(dialog, DID_OK));
    EXPECT_LE(std::abs(ok->geometry().center().x() - d->rect().center().x()), 2);
    EXPECT_LE(std::abs(label->geometry().center().x() - d->rect().center().x()), 2);
    // The window manager's record of the control's size must agree with the Qt widget's.
    SWP pos{};
    WinQueryWindowPos(logo, &pos);
    EXPECT_EQ(label->size(), QSize(pos.cx, pos.cy));
    // The logo has more than one colour: it is a picture, not an empty frame.
    QImage image = pixmap.toImage();
    // Samples every seventh pixel in both directions, at most 25 by 20 points for this bitmap, and
    // stops at the first one that differs from the corner.
    QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 7)
        for (int x = 0; x < image.width() && !varied; x += 7)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied);

    // The checks above work on the loaded dialog before its modal loop starts. Here it runs just
    // long enough for Enter to press OK.
    ScriptedUser user({
        [&] { return d->isVisible(); },
        [&] {
            QTest::keyClick(key_receiver(), Qt::Key_Return);
            return true;
        },
    });
    EXPECT_EQ(WinProcessDlg(dialog), ULONG(DID_OK));
    EXPECT_TRUE(user.finished());
    WinDestroyWindow(dialog);
}

} // namespace
} // namespace qt_tests
