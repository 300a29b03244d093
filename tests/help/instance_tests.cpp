// The help manager, headless: making, associating and destroying help
// instances, and the HM_ messages with the null viewer recording what is shown.
#include "help_fixture.h"

#include "platform/help/help_instance.h"
#include "platform/help/help_session.h"
#include "platform/help/help_viewer.h"
#include "platform/testing/pm_testing.h"
#include "resources/quorvell_ids.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

using namespace pm::help;
using help_tests::LibraryDir;
namespace help_testing = pm::help::testing;

namespace {

// Drives help instances through the window calls and messages, then reads from the null viewer's
// record which panels were shown and how often a window was closed. The fixture opens a connection
// and a message queue for each test; init() fills in the creation data, create() makes the
// instance and keeps its return code, and answer() sends it a message. The last tests need no
// window: they walk a Session's way back through its panels and check the order of directories in
// which a library file is looked for.
PVOID const program_help_table = (PVOID)(ULONG_PTR)(0xFFFF0000u | ID_HELPTABLE);

class HelpInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pm::testing::use_null_backend();
        hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, 0u);
        ASSERT_TRUE(WinRegisterClass(hab, "HelpTestClient", WinDefWindowProc, 0, 0));
        // The record is reached through free functions and belongs to no fixture object, so it is
        // cleared before and after each test to keep one test's panels out of the next one's
        // counts.
        help_testing::clear_shown();
    }
    void TearDown() override
    {
        // The queue goes before the connection it was made on.
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        help_testing::clear_shown();
    }

    HELPINIT init(PCSZ library = "QUORVELL.HLP") const
    {
        // Fields not set below stay zero. That matters for hmodHelpTableModule, since a table of
        // another module is refused.
        HELPINIT h{};
        h.cb = sizeof(HELPINIT);
        h.phtHelpTable = program_help_table;
        h.pszHelpWindowTitle = const_cast<PSZ>("Quorvell Help");
        // Only the pointer is stored, so the caller's string must live until the instance has been
        // created.
        h.pszHelpLibraryName = const_cast<PSZ>(library);
        return h;
    }
    // Takes the structure by value, so the return code lands in the copy. Tests read it from
    // last_code; their own HELPINIT does not change.
    HWND create(HELPINIT h)
    {
        HWND instance = WinCreateHelpInstance(hab, &h);
        last_code = h.ulReturnCode;
        return instance;
    }
    // A frame of the given id with a client, as the program's main window is made.
    HWND frame(ULONG id, HWND* client)
    {
        ULONG flags = FCF_TITLEBAR;
        // The id goes to the frame, and extended help looks that id up in the help table. The
        // tests associate the client, so the help manager has to get from the client to its frame.
        return WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "HelpTestClient", "", 0, NULLHANDLE, id, client);
    }
    static ULONG answer(HWND instance, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID)
    {
        // The messages answer 0 when they succeed and an HMERR_ code when they do not, so one
        // number serves for both checks.
        return LONGFROMMP(WinSendMsg(instance, msg, mp1, mp2));
    }

    HAB hab = 0;
    HMQ hmq = 0;
    // Starts at a value no test expects, so a check made before create() has run fails.
    ULONG last_code = 0xDEAD;
    LibraryDir dir;
};

TEST_F(HelpInstanceTest, MadeFromAGoodLibraryAsAnObjectWindow)
{
    dir.put_library(help_tests::full_source);
    HWND instance = create(init());
    ASSERT_NE(instance, NULLHANDLE);
    EXPECT_EQ(last_code, static_cast<ULONG>(HMERR_NO_ERROR));
    EXPECT_TRUE(WinIsWindow(hab, instance));
    // A child of HWND_OBJECT is never on the screen, so the instance itself is not the window the
    // user sees.
    EXPECT_EQ(WinQueryWindow(instance, QW_PARENT), HWND_OBJECT);
    EXPECT_TRUE(is_help_instance(instance));
    EXPECT_TRUE(help_testing::shown().empty()) << "nothing is shown before it is asked for";
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    EXPECT_FALSE(WinIsWindow(hab, instance));
}

// One way to spoil a creation that would otherwise succeed. setup may change the files in dir, the
// init structure or both, and code is the answer expected.
struct Refusal {
    const char* what;
    void (*setup)(const LibraryDir& dir, HELPINIT& h);
    ULONG code;
};

