// The program on the real Qt half as assistive technology reads it: the role
// and name of every control of the entry, find and product dialogs, the
// register view as one table of all entries with one-line column titles (and
// what it tells readers as its cursor moves and its rows change), and menu
// items named without their key text.
#include "tests/harness/program_fixture.h"

#include "mainwindow/main_window.h"
#include "platform/qt/accessible_register.h"
#include "platform/qt/container_pane.h"
#include "platform/qt/container_view.h"
#include "platform/qt/qt_backend.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/script.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace program;
using harness::Driver;

namespace {

// Switches the program to the real Qt half once the base fixture is set up, so the tests below
// read real widgets through their accessible interfaces.
class AccessibilityTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        use_qt(true);
    }
};

// Goes from window handle to widget to accessible interface. A handle without a widget gives null,
// so callers assert on the result before they use it where a missing control is a possible
// outcome.
QAccessibleInterface* interface_of(HWND hwnd)
{
    QWidget* w = pm::qt::widget_for(hwnd);
    return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

// One row of a dialog's table. Id 0 stands for the dialog itself and has to be the first row; the
// rows after it follow the order of the dialog's children.
struct Expected {
    ULONG id;
    QAccessible::Role role;
    const char* name;
};

// Roles are compared as words so that a failure is readable. A role used in an Expected table
// needs its own case here: roles that fall to the default share one string and would compare
// equal.
const char* role_name(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Dialog:
        return "Dialog";
    case QAccessible::Window:
        return "Window";
    case QAccessible::PushButton:
        return "PushButton";
    case QAccessible::RadioButton:
        return "RadioButton";
    case QAccessible::CheckBox:
        return "CheckBox";
    case QAccessible::EditableText:
        return "EditableText";
    case QAccessible::SpinBox:
        return "SpinBox";
    case QAccessible::StaticText:
        return "StaticText";
    case QAccessible::Grouping:
        return "Grouping";
    case QAccessible::Graphic:
        return "Graphic";
    case QAccessible::Table:
        return "Table";
    case QAccessible::Client:
        return "Client (a filler)";
    default:
        return "another role";
    }
}

// Every control of the active dialog, by id, against the table; then the
// dialog's own children as a reader walks them: one per control, each with a
// name, none a filler, in the table's order (the template's, which Tab follows).
void expect_controls(const std::vector<Expected>& table)
{
    // The dialog has to be active already, so callers wait with dialog_up first. Ids are looked up
    // inside this dialog because the same number can name another control elsewhere: 102 is a
    // label in both the entry and the find dialog.
    HWND dialog = harness::active_window();
    for (const Expected& e : table) {
        SCOPED_TRACE("control " + std::to_string(e.id));
        QAccessibleInterface* iface = e.id == 0 ? interface_of(dialog) : interface_of(WinWindowFromID(dialog, e.id));
        // An ASSERT in this void helper leaves just the helper; the calling test goes on with its
        // next step.
        ASSERT_NE(iface, nullptr);
        EXPECT_STREQ(role_name(iface->role()), role_name(e.role));
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), e.name);
    }
    QAccessibleInterface* top = interface_of(dialog);
    ASSERT_NE(top, nullptr);
    // The first row is the dialog, not a child, hence the minus one: the entry dialog's 20 rows
    // mean 19 children.
    EXPECT_EQ(top->childCount(), static_cast<int>(table.size()) - 1);
    for (int i = 0; i < top->childCount(); ++i) {
        QAccessibleInterface* child = top->child(i);
        ASSERT_NE(child, nullptr);
        SCOPED_TRACE("child " + std::to_string(i) + " " + child->text(QAccessible::Name).toStdString());
        EXPECT_NE(child->role(), QAccessible::Client);
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty());
        // Child i belongs to row i + 1, as row 0 is the dialog. The bound keeps a surplus child
        // from reading past the table; the count check above has already reported it.
        if (i + 1 < static_cast<int>(table.size())) {
            EXPECT_STREQ(role_name(child->role()), role_name(table[i + 1].role)) << "out of the template's order";
            EXPECT_EQ(child->text(QAccessible::Name).toStdString(), table[i + 1].name) << "out of the template's order";
        }
        // A control is a leaf to a reader: the inner field of a spin box, for instance, must not
        // show up as a child. The two checks after this one make sure that walking down, by index
        // and back up agree.
        EXPECT_EQ(child->childCount(), 0);
        EXPECT_EQ(top->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), top);
    }
}

