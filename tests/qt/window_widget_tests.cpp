// Windows as widgets: geometry in both frames, frame decorations, controls,
// painting, the mouse, and a second connection in the same process.
#include "qt_session.h"

#include "platform/qt/painter_bridge.h"
#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace qt_tests {
namespace {

using pm::qt::widget_for;

// Each test makes windows through the Win* calls and then inspects the Qt widget that widget_for
// returns for the handle. The window manager measures y upward from the parent's bottom to the
// window's lower edge, while Qt measures downward from the top to the upper edge. The expected
// rectangles therefore use parent height - (y + cy), and the tests have to keep both frames of
// reference in step when they change a number.
class WindowWidgets : public QtSession {
protected:
    // Height for flipping top-level windows, whose parent is the screen. Child windows are flipped
    // with the height of their client instead.
    LONG screen_cy() const { return WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN); }
};

TEST_F(WindowWidgets, ScreenSizeIsTheQtScreen)
{
    QSize size = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), size.width());
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), size.height());
}

TEST_F(WindowWidgets, TopLevelFrameIsPlacedFromTheBottomOfTheScreen)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, &client, 100, 50, 400, 300);
    ASSERT_TRUE(frame);
    QWidget* w = widget_for(frame);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    // The frame's upper edge lies 50 + 300 = 350 above the bottom of the screen, which gives Qt's
    // y. QWidget::geometry leaves out the decorations, so the size is exactly the one asked for.
    EXPECT_EQ(w->geometry(), QRect(100, screen_cy() - 350, 400, 300));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Test frame"));

    // The window manager's text is single-byte. Byte 0x82 has to arrive as U+00E9 and 0xFB as
    // U+221A, which a plain Latin-1 or UTF-8 conversion would not give. The space between them
    // also ends the first hex escape.
    WinSetWindowText(frame, "Caf\x82 \xFB");
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Caf\u00e9 \u221a"));
}

TEST_F(WindowWidgets, ChildrenArePlacedFromTheBottomOfTheirParent)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR | FCF_SIZEBORDER, &client, 100, 50, 400, 300);
    ASSERT_TRUE(frame && client);
    HWND button = WinCreateWindow(
        client, WC_BUTTON, "~Go", WS_VISIBLE | BS_PUSHBUTTON, 10, 20, 80, 30, client, HWND_TOP, 7, nullptr, nullptr);
    ASSERT_TRUE(button);
    QWidget* b = widget_for(button);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->parentWidget(), widget_for(client));
    // The client fills the whole frame widget from (0, 0), because title bar and border take no
    // room inside the frame's geometry.
    EXPECT_EQ(widget_for(client)->geometry(), QRect(0, 0, 400, 300));
    // The button's upper edge is 20 + 30 = 50 above the client's bottom, so Qt's y is 300 - 50 =
    // 250.
    EXPECT_EQ(b->geometry(), QRect(10, 300 - 50, 80, 30));

    // The client grows with the frame; the button keeps its distance from the
    // bottom, so its Qt position moves.
    WinSetWindowPos(frame, 0, 0, 0, 400, 200, SWP_SIZE);
    EXPECT_EQ(widget_for(client)->geometry(), QRect(0, 0, 400, 200));
    // With the client 100 lower, the button's Qt y drops from 250 to 150, although no call has
    // touched the button itself.
    EXPECT_EQ(b->geometry(), QRect(10, 200 - 50, 80, 30));

    // SWP_MOVE alone means the zero size is ignored. The upper edge is now 40 + 30 = 70 above the
    // bottom, so y becomes 200 - 70 = 130.
    WinSetWindowPos(button, 0, 30, 40, 0, 0, SWP_MOVE);
    EXPECT_EQ(b->geometry(), QRect(30, 200 - 70, 80, 30));
}

