/*
 * Turns profile text into applications and items and back, and edits them in memory. The reader
 * goes line by line, remembers the current section, and hands each item line to parse_item and
 * from there to parse_value. The writer puts a name or value down plain only where the reader
 * would take it back as the same bytes, and otherwise quotes it or writes hex, so a change to one
 * side needs the matching change to the other. While reading, two hash tables find earlier names;
 * the edits afterwards search the vectors directly.
 */
#include "platform/profile/profile_text.h"

#include "platform/common/hex_digit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

namespace pm::profile {

// Names are compared byte for byte, so case matters. The result points into the vector, and a
// later set or erase can leave it dangling.
const Application* Contents::find(const std::string& app) const
{
    for (const Application& a : applications)
        if (a.name == app)
            return &a;
    return nullptr;
}

const Item* Contents::find(const std::string& app, const std::string& key) const
{
    const Application* a = find(app);
    if (a == nullptr)
        return nullptr;
    for (const Item& item : a->items)
        if (item.key == key)
            return &item;
    return nullptr;
}

// An existing item keeps its position and a new one goes to the end, so the order in the file
// stays steady across writes.
void Contents::set(const std::string& app, const std::string& key, std::string bytes)
{
    auto a =
        std::find_if(applications.begin(), applications.end(), [&](const Application& x) { return x.name == app; });
    if (a == applications.end()) {
        applications.push_back({app, {}});
        // push_back may have moved the elements, so the iterator is taken afresh.
        a = applications.end() - 1;
    }
    for (Item& item : a->items) {
        if (item.key == key) {
            item.bytes = std::move(bytes);
            return;
        }
    }
    a->items.push_back({key, std::move(bytes)});
}

void Contents::erase(const std::string& app, const std::string& key)
{
    for (Application& a : applications) {
        if (a.name != app)
            continue;
        std::erase_if(a.items, [&](const Item& item) { return item.key == key; });
        // An application goes with its last item. This call changes the vector being looped over
        // and ends the life of the reference, so the return must follow at once.
        if (a.items.empty())
            erase(app);
        return;
    }
}

void Contents::erase(const std::string& app)
{
    std::erase_if(applications, [&](const Application& a) { return a.name == app; });
}

namespace {

bool is_control(unsigned char c)
{
    // Bytes from 0x80 up are not controls, so accented letters are written as they are.
    return c < 0x20 || c == 0x7f;
}
bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool starts_with(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// Whether a name or text can stand in the file as it is; `forbidden` are the
// bytes that would end it early where it stands.
bool stands_as_is(const std::string& s, const char* forbidden)
{
    // An empty value is simply nothing after the '='. An empty key cannot be written so, and
    // format_profile checks for it separately.
    if (s.empty())
        return true;
    // The reader trims blanks at both ends and takes a leading quote as the start of a quoted
    // text. A quote or backslash further in is harmless: C:\dir stands as it is, since escapes
    // count only inside quotes.
    if (is_blank(s.front()) || is_blank(s.back()) || s.front() == '"')
        return false;
    for (char c : s)
        if (is_control(static_cast<unsigned char>(c)) || std::string_view(forbidden).find(c) != std::string_view::npos)
            return false;
    return true;
}

std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (is_control(c)) {
                char hex[8];
                // Exactly two digits are written and unquote reads exactly two, so byte 01
                // followed by the letter a becomes \x01a and reads back as those two bytes.
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

// A blank goes before the fifth byte, the ninth and so on, for reading only; parse_value skips it.
// No bytes at all give a bare "hex:", which reads back as an empty item.
std::string hex_form(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "hex:";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            out += ' ';
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The text of a text item: its bytes are the text and one terminator.
std::optional<std::string> text_of(const std::string& bytes)
{
    // "ab" with one terminator is a text. Without a terminator, or with another zero byte inside,
    // the item is data, because the text forms could not give it back exactly.
    if (bytes.empty() || bytes.back() != '\0')
        return std::nullopt;
    std::string text = bytes.substr(0, bytes.size() - 1);
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

std::string value_form(const std::string& bytes)
{
    std::optional<std::string> text = text_of(bytes);
    if (!text)
        return hex_form(bytes);
    // A value runs to the end of the line, so no further bytes are forbidden. A text that itself
    // begins with hex: is quoted, or it would be read back as data.
    if (stands_as_is(*text, "") && !starts_with(*text, "hex:"))
        return *text;
    return quoted(*text);
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
std::optional<std::string> unquote(const std::string& s, std::size_t& pos)
{
    std::string out;
    // The first ++pos steps over the opening quote.
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= s.size())
            return std::nullopt;
        switch (s[pos]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            // The lengths are checked first, so an escape cut off by the end of the line is
            // refused and not read past it.
            int high = pos + 1 < s.size() ? pm::hex_digit(s[pos + 1]) : -1;
            int low = pos + 2 < s.size() ? pm::hex_digit(s[pos + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            // Leaves pos on the second digit; the loop's own step then moves beyond it.
            pos += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string trimmed(const std::string& s)
{
    std::size_t first = 0, last = s.size();
    while (first < last && is_blank(s[first]))
        ++first;
    while (last > first && is_blank(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

bool only_blanks_from(const std::string& s, std::size_t pos)
{
    for (; pos < s.size(); ++pos)
        if (!is_blank(s[pos]))
            return false;
    return true;
}

// The first characters after trimming choose the form. No result means that the whole line is
// skipped, not that a part of the value is kept.
std::optional<std::string> parse_value(const std::string& raw)
{
    std::string value = trimmed(raw);
    if (starts_with(value, "hex:")) {
        std::string bytes;
        // The first digit of a pair waits here; -1 means that a new byte begins.
        int high = -1;
        for (std::size_t i = 4; i < value.size(); ++i) {
            if (is_blank(value[i])) {
                // Blanks may separate bytes but not split one: "hex:d4 00" gives two bytes, "hex:d
                // 4" is refused.
                if (high >= 0)
                    return std::nullopt;
                continue;
            }
            int digit = pm::hex_digit(value[i]);
            if (digit < 0)
                return std::nullopt;
            if (high < 0) {
                high = digit;
            } else {
                bytes += static_cast<char>(high * 16 + digit);
                high = -1;
            }
        }
        if (high >= 0)
            return std::nullopt;
        return bytes;
    }
    if (!value.empty() && value.front() == '"') {
        std::size_t pos = 0;
        std::optional<std::string> text = unquote(value, pos);
        // A zero byte written as \x00 is refused, since a text item holds only the one terminator
        // added below.
        if (!text || !only_blanks_from(value, pos) || text->find('\0') != std::string::npos)
            return std::nullopt;
        return *text + '\0';
    }
    return value + '\0';
}

std::optional<std::string> parse_section(const std::string& line)
{
    // line starts with '['
    std::size_t pos = 1;
    std::string name;
    // A quoted name may contain ']', so the closing bracket is looked for only after the closing
    // quote.
    if (pos < line.size() && line[pos] == '"') {
        std::optional<std::string> q = unquote(line, pos);
        if (!q)
            return std::nullopt;
        name = *q;
        if (pos >= line.size() || line[pos] != ']' || !only_blanks_from(line, pos + 1))
            return std::nullopt;
    } else {
        std::size_t close = line.find(']');
        if (close == std::string::npos || !only_blanks_from(line, close + 1))
            return std::nullopt;
        name = trimmed(line.substr(1, close - 1));
    }
    if (name.empty())
        return std::nullopt;
    return name;
}

// The line must not be empty and its leading blanks must be gone, which parse_profile sees to. On
// false, key may already have been changed.
bool parse_item(const std::string& line, std::string& key, std::string& bytes)
{
    std::size_t pos = 0;
    if (line[0] == '"') {
        std::optional<std::string> q = unquote(line, pos);
        if (!q)
            return false;
        key = *q;
        while (pos < line.size() && is_blank(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] != '=')
            return false;
    } else {
        // The first '=' divides the line, so a=b=c gives key "a" and text "b=c". A key containing
        // '=' is written quoted for this reason.
        pos = line.find('=');
        if (pos == std::string::npos)
            return false;
        key = trimmed(line.substr(0, pos));
    }
    if (key.empty())
        return false;
    std::optional<std::string> value = parse_value(line.substr(pos + 1));
    if (!value)
        return false;
    bytes = std::move(*value);
    return true;
}

// Where the applications and items read so far stand, found by name: open
// addressing over their places in the contents, so that a lookup costs the same
// however many came before it.
class Places {
public:
    // Indexes and not pointers, because the vectors move their elements as they grow. The item
    // index counts within its own application; the table of applications leaves it 0.
    struct Place {
        std::uint32_t app;
        std::uint32_t item;
    };

    // The place of the name with this hash for which same(place) holds, if any.
    template <typename Same> std::optional<Place> find(std::size_t hash, Same same) const
    {
        // Without slots the mask would wrap around to the largest value.
        if (m_slots.empty())
            return std::nullopt;
        const std::uint32_t h = static_cast<std::uint32_t>(hash);
        // Ends because at least half the slots are unused, and an unused slot shows that the name
        // is not there. This holds only while entries are not removed.
        for (std::size_t i = h & mask();; i = (i + 1) & mask()) {
            const Slot& slot = m_slots[i];
            if (!slot.used)
                return std::nullopt;
            // Different names can share a hash, so same() decides.
            if (slot.hash == h && same(slot.place))
                return slot.place;
        }
    }
    void add(std::size_t hash, Place place)
    {
        // Grows before the table would pass half full: with 16 slots the ninth entry gives 18 > 16
        // and doubles it to 32. The first entry makes the first 16.
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        put({static_cast<std::uint32_t>(hash), true, place});
        ++m_count;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        bool used = false;
        Place place{};
    };

    // Works as a remainder because the size is a power of two: with 16 slots, hash 35 starts at 35
    // & 15 = 3.
    std::size_t mask() const { return m_slots.size() - 1; }
    // Needs a free slot and does not look for duplicates; add is called only after find has
    // failed.
    void put(const Slot& slot)
    {
        std::size_t i = slot.hash & mask();
        while (m_slots[i].used)
            i = (i + 1) & mask();
        m_slots[i] = slot;
    }
    void grow()
    {
        std::vector<Slot> old(m_slots.empty() ? 16 : m_slots.size() * 2);
        old.swap(m_slots);
        // A slot's position depends on the table's size, so the entries are placed anew. The
        // stored hash saves hashing the names again, and the count stays as it was.
        for (const Slot& slot : old)
            if (slot.used)
                put(slot);
    }

    std::vector<Slot> m_slots; // a power of two in size, at most half full
    std::size_t m_count = 0;
};

// Mixing in the application spreads out a key that many sections share; by the key alone, all of
// them would start at the same slot and be tried in turn.
std::size_t item_hash(std::uint32_t app, const std::string& key)
{
    return std::hash<std::string>{}(key) ^ (static_cast<std::size_t>(app) * 0x9e3779b97f4a7c15ull);
}

} // namespace

// Items are looked up by name while the file is read, so each line costs the same
// however many came before it: a profile of the largest size is read at once.
Contents parse_profile(const std::string& text)
{
    Contents contents;
    Places app_places, item_places;
    // A repeated key takes the later value in the earlier position, and a repeated section adds to
    // the first one of that name.
    auto set = [&](const std::string& name, std::string key, std::string bytes) {
        std::vector<Application>& apps = contents.applications;
        const std::size_t app_hash = std::hash<std::string>{}(name);
        std::optional<Places::Place> app =
            app_places.find(app_hash, [&](Places::Place p) { return apps[p.app].name == name; });
        if (!app) {
            // The size before push_back is the index the new application will have; the same holds
            // for items below.
            app = Places::Place{static_cast<std::uint32_t>(apps.size()), 0};
            app_places.add(app_hash, *app);
            apps.push_back({name, {}});
        }
        std::vector<Item>& items = apps[app->app].items;
        const std::size_t hash = item_hash(app->app, key);
        std::optional<Places::Place> item =
            item_places.find(hash, [&](Places::Place p) { return p.app == app->app && items[p.item].key == key; });
        if (item) {
            items[item->item].bytes = std::move(bytes);
            return;
        }
        item_places.add(hash, {app->app, static_cast<std::uint32_t>(items.size())});
        items.push_back({std::move(key), std::move(bytes)});
    };
    // Empty before the first section and after an unreadable one; items met then are dropped.
    std::optional<std::string> app;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // For a last line without a newline this is one past the size, which ends the loop.
        start = end + 1;
        // Takes lines ended by carriage return and newline as well.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t first = 0;
        while (first < line.size() && is_blank(line[first]))
            ++first;
        // Sections and comments may thus be indented, and the tests below can look at the first
        // character alone.
        line.erase(0, first);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // A section that cannot be read hides its items too: they belong to it.
            app = parse_section(line);
            continue;
        }
        std::string key, bytes;
        if (app && parse_item(line, key, bytes))
            set(*app, std::move(key), std::move(bytes));
    }
    return contents;
}

// Writes only what Contents holds, so comments and unreadable lines of the file that was read do
// not come back.
std::string format_profile(const Contents& contents)
{
    std::string out = "; Profile. [application], then key=text, key=\"text with escapes\" or key=hex:bytes\n";
    for (const Application& a : contents.applications) {
        // A section without items is left out, in keeping with erase, which drops an application
        // with its last item.
        if (a.items.empty())
            continue;
        out += '\n';
        out += '[';
        out += stands_as_is(a.name, "]") ? a.name : quoted(a.name);
        out += "]\n";
        for (const Item& item : a.items) {
            // A key beginning with '[', ';' or '#' would be read as a section or a comment;
            // quoting puts a '"' first and avoids that.
            bool plain = !item.key.empty() && stands_as_is(item.key, "=") && item.key.front() != '[' &&
                item.key.front() != ';' && item.key.front() != '#';
            out += plain ? item.key : quoted(item.key);
            out += '=';
            out += value_form(item.bytes);
            out += '\n';
        }
    }
    return out;
}

} // namespace pm::profile
