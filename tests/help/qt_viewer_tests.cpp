// The help window on Qt, offscreen: opened by the program's help commands on the
// real Qt backend, beside the main window and not modal, with contents, index,
// links and Back.
#include "help_fixture.h"

#include "app/pmapp.h"
#include "dialogs/help.h"
#include "mainwindow/main_window.h"
#include "platform/qt/qt_backend.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/program_state.h"
#include "tests/harness/script.h"

#include <pm/pm.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

using help_tests::LibraryDir;

namespace {

// Runs during static initialisation, ahead of SetUp, because Qt reads the variable when the
// application object is made. The 0 keeps a platform already set in the environment, so a run can
// still be watched on a real display.
const bool offscreen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

// The low half of mp1 carries the command id, which goes straight to HelpCommand; other messages
// take the default path.
MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_COMMAND) {
        HelpCommand(SHORT1FROMMP(mp1));
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Hidden windows are among the top-level widgets too, so a non-null answer means that the window
// exists, not that it is visible. Null means it was not made yet or is gone.
QWidget* help_window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("quorvellHelpWindow"))
            return w;
    return nullptr;
}

// Gives each test its own queue, main window and help instance. Menu commands travel as posted
// messages from command() through client_proc to HelpCommand, and the tests read the outcome from
// the Qt widgets, found by object name.
class HelpWindowTest : public harness::ProgramStateTest {
protected:
    void SetUp() override
    {
        harness::ProgramStateTest::SetUp();
        ASSERT_TRUE(offscreen);
        pm::qt::install_backend();
        PMApp::hab = WinInitialize(0);
        ASSERT_NE(PMApp::hab, 0u);
        PMApp::hmq = WinCreateMsgQueue(PMApp::hab, 0);
        ASSERT_TRUE(WinRegisterClass(PMApp::hab, "HelpWindowClient", client_proc, 0, 0));
        ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
        // The last argument receives the client window, so hwndFrm holds the client here, and
        // frame holds the returned frame window. Commands are posted to hwndFrm because
        // client_proc handles them. Style 0 leaves the window hidden until the next call.
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "HelpWindowClient", "Quorvell", 0, NULLHANDLE, 1, &hwndFrm);
        ASSERT_NE(frame, NULLHANDLE);
        WinSetWindowPos(frame, HWND_TOP, 50, 50, 600, 201, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        // InitHelp comes after the library is on the disk. A test that needs another library
        // destroys the instance, writes its file and calls InitHelp again, in that order.
        dir.put_library(help_tests::full_source);
        InitHelp();
        ASSERT_EQ(fHelpEnabled, 1u);
    }
    void TearDown() override
    {
        DestroyHelpInstance();
        WinDestroyMsgQueue(PMApp::hmq);
        WinTerminate(PMApp::hab);
        PMApp::hab = PMApp::hmq = 0;
        harness::ProgramStateTest::TearDown();
    }
    // Posts the command as a menu would, then dispatches until the queue is empty. WinPeekMsg does
    // not wait as WinGetMsg does, so the loop ends by itself and the command has been handled when
    // this returns.
    void command(USHORT id)
    {
        WinPostMsg(hwndFrm, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        QMSG q;
        while (WinPeekMsg(PMApp::hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
            WinDispatchMsg(PMApp::hab, &q);
    }
    template <class T> T* part(const char* name)
    {
        QWidget* w = help_window();
        return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // A panel's text begins with its title, so the tests tell which panel is up by the start of
    // this string.
    QString shown_text() { return part<QTextBrowser>("helpText")->toPlainText(); }

    HWND frame = NULLHANDLE;
    LibraryDir dir;
};

TEST_F(HelpWindowTest, GeneralHelpOpensTheHelpWindowWithPanel2100)
{
    EXPECT_EQ(help_window(), nullptr) << "no help window before help is asked for";
    command(IDM_GENERALHELP);
    QWidget* w = help_window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvell Help"));
    EXPECT_TRUE(shown_text().startsWith(QStringLiteral("The register window")));
    // Beside the main window, not modal: the program's window goes on working.
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(WinIsWindowEnabled(frame));
}

TEST_F(HelpWindowTest, OpensBesideTheMainWindowAndStaysWhereTheUserPutsIt)
{
    // A small main window near the top left corner, where a window opened at
    // the corner would cover it; there is room beside it.
    const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // Presentation Manager measures y upwards from the bottom of the screen to the window's lower
    // edge. On a screen 800 high this gives y = 559 and a top edge at 760, 40 pixels below the
    // top.
    WinSetWindowPos(frame, HWND_TOP, 0, cy - 201 - 40, 300, 201, SWP_SIZE | SWP_MOVE);
    QWidget* main = pm::qt::widget_for(frame);
    ASSERT_NE(main, nullptr);
    const QRect main_rect = main->window()->frameGeometry();
    command(IDM_GENERALHELP);
    QWidget* w = help_window();
    ASSERT_NE(w, nullptr);
    const QRect screen = w->screen()->availableGeometry();
    const QRect help_rect = w->frameGeometry();
    EXPECT_FALSE(help_rect.intersects(main_rect)) << "help covers the main window";
    EXPECT_TRUE(screen.contains(help_rect));
    EXPECT_GE(help_rect.width(), 360);
    EXPECT_GE(help_rect.height(), 240);

    // Moved by the user, it opens there again the next time.
    w->move(help_rect.topLeft() + QPoint(20, 30));
    const QPoint moved = w->pos();
    // The window is hidden, not deleted, so w stays good and the next command has to show this
    // same widget at the place read back above.
    w->hide();
    command(IDM_HELPCONTENTS);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), moved);
}

TEST_F(HelpWindowTest, KeysInTheHelpWindow)
{
    command(IDM_GENERALHELP);
    QWidget* w = help_window();
    ASSERT_NE(w, nullptr);
    QWidget* text = part<QTextBrowser>("helpText");
    ASSERT_NE(text, nullptr);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_F1);
    EXPECT_TRUE(shown_text().startsWith(QStringLiteral("Using Help"))) << "F1 is help on the help window";
    QTest::keyClick(text, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(shown_text().startsWith(QStringLiteral("The register window"))) << "Alt+Left goes back";
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible()) << "Escape closes the help window";
    EXPECT_TRUE(WinIsWindow(PMApp::hab, frame));
    command(IDM_GENERALHELP);
    ASSERT_TRUE(w->isVisible());
    text->setFocus();
    QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible()) << "Ctrl+W, the desktop's Close key, closes it too";
}

