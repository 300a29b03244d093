// Looking up panels and ordering the index.
#include "help_library.h"

#include <algorithm>

namespace pm::help {

namespace {

// Finds panels by id, orders index terms and flattens a panel to plain text. Library::find scans
// the list, while PanelsById sorts pointers to the panels once and then searches by halves. Index
// terms are compared through fold, which changes a-z alone and leaves every other byte as it is.
char fold(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares as unsigned bytes, so those from 0x80 up sort after ASCII even where char is signed.
bool term_less(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y)); });
}

} // namespace

const Panel* Library::find(USHORT id) const
{
    for (const Panel& p : panels)
        if (p.id == id)
            return &p;
    return nullptr;
}

PanelsById::PanelsById(const Library& library)
{
    m_sorted.reserve(library.panels.size());
    for (const Panel& p : library.panels)
        m_sorted.push_back(&p);
    std::sort(m_sorted.begin(), m_sorted.end(), [](const Panel* a, const Panel* b) { return a->id < b->id; });
}

// lower_bound gives the first panel whose id is not below the wanted one, so it must still be
// tested for equality.
const Panel* PanelsById::find(USHORT id) const
{
    auto it = std::lower_bound(
        m_sorted.begin(), m_sorted.end(), id, [](const Panel* p, USHORT wanted) { return p->id < wanted; });
    return it != m_sorted.end() && (*it)->id == id ? *it : nullptr;
}

void sort_index(std::vector<IndexEntry>& index)
{
    std::stable_sort(
        index.begin(), index.end(), [](const IndexEntry& a, const IndexEntry& b) { return term_less(a.term, b.term); });
}

std::string plain_text(const Panel& panel)
{
    std::string out;
    for (const Block& b : panel.blocks) {
        // The line feed depends on text already written, so empty blocks at the start add none.
        if (!out.empty())
            out += '\n';
        for (const Span& s : b.spans)
            out += s.text;
    }
    return out;
}

} // namespace pm::help