// Test names carry the case's own name.
void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.what;
}

// Joins the fixture to the parameter interface, so the refusal cases use the same init() and
// create() as the plain tests.
class HelpInstanceRefused : public HelpInstanceTest, public ::testing::WithParamInterface<Refusal> { };

TEST_P(HelpInstanceRefused, WithItsCode)
{
    dir.put_library(help_tests::full_source);
    HELPINIT h = init();
    // Runs after the good library and the good structure are in place, so what it changes is the
    // only cause of the refusal.
    GetParam().setup(dir, h);
    EXPECT_EQ(create(h), NULLHANDLE);
    EXPECT_EQ(last_code, GetParam().code);
    EXPECT_TRUE(help_testing::shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpInstanceRefused,
    ::testing::Values(
        Refusal{"the 32-bit size", [](const LibraryDir&, HELPINIT& h) { h.cb = 44; }, HMERR_INVALID_HELPINIT},
        Refusal{"size 0", [](const LibraryDir&, HELPINIT& h) { h.cb = 0; }, HMERR_INVALID_HELPINIT},
        Refusal{"no library",
            [](const LibraryDir&, HELPINIT& h) { h.pszHelpLibraryName = const_cast<PSZ>("NONE.HLP"); },
            HMERR_OPEN_LIB_FILE},
        Refusal{"no library name", [](const LibraryDir&, HELPINIT& h) { h.pszHelpLibraryName = nullptr; },
            HMERR_OPEN_LIB_FILE},
        Refusal{
            "an empty file", [](const LibraryDir& d, HELPINIT&) { d.put("QUORVELL.HLP", ""); }, HMERR_INVALID_LIB_FILE},
        Refusal{"a text file", [](const LibraryDir& d, HELPINIT&) { d.put("QUORVELL.HLP", ".panel 1 Source\n"); },
            HMERR_INVALID_LIB_FILE},
        Refusal{"a library cut short",
            [](const LibraryDir& d, HELPINIT&) {
                std::string bytes = help_tests::library_bytes(help_tests::full_source);
                // The first half is unchanged, so the damage shows only in what is missing after
                // it.
                d.put("QUORVELL.HLP", bytes.substr(0, bytes.size() / 2));
            },
            HMERR_INVALID_LIB_FILE},
        Refusal{"a library with a changed byte",
            [](const LibraryDir& d, HELPINIT&) {
                std::string bytes = help_tests::library_bytes(help_tests::full_source);
                // Flips a single bit near the end and leaves the length as it was, so the refusal
                // must come from the contents and not from the size.
                bytes[bytes.size() - 3] ^= 0x20;
                d.put("QUORVELL.HLP", bytes);
            },
            HMERR_INVALID_LIB_FILE},
        Refusal{"a help table that is not a resource reference",
            [](const LibraryDir&, HELPINIT& h) { h.phtHelpTable = (PVOID)(ULONG_PTR)0x000003E8u; },
            HMERR_RESOURCE_NOT_FOUND},
        Refusal{"a help table the resources lack",
            [](const LibraryDir&, HELPINIT& h) { h.phtHelpTable = (PVOID)(ULONG_PTR)0xFFFF04D2u; },
            HMERR_RESOURCE_NOT_FOUND},
        Refusal{"a help table of another module", [](const LibraryDir&, HELPINIT& h) { h.hmodHelpTableModule = 7; },
            HMERR_RESOURCE_NOT_FOUND}));

TEST_F(HelpInstanceTest, ADirectoryOfTheLibrarysNameIsPassedOver)
{
    dir.put_library(help_tests::full_source);
    // A directory can be opened for reading on some systems. It must count as no library found
    // (HMERR_OPEN_LIB_FILE), not as a damaged one.
    ASSERT_EQ(mkdir(dir.file("OTHER.HLP").c_str(), 0700), 0);
    EXPECT_EQ(create(init("OTHER.HLP")), NULLHANDLE);
    EXPECT_EQ(last_code, static_cast<ULONG>(HMERR_OPEN_LIB_FILE));
}

TEST_F(HelpInstanceTest, RefusedWithoutAnInitStructureOrOnAWrongAnchorBlock)
{
    dir.put_library(help_tests::full_source);
    // Without a structure there is nowhere to put a code, so the null handle is the whole answer.
    EXPECT_EQ(WinCreateHelpInstance(hab, nullptr), NULLHANDLE);
    // The same data works on the right anchor block, which leaves the wrong one as the only reason
    // for the refusal below.
    EXPECT_NE(create(init()), NULLHANDLE);
    HELPINIT h = init();
    // Called directly because create() would pass the fixture's own hab. The code is therefore
    // read from h and not from last_code.
    EXPECT_EQ(WinCreateHelpInstance(hab + 1, &h), NULLHANDLE);
    EXPECT_EQ(h.ulReturnCode, static_cast<ULONG>(HMERR_INVALID_HAB));
}

TEST_F(HelpInstanceTest, ANameWithADirectoryIsUsedAsItStands)
{
    test_support::ScratchDir elsewhere;
    test_support::write_bytes(elsewhere.file("mine.hlp"), help_tests::library_bytes(help_tests::full_source));
    std::string path = elsewhere.file("mine.hlp");
    // No library was put in dir for this test, so only the path itself can lead to the file.
    EXPECT_NE(create(init(path.c_str())), NULLHANDLE);
    EXPECT_EQ(create(init("mine.hlp")), NULLHANDLE) << "a bare name is searched in the library directories only";
}

TEST_F(HelpInstanceTest, TheHelpMessagesShowTheirPanels)
{
    dir.put_library(help_tests::full_source);
    HWND instance = create(init());
    ASSERT_NE(instance, NULLHANDLE);
    HWND client = 0;
    ASSERT_NE(frame(1, &client), NULLHANDLE);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, client));

    EXPECT_EQ(answer(instance, HM_HELP_CONTENTS), 0u);
    // Must follow the contents message: the index is recorded beside the panel already shown, here
    // the main window's.
    EXPECT_EQ(answer(instance, HM_HELP_INDEX), 0u);
    EXPECT_EQ(answer(instance, HM_DISPLAY_HELP, MPFROMSHORT(IDH_POPUPMENU), MPFROMSHORT(HM_RESOURCEID)), 0u);
    // The client's frame has id 1, the help table's entry for window 1 names the main window's
    // panel, and that panel is shown.
    EXPECT_EQ(answer(instance, HM_EXT_HELP), 0u);
    // With both parameters zero the message asks for help on help itself, recorded as panel 0.
    EXPECT_EQ(answer(instance, HM_DISPLAY_HELP), 0u);

    const auto& shown = help_testing::shown();
    // An assertion that stops the test, because the lines below index into the record and would
    // read past its end if a panel were missing.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].panel, IDH_MAINWINDOW); // the top of the contents
    EXPECT_EQ(shown[0].pane, Pane::Contents);
    EXPECT_EQ(shown[1].panel, IDH_MAINWINDOW); // the index beside the panel shown
    EXPECT_EQ(shown[1].pane, Pane::Index);
    EXPECT_EQ(shown[2].panel, IDH_POPUPMENU);
    EXPECT_EQ(shown[2].panel_title, "The pop-up menu");
    EXPECT_EQ(shown[3].panel, IDH_MAINWINDOW); // the frame's extended help by the help table
    EXPECT_EQ(shown[3].panel_title, "The register window");
    EXPECT_EQ(shown[4].panel, 0); // the help manager's own panel
    EXPECT_EQ(shown[4].panel_title, "Using Help");
    for (const auto& s : shown)
        EXPECT_EQ(s.window_title, "Quorvell Help");
}

