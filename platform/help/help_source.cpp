// The help source is read line by line into blocks of raw text; the inline
// markup of each block is parsed once the block is complete, because bold text
// and links may run over a line break. Links are checked after every panel is
// known, since a panel may link to one defined further on.
#include "help_source.h"

#include "help_format.h"

#include "platform/common/hex_digit.h"

#include <charconv>
#include <set>

namespace pm::help {

namespace {

// Compiles help sources into a Library. compile_sources feeds each file to one Compiler, whose
// file method sorts lines into directives and blocks of text. end_block closes the open block, has
// inline_markup split it into spans and adds it to the last panel. Links are noted as PendingLink
// entries and settled in finish, which must run once, after the last file. Panel ids, contents
// levels and pending links carry over from file to file, and the first error ends the work with a
// message that mostly starts with file and line.
struct Location {
    const std::string* file = nullptr;
    size_t line = 0;
};

std::string where(const Location& at)
{
    return *at.file + ":" + std::to_string(at.line) + ": ";
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b]))
        ++b;
    while (e > b && is_blank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

// The whole text must be digits: from_chars skips no blanks and takes no plus sign, and the end
// test refuses anything left over, so 12a fails. A number too big for the type fails through ec.
// value may have been changed even when the result is false.
bool parse_number(std::string_view text, unsigned long max, unsigned long& value)
{
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value <= max;
}

// The escape at s[i] (a backslash): the byte it stands for and its length, or
// 0 when it is not an escape.
size_t escape_at(std::string_view s, size_t i, char& byte)
{
    if (i + 1 >= s.size())
        return 0;
    char n = s[i + 1];
    if (n == 'x') {
        // A digit beyond the end of the text counts as a wrong one, so a cut-off escape is refused
        // and never read past the end.
        int hi = i + 2 < s.size() ? pm::hex_digit(s[i + 2]) : -1;
        int lo = i + 3 < s.size() ? pm::hex_digit(s[i + 3]) : -1;
        // Two zero digits would make a NUL, which Reader::text refuses in a library file.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return 0;
        // For the digits 9 and B this is 9 * 16 + 11 = 155.
        byte = static_cast<char>(hi * 16 + lo);
        return 4;
    }
    // The dot and the number sign are here so that a line of text can begin with one: with a
    // backslash before it, Compiler::file sees neither a directive nor a comment.
    if (n != '*' && n != '[' && n != ']' && n != '|' && n != '\\' && n != '.' && n != '#')
        return 0;
    byte = n;
    return 2;
}

// The escapes of a text that takes no markup (titles, index terms). False for
// an escape that is not one.
bool unescape(std::string_view in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size();) {
        if (in[i] != '\\') {
            out += in[i++];
            continue;
        }
        char byte;
        size_t n = escape_at(in, i, byte);
        if (n == 0)
            return false;
        out += byte;
        i += n;
    }
    return true;
}

// A block's text as joined from its lines, with the line each piece came from.
struct RawBlock {
    Block::Kind kind = Block::Kind::Paragraph;
    std::string text;
    std::vector<std::pair<size_t, size_t>> line_at; // (offset in text, source line)

    void append(std::string_view piece, size_t line)
    {
        if (!text.empty())
            text += ' ';
        line_at.emplace_back(text.size(), line);
        text += piece;
    }
    size_t line_of(size_t offset) const
    {
        size_t line = line_at.empty() ? 0 : line_at.front().second;
        for (const auto& [start, l] : line_at)
            if (start <= offset)
                line = l;
        return line;
    }
};

// Names its span by indexes and not by a pointer, because the vectors of panels, blocks and spans
// may move their items as they grow.
struct PendingLink {
    Location at;
    size_t panel_index;
    size_t block_index;
    size_t span_index;
    // Set when the link was written without a text of its own; finish then fills in the target
    // panel's title.
    bool text_from_title;
};

// Keeps the state between lines and files. While m_in_block is set, m_block belongs to the last
// panel of m_out, so the block has to be closed before another panel is added.
class Compiler {
public:
    Compiler(Library& out, const PanelNames& names) : m_out(out), m_names(names) { }

