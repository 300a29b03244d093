// Encoding writes the fields in order; decoding reads them through a cursor that
// refuses to step past the end, so a damaged file can only ever be refused.
#include "help_format.h"

#include <array>
#include <cstring>
#include <set>

namespace pm::help {

namespace {

// Turns a Library into the bytes of a help file and back. Going out, encode_library writes the
// body through a Writer, then puts a header with the body's length and checksum before it. Coming
// in, decode_library checks the header and the checksum first and only then lets decode_body walk
// the body through a Reader. encode_body and decode_body must name the same fields in the same
// order, since nothing in the bytes marks where a field begins. within_limits applies to a library
// in memory the size limits that decode_body applies while reading.
constexpr std::array<std::uint8_t, 8> magic = {'Q', 'V', 'H', 'E', 'L', 'P', 0x1A, 0x00};

// Grows a byte vector at its end. Wider numbers are built from u8 calls with the low byte first,
// so the result doesn't depend on the byte order of the machine: u16(0x1234) appends 0x34, then
// 0x12.
class Writer {
public:
    void u8(std::uint8_t v) { m_bytes.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    // Texts longer than a 16-bit length can hold are cut; no help text comes near.
    void text(const std::string& s)
    {
        size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
        u16(static_cast<std::uint16_t>(n));
        m_bytes.insert(m_bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Holds a pointer to bytes it doesn't own, which must outlive it. m_pos never passes m_size, so
// m_size - m_pos can't wrap below zero; each read compares against that difference before it
// touches the data.
class Reader {
public:
    Reader(const std::uint8_t* data, size_t size) : m_data(data), m_size(size) { }

    bool u8(std::uint8_t& v)
    {
        if (m_size - m_pos < 1)
            return false;
        v = m_data[m_pos++];
        return true;
    }
    bool u16(std::uint16_t& v)
    {
        if (m_size - m_pos < 2)
            return false;
        v = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    // When the second half is missing, the cursor has already moved past the first. A failed read
    // therefore can't be retried, and decode_body gives up at the first one.
    bool u32(std::uint32_t& v)
    {
        std::uint16_t lo, hi;
        if (!u16(lo) || !u16(hi))
            return false;
        v = lo | (static_cast<std::uint32_t>(hi) << 16);
        return true;
    }
    bool text(std::string& s)
    {
        // The length must be read before it is compared with what is left, so the order of the two
        // tests matters. An empty text is valid and takes just its two length bytes.
        std::uint16_t n;
        if (!u16(n) || m_size - m_pos < n)
            return false;
        s.assign(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        // The cursor has moved by now, but a text with a NUL inside still counts as a failed read.
        return s.find('\0') == std::string::npos;
    }
    // A count of items that each take at least min_bytes cannot exceed what is
    // left; checking this first keeps a damaged count from reserving memory.
    bool count(std::uint32_t& n, size_t min_bytes) { return u32(n) && n <= (m_size - m_pos) / min_bytes; }
    bool at_end() const { return m_pos == m_size; }

private:
    const std::uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Writes no separators or offsets: each list is preceded by its count, and that is all decode_body
// has to find the end of it. Any change of order or width here needs the same change there and a
// new library_format_version.
void encode_body(Writer& w, const Library& lib)
{
    w.text(lib.title);
    w.u32(static_cast<std::uint32_t>(lib.panels.size()));
    for (const Panel& p : lib.panels) {
        w.u16(p.id);
        w.text(p.title);
        w.u32(static_cast<std::uint32_t>(p.blocks.size()));
        for (const Block& b : p.blocks) {
            w.u8(static_cast<std::uint8_t>(b.kind));
            w.u32(static_cast<std::uint32_t>(b.spans.size()));
            for (const Span& s : b.spans) {
                w.u8(static_cast<std::uint8_t>(s.kind));
                // The target is present for links alone, so decode_body has to know the span's
                // kind before it can tell whether two more bytes follow.
                if (s.kind == Span::Kind::Link)
                    w.u16(s.target);
                w.text(s.text);
            }
        }
    }
    w.u32(static_cast<std::uint32_t>(lib.contents.size()));
    for (const ContentsEntry& c : lib.contents) {
        w.u16(c.level);
        w.u16(c.panel);
    }
    w.u32(static_cast<std::uint32_t>(lib.index.size()));
    for (const IndexEntry& e : lib.index) {
        w.text(e.term);
        w.u16(e.panel);
    }
}

// Expects an empty lib and appends to it as it reads. On failure lib is left partly filled, which
// is why decode_library passes a local one.
bool decode_body(Reader& r, Library& lib, std::string& error)
{
    auto bad = [&](const char* what) {
        error = what;
        return false;
    };
    if (!r.text(lib.title))
        return bad("the title is damaged");
    std::uint32_t panel_count;
    // The smallest panel takes 8 bytes: id, title length and block count. With 100 bytes left, a
    // count of 12 passes and 13 is refused. The other count calls are given the smallest size of
    // their own items in the same way.
    if (!r.count(panel_count, 2 + 2 + 4))
        return bad("the panel count is damaged");
    if (panel_count > 0xFFFF)
        return bad("more panels than there are panel ids");
    // Collects the ids as panels are read; it catches duplicates here and answers the reference
    // checks at the end.
    std::set<USHORT> ids;
    lib.panels.reserve(panel_count);
    // The limits are checked as the counts are read, before anything is kept.
    size_t parts = 0;
    for (std::uint32_t i = 0; i < panel_count; ++i) {
        Panel p;
        std::uint32_t block_count;
        if (!r.u16(p.id) || !r.text(p.title) || !r.count(block_count, 1 + 4))
            return bad("a panel is damaged");
        if (p.id == 0 || !ids.insert(p.id).second)
            return bad("a panel id is 0 or appears twice");
        // These two start again for each panel, while parts runs on through the whole library. The
        // title counts towards the panel's text, as it does in within_limits.
        size_t spans = 0, text = p.title.size();
        // The panel's own limit is tested first, so parts grows only by a count already known to
        // be small and the sum can't overflow.
        if (block_count > panel_max_blocks || (parts += block_count) > library_max_parts)
            return bad("a panel has more blocks than a help library may have");
        p.blocks.reserve(block_count);
        for (std::uint32_t j = 0; j < block_count; ++j) {
            Block b;
            std::uint8_t kind;
            std::uint32_t span_count;
            if (!r.u8(kind) || !r.count(span_count, 1 + 2))
                return bad("a block is damaged");
            // The range must be checked before the cast below, so that Block::Kind only ever holds
            // one of its named values. The span kind is treated likewise.
            if (kind < 1 || kind > 3)
                return bad("a block is of an unknown kind");
            if ((spans += span_count) > panel_max_spans || (parts += span_count) > library_max_parts)
                return bad("a panel has more spans than a help library may have");
            b.kind = static_cast<Block::Kind>(kind);
            b.spans.reserve(span_count);
            for (std::uint32_t k = 0; k < span_count; ++k) {
                Span s;
                std::uint8_t span_kind;
                if (!r.u8(span_kind) || span_kind > 2)
                    return bad("a span is damaged or of an unknown kind");
                s.kind = static_cast<Span::Kind>(span_kind);
                if (s.kind == Span::Kind::Link && !r.u16(s.target))
                    return bad("a link is damaged");
                if (!r.text(s.text))
                    return bad("a text is damaged");
                if ((text += s.text.size()) > panel_max_text)
                    return bad("a panel has more text than a help library may have");
                b.spans.push_back(std::move(s));
            }
            p.blocks.push_back(std::move(b));
        }
        lib.panels.push_back(std::move(p));
    }
    std::uint32_t contents_count;
    if (!r.count(contents_count, 4))
        return bad("the contents are damaged");
    // Each panel may be listed once at most, so a longer list must hold a duplicate or an unknown
    // panel.
    if (contents_count > panel_count)
        return bad("the contents have more lines than there are panels");
    std::set<USHORT> in_contents;
    for (std::uint32_t i = 0; i < contents_count; ++i) {
        ContentsEntry c;
        if (!r.u16(c.level) || !r.u16(c.panel))
            return bad("the contents are damaged");
        if (!in_contents.insert(c.panel).second)
            return bad("a panel is in the contents twice");
        // Before the first entry the previous level counts as 0, which forces the tree to start at
        // level 1. A line may go one level deeper than the one before or back up by any number: 1,
        // 2, 3, 1 is accepted, 1, 3 is not.
        USHORT previous = lib.contents.empty() ? 0 : lib.contents.back().level;
        if (c.level == 0 || c.level > previous + 1 || c.level > max_contents_level)
            return bad("the contents tree is damaged");
        lib.contents.push_back(c);
    }
    std::uint32_t index_count;
    if (!r.count(index_count, 2 + 2))
        return bad("the index is damaged");
    if (index_count > library_max_index)
        return bad("the index has more entries than a help library may have");
    lib.index.reserve(index_count);
    for (std::uint32_t i = 0; i < index_count; ++i) {
        IndexEntry e;
        if (!r.text(e.term) || !r.u16(e.panel))
            return bad("the index is damaged");
        lib.index.push_back(std::move(e));
    }
    if (!r.at_end())
        return bad("bytes follow the index");

    // References are checked last because a link may lead to a panel further on, and ids is
    // complete only once all panels are read. As 0 is never in ids, a reference to panel 0 fails
    // too.
    for (const Panel& p : lib.panels)
        for (const Block& b : p.blocks)
            for (const Span& s : b.spans)
                if (s.kind == Span::Kind::Link && !ids.count(s.target))
                    return bad("a link leads to a panel that is not in the library");
    for (const ContentsEntry& c : lib.contents)
        if (!ids.count(c.panel))
            return bad("the contents name a panel that is not in the library");
    for (const IndexEntry& e : lib.index)
        if (!ids.count(e.panel))
            return bad("the index names a panel that is not in the library");
    return true;
}

} // namespace

// Goes through the whole library but reports one problem only. An overlong text is just noted in
// long_text and reported last, so a panel over its limits is named first. Both tests are needed: a
// span of 70,000 bytes fits panel_max_text yet not a 16-bit length.
bool within_limits(const Library& library, std::string& error)
{
    // Each text of the file has a 16-bit length.
    bool long_text = library.title.size() > 0xFFFF;
    size_t parts = 0;
    for (const Panel& p : library.panels) {
        size_t spans = 0, text = p.title.size();
        long_text = long_text || p.title.size() > 0xFFFF;
        for (const Block& b : p.blocks) {
            spans += b.spans.size();
            for (const Span& s : b.spans) {
                text += s.text.size();
                long_text = long_text || s.text.size() > 0xFFFF;
            }
        }
        parts += p.blocks.size() + spans;
        // Picks the first limit that is passed, in the order blocks, spans, text; nullptr means
        // the panel keeps all three.
        const char* over = p.blocks.size() > panel_max_blocks ? "blocks"
            : spans > panel_max_spans                         ? "spans"
            : text > panel_max_text                           ? "text"
                                                              : nullptr;
        if (over) {
            error = "panel " + std::to_string(p.id) + " has more " + over + " than a help library may have";
            return false;
        }
    }
    if (parts > library_max_parts) {
        error = "the panels have more blocks and spans than a help library may have";
        return false;
    }
    std::set<USHORT> in_contents;
    for (const ContentsEntry& c : library.contents)
        if (!in_contents.insert(c.panel).second) {
            error = "panel " + std::to_string(c.panel) + " is in the contents twice";
            return false;
        }
    if (library.index.size() > library_max_index) {
        error = "the index has more entries than a help library may have";
        return false;
    }
    for (const IndexEntry& e : library.index)
        long_text = long_text || e.term.size() > 0xFFFF;
    if (long_text) {
        error = "a text is longer than 65,535 bytes";
        return false;
    }
    return true;
}

// Takes one byte per step through a table, with the low bit first. The register starts with all
// bits set and is inverted at the end, so empty input gives 0 and the nine characters 123456789
// give 0xCBF43926.
std::uint32_t crc32(const std::uint8_t* data, size_t size)
{
    // Filled on the first call and kept for later ones. Entry i is what eight single-bit steps
    // make of the byte i.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Tests no limits itself, and Writer::text cuts a long text without a word, so a library should
// have passed within_limits before it comes here.
std::vector<std::uint8_t> encode_library(const Library& library)
{
    // The body gets a Writer of its own because the header in front of it needs its final length
    // and checksum.
    Writer body;
    encode_body(body, library);
    const std::vector<std::uint8_t>& b = body.bytes();

    Writer file;
    for (std::uint8_t m : magic)
        file.u8(m);
    file.u16(library_format_version);
    file.u16(0);
    file.u32(static_cast<std::uint32_t>(b.size()));
    file.u32(crc32(b.data(), b.size()));
    std::vector<std::uint8_t>& out = file.bytes();
    out.insert(out.end(), b.begin(), b.end());
    // out is a reference into file, so a plain return would copy the bytes; the move hands the
    // buffer over instead.
    return std::move(out);
}

bool decode_library(const std::uint8_t* data, size_t size, Library& out, std::string& error)
{
    // The size test has to come first: it makes sure there are enough bytes for the comparison
    // with magic and for the whole header.
    if (size < library_header_size || std::memcmp(data, magic.data(), magic.size()) != 0) {
        error = "not a help library";
        return false;
    }
    Reader header(data + magic.size(), library_header_size - magic.size());
    std::uint16_t version, reserved;
    std::uint32_t length, checksum;
    // The results of these reads can be ignored: the size test left 20 - 8 = 12 bytes for this
    // reader, exactly the 2 + 2 + 4 + 4 taken here.
    header.u16(version);
    header.u16(reserved);
    header.u32(length);
    header.u32(checksum);
    // Tested before length and checksum, so a file of another format is reported as such and not
    // as a damaged one.
    if (version != library_format_version) {
        error =
            "a help library of format " + std::to_string(version) + ", not " + std::to_string(library_format_version);
        return false;
    }
    const std::uint8_t* body = data + library_header_size;
    const size_t body_size = size - library_header_size;
    if (reserved != 0 || length != body_size) {
        error = "the help library is cut short or too long";
        return false;
    }
    if (crc32(body, body_size) != checksum) {
        error = "the help library's checksum does not match";
        return false;
    }
    // Decoding goes into a local library, so out keeps its old value unless everything succeeds.
    Library lib;
    Reader r(body, body_size);
    if (!decode_body(r, lib, error))
        return false;
    out = std::move(lib);
    return true;
}

} // namespace pm::help