TEST_F(HelpInstanceTest, PanelsThatCannotBeShownAnswerTheirError)
{
    // A library with neither contents nor index nor panel 2100.
    dir.put_library(".panel 5 Only\ntext\n");
    HWND instance = create(init());
    ASSERT_NE(instance, NULLHANDLE);
    HWND client = 0;
    frame(1, &client);

    // Extended help starts from a window, so without an association it fails before any table or
    // panel is looked at.
    EXPECT_EQ(answer(instance, HM_EXT_HELP), static_cast<ULONG>(HMERR_INVALID_ASSOC_APP_WND)) << "not associated";
    ASSERT_TRUE(WinAssociateHelpInstance(instance, client));
    EXPECT_EQ(answer(instance, HM_HELP_CONTENTS), static_cast<ULONG>(HMERR_CONTENT_NOT_FOUND));
    EXPECT_EQ(answer(instance, HM_HELP_INDEX), static_cast<ULONG>(HMERR_INDEX_NOT_FOUND));
    EXPECT_EQ(answer(instance, HM_EXT_HELP), static_cast<ULONG>(HMERR_PANEL_NOT_FOUND));
    EXPECT_EQ(answer(instance, HM_DISPLAY_HELP, MPFROMSHORT(IDH_POPUPMENU), MPFROMSHORT(HM_RESOURCEID)),
        static_cast<ULONG>(HMERR_PANEL_NOT_FOUND));
    // The low 16 bits of 0x10005 are 5, a panel this library has. The whole value must be checked,
    // or cutting it to a USHORT would show panel 5.
    EXPECT_EQ(answer(instance, HM_DISPLAY_HELP, MPFROMLONG(0x10005), MPFROMSHORT(HM_RESOURCEID)),
        static_cast<ULONG>(HMERR_PANEL_NOT_FOUND));
    // "Only" is the title of panel 5, but a title is not a panel name, so the lookup by name finds
    // nothing.
    EXPECT_EQ(answer(instance, HM_DISPLAY_HELP, MPFROMP("Only"), MPFROMSHORT(HM_PANELNAME)),
        static_cast<ULONG>(HMERR_PANEL_NOT_FOUND));
    EXPECT_TRUE(help_testing::shown().empty());

    // After all the refusals the instance still works, and the record holds this one panel alone.
    EXPECT_EQ(answer(instance, HM_DISPLAY_HELP, MPFROMSHORT(5), MPFROMSHORT(HM_RESOURCEID)), 0u);
    ASSERT_EQ(help_testing::shown().size(), 1u);
    EXPECT_EQ(help_testing::shown()[0].panel, 5);
}

