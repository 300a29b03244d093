// The settings kept in "quorvell.ini" in the current directory: the first start
// without it, the next start restoring the frame, the split bar and the last
// file, a profile per directory, and profiles that cannot be read or written.
#include "tests/documents/document_fixture.h"

#include "files/document.h"
#include "tests/support/lock_holder.h"
#include "tests/support/scratch_dir.h"

#include <filesystem>

using namespace documents;
using harness::Driver;

namespace {

// Starts and closes the program several times within one test to check what one run leaves for the
// next. The fixture lays down two register files, a run opens a file or arranges the windows and
// closes, and the following run has to show what the profile then holds. Some profiles come from
// the program's own close and others are composed by hand, so that reading is also checked apart
// from writing. The order matters in these tests: a later run depends on the profile, the files
// and the recorded file dialogs that the earlier one left.
const FramePos centred{212, 283, 600, 201}; // on the 1024 x 768 headless screen

// Adds two registers on disk and the helpers that arrange, compare and compose the three stored
// settings. Frame and split bar are passed as plain numbers, so that one pair of values can serve
// for moving the windows, for the next start and for the profile.
class SettingsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        put("a.qvl", register_bytes(A));
        put("b.qvl", register_bytes(B));
    }

    // Moves and sizes the frame and moves the split bar, as the user drags them.
    void arrange(Driver& d, FramePos pos, LONG split)
    {
        // WinSendMsg returns after the container has handled the message, so the local CNRINFO may
        // be passed by address. CMA_XVERTSPLITBAR names the one field to take; the other fields,
        // left at zero, do not change the container.
        d.act([&, this] {
            WinSetWindowPos(frame, HWND_TOP, pos.x, pos.y, pos.cx, pos.cy, SWP_MOVE | SWP_SIZE);
            CNRINFO info{};
            info.cb = sizeof info;
            info.xVertSplitbar = split;
            WinSendMsg(hwndCnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_XVERTSPLITBAR));
        });
        // The positions are read back once the program has settled, because the profile is later
        // compared with these same numbers. Without this check, a move adjusted on the way would
        // look like a badly written profile.
        d.settle();
        ASSERT_EQ(d.get<FramePos>([this] { return frame_pos(frame); }), pos);
        ASSERT_EQ(d.get<LONG>([] { return split_bar(); }), split);
    }

    // Compares the live windows, not the profile, and so shows what a start made of its settings.
    // The visibility check catches a frame that has the right place but was not shown.
    void expect_window(Driver& d, FramePos pos, LONG split)
    {
        EXPECT_EQ(d.get<FramePos>([this] { return frame_pos(frame); }), pos);
        EXPECT_EQ(d.get<LONG>([] { return split_bar(); }), split);
        EXPECT_TRUE(d.get<bool>([this] { return WinIsWindowVisible(frame) != FALSE; }));
    }

    // The three items as the profile's text holds them.
    void expect_profile(FramePos pos, LONG split, const std::string& last, const std::string& dir = "")
    {
        // The two binary items are turned back into numbers first, four for the frame and one for
        // the split bar. The vectors are compared whole, so an item with too few or too many
        // numbers fails as well as one with a wrong value.
        auto items = profile_items(dir);
        EXPECT_EQ(longs_of(items["WindowPosition"]), (std::vector<LONG>{pos.x, pos.y, pos.cx, pos.cy}));
        EXPECT_EQ(longs_of(items["Splitbar"]), std::vector<LONG>{split});
        EXPECT_EQ(items["LastFile"], last);
    }

    // A profile as a person could write it.
    static std::string profile(FramePos pos, LONG split, const std::string& last)
    {
        // Writes a LONG as its four bytes, lowest first. For example 283 is 0x11b and gives
        // 1b010000, and -40 is 0xffffffd8 and gives d8ffffff. The cast to ULONG makes the shifts
        // work on the plain bit pattern of a negative value. Eight digits and the closing null fit
        // in the 12 characters of out.
        auto hex = [](LONG v) {
            char out[12];
            ULONG u = static_cast<ULONG>(v);
            std::snprintf(out, sizeof out, "%02x%02x%02x%02x", u & 0xff, (u >> 8) & 0xff, (u >> 16) & 0xff, u >> 24);
            return std::string(out);
        };
        // The remark ahead of the section belongs to the test: the reader has to pass over it. The
        // frame is a single item of 16 bytes, here in four groups with spaces between them, and
        // the split bar is an item of 4 bytes.
        return "; written by hand\n[Quorvell]\nWindowPosition=hex:" + hex(pos.x) + " " + hex(pos.y) + " " +
            hex(pos.cx) + " " + hex(pos.cy) + "\nSplitbar=hex:" + hex(split) + "\nLastFile=" + last + "\n";
    }
};

} // namespace

