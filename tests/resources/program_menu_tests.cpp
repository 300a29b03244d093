// The program's own menus and accelerators, as the embedded script defines them.
#include <platform/resources/resource_set.h>

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pm::res;

namespace {

// Compares the loaded menus, accelerator table and help tables with the values expected of them.
// The tests reach the set through program(), which also reports a load error, and assert that each
// resource exists before reading it. Menu items go through expect_items(), for the popup menu
// directly and for the menu bar once per submenu. Comparison is by position, so a reordered item
// or key fails.
constexpr USHORT separator = 0xFFFF;

// A null text is what makes expect_items() check for a separator; the id alone does not.
struct Item {
    USHORT id;
    const char* text; // nullptr for a separator
};

const ResourceSet& program()
{
    EXPECT_EQ(program_resources_error(), "");
    return program_resources();
}

// Compares a list of menu items with the expected ids and texts; every item is
// a plain enabled text item, every separator the standard one.
void expect_items(const std::vector<MenuItemTemplate>& items, const std::vector<Item>& expected)
{
    // Protects the indexing of expected below. A failure returns from this helper only, so the
    // remaining submenus are still checked.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(items[i].id, expected[i].id);
        // Items checked here must be leaves, which limits the menu bar to two levels.
        EXPECT_TRUE(items[i].submenu.empty());
        if (expected[i].text) {
            EXPECT_EQ(items[i].text, expected[i].text);
            EXPECT_EQ(items[i].style, MIS_TEXT);
            EXPECT_EQ(items[i].attribute, 0);
        } else {
            EXPECT_EQ(items[i].style, MIS_SEPARATOR);
            EXPECT_EQ(items[i].attribute, MIA_DISABLED);
        }
    }
}

} // namespace

TEST(ProgramMenus, MenuBarHasFourSubmenusWithTheirItems)
{
    const MenuTemplate* bar = program().menu(1);
    ASSERT_NE(bar, nullptr);
    // The loop below reads four items by index, so fewer must stop the test here.
    ASSERT_EQ(bar->items.size(), 4u);

    const struct {
        USHORT id;
        const char* text;
        std::vector<Item> items;
    } expected[] = {
        {100, "~File",
            {{101, "~New"}, {102, "~Open..."}, {103, "~Save\tCtrl+S"}, {104, "Save ~as..."}, {separator, nullptr},
                {105, "~Print..."}, {separator, nullptr}, {106, "E~xit..."}}},
        {200, "~Update",
            {{201, "~Add Record...\tIns"}, {203, "~Modify Record...\tEnter"}, {204, "~Delete Record\tDel"},
                {separator, nullptr}, {56, "~Toggle Cleared\tEnd"}, {303, "~Reconcile"}}},
        {600, "~Search", {{302, "~Find...\tCtrl+F"}, {601, "Find ~Next\tF3"}}},
        {500, "~Help",
            {{58, "~Contents\tF1"}, {59, "~Help Index\tShift+F1"}, {60, "~General Help"}, {61, "~Using Help"},
                {separator, nullptr}, {501, "~Product info..."}}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].text);
        const MenuItemTemplate& top = bar->items[i];
        EXPECT_EQ(top.id, expected[i].id);
        EXPECT_EQ(top.text, expected[i].text);
        EXPECT_EQ(top.style, MIS_TEXT | MIS_SUBMENU);
        EXPECT_EQ(top.attribute, 0);
        expect_items(top.submenu, expected[i].items);
    }
}

TEST(ProgramMenus, KeyTextsUseARealTab)
{
    const MenuTemplate* bar = program().menu(1);
    ASSERT_NE(bar, nullptr);
    // The third item of the first submenu, "~Save\tCtrl+S". The tilde is character 0 and "Save"
    // takes 1 to 4, so the tab must be at 5. A backslash would mean that the escape had been kept
    // as two characters.
    const std::string& save = bar->items.at(0).submenu.at(2).text;
    EXPECT_EQ(save.find('\\'), std::string::npos);
    EXPECT_EQ(save.at(5), '\t');
}

TEST(ProgramMenus, PopupMenu55)
{
    const MenuTemplate* popup = program().menu(55);
    ASSERT_NE(popup, nullptr);
    // The commands shared with the menu bar keep their ids, but their texts carry no key names. Id
    // 57 appears only in this menu.
    expect_items(popup->items,
        {{201, "~Add Record..."}, {203, "~Modify Record..."}, {204, "~Delete Record"}, {separator, nullptr},
            {56, "~Toggle Cleared"}, {separator, nullptr}, {302, "~Find..."}, {601, "Find ~Next"}, {separator, nullptr},
            {57, "~Help..."}});
}

TEST(ProgramMenus, NoOtherMenus)
{
    // Menus 1 and 55 are checked above, so a third menu fails here.
    EXPECT_EQ(program().menus.size(), 2u);
}

TEST(ProgramAccelerators, TableOneHasTheTwelveKeysInOrder)
{
    const AccelTemplate* table = program().accel_table(1);
    ASSERT_NE(table, nullptr);
    // Each row gives flags, key and command. Letters are listed in both cases so that the key
    // works with Shift or Caps Lock too: 's' and 'S' both send 103, the id of the Save item in the
    // menu bar.
    const AccelEntry expected[] = {
        {AF_VIRTUALKEY, VK_DELETE, 204},
        {AF_VIRTUALKEY, VK_INSERT, 201},
        {AF_VIRTUALKEY, VK_F3, 601},
        {AF_CHAR | AF_CONTROL, 'f', 302},
        {AF_CHAR | AF_CONTROL, 'F', 302},
        {AF_CHAR | AF_CONTROL, 's', 103},
        {AF_CHAR | AF_CONTROL, 'S', 103},
        {AF_CHAR | AF_ALT, 'x', 106},
        {AF_CHAR | AF_ALT, 'X', 106},
        {AF_VIRTUALKEY, VK_END, 56},
        {AF_VIRTUALKEY, VK_F1, 58},
        {AF_VIRTUALKEY | AF_SHIFT, VK_F1, 59},
    };
    ASSERT_EQ(table->entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(table->entries[i].flags, expected[i].flags);
        EXPECT_EQ(table->entries[i].key, expected[i].key);
        EXPECT_EQ(table->entries[i].command, expected[i].command);
    }
    EXPECT_EQ(program().accel_tables.size(), 1u);
}

TEST(ProgramHelpTables, Table1000AndSubtable2000)
{
    const BinaryResource* table = program().binary(RT_HELPTABLE, 1000);
    ASSERT_NE(table, nullptr);
    // window 1, subtable 0xFFFF:2000, extended help 2100, end
    EXPECT_EQ(table->bytes, (std::vector<std::uint8_t>{0x01, 0x00, 0xD0, 0x07, 0xFF, 0xFF, 0x34, 0x08, 0x00, 0x00}));
    // Looked up by type and id together; 2000 is the subtable id that the help table above refers
    // to.
    const BinaryResource* sub = program().binary(RT_HELPSUBTABLE, 2000);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->bytes, (std::vector<std::uint8_t>{0x02, 0x00, 0x00, 0x00}));
}