TEST_F(HelpInstanceTest, ExtendedHelpFollowsTheWindowAndItsHelpTable)
{
    dir.put_library(help_tests::full_source);
    HWND instance = create(init());
    HWND client1 = 0, client7 = 0;
    frame(1, &client1);
    HWND frame7 = frame(7, &client7);

    ASSERT_TRUE(WinAssociateHelpInstance(instance, client7));
    // The program's help table has an entry for window 1 only, so a frame with id 7 finds no help
    // item.
    EXPECT_EQ(answer(instance, HM_EXT_HELP), static_cast<ULONG>(HMERR_HELPITEM_NOT_FOUND));
    // The active window set for help takes the place of the associated one.
    EXPECT_EQ(answer(instance, HM_SET_ACTIVE_WINDOW, MPFROMHWND(client1)), 0u);
    EXPECT_EQ(answer(instance, HM_EXT_HELP), 0u);
    // A zero handle takes the active window back out, and help falls back to the associated
    // client7, which has no entry.
    EXPECT_EQ(answer(instance, HM_SET_ACTIVE_WINDOW, MPFROMHWND(0)), 0u);
    EXPECT_EQ(answer(instance, HM_EXT_HELP), static_cast<ULONG>(HMERR_HELPITEM_NOT_FOUND));

    ASSERT_TRUE(WinAssociateHelpInstance(instance, client1));
    EXPECT_EQ(answer(instance, HM_EXT_HELP), 0u);
    // Destroying the frame takes its client along, so client7 is now a dead handle and is refused
    // as an active window.
    WinDestroyWindow(frame7);
    EXPECT_EQ(
        answer(instance, HM_SET_ACTIVE_WINDOW, MPFROMHWND(client7)), static_cast<ULONG>(HMERR_INVALID_ASSOC_APP_WND));

    HELPINIT no_table = init();
    // An instance may be made without a help table; the lack shows only when extended help has to
    // look a window up.
    no_table.phtHelpTable = nullptr;
    HWND bare = create(no_table);
    ASSERT_NE(bare, NULLHANDLE);
    ASSERT_TRUE(WinAssociateHelpInstance(bare, client1));
    EXPECT_EQ(answer(bare, HM_EXT_HELP), static_cast<ULONG>(HMERR_HELPTABLE_UNDEFINE));
}