TEST_F(WindowWidgets, FrameFlagsDecideTheDecorations)
{
    HWND client = 0;
    HWND with_close = make_frame(hab, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX, &client);
    HWND without_close = make_frame(hab, FCF_TITLEBAR, &client);
    ASSERT_TRUE(with_close && without_close);
    // The flags are read back from the widgets, so the test covers what Qt was told and not what a
    // host window manager draws.
    Qt::WindowFlags a = widget_for(with_close)->windowFlags(), b = widget_for(without_close)->windowFlags();
    EXPECT_TRUE(a & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(a & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(a & Qt::WindowMaximizeButtonHint);
    // This frame has no FCF_SYSMENU and so must offer no close button. CustomizeWindowHint,
    // checked below, is what stops Qt from adding its default title bar buttons.
    EXPECT_FALSE(b & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(b & Qt::WindowTitleHint);
    EXPECT_TRUE(b & Qt::CustomizeWindowHint);
    // Without a sizing border the size is fixed.
    EXPECT_EQ(widget_for(without_close)->minimumSize(), widget_for(without_close)->maximumSize());
    EXPECT_NE(widget_for(with_close)->minimumSize(), widget_for(with_close)->maximumSize());
}

TEST_F(WindowWidgets, FrameIconComesFromTheProgramsIcon)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR | FCF_ICON, &client);
    ASSERT_TRUE(frame);
    QIcon icon = widget_for(frame)->windowIcon();
    ASSERT_FALSE(icon.isNull());
    // value(0) yields an invalid size when the list is empty, so an icon without sizes fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(icon.availableSizes().value(0), QSize(32, 32));
}

TEST_F(WindowWidgets, UserResizingIsReportedToTheWindowManager)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER, &client, 100, 50, 400, 300);
    ASSERT_TRUE(frame);
    QWidget* w = widget_for(frame);
    // A widget has no window handle until its native window exists, and the next step works on
    // that handle directly.
    ASSERT_TRUE(w->windowHandle());
    // As the host window manager would: the platform window changes, Qt reports
    // it to the widget as a spontaneous event.
    w->windowHandle()->setGeometry(QRect(120, 80, 500, 250));
    SWP swp{};
    // The new geometry comes back through the event loop, so the position is polled while events
    // are pumped. Width and height are both awaited before x and y are compared.
    EXPECT_TRUE(pump_until([&] {
        WinQueryWindowPos(frame, &swp);
        return swp.cx == 500 && swp.cy == 250;
    }));
    EXPECT_EQ(swp.x, 120);
    // This is the flip in the other direction: the lower edge is 80 + 250 = 330 below the top of
    // the screen, and y is what remains beneath it.
    EXPECT_EQ(swp.y, screen_cy() - (80 + 250));
    RECTL rc{};
    // A window rectangle is in the window's own coordinates, starting at 0, so its right and top
    // values equal the client's new width and height.
    WinQueryWindowRect(client, &rc);
    EXPECT_EQ(rc.xRight, 500);
    EXPECT_EQ(rc.yTop, 250);
    EXPECT_FALSE(recorded_of(client, WM_SIZE).empty());
}

