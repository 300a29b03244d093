// Help tables: the program's own resources and the tables the parser refuses.
#include "platform/help/help_table.h"
#include "resources/quorvell_ids.h"

#include <gtest/gtest.h>

#include <map>

using namespace pm::help;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds help tables and subtables as raw bytes and checks which of them the parser reads and
// which it refuses. words() lays values out low byte first, one_entry() makes a complete table of
// one entry from it, and Resources stands in for the program's resources when the parser asks for
// a subtable by id. The first tests load the program's real table instead, and the last one checks
// how a reference is told from a pointer.
Bytes words(std::initializer_list<unsigned> values, std::initializer_list<int> sizes)
{
    Bytes out;
    auto size = sizes.begin();
    for (unsigned v : values) {
        // Once the sizes run out each value takes two bytes, so an empty list gives a table of
        // 16-bit words. With size 4, 0xFFFF0007 becomes 07 00 FF FF.
        int n = size != sizes.end() ? *size++ : 2;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return out;
}

// A table of one entry: window id, subtable reference, extended panel, end.
Bytes one_entry(unsigned window, unsigned reference, unsigned panel)
{
    return words({window, reference, panel, 0}, {2, 4, 2, 2});
}

struct Resources {
    std::map<USHORT, Bytes> subtables;
    SubtableLookup lookup() const
    {
        // The lookup holds a pointer to this object, so the Resources must outlive it.
        return [this](USHORT id) -> const Bytes* {
            auto it = subtables.find(id);
            return it == subtables.end() ? nullptr : &it->second;
        };
    }
};

TEST(HelpTable, TheProgramsTableLeadsTheMainFrameToPanel2100)
{
    HelpTable table;
    ASSERT_TRUE(load_program_help_table(ID_HELPTABLE, table));
    ASSERT_EQ(table.entries.size(), 1u);
    const HelpTableEntry* main_frame = table.find(1);
    ASSERT_NE(main_frame, nullptr);
    EXPECT_EQ(main_frame->extended_panel, IDH_MAINWINDOW);
    EXPECT_TRUE(main_frame->subtable.empty()); // subtable 2000 has no items
    EXPECT_EQ(table.find(2), nullptr);
}

TEST(HelpTable, AMissingTableResourceIsNotLoaded)
{
    HelpTable table;
    EXPECT_FALSE(load_program_help_table(1001, table));
    EXPECT_FALSE(load_program_help_table(ID_HELPSUBTABLE, table)); // a subtable is not a table
}

TEST(HelpTable, SubtableItemsOfAnySizeAreRead)
{
    Resources r;
    // The leading 3 is the item size in words: id, panel and one extra word (99, 98) that the
    // parser must step over. A 0 where the next id would stand ends the list.
    r.subtables[7] = words({3, 300, 3300, 99, 301, 3301, 98, 0}, {});
    HelpTable table;
    ASSERT_TRUE(parse_help_table(one_entry(1, 0xFFFF0007, 2100), r.lookup(), table));
    ASSERT_EQ(table.entries.size(), 1u);
    const auto& items = table.entries[0].subtable;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].control_id, 300);
    EXPECT_EQ(items[0].panel, 3300);
    EXPECT_EQ(items[1].control_id, 301);
    EXPECT_EQ(items[1].panel, 3301);
}

TEST(HelpTable, DamagedTablesAreRefused)
{
    Resources r;
    // A good, empty subtable, so the cases that refer to 7 can fail only for the reason they name.
    r.subtables[7] = words({2, 0}, {});
    r.subtables[8] = words({1, 0}, {});          // an item cannot be smaller than id and panel
    r.subtables[9] = words({2, 300}, {});        // cut short in an item
    r.subtables[10] = words({2, 300, 3300}, {}); // no end
    struct Case {
        const char* what;
        Bytes table;
    } cases[] = {
        {"empty", {}},
        {"no end", words({1, 0xFFFF0007, 2100}, {2, 4, 2})},
        {"cut in an entry", words({1, 0xFFFF0007}, {2, 4})},
        {"subtable not a resource id", one_entry(1, 0x00000007, 2100)},
        {"subtable missing", one_entry(1, 0xFFFF0063, 2100)},
        {"subtable item size 1", one_entry(1, 0xFFFF0008, 2100)},
        {"subtable cut in an item", one_entry(1, 0xFFFF0009, 2100)},
        {"subtable without end", one_entry(1, 0xFFFF000A, 2100)},
    };
    for (const Case& c : cases) {
        HelpTable table;
        // An entry put in beforehand shows that a refused parse leaves the caller's table alone:
        // the size must stay 1, neither 0 nor 2.
        table.entries.push_back({5, 5, {}});
        EXPECT_FALSE(parse_help_table(c.table, r.lookup(), table)) << c.what;
        EXPECT_EQ(table.entries.size(), 1u) << c.what << ": the table passed in stays";
    }
}

TEST(HelpTable, ResourceReferences)
{
    EXPECT_EQ(resource_reference(0xFFFF03E8u), std::optional<USHORT>(1000));
    // Id 0 is still a reference, which is why the result is an optional and not a plain id with 0
    // for none.
    EXPECT_EQ(resource_reference(0xFFFF0000u), std::optional<USHORT>(0));
    EXPECT_EQ(resource_reference(0x000003E8u), std::nullopt);
    EXPECT_EQ(resource_reference(0x1FFFF03E8ull), std::nullopt); // a pointer, not a reference
}

} // namespace
