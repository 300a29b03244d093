// Texts and keys at the Qt boundary: code page 437, mnemonics, WM_CHAR packing.
#include "platform/qt/cp437.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/mnemonic_text.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

namespace {

using namespace pm::qt;

// Calls the conversion functions directly, without windows or an event loop, and compares their
// results with fixed values. Text is checked in both directions between code page 437 and Unicode,
// then with menu mnemonics added. Keys go from a Qt key, modifiers and text to a KeyMessage, whose
// mp1 and mp2 pack the same fields into message parameters. A character or key with no counterpart
// gives an empty result.
TEST(Cp437, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. Byte 0 is included, so the conversion must go by the string's length, not by a
    // terminator.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    QString unicode = from_cp437(all);
    // Each byte must become exactly one UTF-16 unit. With the comparison below, this also rules
    // out two bytes sharing a character.
    ASSERT_EQ(unicode.size(), 256);
    EXPECT_EQ(to_cp437(unicode), all);
}

TEST(Cp437, ClearedMarkIsTheSquareRoot)
{
    EXPECT_EQ(from_cp437("\xFB"), QString(QChar(0x221A)));
    EXPECT_EQ(to_cp437(QString(QChar(0x221A))), "\xFB");
}

TEST(Cp437, KnownCharactersOfTheUpperHalf)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {{0x80, 0x00C7}, {0x82, 0x00E9}, {0x9B, 0x00A2}, {0x9C, 0x00A3}, {0xC4, 0x2500},
        {0xE1, 0x00DF}, {0xF8, 0x00B0}, {0xFF, 0x00A0}};
    for (const Case& c : cases) {
        // The cast to int makes a failure print the byte as a number instead of a raw character.
        EXPECT_EQ(cp437_to_unicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(unicode_to_cp437(c.unicode), c.byte) << int(c.byte);
    }
}

TEST(Cp437, CharactersOutsideTheCodePageAreDropped)
{
    // The euro sign vanishes without a replacement character, so the spaces on both sides of it
    // end up next to each other.
    EXPECT_EQ(to_cp437(QString::fromUtf8("5 \u20AC and \u00E9")), std::string("5  and \x82"));
    // An empty optional keeps "no such character" apart from byte 0, which is a valid result.
    EXPECT_FALSE(unicode_to_cp437(0x20AC).has_value());
}

TEST(MnemonicText, TildeBecomesAmpersandAndAmpersandsAreKept)
{
    EXPECT_EQ(mnemonic_text("~File"), QStringLiteral("&File"));
    EXPECT_EQ(mnemonic_text("Save ~as..."), QStringLiteral("Save &as..."));
    EXPECT_EQ(mnemonic_text("~Save\tCtrl+S"), QStringLiteral("&Save\tCtrl+S"));
    // Qt takes a single ampersand as the mnemonic mark, so a literal one must be doubled: "&"
    // becomes "&&" while "~P" becomes "&P".
    EXPECT_EQ(mnemonic_text("Salt & ~Pepper"), QStringLiteral("Salt && &Pepper"));
    // The text is also converted from code page 437, not only searched for tildes.
    EXPECT_EQ(mnemonic_text("\xFB"), QString(QChar(0x221A)));
}

// One key press as Qt reports it (key, modifiers, text) and the three fields expected from its
// translation. A 0 in character or virtual_key means that the press has none.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char16_t* text;
    USHORT flags; // without KC_SCANCODE, which every press has
    USHORT character;
    USHORT virtual_key;
};

