// Help through the whole program as a user asks for it: F1, Shift+F1, the Help
// menu's General Help and Using Help, and the register view's pop-up Help; with
// the library the build makes, without any library, and with one that lacks the
// pop-up's panel 902. Headless: the help manager's null viewer records what the
// help window would show.
#include "tests/documents/document_fixture.h"

#include "dialogs/help.h"
#include "platform/help/help_format.h"
#include "platform/help/help_source.h"
#include "platform/help/help_viewer.h"
#include "platform/help/library_file.h"
#include "platform/wm/backend.h"
#include "platform/wm/backend_events.h"
#include "platform/wm/menu_model.h"
#include "resources/quorvell_ids.h"
#include "tests/support/scratch_dir.h"

using namespace documents;
using harness::Driver;
using pm::help::testing::shown;

namespace {

// The user chooses an item of a menu: the backend posts the choice as input.
void choose(HWND menu, USHORT id)
{
    pm::wm::post_pointer_input(menu, pm::wm::WM_MENUCHOICE, MPFROMSHORT(id), nullptr);
}

class HelpTest : public DocumentTest {
protected:
    // A help manager that searches only this directory.
    void use_library_directory(const std::string& library)
    {
        pm::help::testing::set_library_directories({dir_.path()});
        if (library.empty())
            return;
        pm::help::Library lib;
        std::string error;
        ASSERT_TRUE(pm::help::compile_sources({{"test.txt", library}}, lib, error)) << error;
        std::vector<std::uint8_t> bytes = pm::help::encode_library(lib);
        test_support::write_bytes(dir_.file("QUORVELL.HLP"), std::string(bytes.begin(), bytes.end()));
    }

    // Each way the user asks for help, in turn; what the help window showed for
    // each (nothing: -1), and the boxes each gave.
    struct Asked {
        std::string how;
        int panel = -1;
        pm::help::Pane pane = pm::help::Pane::Contents;
        std::string window_title;
        std::vector<std::string> boxes;
    };
    std::vector<Asked> ask_every_way(Driver& d)
    {
        HWND bar = d.get<HWND>([this] { return WinWindowFromID(frame, FID_MENU); });
        HWND help_menu = d.get<HWND>([bar] {
            MENUITEM item{};
            WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(IDM_HELP, FALSE), MPFROMP(&item));
            return item.hwndSubMenu;
        });
        std::vector<std::pair<std::string, std::function<void()>>> ways = {
            {"F1", [] { press(VK_F1); }},
            {"Shift+F1", [] { press(VK_F1, KC_SHIFT); }},
            {"General Help",
                [help_menu] {
                    pm::wm::menu_opening(help_menu);
                    choose(help_menu, IDM_GENERALHELP);
                }},
            {"Using Help",
                [help_menu] {
                    pm::wm::menu_opening(help_menu);
                    choose(help_menu, IDM_USINGHELP);
                }},
        };
        std::vector<Asked> result;
        for (auto& [how, act] : ways) {
            new_boxes(d);
            d.act([] { pm::help::testing::clear_shown(); });
            d.act(act);
            d.settle();
            result.push_back(seen(d, how));
        }
        // The pop-up menu opens on Shift+F10 in the register view, then its Help.
        new_boxes(d);
        d.act([] {
            pm::help::testing::clear_shown();
            WinSetFocus(HWND_DESKTOP, hwndCnr);
            press(VK_F10, KC_SHIFT);
        });
        d.settle();
        EXPECT_TRUE(d.get<bool>([] { return hwndMenu == hwndPopupMenu && hwndPopupMenu != NULLHANDLE; }))
            << "the pop-up menu opened";
        d.act([] { choose(hwndPopupMenu, IDM_CONTEXTHELP); });
        d.settle();
        result.push_back(seen(d, "pop-up Help"));
        return result;
    }

    Asked seen(Driver& d, const std::string& how)
    {
        Asked a;
        a.how = how;
        d.act([&] {
            if (shown().size() > 1)
                ADD_FAILURE() << how << " showed " << shown().size() << " panels";
            if (!shown().empty()) {
                a.panel = shown().back().panel;
                a.pane = shown().back().pane;
                a.window_title = shown().back().window_title;
            }
        });
        a.boxes = new_boxes(d);
        return a;
    }

private:
    test_support::ScratchDir dir_;
};

const char* const without_902 = R"(.title Test Help
.panel 2100 The register window
.contents 1
.index Register
The register.
)";

} // namespace

TEST_F(HelpTest, WithTheBuiltLibraryEveryWayShowsItsPanel)
{
    run([this](Driver& d) {
        EXPECT_TRUE(new_boxes(d).empty());
        EXPECT_EQ(d.get<ULONG>([] { return fHelpEnabled; }), 1u);
        std::vector<Asked> asked = ask_every_way(d);
        ASSERT_EQ(asked.size(), 5u);
        for (const Asked& a : asked) {
            SCOPED_TRACE(a.how);
            EXPECT_NE(a.panel, -1);
            EXPECT_EQ(a.window_title, "Quorvell Help");
            EXPECT_TRUE(a.boxes.empty());
        }
        EXPECT_EQ(asked[0].pane, pm::help::Pane::Contents);
        EXPECT_EQ(asked[1].pane, pm::help::Pane::Index);
        EXPECT_EQ(asked[2].panel, IDH_MAINWINDOW); // the main window's general help
        EXPECT_EQ(asked[3].panel, 0);              // the help manager's own "using help"
        EXPECT_EQ(asked[4].panel, IDH_POPUPMENU);
        // The help window stays beside the main window, which keeps running.
        EXPECT_TRUE(d.get<bool>([this] { return WinIsWindowVisible(frame) != FALSE; }));
        ASSERT_TRUE(exit_program(d));
    });
}

TEST_F(HelpTest, WithoutALibraryHelpSaysSoOnceAndEveryWayDoesNothing)
{
    use_library_directory("");
    put("a.qvl", register_bytes(A));
    run([this](Driver& d) {
        EXPECT_EQ(new_boxes(d), std::vector<std::string>{"Could NOT load Help"});
        EXPECT_EQ(d.get<ULONG>([] { return fHelpEnabled; }), 0u);
        for (const Asked& a : ask_every_way(d)) {
            SCOPED_TRACE(a.how);
            EXPECT_EQ(a.panel, -1);
            EXPECT_TRUE(a.boxes.empty());
        }
        // The rest of the program works without help.
        open(d, path("a.qvl"));
        EXPECT_EQ(state(d), named(path("a.qvl"), 0, entries_of(A)));
        ASSERT_TRUE(exit_program(d));
    });
}

TEST_F(HelpTest, ALibraryWithoutPanel902FailsOnlyThePopUpsHelp)
{
    ASSERT_NO_FATAL_FAILURE(use_library_directory(without_902));
    run([this](Driver& d) {
        EXPECT_TRUE(new_boxes(d).empty());
        std::vector<Asked> asked = ask_every_way(d);
        ASSERT_EQ(asked.size(), 5u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(asked[i].how);
            EXPECT_NE(asked[i].panel, -1);
            EXPECT_TRUE(asked[i].boxes.empty());
        }
        EXPECT_EQ(asked[4].panel, -1);
        EXPECT_EQ(asked[4].boxes, std::vector<std::string>{"Context Help could not be opened"});
        d.act([this] { EXPECT_EQ(boxes->last().caption, "Message:"); });
    });
}
