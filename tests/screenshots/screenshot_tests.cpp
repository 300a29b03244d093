// Pictures of the program made by the program itself, offscreen: the main window
// with a small sample register (one balance below zero), the entry dialog, the
// product dialog, the find dialog and the unsaved-changes prompt.
// With QUORVELL_SCREENSHOT_DIR set, the pictures are written there (see
// scripts/screenshots.sh, which updates the ones in docs/images).
#include "tests/harness/program_fixture.h"

#include "files/document.h"
#include "platform/qt/qt_backend.h"
#include "resources/quorvell_ids.h"
#include "tests/harness/qt_keys.h"

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>
#include <QtMath>

#include <cstdlib>
#include <string>

using namespace program;
using harness::Driver;

namespace {

class Screenshots : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        use_qt(true);
    }
};

void save(const QImage& image, const char* name)
{
    if (const char* dir = std::getenv("QUORVELL_SCREENSHOT_DIR")) {
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(dir) + "/" + name)) << name;
    }
}

bool has_red_text(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

} // namespace

TEST_F(Screenshots, MainWindowWithASampleRegisterAndTheEntryDialog)
{
    run([this](Driver& d) {
        d.act([this] {
            WinSetWindowPos(frame, HWND_TOP, 100, 100, 640, 240, SWP_SIZE | SWP_MOVE);
            press(VK_INSERT);
        });
        ASSERT_TRUE(d.wait([] { return harness::active_title_is("Add Record..."); }, "the add dialog"));
        d.act([] {
            post_entry("", 12, 1, 26, "Opening balance", 850, 0, true, true);
            post_entry("1041", 12, 3, 26, "Rent for December", 900, 0, false, true);
            post_entry("1042", 12, 8, 26, "Groceries", 64, 37, false, false);
            post_entry("", 12, 15, 26, "Salary", 2310, 55, true, false);
            post_entry("1043", 12, 18, 26, "Electricity", 71, 20, false, false);
        });
        ASSERT_TRUE(d.wait([] { return entries().size() == 5; }, "the sample register"));
        d.act([] {
            // A sixth entry typed but not yet added, for the dialog's picture.
            type("1044");
            press(VK_TAB);
        });
        d.settle();
        d.act([] {
            QWidget* dialog = pm::qt::widget_for(harness::active_window());
            ASSERT_NE(dialog, nullptr);
            QImage image = dialog->grab().toImage();
            EXPECT_GT(image.width(), 200);
            save(image, "entry-dialog.png");
            press(VK_ESC);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "the main window"));
        d.act([this] {
            select(entries()[1]);
            WinInvalidateRect(client, nullptr, FALSE);
        });
        d.settle();
        d.act([this] {
            QWidget* window = pm::qt::widget_for(frame);
            ASSERT_NE(window, nullptr);
            QImage image = window->grab().toImage();
            EXPECT_EQ(qRound(image.width() / image.devicePixelRatio()), 640);
            // The overdrawn months show: a balance below zero is red.
            EXPECT_TRUE(has_red_text(image));
            save(image, "main-window.png");
        });
    });
}