// Waits until the active window carries this title, which also labels the wait. The result is
// returned rather than asserted so that the test itself can stop when the dialog does not come up.
bool dialog_up(Driver& d, const char* title)
{
    return d.wait([title] { return harness::active_title_is(title); }, title);
}

} // namespace

TEST_F(AccessibilityTest, EveryControlOfTheEntryDialogHasItsRoleAndName)
{
    // The test is a script: act runs a step in the program, while wait and settle let the program
    // catch up between steps. That is why the effect of a key press is checked in a later act than
    // the one that presses it.
    run([this](Driver& d) {
        d.act([] { press(VK_INSERT); });
        ASSERT_TRUE(dialog_up(d, "Add Record..."));
        d.act([] {
            expect_controls({
                {0, QAccessible::Dialog, "Add Record..."},
                {IDC_CHECKNUMBER_LABEL, QAccessible::StaticText, "Check Number"},
                {IDC_DATE_LABEL, QAccessible::StaticText, "Date"},
                {IDC_DESCRIPTION_LABEL, QAccessible::StaticText, "Description"},
                {IDC_AMOUNT_LABEL, QAccessible::StaticText, "Amount of"},
                {IDC_TRANSACTION_LABEL, QAccessible::StaticText, "Transaction"},
                {IDC_TYPE_GROUP, QAccessible::Grouping, "Type of Transaction"},
                {IDC_DOLLAR_LABEL, QAccessible::StaticText, "$"},
                // A field is named by the text on its line, to its left: not by
                // the "$" just before it in the template, which is a unit mark.
                {IDC_CHECKNUMBER, QAccessible::EditableText, "Check Number"},
                {IDC_MONTH, QAccessible::SpinBox, "Date"},
                {IDC_DAY, QAccessible::SpinBox, "Date"},
                {IDC_YEAR, QAccessible::SpinBox, "Date"},
                {IDC_DESCRIPTION, QAccessible::EditableText, "Description"},
                {IDC_DOLLARS, QAccessible::SpinBox, "Amount of Transaction"},
                {IDC_CENTS, QAccessible::SpinBox, "Amount of Transaction"},
                {IDC_PAYMENT, QAccessible::RadioButton, "Payment"},
                {IDC_DEPOSIT, QAccessible::RadioButton, "Deposit"},
                {IDC_CLEARED, QAccessible::CheckBox, "Cleared"},
                {DID_OK, QAccessible::PushButton, "Add"},
                {DID_CANCEL, QAccessible::PushButton, "Done"},
            });
        });
        d.act([this] {
            // The type is one choice of two, with its state; a spin field tells
            // its value and range, and its field, which has the focus when the
            // control has, is the same spin box.
            QAccessibleInterface* payment = interface_of(item(IDC_PAYMENT));
            QAccessibleInterface* deposit = interface_of(item(IDC_DEPOSIT));
            // Payment is the choice a new entry starts with, so it is checked before any key has
            // touched the type.
            EXPECT_TRUE(payment->state().checkable);
            EXPECT_TRUE(payment->state().checked);
            EXPECT_FALSE(deposit->state().checked);
            QAccessibleInterface* month = interface_of(item(IDC_MONTH));
            // Asserted because the next lines call through the pointer; a control without a value
            // interface ends this step here.
            ASSERT_NE(month->valueInterface(), nullptr);
            EXPECT_EQ(month->valueInterface()->minimumValue().toInt(), 1);
            EXPECT_EQ(month->valueInterface()->maximumValue().toInt(), 12);
            // The month the dialog opens with is not fixed by this test, so the spoken text is
            // compared with whatever number the value interface reports.
            const int value = month->valueInterface()->currentValue().toInt();
            EXPECT_EQ(month->text(QAccessible::Value), QString::number(value));
            press(VK_TAB); // to the month
        });
        d.settle();
        d.act([this] {
            // Qt's own focus widget is asked here, not the control's handle, because the field
            // inside the spin box is what takes the keys. Its interface has to present itself as
            // the named spin box.
            QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->role(), QAccessible::SpinBox);
            EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("Date"));
            EXPECT_TRUE(focused->state().focused);
            // The parent must be the dialog directly, so a reader does not meet a second, nested
            // control around the field.
            EXPECT_EQ(focused->parent(), interface_of(harness::active_window()));
            press(VK_TAB);  // to the day
            press(VK_TAB);  // to the year
            press(VK_TAB);  // to the description
            press(VK_TAB);  // to the dollars
            press(VK_TAB);  // to the cents
            press(VK_TAB);  // to the type
            // The two radio buttons are one Tab stop, so the arrow key, not another Tab, moves the
            // choice from Payment to Deposit.
            press(VK_DOWN); // Deposit
        });
        d.settle();
        d.act([this] {
            // Both states are read, since choosing Deposit must also take the mark off Payment.
            EXPECT_TRUE(interface_of(item(IDC_DEPOSIT))->state().checked);
            EXPECT_FALSE(interface_of(item(IDC_PAYMENT))->state().checked);
            press(VK_ESC);
        });
        // The test ends only after the main window is active again, so the dialog is not left open
        // behind it.
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
    });
}

