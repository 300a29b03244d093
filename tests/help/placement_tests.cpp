// Where the help window opens next to the main window, on screens of several
// sizes: always inside the screen, never over the main window while there is
// room beside it.
#include "platform/qt/help_placement.h"

#include <gtest/gtest.h>

using pm::help::place_beside;

namespace {

struct Case {
    const char* name;
    QRect main;
    QSize wanted;
    QRect screen;
    QRect expected;
};

const Case cases[] = {
    // 1024 x 768 with the main window at the left: right of it, level with its top.
    {"right", QRect(0, 100, 600, 201), QSize(400, 480), QRect(0, 0, 1024, 768), QRect(608, 100, 400, 480)},
    // Main window at the right edge: to its left, against it.
    {"left", QRect(500, 100, 524, 201), QSize(400, 480), QRect(0, 0, 1024, 768), QRect(92, 100, 400, 480)},
    // Too tall to stand level with main's top: moved up, still inside the screen.
    {"right, moved up", QRect(0, 500, 600, 201), QSize(400, 480), QRect(0, 0, 1024, 768), QRect(608, 288, 400, 480)},
    // Main window as wide as the screen: below it.
    {"below", QRect(0, 0, 1024, 201), QSize(720, 480), QRect(0, 0, 1024, 768), QRect(0, 209, 720, 480)},
    // Main window at the bottom, full width: above it.
    {"above", QRect(0, 560, 1024, 201), QSize(720, 480), QRect(0, 0, 1024, 768), QRect(0, 72, 720, 480)},
    // Room on the right, but less than wanted: narrowed to the room there.
    {"narrowed", QRect(0, 0, 600, 600), QSize(720, 480), QRect(0, 0, 1024, 768), QRect(608, 0, 416, 480)},
    // The screen's usable part does not start at 0 (a panel at the top and left).
    {"offset screen", QRect(100, 40, 600, 201), QSize(400, 480), QRect(64, 32, 1216, 768), QRect(708, 40, 400, 480)},
    // No room anywhere: over the main window, a little down and right, inside the screen.
    {"overlap", QRect(0, 0, 800, 600), QSize(720, 480), QRect(0, 0, 800, 600), QRect(40, 40, 720, 480)},
    // A main window off the screen (placed from the settings of a larger one):
    // the help window still opens on the screen.
    {"main off to the right", QRect(3000, 100, 600, 201), QSize(720, 480), QRect(0, 0, 1024, 768),
        QRect(304, 100, 720, 480)},
    {"main off to the left", QRect(-3000, 100, 600, 201), QSize(720, 480), QRect(0, 0, 1024, 768),
        QRect(0, 100, 720, 480)},
    {"main off below", QRect(100, 2000, 600, 201), QSize(720, 480), QRect(0, 0, 1024, 768), QRect(100, 288, 720, 480)},
    {"main off above", QRect(100, -2000, 600, 201), QSize(720, 480), QRect(0, 0, 1024, 768), QRect(100, 0, 720, 480)},
    // Wanted larger than the screen: cut to the screen.
    {"cut to screen", QRect(0, 0, 800, 600), QSize(2000, 2000), QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)},
};

TEST(HelpPlacement, BesideTheMainWindow)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QRect got = place_beside(c.main, c.wanted, c.screen);
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(c.screen.contains(got)) << "inside the screen";
    }
}

TEST(HelpPlacement, NeverOverTheMainWindowWhileThereIsRoom)
{
    const QRect screen(0, 0, 1280, 1024);
    for (int x = 0; x <= 1280 - 600; x += 40)
        for (int y = 0; y <= 1024 - 201; y += 40) {
            QRect main(x, y, 600, 201);
            QRect got = place_beside(main, QSize(720, 480), screen);
            SCOPED_TRACE(testing::Message() << "main at " << x << "," << y);
            EXPECT_FALSE(got.intersects(main));
            EXPECT_TRUE(screen.contains(got));
            EXPECT_GE(got.width(), pm::help::min_help_size.width());
            EXPECT_GE(got.height(), pm::help::min_help_size.height());
        }
}

} // namespace
