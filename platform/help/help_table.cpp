// Help tables are parsed when the help instance is made, so a damaged table is a
// failure to make the instance rather than a surprise at the first help request.
#include "help_table.h"

#include "platform/resources/resource_set.h"

namespace pm::help {

namespace {

class Cursor {
public:
    explicit Cursor(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) { }
    bool u16(USHORT& v)
    {
        if (m_bytes.size() - m_pos < 2)
            return false;
        v = static_cast<USHORT>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool u32(ULONG& v)
    {
        USHORT lo, hi;
        if (!u16(lo) || !u16(hi))
            return false;
        v = lo | (static_cast<ULONG>(hi) << 16);
        return true;
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
    size_t m_pos = 0;
};

// A subtable: its item size in words (the control id, the panel and any words
// of the application's own), the items, a 0 where the next item would begin.
bool parse_subtable(const std::vector<std::uint8_t>& bytes, std::vector<HelpSubtableItem>& out)
{
    Cursor c(bytes);
    USHORT item_size;
    if (!c.u16(item_size) || item_size < 2)
        return false;
    for (;;) {
        USHORT control;
        if (!c.u16(control))
            return false;
        if (control == 0)
            return true;
        HelpSubtableItem item{control, 0};
        if (!c.u16(item.panel))
            return false;
        for (USHORT extra = 2; extra < item_size; ++extra) {
            USHORT ignored;
            if (!c.u16(ignored))
                return false;
        }
        out.push_back(item);
    }
}

} // namespace

const HelpTableEntry* HelpTable::find(USHORT window_id) const
{
    for (const HelpTableEntry& e : entries)
        if (e.window_id == window_id)
            return &e;
    return nullptr;
}

std::optional<USHORT> resource_reference(std::uintptr_t value)
{
    if ((value >> 16) != 0xFFFF)
        return std::nullopt;
    return static_cast<USHORT>(value & 0xFFFF);
}

bool parse_help_table(const std::vector<std::uint8_t>& bytes, const SubtableLookup& subtable, HelpTable& out)
{
    HelpTable table;
    Cursor c(bytes);
    for (;;) {
        HelpTableEntry entry;
        if (!c.u16(entry.window_id))
            return false;
        if (entry.window_id == 0)
            break;
        ULONG reference;
        if (!c.u32(reference) || !c.u16(entry.extended_panel))
            return false;
        std::optional<USHORT> id = resource_reference(reference);
        if (!id)
            return false;
        const std::vector<std::uint8_t>* sub = subtable(*id);
        if (!sub || !parse_subtable(*sub, entry.subtable))
            return false;
        table.entries.push_back(std::move(entry));
    }
    out = std::move(table);
    return true;
}

bool load_program_help_table(USHORT id, HelpTable& out)
{
    const res::ResourceSet& resources = res::program_resources();
    const res::BinaryResource* table = resources.binary(res::RT_HELPTABLE, id);
    if (!table)
        return false;
    return parse_help_table(
        table->bytes,
        [&resources](USHORT sub) -> const std::vector<std::uint8_t>* {
            const res::BinaryResource* r = resources.binary(res::RT_HELPSUBTABLE, sub);
            return r ? &r->bytes : nullptr;
        },
        out);
}

} // namespace pm::help