TEST_F(AccessibilityTest, EveryControlOfTheFindDialogHasItsRoleAndName)
{
    run([this](Driver& d) {
        // Find is opened by its command id instead of a key, so this test does not depend on an
        // accelerator.
        d.act([this] { command(IDM_FIND); });
        ASSERT_TRUE(dialog_up(d, "Find..."));
        d.act([] {
            // The two note lines close the table although their ids are 101 and 55: the order is
            // that of the template, not of the numbers. The 14 rows stand for the dialog and its
            // 13 children.
            expect_controls({
                {0, QAccessible::Dialog, "Find..."},
                {IDC_FINDTEXT_LABEL, QAccessible::StaticText, "Text to find"},
                {IDC_SEARCH_GROUP, QAccessible::Grouping, "Search"},
                {IDC_DIRECTION_GROUP, QAccessible::Grouping, "Direction"},
                {IDC_FINDTEXT, QAccessible::EditableText, "Text to find"},
                {IDC_FROMCURSOR, QAccessible::RadioButton, "From Cursor"},
                {IDC_ENTIREREGISTER, QAccessible::RadioButton, "Entire Register"},
                {IDC_FORWARD, QAccessible::RadioButton, "Forward"},
                {IDC_BACKWARD, QAccessible::RadioButton, "Backward"},
                {IDC_CASESENSITIVE, QAccessible::CheckBox, "Case Sensitive"},
                {DID_OK, QAccessible::PushButton, "OK"},
                {DID_CANCEL, QAccessible::PushButton, "Cancel"},
                {IDC_FINDNOTE_LINE1, QAccessible::StaticText, "Note: Both the Check Number and the"},
                {IDC_FINDNOTE_LINE2, QAccessible::StaticText, "Description fields will be searched."},
            });
            press(VK_ESC);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
    });
}

TEST_F(AccessibilityTest, EveryControlOfTheProductDialogHasItsRoleAndName)
{
    run([this](Driver& d) {
        d.act([this] { command(IDM_PRODUCTINFO); });
        // The same string serves three times: to wait for the dialog, as the dialog's name and as
        // the logo's name, because a bitmap has no text of its own to be read.
        const char* title = "Quorvell - Personal Checkbook Register, Version 1.0";
        ASSERT_TRUE(dialog_up(d, title));
        d.act([title] {
            expect_controls({
                {0, QAccessible::Dialog, title}, {DID_OK, QAccessible::PushButton, "OK"},
                {IDC_PRODUCTLOGO, QAccessible::Graphic, title}, // the logo is the product's
            });
            press(VK_ESC);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
    });
}

namespace {

// Counts the interfaces of a subtree that have a role.
int count_role(QAccessibleInterface* iface, QAccessible::Role role, int depth = 0)
{
    // A missing child counts as nothing, and the depth limit bounds the walk: levels 0 to 12 are
    // visited, deeper ones are ignored.
    if (!iface || depth > 12)
        return 0;
    // The node is counted before the test for a table, so a table adds itself even though its
    // cells are not walked.
    int n = iface->role() == role ? 1 : 0;
    if (iface->role() == QAccessible::Table)
        return n; // a table's children are its cells
    for (int i = 0; i < iface->childCount(); ++i)
        n += count_role(iface->child(i), role, depth + 1);
    return n;
}

} // namespace

TEST_F(AccessibilityTest, TheRegisterViewIsOneTableOfEveryEntryWithOneLineTitles)
{
    run([this](Driver& d) {
        d.act([] { press(VK_INSERT); });
        ASSERT_TRUE(dialog_up(d, "Add Record..."));
        // The later date is posted first on purpose: the rows checked below must come out by date,
        // not in the order of entry. The last two arguments are the deposit and cleared flags, so
        // Rent is a cleared payment and Pay an open deposit.
        d.act([] {
            post_entry("101", 3, 15, 26, "Rent", 500, 25, false, true);
            post_entry("", 3, 1, 26, "Pay", 1200, 0, true, false);
        });
        // Posting does not mean the entries are there yet, so the test waits for both before it
        // closes the dialog.
        ASSERT_TRUE(d.wait([] { return entries().size() == 2; }, "two entries"));
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
        d.settle();
        d.act([this] {
            QAccessibleInterface* main = interface_of(frame);
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(main->role(), QAccessible::Window);
            // The expected name is read from the window at run time, so this check holds whatever
            // the title bar shows at the moment.
            EXPECT_EQ(main->text(QAccessible::Name).toStdString(), harness::window_title(frame));
            // One table for both panes, and no filler anywhere on the way to it.
            EXPECT_EQ(count_role(main, QAccessible::Table), 1);
            EXPECT_EQ(count_role(main, QAccessible::Client), 0);
            // Nor are the panes tables of their own, should a reader come to them.
            auto* view = dynamic_cast<pm::qt::ContainerView*>(pm::qt::widget_for(hwndCnr));
            ASSERT_NE(view, nullptr);
            // The view is drawn as two panes side by side. If a reader reached one as a table, it
            // would find part of the columns and take it for the whole register.
            const QWidget* panes[] = {view->left_pane(), view->right_pane()};
            for (const QWidget* pane : panes) {
                // The cast is needed because Qt's query takes a non-const object; the pane is not
                // changed.
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(pane));
                ASSERT_NE(iface, nullptr);
                EXPECT_NE(iface->role(), QAccessible::Table);
                EXPECT_EQ(iface->tableInterface(), nullptr);
            }

            QAccessibleInterface* table = interface_of(hwndCnr);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->role(), QAccessible::Table);
            EXPECT_FALSE(table->text(QAccessible::Name).isEmpty());
            QAccessibleTableInterface* t = table->tableInterface();
            ASSERT_NE(t, nullptr);
            // Both sizes are asserted, not just expected, because the loops below index columns
            // and rows by these numbers.
            ASSERT_EQ(t->columnCount(), 7);
            ASSERT_EQ(t->rowCount(), 2);
            const QStringList titles = {
                "Check Number", "Date", "Description", "Payment", QString(QChar(0x221A)), "Deposit", "Balance"};
            // The column titles are the table's first seven children, so child(c) is the header of
            // column c. They are compared whole, which also rules out a line break inside a title.
            for (int c = 0; c < 7; ++c) {
                EXPECT_EQ(t->columnDescription(c), titles[c]);
                QAccessibleInterface* header = table->child(c);
                ASSERT_NE(header, nullptr);
                EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
                EXPECT_EQ(header->text(QAccessible::Name), titles[c]);
            }
            // The rows in date order, as the register shows them.
            const std::vector<std::vector<std::string>> rows = {
                {" ", "3/1/26", "Pay", " ", " ", "$1,200.00", "$1,200.00"},
                {"101", "3/15/26", "Rent", "$500.25", "\u221A", " ", "$699.75"},
            };
            // An empty field is read as a single blank, not as an empty name. The balances follow
            // the date order: 1200.00 after Pay, then 1200.00 - 500.25 = 699.75 after Rent.
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 7; ++c) {
                    SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
                    QAccessibleInterface* cell = t->cellAt(r, c);
                    ASSERT_NE(cell, nullptr);
                    EXPECT_EQ(cell->role(), QAccessible::Cell);
                    EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), rows[r][c]);
                    // Cells are numbered row by row behind the seven titles: row 1, column 6 is
                    // child 7 + 7 + 6 = 20, the last of 21.
                    EXPECT_EQ(table->indexOfChild(cell), 7 + r * 7 + c);
                    // The very same interface object is expected from child and cellAt, not just
                    // an equal one, so a reader can recognize a cell it has met before.
                    EXPECT_EQ(table->child(7 + r * 7 + c), cell);
                    EXPECT_EQ(cell->parent(), table);
                    EXPECT_FALSE(cell->rect().isEmpty());
                    ASSERT_NE(cell->tableCellInterface(), nullptr);
                    // value(0) yields null for an empty list, so a cell without a header fails the
                    // comparison instead of crashing the test.
                    EXPECT_EQ(cell->tableCellInterface()->columnHeaderCells().value(0), table->child(c));
                }
            EXPECT_EQ(table->childCount(), 7 + 2 * 7);
            // Checked before the selection is made, so the result after it can come only from
            // select.
            EXPECT_EQ(t->selectedRowCount(), 0);
            select(entries()[1]);
        });
        d.settle();
        d.act([] {
            QAccessibleTableInterface* t = interface_of(hwndCnr)->tableInterface();
            // The exact list is compared, so a second selected row would fail too. The cell states
            // must agree with it: a cell in row 1 is selected, its neighbour in row 0 is not.
            EXPECT_EQ(t->selectedRows(), QList<int>{1});
            EXPECT_TRUE(t->cellAt(1, 2)->state().selected);
            EXPECT_FALSE(t->cellAt(0, 2)->state().selected);
        });
    });
}