TEST_F(SettingsTest, TheFirstStartCentresTheWindowAndTheFirstCloseWritesAReadableProfile)
{
    ASSERT_FALSE(exists("quorvell.ini"));
    run([this](Driver& d) {
        // The centred place follows from the screen size: (1024 - 600) / 2 is 212 across, and (768
        // - 201) / 2 is 283.5, cut to 283, upwards.
        expect_window(d, centred, 323);
        EXPECT_EQ(d.get<std::string>([this] { return harness::window_title(frame); }), "Quorvell");
        EXPECT_EQ(state(d), unnamed(0, {}, ""));
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_TRUE(file_dialogs.empty());
        ASSERT_TRUE(exit_program(d));
    });
    // The register has no name in this run, which its state shows as an empty string, yet the
    // close stores the default name as the last file.
    expect_profile(centred, 323, kDefaultName);
    // Text a person can read: printable lines under the application's name.
    std::string text = profile_text();
    // The test holds whether char is signed or not: a byte from 0x80 up is either negative and
    // fails the lower bound, or too large and fails the upper one. Tabs and carriage returns are
    // refused too.
    for (char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "byte " << static_cast<int>(c);
    // The line break before the bracket means that at least one line has to stand ahead of the
    // section.
    EXPECT_NE(text.find("\n[Quorvell]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLastFile=c:\\noname.qvl\n"), std::string::npos) << text;
    EXPECT_EQ(files(), (std::vector<std::string>{"a.qvl", "b.qvl"}));
}

TEST_F(SettingsTest, TheNextStartRestoresTheFrameTheSplitBarAndTheLastFile)
{
    // Partly off the screen, too: it comes back at the same place.
    const FramePos moved{-40, 30, 700, 320};
    run([&, this](Driver& d) {
        open(d, path("a.qvl"));
        arrange(d, moved, 250);
        ASSERT_TRUE(exit_program(d));
    });
    expect_profile(moved, 250, path("a.qvl"));
    run([&, this](Driver& d) {
        expect_window(d, moved, 250);
        EXPECT_EQ(state(d), named(path("a.qvl"), 0, entries_of(A)));
        EXPECT_TRUE(new_boxes(d).empty());
        // The record of dialogs carries over from the first run, where Open made one entry. A
        // count of 2 would mean that this start had asked for the file.
        EXPECT_EQ(file_dialogs.size(), 1u) << "the last file is reopened without a dialog";
        // The register reopened is the file's own: a change saves it in place.
        toggle_first(d);
        save(d);
        ASSERT_TRUE(exit_program(d));
    });
    EXPECT_EQ(contents("a.qvl"), register_bytes(A_TOGGLED));
    expect_profile(moved, 250, path("a.qvl"));
}

TEST_F(SettingsTest, EachDirectoryHasItsOwnProfile)
{
    const FramePos here{10, 20, 640, 240};
    const FramePos there{100, 50, 800, 300};
    run([&, this](Driver& d) {
        open(d, path("a.qvl"));
        arrange(d, here, 200);
        ASSERT_TRUE(exit_program(d));
    });
    const std::string other = path("other");
    const std::string fresh = path("fresh");
    std::filesystem::create_directory(other);
    std::filesystem::create_directory(fresh);
    // Frame, split bar and last file all differ from those of the first run, so a start that read
    // the wrong directory's profile would fail on each of them.
    test_support::write_bytes(other + "/quorvell.ini", profile(there, 150, path("b.qvl")));

    std::filesystem::current_path(other);
    run([&, this](Driver& d) {
        expect_window(d, there, 150);
        EXPECT_EQ(state(d), named(path("b.qvl"), 0, entries_of(B)));
        ASSERT_TRUE(exit_program(d));
    });
    expect_profile(there, 150, path("b.qvl"), other);

    std::filesystem::current_path(fresh);
    run([&, this](Driver& d) {
        expect_window(d, centred, 323);
        EXPECT_EQ(state(d), unnamed(0, {}, ""));
        ASSERT_TRUE(exit_program(d));
    });
    expect_profile(centred, 323, kDefaultName, fresh);

    // Back in the directory of the first run: its profile must have survived the two closes made
    // elsewhere.
    std::filesystem::current_path(scratch());
    run([&, this](Driver& d) {
        expect_window(d, here, 200);
        EXPECT_EQ(state(d), named(path("a.qvl"), 0, entries_of(A)));
        EXPECT_TRUE(new_boxes(d).empty()) << "no box in any of the runs";
    });
}

TEST_F(SettingsTest, ALastFileThatHasGoneIsReportedOnceAndForgotten)
{
    run([this](Driver& d) {
        open(d, path("a.qvl"));
        ASSERT_TRUE(exit_program(d));
    });
    // Removed between the runs, while the profile still names it, so the next start is the first
    // to notice.
    std::filesystem::remove(path("a.qvl"));
    run([this](Driver& d) {
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{"Error in opening file"});
        d.act([this] { EXPECT_EQ(boxes->last().caption, "Message:"); });
        EXPECT_EQ(state(d), unnamed(0, {}));
        expect_window(d, centred, 323);
        ASSERT_TRUE(exit_program(d));
    });
    EXPECT_EQ(profile_items()["LastFile"], kDefaultName);
    run([this](Driver& d) {
        EXPECT_TRUE(new_boxes(d).empty());
        // The default name read from the profile becomes the register's name but opens nothing and
        // shows no box. A start without a profile has an empty name instead, which is why the name
        // is given here.
        EXPECT_EQ(state(d), unnamed(0, {}, kDefaultName));
    });
    EXPECT_FALSE(exists("a.qvl"));
}