    bool file(const SourceFile& f, std::string& error);
    bool finish(std::string& error);

private:
    bool directive(std::string_view line, std::string& error);
    bool end_block(std::string& error);
    bool add_span(Block& block, Span::Kind kind, std::string& text);
    bool inline_markup(const RawBlock& raw, Block& block, std::string& error);
    // A panel id from 1 to 65535, written as a number or as one of the names.
    bool panel_id(std::string_view text, unsigned long& id) const;

    Library& m_out;
    const PanelNames& m_names;
    Location m_at;
    bool m_have_title = false;
    bool m_in_panel = false;
    bool m_panel_in_contents = false;
    // Not reset for a new file, so the contents tree continues across files in the order they are
    // given.
    USHORT m_last_level = 0;
    std::set<USHORT> m_ids;
    bool m_in_block = false;
    RawBlock m_block;
    std::vector<PendingLink> m_links;
};

bool Compiler::file(const SourceFile& f, std::string& error)
{
    // Pending links keep this pointer for their error messages, so the source files must stay in
    // place until finish is done.
    m_at.file = &f.name;
    m_at.line = 0;
    // Each file starts its own panels: text at its top belongs to no panel.
    m_in_panel = false;
    size_t pos = 0;
    // The test includes the end position, so a last line without a line feed is still read. A text
    // that ends in one gives a final empty line, which does no harm.
    while (pos <= f.text.size()) {
        size_t nl = f.text.find('\n', pos);
        if (nl == std::string::npos)
            nl = f.text.size();
        std::string_view line(f.text.data() + pos, nl - pos);
        pos = nl + 1;
        ++m_at.line;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos) {
            error = where(m_at) + "a NUL byte in the text";
            return false;
        }

        // Skipped before anything else looks at the line, so a comment in the middle of a
        // paragraph doesn't end it.
        if (!line.empty() && line[0] == '#')
            continue;
        if (!line.empty() && line[0] == '.') {
            // The block is closed first because the directive may open a new panel, and the text
            // read so far belongs to the old one.
            if (!end_block(error) || !directive(line, error))
                return false;
            continue;
        }
        std::string text = trim(line);
        if (text.empty()) {
            if (!end_block(error))
                return false;
            continue;
        }
        if (!m_in_panel) {
            error = where(m_at) + "text before the first .panel";
            return false;
        }
        const bool item_start = line.size() >= 2 && line[0] == '-' && is_blank(line[1]);
        // A paragraph takes in every following line of text, a list item only indented ones; an
        // unindented line after an item starts a new paragraph. The raw line is tested, as text
        // has lost its blanks.
        const bool indented = is_blank(line[0]);
        if (item_start) {
            if (!end_block(error))
                return false;
            m_in_block = true;
            m_block = RawBlock{};
            m_block.kind = Block::Kind::ListItem;
            m_block.append(trim(line.substr(2)), m_at.line);
        } else if (m_in_block && (m_block.kind == Block::Kind::Paragraph || indented)) {
            m_block.append(text, m_at.line);
        } else {
            if (!end_block(error))
                return false;
            m_in_block = true;
            m_block = RawBlock{};
            m_block.kind = Block::Kind::Paragraph;
            m_block.append(text, m_at.line);
        }
    }
    // The last block has no blank line or directive after it that would close it.
    return end_block(error);
}