namespace {

// What a reader would be told, while the test listens as one.
struct ReaderEvent {
    QAccessible::Event type;
    QAccessible::Role role;
    std::string name;
    int row;
};
// Shared by record_event, ListeningReader and last_of. It keeps growing while a reader listens,
// until a test clears it.
std::vector<ReaderEvent> reader_events;

void record_event(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    // An event may come without an interface; it is still recorded, with no role and an empty
    // name, so the order of events stays complete.
    ReaderEvent seen{event->type(), iface ? iface->role() : QAccessible::NoRole,
        iface ? iface->text(QAccessible::Name).toStdString() : std::string(), -1};
    if (iface && iface->tableCellInterface())
        seen.row = iface->tableCellInterface()->rowIndex();
    reader_events.push_back(seen);
}

// Offscreen there is no reader for QAccessible to tell: the test hears the news
// instead.
class ListeningReader {
public:
    // Old events are dropped before the sink is set, so the list starts with the first news this
    // reader hears. The sink and the list are shared, so one reader at a time can exist.
    ListeningReader()
    {
        reader_events.clear();
        pm::qt::set_news_sink(record_event);
    }
    // Removing the sink here ends the recording even when a failed assertion leaves the test
    // early.
    ~ListeningReader() { pm::qt::set_news_sink(nullptr); }
};

// Searches from the newest event back. The result points into reader_events, so it is valid only
// until the next event is recorded or the list is cleared; a test reads it first and clears
// afterwards.
const ReaderEvent* last_of(QAccessible::Event type)
{
    for (auto it = reader_events.rbegin(); it != reader_events.rend(); ++it)
        if (it->type == type)
            return &*it;
    return nullptr;
}

} // namespace

