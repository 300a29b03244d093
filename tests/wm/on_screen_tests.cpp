// Main windows are kept where the user can reach them: the rule itself over
// screens and decorations, and which placements it applies to.
#include "tests/wm/wm_fixture.h"

#include "platform/wm/manager.h"
#include "platform/wm/on_screen.h"

#include <ostream>
#include <vector>

using namespace wmtest;
using pm::wm::FrameMargins;
using pm::wm::FramePlace;

namespace {

// Checks the rule that moves or shrinks a main window so that its title bar can be reached, then
// where window placement applies it, and finally which window a modal one must stay above.
// Coordinates start at the bottom left and y grows upwards, so a window's top edge is y + cy. The
// table tests call keep_reachable() directly with made-up screens and margins. The PlacedFrame
// tests go through WinSetWindowPos and read the result back, on a headless screen of 1024 x 768
// without decorations.
const RECTL screen{0, 0, 1024, 768};
const RECTL right_screen{1024, 0, 1024 + 800, 600}; // a second screen, lower, to the right
const RECTL with_panel{0, 30, 1024, 768};           // a panel along the bottom
// These margins lie outside the window's own rectangle, so the largest window on the first screen
// is 1024 - 1 - 1 = 1022 wide and 768 - 5 - 20 = 743 high, placed at (1, 5).
const FrameMargins openbox{1, 5, 1, 20};            // left, bottom, right, top

// One row of the table: the place asked for, the usable screen areas, the decorations, and the
// place expected. The text names the test and appears when it fails.
struct Case {
    const char* what;
    FramePlace stored;
    std::vector<RECTL> areas;
    FrameMargins margins;
    FramePlace shown;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

class KeepReachable : public ::testing::TestWithParam<Case> { };

} // namespace

namespace pm::wm {
// Has to be in the namespace of FramePlace, because GoogleTest finds PrintTo by looking there.
void PrintTo(const FramePlace& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ") " << p.cx << " x " << p.cy;
}
} // namespace pm::wm

TEST_P(KeepReachable, Places)
{
    const Case& c = GetParam();
    EXPECT_EQ(pm::wm::keep_reachable(c.stored, c.areas, c.margins), c.shown) << c.what;
}

// A place is kept while enough of the title bar can be reached, even if other edges are off the
// screen. Otherwise it is moved just far enough: at y 560 the top edge is 761, and 20 more for the
// title bar passes 768, so y becomes 768 - 20 - 201 = 547. With two screens, overlap chooses the
// one to use. A size of zero or less becomes 160 x 100, and a size too large is cut to the area.
// With no areas known, the place comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Frames, KeepReachable,
    ::testing::Values(Case{"on the screen", {212, 283, 600, 201}, {screen}, openbox, {212, 283, 600, 201}},
        Case{"partly off to the left, title bar on", {-40, 30, 700, 320}, {screen}, openbox, {-40, 30, 700, 320}},
        Case{"mostly off to the right, a grip of the title bar on", {1024 - 60, 100, 600, 201}, {screen}, openbox,
            {1024 - 60, 100, 600, 201}},
        Case{"bottom off, title bar on", {212, -150, 600, 201}, {screen}, openbox, {212, -150, 600, 201}},
        Case{"title bar above the screen", {212, 700, 600, 201}, {screen}, openbox, {212, 768 - 20 - 201, 600, 201}},
        Case{"only the decorations reach above", {212, 560, 600, 201}, {screen}, openbox,
            {212, 768 - 20 - 201, 600, 201}},
        Case{"title bar under a panel", {212, -190, 600, 201}, {with_panel}, openbox, {212, 30 + 5, 600, 201}},
        Case{"on a screen that is gone", {1500, 283, 600, 201}, {screen}, openbox, {1024 - 1 - 600, 283, 600, 201}},
        Case{"far off every screen", {-70000, -70000, 600, 201}, {screen}, openbox, {1, 5, 600, 201}},
        Case{"on the second screen", {1200, 100, 600, 201}, {screen, right_screen}, openbox, {1200, 100, 600, 201}},
        Case{"above the second screen, mostly over it", {1300, 500, 400, 201}, {screen, right_screen}, openbox,
            {1300, 600 - 20 - 201, 400, 201}},
        Case{"above both screens, its corner over the first", {900, 700, 400, 201}, {screen, right_screen}, openbox,
            {1024 - 1 - 400, 768 - 20 - 201, 400, 201}},
        Case{"larger than every screen", {100, 100, 65535, 65535}, {screen}, openbox, {1, 5, 1022, 743}},
        Case{"larger, no decorations", {100, 100, 65535, 65535}, {screen}, FrameMargins{}, {0, 0, 1024, 768}},
        Case{"wider than the screen only", {212, 283, 1100, 201}, {screen}, openbox, {1, 283, 1022, 201}},
        Case{"of no size", {212, 283, 0, 0}, {screen}, openbox, {212, 283, 160, 100}},
        Case{"of negative size", {212, 283, -600, -201}, {screen}, openbox, {212, 283, 160, 100}},
        Case{"extreme values", {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX}, {screen}, openbox, {1, 5, 1022, 743}},
        Case{"no screens known", {-5000, 9000, 10, 10}, {}, openbox, {-5000, 9000, 10, 10}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in a test name, so other
        // characters are replaced: "on the screen" becomes "on_the_screen". Names must also be
        // unique, so two texts may not differ in punctuation alone.
        for (const char* p = info.param.what; *p; ++p)
            name += (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') ? *p : '_';
        return name;
    });

namespace {
// Creates the frame but leaves it hidden, since the first placement that shows it is part of what
// is tested.
class PlacedFrame : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        ULONG flags = FCF_STANDARD;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, test_class, "Quorvell", 0, 0, 1, &client);
        ASSERT_NE(frame, 0u);
    }
    FramePlace place_of(HWND hwnd) const
    {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return FramePlace{swp.x, swp.y, swp.cx, swp.cy};
    }
    HWND frame = 0, client = 0;
};
} // namespace

