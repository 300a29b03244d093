// Looking up panels and ordering the index.
#include "help_library.h"

#include <algorithm>

namespace pm::help {

namespace {

char fold(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool term_less(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
    });
}

} // namespace

const Panel* Library::find(USHORT id) const
{
    for (const Panel& p : panels)
        if (p.id == id)
            return &p;
    return nullptr;
}

void sort_index(std::vector<IndexEntry>& index)
{
    std::stable_sort(index.begin(), index.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return term_less(a.term, b.term); });
}

std::string plain_text(const Panel& panel)
{
    std::string out;
    for (const Block& b : panel.blocks) {
        if (!out.empty())
            out += '\n';
        for (const Span& s : b.spans)
            out += s.text;
    }
    return out;
}

} // namespace pm::help