TEST_F(AccessibilityTest, TheRegisterTellsReadersWhereItsCursorGoesAndWhenItsRowsChange)
{
    run([this](Driver& d) {
        d.act([] { press(VK_INSERT); });
        ASSERT_TRUE(dialog_up(d, "Add Record..."));
        d.act([] {
            post_entry("101", 3, 15, 26, "Rent", 500, 25, false, false);
            post_entry("102", 3, 16, 26, "Food", 20, 0, false, false);
        });
        ASSERT_TRUE(d.wait([] { return entries().size() == 2; }, "two entries"));
        d.act([] { press(VK_ESC); });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
        d.settle();
        // Declared outside the steps because it has to listen across several of them; the steps
        // that create and drop it capture it by reference.
        std::unique_ptr<ListeningReader> reader;
        d.act([&] {
            // The arrow and Delete keys go to the window with the focus, so without this the
            // checks below could fail for a reason that has nothing to do with the news.
            ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), hwndCnr);
            reader = std::make_unique<ListeningReader>();
            press(VK_DOWN); // the cursor to the first entry
        });
        d.settle();
        d.act([] {
            // Moving the cursor may raise several events; the latest focus event is the one a
            // reader ends up on.
            const ReaderEvent* focus = last_of(QAccessible::Focus);
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->role, QAccessible::Cell);
            EXPECT_EQ(focus->row, 0);
            // The cell announced is the first of its row, so its name is the check number.
            EXPECT_EQ(focus->name, "101");
            // Cleared after the checks, since focus points into the list, and before the next key,
            // so the next focus event found cannot be this one.
            reader_events.clear();
            press(VK_DOWN);
        });
        d.settle();
        d.act([] {
            const ReaderEvent* focus = last_of(QAccessible::Focus);
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->row, 1);
            EXPECT_EQ(focus->name, "102");
            reader_events.clear();
            // The cursor stands on the second entry, so 102 is deleted and 101 remains.
            press(VK_DELETE); // Delete Record: one entry fewer
        });
        ASSERT_TRUE(d.wait([] { return entries().size() == 1; }, "one entry"));
        d.settle();
        d.act([&] {
            // The news must come from the table itself rather than a cell, and the table must
            // already report the new row count when a reader asks.
            const ReaderEvent* model = last_of(QAccessible::TableModelChanged);
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->role, QAccessible::Table);
            EXPECT_EQ(interface_of(hwndCnr)->tableInterface()->rowCount(), 1);
            // Stops listening inside the step, before the program shuts down and its windows send
            // news of their own.
            reader.reset();
        });
    });
}