// A last file that another copy of the program holds is not gone: this copy is
// told who has it, and its close leaves the file the last one, so that the next
// start opens it again.
TEST_F(SettingsTest, ALastFileHeldByAnotherCopyStaysTheLastFile)
{
    run([this](Driver& d) {
        open(d, path("a.qvl"));
        ASSERT_TRUE(exit_program(d));
    });
    {
        // The holder lives for this block alone. Its destructor has to run before the last start,
        // which expects to open the same file without a message.
        test_support::LockHolder other(path("a.qvl"));
        ASSERT_TRUE(other.held());
        run([&, this](Driver& d) {
            EXPECT_EQ(new_boxes(d),
                std::vector<std::string>{"Error in opening file\nIt is in use by " + other.holder() + "."});
            EXPECT_EQ(state(d), unnamed(0, {}));
            ASSERT_TRUE(exit_program(d));
        });
        // The second run ended unnamed, just as it does after a file that has gone, but there the
        // default name is stored. The difference lies in why the open failed, not in the state
        // that the register shows.
        EXPECT_EQ(profile_items()["LastFile"], path("a.qvl"));
    }
    run([this](Driver& d) {
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_EQ(state(d), named(path("a.qvl"), 0, entries_of(A)));
        // Once this copy chose otherwise (New), that is what it stores.
        new_register(d);
        ASSERT_TRUE(exit_program(d));
    });
    EXPECT_EQ(profile_items()["LastFile"], kDefaultName);
}

