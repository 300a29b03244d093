// Menus as Qt menus: the menu bar of menu 1, item attributes, opening and
// choosing, and the pop-up menu 55.
#include "qt_session.h"

#include "platform/qt/qt_backend.h"
#include "resources/quorvell_ids.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace qt_tests {
namespace {

using pm::qt::widget_for;

QStringList texts(const QWidget* menu)
{
    QStringList list;
    for (QAction* a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

QAction* action_for(const QWidget* menu, uint id)
{
    for (QAction* a : menu->actions()) {
        if (a->menu())
            if (QAction* found = action_for(a->menu(), id))
                return found;
        if (!a->isSeparator() && !a->menu() && a->data().toUInt() == id)
            return a;
    }
    return nullptr;
}

class Menus : public QtSession {
protected:
    void SetUp() override
    {
        QtSession::SetUp();
        frame = make_frame(hab, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MENU, &client);
        ASSERT_TRUE(frame);
        menu = WinWindowFromID(frame, FID_MENU);
        bar = qobject_cast<QMenuBar*>(widget_for(menu));
        ASSERT_TRUE(bar);
    }

    HWND frame = 0, client = 0, menu = 0;
    QMenuBar* bar = nullptr;
};

TEST_F(Menus, FrameShowsMenuOneAsAMenuBar)
{
    EXPECT_EQ(bar->parentWidget(), widget_for(frame));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(texts(bar), (QStringList{"&File", "&Update", "&Search", "&Help"}));
    QMenu* file = bar->actions().value(0)->menu();
    ASSERT_TRUE(file);
    EXPECT_EQ(texts(file),
        (QStringList{"&New", "&Open...", "&Save\tCtrl+S", "Save &as...", "-", "&Print...", "-", "E&xit..."}));
    // The key texts are only shown; the accelerator table does the work.
    EXPECT_TRUE(action_for(bar, IDM_SAVE)->shortcut().isEmpty());

    // The bar lies along the top of the frame, the client below it.
    RECTL frame_rect{};
    WinQueryWindowRect(frame, &frame_rect);
    SWP bar_pos{};
    WinQueryWindowPos(menu, &bar_pos);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, frame_rect.xRight, bar_pos.cy));
    EXPECT_EQ(widget_for(client)->geometry().top(), bar_pos.cy);
}

TEST_F(Menus, ItemAttributesAreMirroredInTheActions)
{
    QAction* save = action_for(bar, IDM_SAVE);
    QAction* reconcile = action_for(bar, IDM_RECONCILE);
    ASSERT_TRUE(save && reconcile);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(reconcile->isChecked());

    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_SAVE, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_RECONCILE, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
    EXPECT_EQ(action_for(bar, IDM_SAVE), save); // the same action, updated
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(reconcile->isChecked());

    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_SAVE, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_RECONCILE, TRUE), MPFROM2SHORT(MIA_CHECKED, 0));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(reconcile->isChecked());

    char text[64] = "~Save all\tCtrl+S";
    WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(103), MPFROMP(text));
    EXPECT_EQ(action_for(bar, IDM_SAVE)->text(), QStringLiteral("&Save all\tCtrl+S"));
}

TEST_F(Menus, OpeningASubmenuSendsInitMenuForTheBarThenTheSubmenu)
{
    QMenu* update = bar->actions().value(1)->menu();
    ASSERT_TRUE(update);
    update->popup(QPoint(10, 10));
    EXPECT_TRUE(update->isVisible());
    auto init = recorded_of(client, WM_INITMENU);
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(HWNDFROMMP(init[0].mp2), menu);
    EXPECT_EQ(SHORT1FROMMP(init[1].mp1), 200);
    HWND update_window = HWNDFROMMP(init[1].mp2);
    EXPECT_EQ(widget_for(update_window), update);
    update->hide();
}

TEST_F(Menus, ChoosingAnItemPostsItsCommandToTheClient)
{
    QAction* add = action_for(bar, IDM_ADD);
    ASSERT_TRUE(add);
    add->trigger();
    pump_posted(client);
    auto commands = recorded_of(client, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 201);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_MENU);

    // A disabled item gives no command, even when Qt were to trigger it.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(IDM_ADD, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    add->trigger();
    pump_posted(client);
    EXPECT_EQ(recorded_of(client, WM_COMMAND).size(), 1u);
}

TEST_F(Menus, PopupMenuOpensAtThePointAndPostsItsCommand)
{
    // Loaded as the client's child, or as an object window as the program does
    // when the client had not loaded it.
    for (HWND parent : {client, HWND(HWND_OBJECT)}) {
        recorded().clear();
        HWND popup = WinLoadMenu(parent, 0, ID_POPUPMENU);
        ASSERT_TRUE(popup);
        auto* qt_menu = qobject_cast<QMenu*>(widget_for(popup));
        ASSERT_TRUE(qt_menu);
        EXPECT_FALSE(qt_menu->isVisible());
        // Near the top of the client, so that Qt need not move the menu to keep it
        // on the screen.
        RECTL rc{};
        WinQueryWindowRect(client, &rc);
        POINTL at{20, rc.yTop - 10};
        ASSERT_TRUE(
            WinPopupMenu(client, client, popup, at.x, at.y, 0, PU_MOUSEBUTTON1 | PU_MOUSEBUTTON2 | PU_KEYBOARD));
        EXPECT_TRUE(qt_menu->isVisible());
        EXPECT_EQ(texts(qt_menu).value(0), QStringLiteral("&Add Record..."));
        auto init = recorded_of(client, WM_INITMENU);
        ASSERT_EQ(init.size(), 1u) << parent;
        EXPECT_EQ(HWNDFROMMP(init[0].mp2), popup);

        // The point on the screen, in Qt's frame.
        WinMapWindowPoints(client, HWND_DESKTOP, &at, 1);
        QPoint expected(at.x, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1 - at.y);
        EXPECT_LE((qt_menu->pos() - expected).manhattanLength(), 1);

        QAction* toggle = action_for(qt_menu, IDM_TOGGLECLEARED);
        ASSERT_TRUE(toggle);
        toggle->trigger();
        qt_menu->hide();
        pump_posted(client);
        auto commands = recorded_of(client, WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 56);
        WinDestroyWindow(popup);
        EXPECT_EQ(widget_for(popup), nullptr);
    }
}

TEST_F(Menus, AltAndAMnemonicIsLeftToTheMenuBar)
{
    WinSetFocus(HWND_DESKTOP, client);
    ASSERT_TRUE(pump_until([] { return QApplication::activeWindow() != nullptr; }));
    QTest::keyClick(widget_for(client), Qt::Key_F, Qt::AltModifier);
    pump_posted(client);
    // Qt's menu bar took it and opened the File menu; the window manager saw no key.
    EXPECT_TRUE(keys_of(client).empty());
    QMenu* file = bar->actions().value(0)->menu();
    EXPECT_TRUE(pump_until([&] { return file->isVisible(); }));
    file->hide();
    // Alt and a letter that no menu shows goes to the window manager.
    QTest::keyClick(widget_for(client), Qt::Key_Q, Qt::AltModifier);
    pump_posted(client);
    EXPECT_EQ(keys_of(client).size(), 1u);
    if (QWidget* open = QApplication::activePopupWidget())
        open->hide();
}

} // namespace
} // namespace qt_tests