namespace {

// An item's name and its key text, kept apart: the test is about the second not leaking into the
// first.
struct MenuItemSeen {
    std::string name;
    std::string key;
};

std::vector<MenuItemSeen> items_of(QAccessibleInterface* menu)
{
    std::vector<MenuItemSeen> seen;
    // A null menu skips the loop and gives an empty list, which the callers then report as a
    // mismatch or as an empty menu.
    for (int i = 0; menu && i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        // Separators carry no name or key, so they are left out and the indices used below count
        // real items only.
        if (!item || item->role() == QAccessible::Separator)
            continue;
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        seen.push_back(
            {item->text(QAccessible::Name).toStdString(), item->text(QAccessible::Accelerator).toStdString()});
    }
    return seen;
}

// Lets EXPECT_EQ compare single items and whole vectors of them.
bool operator==(const MenuItemSeen& a, const MenuItemSeen& b)
{
    return a.name == b.name && a.key == b.key;
}

// Used by the test framework when a comparison fails: Save would print as "Save" [Ctrl+S].
std::ostream& operator<<(std::ostream& out, const MenuItemSeen& item)
{
    return out << '"' << item.name << "\" [" << item.key << ']';
}

// No item of the menus carries a tab or a mnemonic marker in its name.
void check_menus(const std::vector<QAccessibleInterface*>& menus)
{
    for (std::size_t m = 0; m < menus.size(); ++m) {
        SCOPED_TRACE("menu " + std::to_string(m));
        QAccessibleInterface* menu = menus[m];
        // Stops at the first missing menu, because the lines after it call through the pointer;
        // the trace above tells which one it was.
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
        const std::vector<MenuItemSeen> items = items_of(menu);
        EXPECT_FALSE(items.empty());
        for (const MenuItemSeen& item : items) {
            EXPECT_FALSE(item.name.empty());
            // The tab divides a label from its key text, and the tilde and ampersand mark
            // mnemonics in Presentation Manager and Qt labels; none of them should be read aloud.
            EXPECT_EQ(item.name.find_first_of("\t~&"), std::string::npos) << item;
        }
    }
}

} // namespace

