// The program's resource script names its ids from resources/quorvell_ids.h, the
// header the program's code includes too: both must see the same numbers.
#include <platform/resources/resource_set.h>

#include <resources/embedded_files.h>
#include <resources/quorvell_ids.h>

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace pm::res;

namespace {

// Checks that the resource script and the id header agree with each other and with the loaded
// resources. One test takes both texts from the embedded files, swaps the names in the script for
// their numbers, parses both forms and compares the resulting sets as text made by dump(). The
// other looks resources and controls up through the header's constants in the set from
// program_resources(). A name that is not embedded fails the test without stopping it and gives an
// empty string.
std::string embedded(const std::string& name)
{
    std::size_t count = 0;
    const EmbeddedFile* files = pm_embedded_files(&count);
    for (std::size_t i = 0; i < count; ++i)
        if (files[i].name && name == files[i].name)
            return std::string(reinterpret_cast<const char*>(files[i].data), files[i].size);
    ADD_FAILURE() << name << " is not embedded";
    return {};
}

void dump_items(std::ostream& out, const std::vector<MenuItemTemplate>& items, int depth)
{
    // Depth first, with one more space for each level, so an item moved into or out of a submenu
    // changes the text even if its fields stay the same.
    for (const auto& item : items) {
        out << std::string(depth, ' ') << item.id << ' ' << item.style << ' ' << item.attribute << " '" << item.text
            << "'\n";
        dump_items(out, item.submenu, depth + 1);
    }
}

// Everything a resource set holds, as text, so that two sets compare whole and a
// difference shows where it lies.
std::string dump(const ResourceSet& set)
{
    std::ostringstream out;
    for (const auto& menu : set.menus) {
        out << "MENU " << menu.id << '\n';
        dump_items(out, menu.items, 1);
    }
    for (const auto& table : set.accel_tables) {
        out << "ACCELTABLE " << table.id << '\n';
        for (const auto& e : table.entries)
            out << ' ' << e.key << ' ' << e.command << ' ' << e.flags << '\n';
    }
    for (const auto& d : set.dialogs) {
        out << "DIALOG " << d.id << ' ' << d.frame_id << " '" << d.title << "' " << d.x << ' ' << d.y << ' ' << d.cx
            << ' ' << d.cy << ' ' << d.style << ' ' << d.frame_flags << " '" << d.font << "'\n";
        for (const auto& c : d.controls)
            out << ' ' << c.window_class << " '" << c.text << "' " << c.id << ' ' << c.x << ' ' << c.y << ' ' << c.cx
                << ' ' << c.cy << ' ' << c.style << '\n';
    }
    // Pictures are entered by id and byte count only, bitmaps before icons, whereas the binary
    // data below is written out byte by byte.
    for (const auto* images : {&set.bitmaps, &set.icons})
        for (const auto& image : *images)
            out << "IMAGE " << image.id << ' ' << image.bytes.size() << '\n';
    for (const auto& b : set.binaries) {
        out << "DATA " << b.type << ' ' << b.id;
        // The cast prints a number; the byte itself would go out as a character.
        for (auto byte : b.bytes)
            out << ' ' << int(byte);
        out << '\n';
    }
    return out.str();
}

} // namespace