TEST_F(WindowWidgets, ControlsShowTheirStateAndText)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR, &client);
    ASSERT_TRUE(frame);
    HWND check = WinCreateWindow(client, WC_BUTTON, "~Cleared", WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 100, 20, client,
        HWND_TOP, 1, nullptr, nullptr);
    HWND radio = WinCreateWindow(client, WC_BUTTON, "Deposit", WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 40, 100, 20, client,
        HWND_TOP, 2, nullptr, nullptr);
    HWND push = WinCreateWindow(client, WC_BUTTON, "Add", WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT, 10, 70, 100, 20,
        client, HWND_TOP, 3, nullptr, nullptr);
    // qobject_cast gives null for a widget of another class, so the assertion on all three
    // pointers also checks that each button style got the right kind of Qt button.
    auto* c = qobject_cast<QCheckBox*>(widget_for(check));
    auto* r = qobject_cast<QRadioButton*>(widget_for(radio));
    auto* p = qobject_cast<QPushButton*>(widget_for(push));
    ASSERT_TRUE(c && r && p);
    // The tilde that marks the mnemonic becomes Qt's ampersand. QAbstractButton::setText derives a
    // shortcut from it, which must be gone again, as the next check shows.
    EXPECT_EQ(c->text(), QStringLiteral("&Cleared"));
    EXPECT_TRUE(c->shortcut().isEmpty()); // only shown: Qt may not press it
    EXPECT_TRUE(p->isDefault());

    // WinSendMsg returns after the message has been handled, so the widget must already show the
    // new state here, without pumping events.
    WinSendMsg(check, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendMsg(radio, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    EXPECT_TRUE(c->isChecked());
    EXPECT_TRUE(r->isChecked());
    WinSendMsg(check, BM_SETCHECK, MPFROMSHORT(0), nullptr);
    EXPECT_FALSE(c->isChecked());
    WinSendMsg(push, BM_SETHILITE, MPFROMSHORT(1), nullptr);
    EXPECT_TRUE(p->isDown());
    WinSendMsg(push, BM_SETDEFAULT, MPFROMSHORT(0), nullptr);
    EXPECT_FALSE(p->isDefault());

    WinEnableWindow(push, FALSE);
    EXPECT_FALSE(p->isEnabled());
    WinShowWindow(radio, FALSE);
    EXPECT_FALSE(r->isVisible());
}

TEST_F(WindowWidgets, StaticTextsAlignAsTheirStyleSays)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR, &client);
    ASSERT_TRUE(frame);
    struct Case {
        ULONG dt;
        Qt::Alignment alignment;
    };
    // The DT_ bits go straight into the window style beside SS_TEXT. Three pairs are enough to
    // reach all three horizontal and all three vertical positions.
    const Case cases[] = {
        {DT_LEFT | DT_TOP, Qt::AlignLeft | Qt::AlignTop},
        {DT_CENTER | DT_VCENTER, Qt::AlignHCenter | Qt::AlignVCenter},
        {DT_RIGHT | DT_BOTTOM, Qt::AlignRight | Qt::AlignBottom},
    };
    for (const Case& c : cases) {
        HWND text = WinCreateWindow(client, WC_STATIC, "one\ntwo", WS_VISIBLE | SS_TEXT | c.dt, 10, 10, 200, 60, client,
            HWND_TOP, 1, nullptr, nullptr);
        auto* label = qobject_cast<QLabel*>(widget_for(text));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->alignment(), c.alignment) << c.dt;
        EXPECT_EQ(label->text(), QStringLiteral("one\ntwo"));
        WinDestroyWindow(text);
        // The handle must lose its widget as soon as the window is destroyed; the next pass then
        // creates a new text with the same id.
        EXPECT_EQ(widget_for(text), nullptr);
    }
}

TEST_F(WindowWidgets, EntryFieldDisplaysTheWindowManagersTextAndSelection)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR, &client);
    ASSERT_TRUE(frame);
    // In Qt terms the field's own rectangle starts at 300 - (20 + 16) = 264. Widened by 2 on each
    // side for the margin, the widget ends up at (18, 262) with a size of 124 by 20.
    HWND field = WinCreateWindow(
        client, WC_ENTRYFIELD, "", WS_VISIBLE | ES_MARGIN, 20, 20, 120, 16, client, HWND_TOP, 5, nullptr, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(widget_for(field));
    ASSERT_TRUE(edit);
    WinSetWindowText(field, "Groceries \x9B");
    EXPECT_EQ(edit->text(), QString::fromUtf8("Groceries \u00a2"));
    WinSetFocus(HWND_DESKTOP, field); // selects all of it
    EXPECT_EQ(edit->selectedText(), edit->text());
    // The selection is a half-open range: 0 to 4 covers characters 0 to 3, and the cursor stands
    // at the end of it.
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 4), nullptr);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Groc"));
    EXPECT_EQ(edit->cursorPosition(), 4);
    // The border lies in a margin around the field's own rectangle.
    EXPECT_EQ(edit->geometry(), QRect(20, 300 - 36, 120, 16).adjusted(-2, -2, 2, 2));
}

TEST_F(WindowWidgets, PaintingDrawsIntoTheClientInPmCoordinates)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR, &client, 100, 100, 200, 100);
    ASSERT_TRUE(frame);
    WinInvalidateRect(client, nullptr, FALSE);
    // The drawing happens while WM_PAINT is handled, so the widget is grabbed after the client has
    // recorded one.
    ASSERT_TRUE(pump_until([&] { return !recorded_of(client, WM_PAINT).empty(); }));
    QImage shown = widget_for(client)->grab().toImage();
    // The pixel positions below hold only if one unit is one pixel; a scaled grab would have
    // another size and stop here.
    ASSERT_EQ(shown.size(), QSize(200, 100));
    // The recorder fills (0,0)-(10,10): the lower-left corner, in Qt's rows 90..99.
    EXPECT_EQ(QColor(shown.pixel(0, 99)), QColor(Qt::red));
    // Pixel (9, 90) is the far corner of the filled square. The two checks after it look one row
    // above and one column to the right, so a square that is one pixel too large is caught as
    // well.
    EXPECT_EQ(QColor(shown.pixel(9, 90)), QColor(Qt::red));
    EXPECT_NE(QColor(shown.pixel(0, 89)), QColor(Qt::red));
    EXPECT_NE(QColor(shown.pixel(10, 99)), QColor(Qt::red));
    EXPECT_NE(QColor(shown.pixel(0, 0)), QColor(Qt::red));
}