// The text alone does not decide the result. Ctrl+F carries the control character 0x06 but must
// give 'f', or 'F' with Shift. Return and keypad Enter both carry "\r" yet have different virtual
// keys. Backspace, Tab, Escape and Delete carry control characters that must not set KC_CHAR,
// while Space sets both KC_CHAR and KC_VIRTUALKEY.
const KeyCase key_cases[] = {
    {"letter", Qt::Key_A, Qt::NoModifier, u"a", KC_CHAR, 'a', 0},
    {"shifted letter", Qt::Key_A, Qt::ShiftModifier, u"A", KC_CHAR | KC_SHIFT, 'A', 0},
    {"ctrl letter", Qt::Key_F, Qt::ControlModifier, u"\x06", KC_CHAR | KC_CTRL, 'f', 0},
    {"ctrl shift letter", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, u"\x06", KC_CHAR | KC_CTRL | KC_SHIFT,
        'F', 0},
    {"alt letter", Qt::Key_X, Qt::AltModifier, u"x", KC_CHAR | KC_ALT, 'x', 0},
    {"digit", Qt::Key_5, Qt::NoModifier, u"5", KC_CHAR, '5', 0},
    {"accented letter", Qt::Key_Eacute, Qt::NoModifier, u"\u00e9", KC_CHAR, 0x82, 0},
    {"return", Qt::Key_Return, Qt::NoModifier, u"\r", KC_VIRTUALKEY, 0, VK_NEWLINE},
    {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, u"\r", KC_VIRTUALKEY, 0, VK_ENTER},
    {"escape", Qt::Key_Escape, Qt::NoModifier, u"\x1b", KC_VIRTUALKEY, 0, VK_ESC},
    {"space", Qt::Key_Space, Qt::NoModifier, u" ", KC_VIRTUALKEY | KC_CHAR, ' ', VK_SPACE},
    {"tab", Qt::Key_Tab, Qt::NoModifier, u"\t", KC_VIRTUALKEY, 0, VK_TAB},
    {"backtab", Qt::Key_Backtab, Qt::ShiftModifier, u"", KC_VIRTUALKEY | KC_SHIFT, 0, VK_BACKTAB},
    {"backspace", Qt::Key_Backspace, Qt::NoModifier, u"\b", KC_VIRTUALKEY, 0, VK_BACKSPACE},
    {"insert", Qt::Key_Insert, Qt::NoModifier, u"", KC_VIRTUALKEY, 0, VK_INSERT},
    {"delete", Qt::Key_Delete, Qt::NoModifier, u"\x7f", KC_VIRTUALKEY, 0, VK_DELETE},
    {"end", Qt::Key_End, Qt::NoModifier, u"", KC_VIRTUALKEY, 0, VK_END},
    {"page down", Qt::Key_PageDown, Qt::NoModifier, u"", KC_VIRTUALKEY, 0, VK_PAGEDOWN},
    {"up", Qt::Key_Up, Qt::NoModifier, u"", KC_VIRTUALKEY, 0, VK_UP},
    {"f1", Qt::Key_F1, Qt::NoModifier, u"", KC_VIRTUALKEY, 0, VK_F1},
    {"shift f1", Qt::Key_F1, Qt::ShiftModifier, u"", KC_VIRTUALKEY | KC_SHIFT, 0, VK_F1},
    {"f12", Qt::Key_F12, Qt::NoModifier, u"", KC_VIRTUALKEY, 0, VK_F12},
    {"alt f4", Qt::Key_F4, Qt::AltModifier, u"", KC_VIRTUALKEY | KC_ALT, 0, VK_F4},
    {"shift alone", Qt::Key_Shift, Qt::ShiftModifier, u"", KC_VIRTUALKEY | KC_SHIFT, 0, VK_SHIFT},
    {"ctrl alone", Qt::Key_Control, Qt::ControlModifier, u"", KC_VIRTUALKEY | KC_CTRL, 0, VK_CTRL},
};

TEST(KeyTranslation, KeysBecomeTheirCharAndVirtualKey)
{
    for (const KeyCase& c : key_cases) {
        std::optional<KeyMessage> m = translate_key(c.key, c.modifiers, QString::fromUtf16(c.text), false);
        ASSERT_TRUE(m.has_value()) << c.name;
        // Compares all the flags, so an extra one fails as well as a missing one.
        EXPECT_EQ(m->flags, c.flags | KC_SCANCODE) << c.name;
        EXPECT_EQ(m->character, c.character) << c.name;
        EXPECT_EQ(m->virtual_key, c.virtual_key) << c.name;
    }
}

TEST(KeyTranslation, ParametersArePackedAsPmPacksThem)
{
    // With no text at all, the 'f' must come from the key code.
    std::optional<KeyMessage> m = translate_key(Qt::Key_F, Qt::ControlModifier, QString(), false);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(SHORT1FROMMP(m->mp1()), KC_CHAR | KC_CTRL | KC_SCANCODE);
    EXPECT_EQ(CHAR3FROMMP(m->mp1()), 1);                // repeat count
    // The scan code is the low byte of Qt's key value, not a hardware code: Key_F is 0x46, so 0x46
    // is expected.
    EXPECT_EQ(CHAR4FROMMP(m->mp1()), Qt::Key_F & 0xff); // scan code
    EXPECT_EQ(SHORT1FROMMP(m->mp2()), 'f');
    EXPECT_EQ(SHORT2FROMMP(m->mp2()), 0);

    // The last argument marks an auto-repeated press, which must show up as KC_PREVDOWN.
    std::optional<KeyMessage> repeat = translate_key(Qt::Key_Down, Qt::NoModifier, QString(), true);
    ASSERT_TRUE(repeat.has_value());
    EXPECT_TRUE(SHORT1FROMMP(repeat->mp1()) & KC_PREVDOWN);
    EXPECT_EQ(SHORT2FROMMP(repeat->mp2()), VK_DOWN);
}

TEST(KeyTranslation, KeysWithoutAPmCodeGiveNothing)
{
    // Even with text a press can give nothing: the euro sign has no byte in code page 437, and the
    // key is unknown. The other two have neither text nor a virtual key.
    EXPECT_FALSE(translate_key(Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u20AC"), false));
    EXPECT_FALSE(translate_key(Qt::Key_VolumeUp, Qt::NoModifier, QString(), false));
    EXPECT_FALSE(translate_key(Qt::Key_Meta, Qt::MetaModifier, QString(), false));
}

} // namespace
