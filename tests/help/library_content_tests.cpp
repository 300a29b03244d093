// The help library the build makes: it reads, and it holds the help a user of
// the program needs, in step with the program's keys and commands.
#include "platform/help/help_format.h"
#include "platform/help/library_file.h"
#include "platform/resources/resource_set.h"
#include "resources/quorvell_ids.h"
#include "tests/support/scratch_dir.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace pm::help;

namespace {

// Loads the help library the build made and searches its text for what the program's users need to
// find. The library is loaded once for the whole suite and shared, so tests may only read it.
// text() gives one panel and all_text() the whole library, and the tests look in them for fixed
// words or for names worked out from the program's own menu and accelerator table. A menu item or
// key added to the program therefore fails here until the help explains it.
class BuiltLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        library = new Library;
        ASSERT_EQ(load_library(QUORVELL_HELP_LIBRARY, *library), static_cast<ULONG>(HMERR_NO_ERROR));
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }
    static std::string text(USHORT panel)
    {
        const Panel* p = library->find(panel);
        EXPECT_NE(p, nullptr) << "panel " << panel;
        // Falls back to an empty string, since the fatal assertions cannot be used in a function
        // that returns a value. The searches that follow then fail too, but nothing reads a null
        // panel.
        return p ? plain_text(*p) : std::string();
    }
    static std::string all_text()
    {
        std::string out;
        for (const Panel& p : library->panels)
            out += p.title + "\n" + plain_text(p) + "\n";
        return out;
    }
    static void expect_mentions(
        const std::string& haystack, std::initializer_list<const char*> words, const char* where)
    {
        // The search is exact in case and spacing, so a phrase must stand in the help just as it
        // is listed.
        for (const char* w : words)
            EXPECT_NE(haystack.find(w), std::string::npos) << where << " should mention " << w;
    }

    static Library* library;
};

Library* BuiltLibrary::library = nullptr;

TEST_F(BuiltLibrary, HasContentsIndexAndTheNamedPanels)
{
    EXPECT_EQ(library->title, "Quorvell Help");
    ASSERT_FALSE(library->contents.empty());
    EXPECT_EQ(library->contents.front().panel, IDH_MAINWINDOW);
    EXPECT_GE(library->index.size(), 40u);
    ASSERT_NE(library->find(IDH_MAINWINDOW), nullptr);
    ASSERT_NE(library->find(IDH_POPUPMENU), nullptr);
}

TEST_F(BuiltLibrary, EveryPanelIsInTheContents)
{
    // A set, because neither the order of the contents nor a repeated entry matters here.
    std::set<USHORT> in_contents;
    for (const ContentsEntry& c : library->contents)
        in_contents.insert(c.panel);
    for (const Panel& p : library->panels)
        EXPECT_TRUE(in_contents.count(p.id)) << "panel " << p.id << " " << p.title;
}

TEST_F(BuiltLibrary, Panel2100ExplainsTheRegisterWindow)
{
    expect_mentions(text(IDH_MAINWINDOW),
        {"Check Number", "Date", "Description", "Payment", "\xFB", "cleared", "Deposit", "Balance", "negative", "red",
            "split bar", "date order"},
        "panel 2100");
}

TEST_F(BuiltLibrary, Panel902ExplainsEveryItemOfThePopUpMenu)
{
    std::string t = text(IDH_POPUPMENU);
    const pm::res::MenuTemplate* popup = pm::res::program_resources().menu(ID_POPUPMENU);
    ASSERT_NE(popup, nullptr);
    for (const pm::res::MenuItemTemplate& item : popup->items) {
        // A separator has no label to explain.
        if (item.style & MIS_SEPARATOR)
            continue;
        std::string label;
        for (char c : item.text)
            if (c != '~')
                label += c;
        EXPECT_NE(t.find(label), std::string::npos) << "panel 902 should explain " << label;
    }
}

TEST_F(BuiltLibrary, EveryKeyOfTheAcceleratorTableIsExplained)
{
    std::string keys = text(2600);
    const pm::res::AccelTemplate* table = pm::res::program_resources().accel_table(1);
    ASSERT_NE(table, nullptr);
    // The exact count makes any key added to or dropped from the table show up here, so that the
    // names below are looked at again.
    ASSERT_EQ(table->entries.size(), 12u);
    for (const pm::res::AccelEntry& e : table->entries) {
        std::string name;
        if (e.flags & AF_VIRTUALKEY) {
            switch (e.key) {
            case VK_DELETE:
                name = "Del";
                break;
            case VK_INSERT:
                name = "Ins";
                break;
            case VK_F3:
                name = "F3";
                break;
            case VK_END:
                name = "End";
                break;
            case VK_F1:
                // F1 is the one virtual key named by its Shift state; for the others the modifiers
                // are ignored.
                name = (e.flags & AF_SHIFT) ? "Shift+F1" : "F1";
                break;
            default:
                // The failure must be raised here: name stays empty, and an empty string is found
                // in any text, so the check below would pass.
                ADD_FAILURE() << "a key the test does not know: " << e.key;
            }
        } else {
            // Character keys are named in upper case: 'f' with AF_CONTROL becomes "Ctrl+F", and
            // without that flag "Alt+F".
            name = std::string((e.flags & AF_CONTROL) ? "Ctrl+" : "Alt+") +
                static_cast<char>(std::toupper(static_cast<unsigned char>(e.key)));
        }
        EXPECT_NE(keys.find(name), std::string::npos) << "the keys panel should explain " << name;
    }
    // The loop has no name for these two, so they are asked for separately.
    expect_mentions(keys, {"Enter", "Escape"}, "the keys panel");
}

TEST_F(BuiltLibrary, TheTasksOfTheProgramAreExplained)
{
    // A phrase may stand in any panel. The two "not saved" messages differ only in a full stop and
    // a comma, and each must be there in its own wording.
    expect_mentions(all_text(),
        {// adding and changing entries
            "Add Record", "Ins", "Enter", "Del", "End", "Escape", "Done", "Modify", "Cancel", "Type of Transaction",
            "Cleared", "99,999",
            // reconcile mode
            "reconcile mode", "Reconcile", "only the entries marked as cleared",
            // searching
            "Find", "Find Next", "F3", "From Cursor", "Entire Register", "Forward", "Backward", "Case Sensitive",
            "Text not found.",
            // files
            "New", "Open", "Save as", ".QVL", "The current file is not saved. Save?",
            "The current file is not saved, Save?", "Error in opening file", "I can't understand this file",
            "quorvell.ini"},
        "the library");
}

TEST_F(BuiltLibrary, SpeaksAsTheProgramsOwnDocumentation)
{
    std::string t = all_text();
    // Sized beforehand because transform writes over existing characters. The words below are in
    // lower case to match.
    std::string lower(t.size(), ' ');
    std::transform(t.begin(), t.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Nothing of how the program is made: no platform names, no notes to ourselves.
    for (const char* word : {"os/2", "presentation manager", "fixme", "todo"})
        EXPECT_EQ(lower.find(word), std::string::npos) << word;
}

} // namespace