TEST_F(WindowWidgets, PaintBridgeDrawsWithAQtPainter)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR, &client, 100, 100, 200, 100);
    ASSERT_TRUE(frame);
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Declared outside the block so that the handle outlives the bridge and can be tried again at
    // the end.
    HPS hps = 0;
    {
        // The painter is declared before the bridge that uses it, so the bridge is destroyed
        // first, while the painter is still active.
        QPainter painter(&image);
        // The 40 is the height of the image, which the bridge needs to turn y around.
        pm::qt::PaintBridge bridge(client, painter, 40, QApplication::palette());
        hps = bridge.hps();
        // With a height of 40, y from 30 to 40 becomes Qt rows 0 to 9, so the square is expected
        // around pixel (45, 5).
        RECTL top_right{40, 30, 50, 40};
        EXPECT_TRUE(WinFillRect(hps, &top_right, CLR_BLUE));
        RECTL text_rect{0, 0, 50, 20};
        // A length of -1 asks for the text up to its terminator, and the result is the number of
        // characters drawn, 5 for this text.
        EXPECT_EQ(WinDrawText(hps, -1, "$1.00", &text_rect, CLR_BLACK, CLR_BACKGROUND, DT_RIGHT | DT_VCENTER), 5);
    }
    EXPECT_EQ(QColor(image.pixel(45, 5)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(5, 35)), QColor(Qt::white));
    // The text went into the lower half and nowhere else.
    bool dark_below = false, dark_above = false;
    // The scan stops at column 40 because the blue square begins there: pure blue has a qGray of
    // 39 and would count as dark in the upper half. Rows from 20 on are the text's rectangle, y
    // from 0 to 20 in the window manager's terms.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                (y >= 20 ? dark_below : dark_above) = true;
    EXPECT_TRUE(dark_below);
    EXPECT_FALSE(dark_above);
    RECTL any{0, 0, 1, 1};
    EXPECT_FALSE(WinFillRect(hps, &any, CLR_RED)); // gone with the bridge
}

TEST_F(WindowWidgets, MouseButtonsArePostedInTheWindowsCoordinates)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR, &client, 100, 100, 200, 100);
    ASSERT_TRUE(frame);
    QWidget* w = widget_for(client);
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 10));
    // A press without a release, at Qt's topmost row.
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(30, 0));
    pump_posted(client);
    auto down = recorded_of(client, WM_BUTTON1DOWN), up = recorded_of(client, WM_BUTTON1UP);
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(down[0].mp1), 5);
    // A mouse position names a pixel and not an edge, so one more is subtracted than for
    // rectangles: row 10 of 100 becomes 89, and row 0 becomes 99.
    EXPECT_EQ(SHORT2FROMMP(down[0].mp1), 100 - 1 - 10);
    EXPECT_EQ(SHORT2FROMMP(down[0].mp2), KC_SHIFT);
    auto right = recorded_of(client, WM_BUTTON2DOWN);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(SHORT2FROMMP(right[0].mp1), 99);
    // The right button was never released, so the press alone has to produce the context menu
    // message, and just once.
    EXPECT_EQ(recorded_of(client, WM_CONTEXTMENU).size(), 1u);

    // A disabled window gets nothing.
    WinEnableWindow(frame, FALSE);
    // Disabling the frame must silence its client too. The recorder still holds the first click,
    // so an unchanged count of 1 means that nothing was added.
    QTest::mouseClick(w, Qt::LeftButton);
    pump_posted(client);
    EXPECT_EQ(recorded_of(client, WM_BUTTON1DOWN).size(), 1u);
}

TEST_F(WindowWidgets, ClickOnAControlReachesTheControl)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR, &client, 100, 100, 300, 200);
    ASSERT_TRUE(frame);
    HWND check = WinCreateWindow(client, WC_BUTTON, "Cleared", WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 100, 20, client,
        HWND_TOP, 9, nullptr, nullptr);
    QTest::mouseClick(widget_for(check), Qt::LeftButton);
    pump_posted(client);
    // The window manager's state and the Qt check box must agree. If both sides acted on the one
    // click, the box would be toggled twice and end up unchecked.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(check, BM_QUERYCHECK, nullptr, nullptr)), 1u);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(widget_for(check))->isChecked());
    auto notes = recorded_of(client, WM_CONTROL);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(notes[0].mp1), 9);
    EXPECT_EQ(SHORT2FROMMP(notes[0].mp1), BN_CLICKED);
}