// Expects the open block to be closed already. A title may stand before the first panel; every
// directive other than .title and .panel applies to the panel opened last.
bool Compiler::directive(std::string_view line, std::string& error)
{
    size_t space = 0;
    while (space < line.size() && !is_blank(line[space]))
        ++space;
    std::string_view name = line.substr(0, space);
    std::string arg = trim(line.substr(space));

    if (name == ".title") {
        if (m_have_title) {
            error = where(m_at) + "a second .title";
            return false;
        }
        if (arg.empty()) {
            error = where(m_at) + ".title without a text";
            return false;
        }
        m_have_title = true;
        if (!unescape(arg, m_out.title)) {
            error = where(m_at) + "a wrong escape in the title";
            return false;
        }
        return true;
    }
    if (name == ".panel") {
        size_t sp = 0;
        while (sp < arg.size() && !is_blank(arg[sp]))
            ++sp;
        unsigned long id = 0;
        if (!panel_id(std::string_view(arg).substr(0, sp), id)) {
            error = where(m_at) + ".panel needs an id from 1 to 65535";
            return false;
        }
        std::string title;
        if (!unescape(trim(std::string_view(arg).substr(sp)), title)) {
            error = where(m_at) + "a wrong escape in the title";
            return false;
        }
        if (title.empty()) {
            error = where(m_at) + "panel " + std::to_string(id) + " has no title";
            return false;
        }
        if (!m_ids.insert(static_cast<USHORT>(id)).second) {
            error = where(m_at) + "panel " + std::to_string(id) + " is defined twice";
            return false;
        }
        m_out.panels.push_back(Panel{static_cast<USHORT>(id), title, {}});
        m_in_panel = true;
        m_panel_in_contents = false;
        return true;
    }
    if (!m_in_panel) {
        error = where(m_at) + std::string(name) + " before the first .panel";
        return false;
    }
    Panel& panel = m_out.panels.back();
    if (name == ".contents") {
        unsigned long level = 0;
        // The parser's upper limit also keeps the casts to USHORT below from cutting the value.
        if (!parse_number(arg, max_contents_level, level) || level == 0) {
            error = where(m_at) + ".contents needs a level from 1";
            return false;
        }
        if (m_panel_in_contents) {
            error = where(m_at) + "panel " + std::to_string(panel.id) + " is in the contents twice";
            return false;
        }
        // Follows the rule that decode_body enforces. With m_last_level at 0 the first line must
        // be level 1; after level 2, levels 1 to 3 are accepted and 4 is refused.
        if (level > static_cast<unsigned long>(m_last_level) + 1) {
            error = where(m_at) + "contents level " + std::to_string(level) + " follows level " +
                std::to_string(m_last_level);
            return false;
        }
        m_panel_in_contents = true;
        m_last_level = static_cast<USHORT>(level);
        m_out.contents.push_back(ContentsEntry{static_cast<USHORT>(level), panel.id});
        return true;
    }
    if (name == ".index") {
        if (arg.empty()) {
            error = where(m_at) + ".index without a term";
            return false;
        }
        std::string term;
        if (!unescape(arg, term)) {
            error = where(m_at) + "a wrong escape in the index term";
            return false;
        }
        m_out.index.push_back(IndexEntry{term, panel.id});
        return true;
    }
    if (name == ".heading") {
        if (arg.empty()) {
            error = where(m_at) + ".heading without a text";
            return false;
        }
        // A heading is a block of one line, opened and closed at once, so text below it can't run
        // on into it.
        m_in_block = true;
        m_block = RawBlock{};
        m_block.kind = Block::Kind::Heading;
        m_block.append(arg, m_at.line);
        return end_block(error);
    }
    error = where(m_at) + "unknown directive " + std::string(name);
    return false;
}

// Joins text to the span before it when both are of the same kind, and leaves text empty for the
// next run. In a****b the bold run is empty and adds nothing, so a and b end up in one plain span.
bool Compiler::add_span(Block& block, Span::Kind kind, std::string& text)
{
    if (text.empty())
        return true;
    if (kind != Span::Kind::Link && !block.spans.empty() && block.spans.back().kind == kind)
        block.spans.back().text += text;
    else
        block.spans.push_back(Span{kind, text, 0});
    text.clear();
    return true;
}