TEST_F(Screenshots, ProductAndFindDialogsAndTheUnsavedChangesPrompt)
{
    boxes.reset();
    boxes = std::make_unique<harness::MessageBoxLog>(harness::MessageBoxLog::Mode::LeaveWaiting);
    auto grab_active = [](const char* name) {
        QWidget* dialog = pm::qt::widget_for(harness::active_window());
        ASSERT_NE(dialog, nullptr);
        QImage image = dialog->grab().toImage();
        EXPECT_GT(image.width(), 100) << name;
        save(image, name);
    };
    run([&, this](Driver& d) {
        d.act([this] { command(IDM_PRODUCTINFO); });
        ASSERT_TRUE(
            d.wait([] { return harness::active_title_is("Quorvell - Personal Checkbook Register, Version 1.0"); },
                "the product dialog"));
        d.settle();
        d.act([&] {
            grab_active("product-dialog.png");
            press(VK_NEWLINE);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "the main window"));
        d.act([] { ctrl('f'); });
        ASSERT_TRUE(d.wait([] { return harness::active_title_is("Find..."); }, "the find dialog"));
        d.act([] {
            type("Rent");
            for (int i = 0; i < 7; ++i) // on to Cancel, which takes the default emphasis
                press(VK_TAB);
        });
        d.settle();
        d.act([&] {
            grab_active("find-dialog.png");
            press(VK_ESC);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "the main window"));
        d.act([] {
            notsaved = 1;
            harness::send_qt_key(KC_CHAR | KC_ALT, 'x', 0);
        });
        ASSERT_TRUE(d.wait([this] { return boxes->count() == 1; }, "the prompt"));
        d.act([] { press(VK_TAB); });
        d.settle();
        d.act([&] {
            grab_active("unsaved-changes-prompt.png");
            press(VK_ESC);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "the main window"));
    });
}

namespace {

// The share of an edge of a field's rectangle (in the dialog's picture, at the
// picture's device pixel ratio) where the border colour shows in the two device
// pixels next to that edge inside the field.
double border_shown(const QImage& image, const QRect& field, QColor colour, bool horizontal, bool first)
{
    const qreal ratio = image.devicePixelRatio();
    const int left = qFloor(field.left() * ratio), right = qCeil((field.right() + 1) * ratio) - 1;
    const int top = qFloor(field.top() * ratio), bottom = qCeil((field.bottom() + 1) * ratio) - 1;
    int shown = 0, along = 0;
    const int from = horizontal ? left + 3 : top + 3, to = horizontal ? right - 3 : bottom - 3;
    for (int i = from; i <= to; ++i, ++along) {
        bool found = false;
        for (int d = 0; d < 2 && !found; ++d) {
            const int across = horizontal ? (first ? top + d : bottom - d) : (first ? left + d : right - d);
            const QPoint at = horizontal ? QPoint(i, across) : QPoint(across, i);
            found = image.rect().contains(at) && image.pixelColor(at).rgb() == colour.rgb();
        }
        shown += found ? 1 : 0;
    }
    return along ? double(shown) / along : 0.0;
}

} // namespace

// The fields' borders show whole at the scale the test runs at (it is run at
// QT_SCALE_FACTOR 1, 1.5 and 2): at a fractional scale a line drawn on the
// field's edge could fall outside it and be lost.
TEST_F(Screenshots, FieldBordersShowWholeAtThisScale)
{
    run([this](Driver& d) {
        d.act([] { press(VK_INSERT); });
        ASSERT_TRUE(d.wait([] { return harness::active_title_is("Add Record..."); }, "the add dialog"));
        d.act([] { press(VK_TAB); }); // the focus in the month, which shows its whole text selected
        d.settle();
        d.act([] {
            HWND dialog = harness::active_window();
            QWidget* window = pm::qt::widget_for(dialog);
            ASSERT_NE(window, nullptr);
            const QImage image = window->grab().toImage();
            for (ULONG id : {304u, 305u, 306u, 307u, 308u, 309u, 310u}) {
                QWidget* control = pm::qt::widget_for(WinWindowFromID(dialog, id));
                ASSERT_NE(control, nullptr) << id;
                QLineEdit* field = qobject_cast<QLineEdit*>(control);
                if (!field)
                    field = control->findChild<QLineEdit*>();
                ASSERT_NE(field, nullptr) << id;
                const QRect rect(field->mapTo(window, QPoint(0, 0)), field->size());
                const QColor colour = field->palette().color(QPalette::Mid);
                const char* sides[] = {"top", "bottom", "left", "right"};
                for (int side = 0; side < 4; ++side)
                    EXPECT_GE(border_shown(image, rect, colour, side < 2, side % 2 == 0), 0.95)
                        << "field " << id << ", " << sides[side] << " edge, at ratio " << image.devicePixelRatio();
            }
            press(VK_ESC);
        });
        ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "the main window"));
    });
}