TEST_F(WindowWidgets, PartsOfASpinButtonAreTheSpinButton)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR, &client, 100, 100, 300, 200);
    ASSERT_TRUE(frame);
    HWND other =
        WinCreateWindow(client, WC_ENTRYFIELD, "", WS_VISIBLE, 10, 60, 80, 16, client, HWND_TOP, 1, nullptr, nullptr);
    HWND spin = WinCreateWindow(client, WC_SPINBUTTON, "", WS_VISIBLE | SPBS_MASTER | SPBS_NUMERICONLY, 10, 10, 60, 18,
        client, HWND_TOP, 2, nullptr, nullptr);
    ASSERT_TRUE(other && spin);
    // The focus starts on another control, so finding it on the spin button later can only be the
    // work of the click.
    WinSetFocus(HWND_DESKTOP, other);
    QWidget* field = widget_for(spin)->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    // A click on the field inside the spin button is a click on the spin button.
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    pump_posted(client);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), spin);
}

TEST_F(WindowWidgets, RegisterViewStandInTakesItsPlace)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR | FCF_SIZEBORDER, &client, 100, 100, 300, 200);
    ASSERT_TRUE(frame);
    HWND view = WinCreateWindow(
        client, WC_CONTAINER, nullptr, WS_VISIBLE, 0, 0, 300, 200, client, HWND_BOTTOM, 400, nullptr, nullptr);
    ASSERT_TRUE(view);
    QWidget* w = widget_for(view);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->parentWidget(), widget_for(client));
    EXPECT_EQ(w->geometry(), QRect(0, 0, 300, 200));
    WinSetWindowPos(view, 0, 5, 10, 200, 100, SWP_MOVE | SWP_SIZE);
    // The upper edge is 10 + 100 = 110 above the bottom of the client, which is 200 high, so Qt's
    // y is 90.
    EXPECT_EQ(w->geometry(), QRect(5, 200 - 110, 200, 100));
}

TEST_F(WindowWidgets, WindowsOfDestroyedHandlesHaveNoWidget)
{
    HWND client = 0;
    HWND frame = make_frame(hab, FCF_TITLEBAR | FCF_MENU, &client);
    ASSERT_TRUE(frame);
    HWND menu = WinWindowFromID(frame, FID_MENU);
    // A QPointer turns null when its object is deleted. The test can thus tell a widget that is
    // really gone from one that has merely lost its handle.
    QPointer<QWidget> frame_widget = widget_for(frame), client_widget = widget_for(client);
    ASSERT_TRUE(frame_widget && client_widget && widget_for(menu));
    WinDestroyWindow(frame);
    EXPECT_EQ(widget_for(frame), nullptr);
    EXPECT_EQ(widget_for(client), nullptr);
    EXPECT_EQ(widget_for(menu), nullptr);
    EXPECT_TRUE(frame_widget.isNull());
    EXPECT_TRUE(client_widget.isNull());
}

TEST_F(WindowWidgets, ALaterConnectionRunsOnTheSameApplication)
{
    // Qt allows one application object per process, so the second connection has to find and use
    // this one.
    QCoreApplication* app = QCoreApplication::instance();
    ASSERT_TRUE(app);
    HWND client = 0;
    QPointer<QWidget> old = widget_for(make_frame(hab, FCF_TITLEBAR, &client));
    ASSERT_TRUE(old);
    // The queue belongs to the connection and is destroyed before it.
    ASSERT_TRUE(WinDestroyMsgQueue(hmq));
    ASSERT_TRUE(WinTerminate(hab));
    EXPECT_TRUE(old.isNull()); // the windows went with the connection
    // The new handles go into the fixture's own members, so that later users of hab and hmq get
    // the live connection and not the ended one.
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    EXPECT_EQ(QCoreApplication::instance(), app);
    HWND frame = make_frame(hab, FCF_TITLEBAR, &client);
    EXPECT_TRUE(widget_for(frame));
}

} // namespace
} // namespace qt_tests