// Gathers characters in text and turns them into a span whenever the kind changes. Escapes are
// resolved first, so an escaped asterisk or bracket is never taken for markup.
bool Compiler::inline_markup(const RawBlock& raw, Block& block, std::string& error)
{
    const std::string& s = raw.text;
    // A copy, because m_at already stands at the line that ended the block, while errors should
    // name the line the markup came from.
    Location at = m_at;
    auto fail = [&](size_t offset, const std::string& what) {
        at.line = raw.line_of(offset);
        error = where(at) + what;
        return false;
    };

    std::string text;
    bool bold = false;
    size_t bold_start = 0;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '\\') {
            char byte;
            size_t n = escape_at(s, i, byte);
            if (n == 0)
                return fail(i, "a wrong escape " + s.substr(i, 2));
            text += byte;
            i += n;
            continue;
        }
        if (c == '*' && i + 1 < s.size() && s[i + 1] == '*') {
            // The text gathered so far still has the old kind, so it must be stored before bold is
            // switched.
            add_span(block, bold ? Span::Kind::Bold : Span::Kind::Text, text);
            bold = !bold;
            bold_start = i;
            i += 2;
            continue;
        }
        if (c == '[' && i + 1 < s.size() && s[i + 1] == '[') {
            if (bold)
                return fail(i, "a link inside bold text");
            add_span(block, Span::Kind::Text, text);
            size_t close = s.find("]]", i + 2);
            if (close == std::string::npos)
                return fail(i, "a link without ]]");
            std::string_view inner(s.data() + i + 2, close - i - 2);
            size_t bar = inner.find('|');
            // Without a bar, substr takes everything up to the brackets. The target isn't trimmed,
            // so a number with blanks around it is refused.
            std::string_view target_text = inner.substr(0, bar);
            unsigned long target = 0;
            if (!panel_id(target_text, target))
                return fail(i, "a link needs a panel id from 1 to 65535");
            std::string link_text = bar == std::string_view::npos ? std::string() : trim(inner.substr(bar + 1));
            if (bar != std::string_view::npos && link_text.empty())
                return fail(i, "a link with an empty text");
            // A link's text is stored as it stands, without a pass for escapes or bold, so either
            // of them would show up as raw characters.
            if (link_text.find('\\') != std::string::npos || link_text.find("**") != std::string::npos)
                return fail(i, "markup inside a link's text");
            at.line = raw.line_of(i);
            // The block isn't in the panel yet, so its index is set to 0 here and filled in by
            // end_block. The span index is the size before the push below, which is where the link
            // lands.
            m_links.push_back(
                PendingLink{at, m_out.panels.size() - 1, 0, block.spans.size(), bar == std::string_view::npos});
            block.spans.push_back(Span{Span::Kind::Link, link_text, static_cast<USHORT>(target)});
            i = close + 2;
            continue;
        }
        // Only a tab typed in the source becomes a space; one written as an escape was added above
        // and stays.
        if (c == '\t')
            c = ' ';
        text += c;
        ++i;
    }
    if (bold)
        return fail(bold_start, "bold text without its closing **");
    add_span(block, Span::Kind::Text, text);
    return true;
}

bool Compiler::end_block(std::string& error)
{
    if (!m_in_block)
        return true;
    // Cleared before parsing, so the block can't be handled twice.
    m_in_block = false;
    Panel& panel = m_out.panels.back();
    Block block;
    block.kind = m_block.kind;
    size_t links_before = m_links.size();
    if (!inline_markup(m_block, block, error))
        return false;
    // The size before the push is the index the block will have. Only links added by this block
    // are touched, and a block with a link always has a span, so it is never dropped below.
    for (size_t i = links_before; i < m_links.size(); ++i)
        m_links[i].block_index = panel.blocks.size();
    // A block without spans, such as a list item with no text after its dash, leaves nothing in
    // the panel.
    if (!block.spans.empty())
        panel.blocks.push_back(std::move(block));
    return true;
}

bool Compiler::finish(std::string& error)
{
    // Holds pointers into m_out.panels, so it is built only now that no more panels are added. The
    // loop below changes span texts but moves no panel.
    const PanelsById panels(m_out);
    for (const PendingLink& link : m_links) {
        Span& span = m_out.panels[link.panel_index].blocks[link.block_index].spans[link.span_index];
        const Panel* target = panels.find(span.target);
        if (!target) {
            error = where(link.at) + "a link to panel " + std::to_string(span.target) + ", which does not exist";
            return false;
        }
        if (link.text_from_title)
            span.text = target->title;
    }
    sort_index(m_out.index);
    // Comes last because the titles filled in for links count towards the text of their panels.
    return within_limits(m_out, error);
}

// Names are looked up before numbers, so a name made of digits would win. The final range test
// covers ids from the names as well, and refuses 0.
bool Compiler::panel_id(std::string_view text, unsigned long& id) const
{
    if (auto named = m_names.find(text); named != m_names.end())
        id = named->second;
    else if (!parse_number(text, 65535, id))
        return false;
    return id >= 1 && id <= 65535;
}

} // namespace

// Panels and contents lines come out in the order of the files and of the lines in them. Work goes
// into a local library, so out is unchanged on failure.
bool compile_sources(const std::vector<SourceFile>& files, Library& out, std::string& error, const PanelNames& names)
{
    Library lib;
    Compiler compiler(lib, names);
    for (const SourceFile& f : files)
        if (!compiler.file(f, error))
            return false;
    if (!compiler.finish(error))
        return false;
    out = std::move(lib);
    return true;
}

} // namespace pm::help