// The script with every name of the header written as its number (the form it had
// before the header existed) gives exactly the resources of the named script.
TEST(ProgramIds, TheNamedScriptGivesWhatItsNumbersGive)
{
    const std::string header = embedded("quorvell_ids.h");
    std::string script = embedded("quorvell.rc");
    ASSERT_FALSE(header.empty());
    // The replacement further down removes exactly this text; if it were spelled differently, the
    // numbered script would still include the header.
    ASSERT_NE(script.find("#include \"quorvell_ids.h\""), std::string::npos);

    std::map<std::string, std::string> ids;
    // Takes decimal values only. A define with no number after its name, such as an include guard,
    // does not match.
    const std::regex define(R"(#define\s+(\w+)\s+(\d+))");
    for (std::sregex_iterator it(header.begin(), header.end(), define), end; it != end; ++it)
        ids[(*it)[1]] = (*it)[2];
    ASSERT_GT(ids.size(), 50u);

    std::string numbers = std::regex_replace(script, std::regex("#include \"quorvell_ids.h\""), "");
    // The word boundaries keep a name from matching inside a longer one: IDC_CHECKNUMBER leaves
    // IDC_CHECKNUMBER_LABEL alone, since the underscore counts as a word character. The order of
    // the names therefore does not matter.
    for (const auto& [name, value] : ids)
        numbers = std::regex_replace(numbers, std::regex("\\b" + name + "\\b"), value);
    // A name left over here is one the script uses but the pattern did not find in the header.
    ASSERT_EQ(numbers.find("IDM_"), std::string::npos);
    ASSERT_EQ(numbers.find("IDC_"), std::string::npos);

    std::size_t count = 0;
    const EmbeddedFile* files = pm_embedded_files(&count);
    ResourceSet named, numbered;
    std::string error;
    ASSERT_TRUE(parse_resource_script(script, files, count, named, error)) << error;
    ASSERT_TRUE(parse_resource_script(numbers, files, count, numbered, error)) << error;
    EXPECT_EQ(dump(named), dump(numbered));
    // Ties the comparison to the set the program really uses, not just to the two parsed here.
    EXPECT_EQ(dump(program_resources()), dump(named));
}

// The program's code reaches its resources through the header's names.
TEST(ProgramIds, TheHeaderNamesTheProgramsResources)
{
    const ResourceSet& set = program_resources();
    EXPECT_EQ(program_resources_error(), "");
    // Lookups go by kind as well as id, so ID_MAINWINDOW can serve the menu, the accelerator table
    // and the icon.
    EXPECT_NE(set.menu(ID_MAINWINDOW), nullptr);
    EXPECT_NE(set.menu(ID_POPUPMENU), nullptr);
    EXPECT_NE(set.accel_table(ID_MAINWINDOW), nullptr);
    EXPECT_NE(set.icon(ID_MAINWINDOW), nullptr);
    EXPECT_NE(set.bitmap(ID_LOGO), nullptr);
    EXPECT_NE(set.binary(RT_HELPTABLE, ID_HELPTABLE), nullptr);
    EXPECT_NE(set.binary(RT_HELPSUBTABLE, ID_HELPSUBTABLE), nullptr);
    struct Expected {
        ULONG dialog;
        std::vector<ULONG> controls;
    };
    // Not a full list of controls: ones left out, such as the product dialog's OK button, do not
    // fail the test.
    const Expected dialogs[] = {
        {IDD_ENTRY,
            {IDC_CHECKNUMBER, IDC_MONTH, IDC_DAY, IDC_YEAR, IDC_DESCRIPTION, IDC_DOLLARS, IDC_CENTS, IDC_PAYMENT,
                IDC_DEPOSIT, IDC_CLEARED, IDC_CHECKNUMBER_LABEL, IDC_TYPE_GROUP}},
        {IDD_FIND,
            {IDC_FINDTEXT, IDC_FROMCURSOR, IDC_ENTIREREGISTER, IDC_FORWARD, IDC_BACKWARD, IDC_CASESENSITIVE,
                IDC_FINDNOTE_LINE1, IDC_FINDNOTE_LINE2}},
        {IDD_PRODUCT, {IDC_PRODUCTLOGO}},
    };
    for (const auto& expected : dialogs) {
        const DialogTemplate* dialog = set.dialog(expected.dialog);
        ASSERT_NE(dialog, nullptr) << expected.dialog;
        EXPECT_EQ(dialog->frame_id, ULONG{ID_DIALOGFRAME});
        for (ULONG id : expected.controls) {
            // Counts matches instead of stopping at the first, so a duplicate id fails as well as
            // a missing one.
            int found = 0;
            for (const auto& control : dialog->controls)
                found += control.id == id;
            EXPECT_EQ(found, 1) << "dialog " << expected.dialog << ", control " << id;
        }
    }
}