TEST_F(HelpInstanceTest, AssociationNeedsAnInstanceAndALiveWindow)
{
    dir.put_library(help_tests::full_source);
    HWND instance = create(init());
    HWND client = 0;
    HWND frame1 = frame(1, &client);
    HWND other_client = 0;
    frame(1, &other_client);

    EXPECT_FALSE(WinAssociateHelpInstance(instance, NULLHANDLE));
    // The desktop is a live window but still cannot be associated.
    EXPECT_FALSE(WinAssociateHelpInstance(instance, HWND_DESKTOP));
    EXPECT_FALSE(WinAssociateHelpInstance(instance, 0x7777));
    EXPECT_FALSE(WinAssociateHelpInstance(other_client, client)) << "an ordinary window is no help instance";
    EXPECT_EQ(associated_window(instance), NULLHANDLE);

    EXPECT_TRUE(WinAssociateHelpInstance(instance, client));
    EXPECT_EQ(associated_window(instance), client);

    // A window belongs to one instance at a time.
    HWND second = create(init());
    // Associating the client with the second instance takes it from the first without a separate
    // release, as the two checks below show.
    EXPECT_TRUE(WinAssociateHelpInstance(second, client));
    EXPECT_EQ(associated_window(second), client);
    EXPECT_EQ(associated_window(instance), NULLHANDLE);
    // A null instance releases the window from whichever instance holds it.
    EXPECT_TRUE(WinAssociateHelpInstance(NULLHANDLE, client));
    EXPECT_EQ(associated_window(second), NULLHANDLE);

    WinDestroyWindow(frame1);
    EXPECT_FALSE(WinAssociateHelpInstance(instance, client)) << "a destroyed window";
}

TEST_F(HelpInstanceTest, DestroyingReleasesTheInstanceAndClosesItsWindow)
{
    dir.put_library(help_tests::full_source);
    HWND instance = create(init());
    HWND client = 0;
    frame(1, &client);
    EXPECT_FALSE(WinDestroyHelpInstance(client)) << "not a help instance";
    // The refused call must not have destroyed the ordinary window it was given.
    EXPECT_TRUE(WinIsWindow(hab, client));
    EXPECT_FALSE(WinDestroyHelpInstance(NULLHANDLE));

    EXPECT_EQ(answer(instance, HM_EXT_HELP), static_cast<ULONG>(HMERR_INVALID_ASSOC_APP_WND));
    EXPECT_EQ(answer(instance, HM_HELP_CONTENTS), 0u);
    EXPECT_EQ(help_testing::closed_count(), 0u);
    // Dismissing closes the help window and leaves the instance alive, so it can still be
    // destroyed below.
    EXPECT_EQ(answer(instance, HM_DISMISS_WINDOW), 0u);
    EXPECT_EQ(help_testing::closed_count(), 1u);
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    // Destroying closes once more even though the window was already dismissed, so the count is of
    // close calls and not of open windows: 1 + 1 = 2.
    EXPECT_EQ(help_testing::closed_count(), 2u);
    EXPECT_FALSE(WinDestroyHelpInstance(instance)) << "only once";
    // A null answer from a dead handle looks the same as success. The record, still at one panel
    // in the next check, is what shows that the message did nothing.
    EXPECT_EQ(WinSendMsg(instance, HM_HELP_CONTENTS, 0, 0), nullptr);
    EXPECT_EQ(help_testing::shown().size(), 1u);
}

TEST_F(HelpInstanceTest, InstancesLeftAtTheEndGoWithTheConnection)
{
    dir.put_library(help_tests::full_source);
    HWND instance = create(init());
    EXPECT_EQ(answer(instance, HM_HELP_CONTENTS), 0u);
    // Ends the connection in the middle of the test with no WinDestroyHelpInstance, so the one
    // close counted below comes from ending the connection.
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    EXPECT_EQ(help_testing::closed_count(), 1u);
    // A new connection for TearDown.
    pm::testing::use_null_backend();
    // The new handles replace the dead ones in the fixture, since TearDown destroys whatever hab
    // and hmq hold.
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    // The old handle must not be taken for an instance under the new connection.
    EXPECT_FALSE(is_help_instance(instance));
}

