// Help tables: which help panels belong to which application window.
//
// They are binary resources of the program: a help table of type
// pm::res::RT_HELPTABLE (18), its subtables of type pm::res::RT_HELPSUBTABLE (19),
// in the layout that platform/resources/resource_types.h describes.
#pragma once

#include <pm/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pm::help {

struct HelpSubtableItem {
    USHORT control_id = 0;
    USHORT panel = 0;
};

struct HelpTableEntry {
    USHORT window_id = 0;
    USHORT extended_panel = 0;
    std::vector<HelpSubtableItem> subtable;
};

struct HelpTable {
    std::vector<HelpTableEntry> entries;
    const HelpTableEntry* find(USHORT window_id) const;
};

// A reference in the resource-id form: 0xFFFF in the high word, the id in the
// low word. Anything else is not a resource reference.
std::optional<USHORT> resource_reference(std::uintptr_t value);

// Parses a help table; subtable(id) gives the bytes of subtable resource id, or
// nullptr when there is none. Returns false for a table that is cut short, a
// subtable reference that is not in the resource-id form or names no resource,
// and a damaged subtable.
using SubtableLookup = std::function<const std::vector<std::uint8_t>*(USHORT id)>;
bool parse_help_table(const std::vector<std::uint8_t>& bytes, const SubtableLookup& subtable, HelpTable& out);

// The help table resource id of the program's own resources.
bool load_program_help_table(USHORT id, HelpTable& out);

} // namespace pm::help