TEST_F(SettingsTest, CloseAfterNoWritesAllThreeAndCancelWritesNone)
{
    const FramePos stored{100, 100, 500, 250};
    const FramePos moved{30, 40, 610, 222};
    put("quorvell.ini", profile(stored, 280, path("a.qvl")));
    run([&, this](Driver& d) {
        expect_window(d, stored, 280);
        EXPECT_EQ(state(d), named(path("a.qvl"), 0, entries_of(A)));
        arrange(d, moved, 300);
        toggle_first(d);
        new_boxes(d);

        // Taken after the windows were moved, so that the comparison below also shows that the new
        // arrangement was not stored ahead of a completed close.
        const std::string before = profile_text();
        d.act([this] { boxes->answer_next(MBID_CANCEL); });
        exit_stopped(d);
        EXPECT_EQ(profile_text(), before);

        d.act([this] { boxes->answer_next(MBID_NO); });
        ASSERT_TRUE(exit_program(d));
        EXPECT_EQ(new_boxes(d).size(), 2u) << "two prompts and nothing else";
    });
    // No gives up the toggled entry but not the arrangement: the new frame and split bar are
    // stored, and a.qvl is still the last file.
    expect_profile(moved, 300, path("a.qvl"));
    EXPECT_EQ(contents("a.qvl"), register_bytes(A)) << "No writes no register";
}

TEST_F(SettingsTest, AReadOnlyProfileIsReadAndEachWriteSaysItFailed)
{
    const FramePos stored{100, 100, 500, 250};
    const std::string text = profile(stored, 280, path("a.qvl"));
    put("quorvell.ini", text);
    make_read_only("quorvell.ini");
    run([&, this](Driver& d) {
        expect_window(d, stored, 280);
        EXPECT_EQ(state(d), named(path("a.qvl"), 0, entries_of(A)));
        EXPECT_TRUE(new_boxes(d).empty());
        // The new values differ from the stored ones. If one of the three writes did reach the
        // file, the text compared at the end would have changed.
        arrange(d, {1, 2, 620, 230}, 111);
        EXPECT_TRUE(exit_program(d)) << "the close goes on";
        EXPECT_EQ(new_boxes(d),
            (std::vector<std::string>{
                "error writing window position", "error writing last file", "error writing splitbar offset"}));
    });
    EXPECT_EQ(profile_text(), text);
}

TEST_F(SettingsTest, AProfileThatCannotBeOpenedGivesTheDefaultsAndItsMessages)
{
    // A directory stands where the profile should be: it can be neither read nor
    // made.
    std::filesystem::create_directory(path("quorvell.ini"));
    run([this](Driver& d) {
        EXPECT_EQ(new_boxes(d), (std::vector<std::string>{"couldn't open ini file", "couldn't open ini file"}));
        expect_window(d, centred, 323);
        EXPECT_EQ(state(d), unnamed(0, {}, ""));
        open(d, path("a.qvl"));
        EXPECT_TRUE(exit_program(d)) << "the close goes on";
        // The close tries the profile again and reports that once, then reports each of the three
        // items that it could not store, in the same order as with a read-only profile.
        EXPECT_EQ(new_boxes(d),
            (std::vector<std::string>{"couldn't open ini file", "error writing window position",
                "error writing last file", "error writing splitbar offset"}));
    });
    EXPECT_TRUE(std::filesystem::is_directory(path("quorvell.ini")));
    EXPECT_EQ(contents("a.qvl"), register_bytes(A));
}