TEST_F(HelpWindowTest, ContentsAndIndexListTheLibrary)
{
    command(IDM_HELPCONTENTS);
    auto* contents = part<QTreeWidget>("helpContents");
    auto* index = part<QListWidget>("helpIndex");
    auto* tabs = part<QTabWidget>("helpTabs");
    ASSERT_TRUE(contents && index && tabs);
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_EQ(contents->topLevelItemCount(), 2);
    EXPECT_EQ(contents->topLevelItem(0)->text(0), QStringLiteral("The register window"));
    ASSERT_EQ(contents->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(contents->topLevelItem(0)->child(0)->text(0), QStringLiteral("The pop-up menu"));
    ASSERT_EQ(index->count(), 3);
    EXPECT_EQ(index->item(0)->text(), QStringLiteral("Adding"));

    command(IDM_HELPINDEX);
    EXPECT_EQ(tabs->currentIndex(), 1);
    // Emitting the signal runs the handler a click would, without the row having to be laid out or
    // in view.
    emit index->itemClicked(index->item(1)); // "Pop-up menu"
    EXPECT_TRUE(shown_text().startsWith(QStringLiteral("The pop-up menu")));
}

// A library at the limits of the index, the contents and a panel's size opens
// its window and lists it whole: the lists are filled in one step each.
TEST_F(HelpWindowTest, ALibraryAtTheLimitsIsShownWhole)
{
    DestroyHelpInstance();
    help_tests::LibraryShape shape;
    shape.panels = 20000;
    shape.index = pm::help::library_max_index;
    shape.first_blocks = pm::help::panel_max_blocks;
    shape.first_spans = pm::help::panel_max_spans;
    dir.put("QUORVELL.HLP", help_tests::encoded(help_tests::shaped_library(shape)));
    InitHelp();
    ASSERT_EQ(fHelpEnabled, 1u);
    command(IDM_HELPINDEX);
    auto* contents = part<QTreeWidget>("helpContents");
    auto* index = part<QListWidget>("helpIndex");
    ASSERT_TRUE(contents && index);
    EXPECT_EQ(contents->topLevelItemCount(), 10000) << "every other panel is a level below";
    EXPECT_EQ(index->count(), static_cast<int>(pm::help::library_max_index));

    // The last index entry leads to its panel, and its contents line is chosen.
    QListWidgetItem* last = index->item(index->count() - 1);
    ASSERT_NE(last, nullptr);
    // Terms are numbered from 100000, so the last of n entries is 100000 + n - 1: for n = 3, Term
    // 100002.
    EXPECT_EQ(last->text(), QStringLiteral("Term %1").arg(100000 + pm::help::library_max_index - 1));
    emit index->itemClicked(last);
    // The entries go round the panels in turn, and panels are numbered from 1: with 20000 panels,
    // entry 19999 leads to panel 20000 and entry 20000 to panel 1 again.
    const int panel = static_cast<int>((pm::help::library_max_index - 1) % shape.panels + 1);
    EXPECT_TRUE(shown_text().startsWith(QStringLiteral("Panel %1").arg(panel)));
    ASSERT_NE(contents->currentItem(), nullptr);
    EXPECT_EQ(contents->currentItem()->text(0), QStringLiteral("Panel %1").arg(panel));

    // The largest panel is shown with all its text.
    emit contents->itemClicked(contents->topLevelItem(0), 0);
    EXPECT_TRUE(shown_text().startsWith(QStringLiteral("Panel 1")));
    EXPECT_GE(shown_text().size(), static_cast<int>(pm::help::panel_max_spans * 8));
}

TEST_F(HelpWindowTest, LinksAndBackMoveBetweenPanels)
{
    command(IDM_GENERALHELP);
    auto* text = part<QTextBrowser>("helpText");
    auto* back = part<QPushButton>("helpBack");
    ASSERT_TRUE(text && back);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(text->toHtml().contains(QStringLiteral("panel:902")));
    emit text->anchorClicked(QUrl(QStringLiteral("panel:2200")));
    EXPECT_TRUE(shown_text().startsWith(QStringLiteral("Adding entries")));
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_TRUE(shown_text().startsWith(QStringLiteral("The register window")));
    EXPECT_FALSE(back->isEnabled());
}

TEST_F(HelpWindowTest, CodePage437TextIsShownAsUnicode)
{
    DestroyHelpInstance();
    // The doubled backslashes leave \xFB and \x9B as escapes for the help source to turn into
    // bytes. In code page 437 byte FB is the square root sign, U+221A, and 9B the cent sign,
    // U+00A2.
    dir.put_library(".panel 7 Cleared \\xFB mark\ntext \\x9B\n");
    InitHelp();
    // Asks for panel 7 by its number. The message is sent, not posted, so the panel is up when the
    // call returns.
    WinSendMsg(hwndHelpInstance, HM_DISPLAY_HELP, MPFROMSHORT(7), MPFROMSHORT(HM_RESOURCEID));
    EXPECT_TRUE(shown_text().startsWith(QString::fromUtf8("Cleared \u221A mark")));
    EXPECT_TRUE(shown_text().contains(QString::fromUtf8("text \u00A2")));
}

TEST_F(HelpWindowTest, UsingHelpAndClosingWithTheInstance)
{
    command(IDM_USINGHELP);
    EXPECT_TRUE(shown_text().startsWith(QStringLiteral("Using Help")));
    ASSERT_NE(help_window(), nullptr);
    DestroyHelpInstance();
    // Looked up afresh, as the old pointer may be dead: deleting the window and hiding it are both
    // accepted.
    QWidget* w = help_window();
    EXPECT_TRUE(w == nullptr || !w->isVisible());
}

// The product dialog is system-modal: while it is up the help window takes no
// input either, and afterwards it works as before, its focus where it was.
TEST_F(HelpWindowTest, TakesNoInputWhileASystemModalDialogIsUp)
{
    command(IDM_GENERALHELP);
    QWidget* w = help_window();
    ASSERT_NE(w, nullptr);
    auto* tabs = part<QTabWidget>("helpTabs");
    ASSERT_NE(tabs, nullptr);
    const int tab = tabs->currentIndex();
    QWidget* focus_before = w->focusWidget();
    bool held = false;
    harness::Script user;
    // The step runs while WinDlgBox below is in its own message loop; the locals it captures
    // outlive that call.
    user.then("try the help window, then close the dialog", [&] {
        held = !w->isEnabled();
        // A click on another tab of the help window does nothing now.
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect((tab + 1) % tabs->count()).center());
        // Posted, so that this step finishes before the dialog handles OK and WinDlgBox returns.
        WinPostMsg(WinQueryActiveWindow(HWND_DESKTOP), WM_COMMAND, MPFROMSHORT(DID_OK),
            MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    });
    WinDlgBox(HWND_DESKTOP, frame, WinDefDlgProc, NULLHANDLE, IDD_PRODUCT, nullptr);
    EXPECT_TRUE(user.done()) << user.pending();
    EXPECT_TRUE(held);
    EXPECT_EQ(tabs->currentIndex(), tab);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->focusWidget(), focus_before);
    QTabBar* bar = tabs->tabBar();
    // The same click now has to change the tab, which also shows that the earlier one was well
    // aimed and was held off by the dialog.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect((tab + 1) % tabs->count()).center());
    EXPECT_NE(tabs->currentIndex(), tab) << "the help window works again";
}

} // namespace