TEST_F(PlacedFrame, TheProgramPuttingItsFrameOnTheScreenKeepsItReachable)
{
    // Shown by the same call, as the program places its main window.
    ASSERT_TRUE(WinSetWindowPos(
        frame, HWND_TOP, 212, 900, 65535, 65535, SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_ACTIVATE));
    // The asked size is cut to the whole screen, and a window that fills it can only stand at the
    // origin.
    EXPECT_EQ(place_of(frame), (FramePlace{0, 0, 1024, 768}));
    // Later moves of the visible frame too, and a size alone.
    WinSetWindowPos(frame, 0, 0, 0, 600, 201, SWP_SIZE);
    // Without SWP_MOVE the zeros passed for x and y are ignored; the origin here is the place from
    // before.
    EXPECT_EQ(place_of(frame), (FramePlace{0, 0, 600, 201}));
    WinSetWindowPos(frame, 0, 100, 900, 0, 0, SWP_MOVE);
    // At y 900 the title bar would be above the screen, so the top edge is brought down to 768,
    // which gives y = 567.
    EXPECT_EQ(place_of(frame), (FramePlace{100, 768 - 201, 600, 201}));
    WinSetWindowPos(frame, 0, 0, 0, 0, -3, SWP_SIZE);
    // The size 0 x -3 becomes the smallest one, 160 x 100. The place stays, as the smaller window
    // still fits there.
    EXPECT_EQ(place_of(frame), (FramePlace{100, 768 - 201, 160, 100}));
}

TEST_F(PlacedFrame, HiddenFramesDialogsChildrenAndTheUsersOwnPlacesAreLeftAlone)
{
    // Hidden: the program may arrange it before it shows it.
    WinSetWindowPos(frame, 0, 212, 900, 600, 201, SWP_SIZE | SWP_MOVE);
    EXPECT_EQ(place_of(frame), (FramePlace{212, 900, 600, 201}));
    // Where the user puts a window (the desktop reports it) is the user's business.
    WinShowWindow(frame, TRUE);
    // The flag is shared state of the window manager. It is set around this one call and cleared
    // at once, or later placements by the program would count as the user's too.
    pm::wm::manager().user_placement = true;
    WinSetWindowPos(frame, 0, 2000, 50, 600, 201, SWP_MOVE | SWP_SIZE);
    pm::wm::manager().user_placement = false;
    EXPECT_EQ(place_of(frame), (FramePlace{2000, 50, 600, 201}));
    // A child window anywhere in its parent.
    HWND child = create_window(client, WS_VISIBLE, 10, 10);
    WinSetWindowPos(child, 0, 5000, 5000, 10, 10, SWP_MOVE | SWP_SHOW);
    EXPECT_EQ(place_of(child), (FramePlace{5000, 5000, 10, 10}));
    // A dialog larger than the screen is centred to a negative place, as asked.
    HWND dialog = WinCreateWindow(
        HWND_DESKTOP, WC_FRAME, "", FS_DLGBORDER, 0, 0, 1031, 200, frame, HWND_TOP, 7, nullptr, nullptr);
    ASSERT_NE(dialog, 0u);
    // The window was made as an ordinary frame, so it is marked as a dialog by hand; this must
    // come before the placement below.
    pm::wm::find_window(dialog)->is_dialog = true;
    // Centring 1031 x 200 on the screen gives x = (1024 - 1031) / 2, which is -3 in whole numbers,
    // and y = (768 - 200) / 2 = 284.
    WinSetWindowPos(dialog, 0, -3, 284, 0, 0, SWP_MOVE | SWP_SHOW);
    EXPECT_EQ(place_of(dialog), (FramePlace{-3, 284, 1031, 200}));
    WinDestroyWindow(dialog);
}

TEST_F(PlacedFrame, ModalWindowsStayAboveTheirOwnersFrameOrTheActiveWindow)
{
    // The frame must be visible first, because a hidden window does not serve as an anchor.
    WinSetWindowPos(frame, HWND_TOP, 10, 10, 600, 201, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    HWND other =
        WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 50, 50, 0, HWND_TOP, 8, nullptr, nullptr);
    HWND hidden = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 50, 50, 0, HWND_TOP, 9, nullptr, nullptr);
    using pm::wm::modal_anchor;
    // The arguments are the owner, the active window and the modal window itself. A real owner
    // wins over the active window, and a child such as the client leads to its frame.
    EXPECT_EQ(modal_anchor(client, other, 0), frame) << "the owner's frame";
    EXPECT_EQ(modal_anchor(frame, 0, 0), frame);
    EXPECT_EQ(modal_anchor(HWND_DESKTOP, client, 0), frame) << "the active window's frame for the desktop";
    // An owner of 0 is treated like the desktop: the active window is used instead.
    EXPECT_EQ(modal_anchor(0, other, 0), other);
    EXPECT_EQ(modal_anchor(hidden, 0, 0), 0u) << "a hidden window shows nothing to stay above";
    EXPECT_EQ(modal_anchor(HWND_DESKTOP, 0, 0), 0u);
    // The owner's frame would be the answer, but it is the modal window itself, so there is no
    // anchor.
    EXPECT_EQ(modal_anchor(frame, 0, frame), 0u) << "never itself";
    WinDestroyWindow(other);
    WinDestroyWindow(hidden);
}