TEST_F(SettingsTest, ADamagedProfileGivesTheDefaultsAndIsWrittenAfresh)
{
    // As 73 is odd, the sequence takes on all 256 byte values before it repeats, so 600 bytes hold
    // each value at least twice, among them nulls, line breaks and brackets. It is the same in
    // each run, beginning with 11, 84, 157.
    std::string garbage;
    for (int i = 0; i < 600; ++i)
        garbage += static_cast<char>((i * 73 + 11) % 256);
    const std::string long_name(300, 'x');
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"binary garbage", garbage},
        {"garbage after the section", "[Quorvell]\n" + garbage},
        {"items of the wrong size", "[Quorvell]\nWindowPosition=hex:01020304 05060708\nSplitbar=hex:0102\nLastFile=\n"},
        {"a write cut short", "[Quorvell]\nWindowPosition=hex:d4000000 1b01"},
        {"bad hex digits",
            "[Quorvell]\nWindowPosition=hex:zz000000 1b010000 58020000 c9000000\nSplitbar=hex:4g010000\n"},
        {"a last file longer than a name can be", "[Quorvell]\nLastFile=" + long_name + "\n"},
        {"the items under another name", "[quorvell]\nSplitbar=hex:96000000\nLastFile=" + path("a.qvl") + "\n"},
        {"an unterminated section", "[Quorvell\nSplitbar=hex:96000000\n"},
    };
    // The faulty items carry values that would show if they were taken. Splitbar=hex:96000000 is
    // 150, so accepting [quorvell] in small letters or the section without its bracket would move
    // the split bar away from 323. The short items hold 8 and 2 bytes where 16 and 4 are needed,
    // and the cut one stops after 6. The profile is replaced on each pass, so no case sees what
    // the one before it wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("quorvell.ini", c.text);
        run([&, this](Driver& d) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(new_boxes(d), std::vector<std::string>{});
            expect_window(d, centred, 323);
            // Entries and the newfile flag are checked one by one here, so the test says nothing
            // about which name the register carries after each kind of damage.
            EXPECT_EQ(d.get<size_t>([] { return entries().size(); }), 0u);
            EXPECT_EQ(d.get<ULONG>([] { return newfile; }), 1u);
            ASSERT_TRUE(exit_program(d));
        });
        expect_profile(centred, 323, kDefaultName);
        EXPECT_EQ(files(), (std::vector<std::string>{"a.qvl", "b.qvl"}));
    }
}

// With y counted upwards from the bottom, a frame at 700 that is 201 high ends at 901, above the
// screen's 768, and comes down to 567. One at x = 1500 moves left to 1024 - 600 = 424, and one at
// y = -400 moves up to 0. Sizes are limited to the screen above and to 160 x 100 below.
TEST_F(SettingsTest, AStoredFrameNoScreenCanShowIsBroughtOnItAndStoredSoAtTheClose)
{
    // The headless screen is 1024 x 768 with no decorations. A split bar
    // outside the register view is brought inside it, both panes showing.
    struct Case {
        const char* what;
        FramePos stored;
        LONG split;
        FramePos shown;
        // True where the stored split bar cannot be kept. The test then accepts a place inside the
        // view instead of demanding an exact number.
        bool split_moved;
    } cases[] = {
        {"title bar above the screen", {212, 700, 600, 201}, 323, {212, 768 - 201, 600, 201}, false},
        {"on a screen that is gone", {1500, 283, 600, 201}, 323, {1024 - 600, 283, 600, 201}, false},
        {"below the screen", {212, -400, 600, 201}, 323, {212, 0, 600, 201}, false},
        {"65535 x 65535", {100, 100, 65535, 65535}, 323, {0, 0, 1024, 768}, false},
        {"of no size", {212, 283, 0, 0}, 100, {212, 283, 160, 100}, false},
        {"of negative size", {212, 283, -600, -201}, 50, {212, 283, 160, 100}, false},
        {"a split bar of 65535", {212, 283, 600, 201}, 65535, {212, 283, 600, 201}, true},
        {"a split bar of 2^31 - 1", {212, 283, 600, 201}, 0x7fffffff, {212, 283, 600, 201}, true},
        {"a negative split bar", {212, 283, 600, 201}, -5, {212, 283, 600, 201}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("quorvell.ini", profile(c.stored, c.split, kDefaultName));
        LONG split = c.split;
        run([&, this](Driver& d) {
            if (c.split_moved) {
                // The place that the program chose becomes the expected one, and the same variable
                // is used after the run, so the close must store the corrected split bar and not
                // the number first read.
                split = d.get<LONG>([] { return split_bar(); });
                const LONG view = d.get<LONG>([] {
                    SWP swp{};
                    WinQueryWindowPos(hwndCnr, &swp);
                    return swp.cx;
                });
                EXPECT_GT(split, 0);
                EXPECT_LT(split, view);
            }
            expect_window(d, c.shown, split);
            ASSERT_TRUE(exit_program(d));
        });
        expect_profile(c.shown, split, kDefaultName);
    }
}
