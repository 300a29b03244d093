// The code page 437 table (IBM PC), upper half; the lower half is ASCII.
#include "platform/common/cp437.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace pm::cp437 {

namespace {

// Translates between code page 437 bytes and Unicode, with the UTF-8 conversions built on top.
// Bytes below 0x80 stand for themselves; the others index upper_half after subtracting 0x80, and
// the reverse map is derived from the same array, so both directions agree. The aliases work only
// towards bytes: a check mark becomes 0xFB, which comes back as the square root sign.
constexpr std::array<char16_t, 128> upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Characters that look the same as one of the table's and are typed for it.
constexpr std::pair<char32_t, unsigned char> aliases[] = {
    {0x03B2, 0xE1}, // Greek beta for sharp s
    {0x03BC, 0xE6}, // Greek mu for the micro sign
    {0x2126, 0xEA}, // ohm sign for Greek capital omega
    {0x2713, 0xFB}, // check mark for the square root, which the program shows as one
    {0x2714, 0xFB},
};

// Built on the first call and kept. emplace leaves an existing key alone, so the code page's own
// characters go in first and an alias cannot displace one. Index 0x7B of upper_half, for example,
// gives 0x221A the byte 0xFB.
const std::unordered_map<char32_t, unsigned char>& reverse_table()
{
    static const std::unordered_map<char32_t, unsigned char> table = [] {
        std::unordered_map<char32_t, unsigned char> t;
        for (std::size_t i = 0; i < upper_half.size(); ++i)
            t.emplace(upper_half[i], static_cast<unsigned char>(0x80 + i));
        for (auto [c, b] : aliases)
            t.emplace(c, b);
        return t;
    }();
    return table;
}

// Three bytes are enough because to_unicode yields nothing above 0xFFFF. 0x221A becomes E2 88 9A.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

char16_t to_unicode(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : upper_half[byte - 0x80];
}

std::optional<unsigned char> from_unicode(char32_t character)
{
    if (character < 0x80)
        return static_cast<unsigned char>(character);
    const auto& table = reverse_table();
    auto it = table.find(character);
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

std::string to_utf8(std::string_view bytes)
{
    std::string out;
    // A lower bound only: a byte from 0x80 up takes two or three bytes in UTF-8.
    out.reserve(bytes.size());
    for (char b : bytes)
        append_utf8(out, to_unicode(static_cast<unsigned char>(b)));
    return out;
}

bool from_utf8(std::string_view text, std::string& out)
{
    bool whole = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        // The lead byte's top bits give the length: 0xC3 starts two bytes, 0xE2 three. A
        // continuation byte standing alone gets 0.
        std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6         ? 2
            : (lead >> 4) == 0xE         ? 3
            : (lead >> 3) == 0x1E        ? 4
                                         : 0;
        // Tested before the loop below reads text[i + k], so a sequence cut off at the end is not
        // read past it.
        if (length == 0 || i + length > text.size()) {
            whole = false;
            out.push_back('?');
            ++i;
            continue;
        }
        c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            whole = false;
            out.push_back('?');
            // Moves on by the lead byte alone, so good characters behind it survive: E2 41 42
            // gives ?AB.
            ++i;
            continue;
        }
        // A well-formed character is passed over whole, so one the code page lacks gives a single
        // '?': the euro sign has three bytes and leaves one.
        i += length;
        if (auto b = from_unicode(c)) {
            out.push_back(static_cast<char>(*b));
        } else {
            whole = false;
            out.push_back('?');
        }
    }
    // A '?' that already stood in the text does not make this false.
    return whole;
}

} // namespace pm::cp437