TEST_F(AccessibilityTest, MenuItemsAreNamedWithoutTheirKeyTextWhichIsTheirAccelerator)
{
    run([this](Driver& d) {
        d.act([this] {
            // The menu bar is the frame's child with the standard id FID_MENU; the cast fails with
            // null if that window is not backed by a real Qt menu bar.
            auto* bar = qobject_cast<QMenuBar*>(pm::qt::widget_for(WinWindowFromID(frame, FID_MENU)));
            ASSERT_NE(bar, nullptr);
            QAccessibleInterface* bar_iface = QAccessible::queryAccessibleInterface(bar);
            ASSERT_NE(bar_iface, nullptr);
            EXPECT_EQ(bar_iface->role(), QAccessible::MenuBar);
            EXPECT_EQ(items_of(bar_iface),
                (std::vector<MenuItemSeen>{{"File", ""}, {"Update", ""}, {"Search", ""}, {"Help", ""}}));
            // The first step reaches the File item of the bar, the second the menu that item
            // opens. It can be read without being opened on screen.
            QAccessibleInterface* file = bar_iface->child(0)->child(0);
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(items_of(file),
                (std::vector<MenuItemSeen>{{"New", ""}, {"Open...", ""}, {"Save", "Ctrl+S"}, {"Save as...", ""},
                    {"Print...", ""}, {"Exit...", ""}}));
            QAccessibleInterface* update = bar_iface->child(1)->child(0);
            ASSERT_NE(update, nullptr);
            const std::vector<MenuItemSeen> update_items = items_of(update);
            // At least four, not exactly four: the items checked below are the first ones, and the
            // menu may hold more behind them.
            ASSERT_GE(update_items.size(), 4u);
            EXPECT_EQ(update_items[0], (MenuItemSeen{"Add Record...", "Ins"}));
            EXPECT_EQ(update_items[1], (MenuItemSeen{"Modify Record...", "Enter"}));
            EXPECT_EQ(update_items[2], (MenuItemSeen{"Delete Record", "Del"}));
            EXPECT_EQ(update_items[3], (MenuItemSeen{"Toggle Cleared", "End"}));
            std::vector<QAccessibleInterface*> menus = {
                file, update, bar_iface->child(2)->child(0), bar_iface->child(3)->child(0)};
            check_menus(menus);
            press(VK_F10, KC_SHIFT); // the pop-up menu, as the keyboard opens it
        });
        // The pop-up appears some time after the key, so its visibility is awaited before its
        // items are read.
        ASSERT_TRUE(d.wait([] { return pm::qt::widget_for(hwndPopupMenu)->isVisible(); }, "the pop-up menu"));
        d.act([] {
            QAccessibleInterface* popup = interface_of(hwndPopupMenu);
            ASSERT_NE(popup, nullptr);
            const std::vector<MenuItemSeen> items = items_of(popup);
            ASSERT_FALSE(items.empty());
            EXPECT_EQ(items[0], (MenuItemSeen{"Add Record...", ""})); // the pop-up shows no key texts
            check_menus({popup});
            press(VK_ESC);
        });
        // Waits for the menu to be gone so that the test does not end with a pop-up still open.
        ASSERT_TRUE(d.wait([] { return !pm::qt::widget_for(hwndPopupMenu)->isVisible(); }, "the pop-up menu closed"));
    });
}