TEST(HelpSession, BackReturnsThroughThePanelsShown)
{
    // The steps back build up as 2100, then 2100 902, then 2100 902 Using Help, with 902 current.
    // Three calls of back() undo them in reverse and leave 2100 with nothing behind it.
    Library lib = help_tests::compile(help_tests::full_source);
    Session s(lib, "Title", false);
    EXPECT_EQ(s.current(), nullptr);
    EXPECT_FALSE(s.back());
    EXPECT_TRUE(s.show(2100));
    EXPECT_FALSE(s.can_go_back());
    EXPECT_TRUE(s.show(902));
    EXPECT_FALSE(s.show(4444));
    EXPECT_EQ(s.current()->id, 902) << "a missing panel changes nothing";
    s.show_using_help();
    // Compares addresses: the session must point at the one shared panel and not at a copy.
    EXPECT_EQ(s.current(), &using_help_panel());
    // 902 is already among the steps back, yet showing it again adds one, because only the panel
    // now on show is left out.
    EXPECT_TRUE(s.show(902));
    EXPECT_TRUE(s.back());
    EXPECT_EQ(s.current()->title, "Using Help");
    EXPECT_TRUE(s.back());
    EXPECT_EQ(s.current()->id, 902);
    EXPECT_TRUE(s.back());
    EXPECT_EQ(s.current()->id, 2100);
    EXPECT_FALSE(s.can_go_back());
    EXPECT_FALSE(s.back());
    // Showing the panel that is shown adds no step back.
    EXPECT_TRUE(s.show(2100));
    EXPECT_FALSE(s.can_go_back());
}

TEST(HelpSession, UsingHelpIsTheHelpManagersOwnPanel)
{
    const Panel& p = using_help_panel();
    EXPECT_EQ(p.id, 0);
    EXPECT_EQ(p.title, "Using Help");
    std::string text = plain_text(p);
    for (const char* word : {"Contents", "Index", "Back", "link"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST(HelpLibrarySearch, BesideTheProgramThenItsSharedDataThenHere)
{
    std::vector<std::string> expected = {"/opt/q/bin", "/opt/q/bin/../share/quorvell", "."};
    // The middle directory keeps its ".." as written; the path is put together as text and not
    // resolved.
    EXPECT_EQ(library_directories_for("/opt/q/bin/quorvell"), expected);
    // With no program path only the current directory is left.
    EXPECT_EQ(library_directories_for(""), std::vector<std::string>{"."});
    // An empty list brings back the usual directories, in case another test has set its own.
    pm::help::testing::set_library_directories({});
    std::vector<std::string> usual = library_directories();
    ASSERT_EQ(usual.size(), 3u);
    EXPECT_EQ(usual[0].substr(usual[0].rfind('/') + 1), "help") << "the test program's own directory";
}

TEST(HelpLibrarySearch, AnInstalledLayoutIsFoundAndTheProgramsDirectoryComesFirst)
{
    test_support::ScratchDir root;
    // The shared directory is reached through bin/.., so bin must exist even while it holds no
    // library.
    ASSERT_EQ(mkdir(root.file("bin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(root.file("share").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(root.file("share/quorvell").c_str(), 0700), 0);
    test_support::write_bytes(
        root.file("share/quorvell/QUORVELL.HLP"), help_tests::library_bytes(".title Installed\n.panel 1 A\nx\n"));
    // No program file is made at this path; its text alone gives the directories.
    pm::help::testing::set_library_directories(library_directories_for(root.file("bin/quorvell")));

    Library lib;
    EXPECT_EQ(load_library("QUORVELL.HLP", lib), static_cast<ULONG>(HMERR_NO_ERROR));
    EXPECT_EQ(lib.title, "Installed");

    test_support::write_bytes(
        root.file("bin/QUORVELL.HLP"), help_tests::library_bytes(".title Beside\n.panel 1 A\nx\n"));
    // Both files now exist and the one beside the program wins. lib is used again, so its old
    // title must be replaced.
    EXPECT_EQ(load_library("QUORVELL.HLP", lib), static_cast<ULONG>(HMERR_NO_ERROR));
    EXPECT_EQ(lib.title, "Beside");
    // The directories set here outlast the test while the scratch directory does not, so the usual
    // ones are put back.
    pm::help::testing::set_library_directories({});
}

} // namespace
