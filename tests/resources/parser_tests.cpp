// What the resource script parser builds from small scripts.
#include <platform/resources/resource_set.h>

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pm::res;

namespace {

// Parses text and fails the test with the parser's message when it doesn't parse.
ResourceSet parse_ok(std::string_view text, const std::vector<EmbeddedFile>& files = {})
{
    ResourceSet set;
    // Filled beforehand so that the check for an empty string below shows that a successful parse
    // clears it.
    std::string error = "not touched";
    const bool ok = parse_resource_script(text, files.data(), files.size(), set, error);
    // The ASSERT macros return without a value and can't be used in a function that returns one.
    // After a failure the set is still handed back, so callers check their lookups with ASSERT_NE
    // before using them.
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(error, "");
    return set;
}

} // namespace

// Each entry is key, command, flags, and each field takes a symbolic name, a decimal or
// hexadecimal number or a quoted character, as the rows mix them.
TEST(ResourceParser, SymbolicConstantsNumbersAndCharactersCombine)
{
    const auto set = parse_ok(R"(
        ACCELTABLE 7 {
            VK_F1, 0x3A, AF_VIRTUALKEY | AF_SHIFT;
            'q',   12,   AF_CHAR | AF_CONTROL | AF_ALT;
            65,    0xFFFF, 0x0001;
        }
    )");
    const AccelTemplate* table = set.accel_table(7);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), 3u);
    EXPECT_EQ(table->entries[0].key, VK_F1);
    EXPECT_EQ(table->entries[0].command, 0x3A);
    EXPECT_EQ(table->entries[0].flags, AF_VIRTUALKEY | AF_SHIFT);
    EXPECT_EQ(table->entries[1].key, 'q');
    EXPECT_EQ(table->entries[1].flags, AF_CHAR | AF_CONTROL | AF_ALT);
    // The last row is written in bare numbers: 65 is the code of 'A', 0xFFFF is the largest 16-bit
    // command and 0x0001 has to equal AF_CHAR.
    EXPECT_EQ(table->entries[2].key, 'A');
    EXPECT_EQ(table->entries[2].command, 0xFFFF);
    EXPECT_EQ(table->entries[2].flags, AF_CHAR);
    // An id that was not defined gives null, not an empty table.
    EXPECT_EQ(set.accel_table(1), nullptr);
}

TEST(ResourceParser, NestedSubmenusKeepOrderStylesAndAttributes)
{
    // Style and attribute are optional after the id. The items mix all three forms, so the checks
    // below cover the defaults as well as the given values.
    const auto set = parse_ok(R"(
        MENU 9 {
            SUBMENU "~Outer", 10 {
                ITEM "~First\tF5", 11;
                SUBMENU "~Inner", 12, MIS_TEXT | MIS_SUBMENU, MIA_DISABLED {
                    ITEM "Deep", 13, MIS_TEXT, MIA_CHECKED | MIA_DISABLED;
                    SUBMENU "Deeper", 14 { ITEM "Deepest", 15; }
                }
                SEPARATOR;
            }
            ITEM "Top", 20, MIS_TEXT | MIS_OWNERDRAW;
        }
    )");
    const MenuTemplate* menu = set.menu(9);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 2u);
    const MenuItemTemplate& outer = menu->items[0];
    EXPECT_EQ(outer.text, "~Outer");
    // No style was written for this one, so the parser supplies both bits. A style that is written
    // out must include MIS_SUBMENU itself, as "~Inner" does.
    EXPECT_EQ(outer.style, MIS_TEXT | MIS_SUBMENU);
    ASSERT_EQ(outer.submenu.size(), 3u);
    // The script is a raw literal, so the parser receives a backslash and a 't' and has to turn
    // them into the tab itself.
    EXPECT_EQ(outer.submenu[0].text, "~First\tF5");
    EXPECT_EQ(outer.submenu[0].id, 11);
    EXPECT_EQ(outer.submenu[0].style, MIS_TEXT);
    EXPECT_EQ(outer.submenu[0].attribute, 0);

    const MenuItemTemplate& inner = outer.submenu[1];
    EXPECT_EQ(inner.attribute, MIA_DISABLED);
    ASSERT_EQ(inner.submenu.size(), 2u);
    EXPECT_EQ(inner.submenu[0].attribute, MIA_CHECKED | MIA_DISABLED);
    ASSERT_EQ(inner.submenu[1].submenu.size(), 1u);
    EXPECT_EQ(inner.submenu[1].submenu[0].text, "Deepest");
    EXPECT_EQ(inner.submenu[1].submenu[0].id, 15);

    // SEPARATOR takes no operands in the script, so all four values come from the parser: the
    // separator style, disabled, id 0xFFFF and no text.
    const MenuItemTemplate& sep = outer.submenu[2];
    EXPECT_EQ(sep.style, MIS_SEPARATOR);
    EXPECT_EQ(sep.attribute, MIA_DISABLED);
    EXPECT_EQ(sep.id, 0xFFFF);
    EXPECT_EQ(sep.text, "");

    EXPECT_EQ(menu->items[1].style, MIS_TEXT | MIS_OWNERDRAW);
    EXPECT_TRUE(menu->items[1].submenu.empty());
}

TEST(ResourceParser, DialogPropertiesAndControls)
{
    // FONT and TITLE come before POSITION and SIZE here, so the properties need not follow a fixed
    // order. Only POSITION and SIZE are required, which dialog 41 shows by giving nothing else.
    const auto set = parse_ok(R"(
        DIALOG 40 {
            FONT "8.Helv";
            TITLE "T\x81tel";    // code page 437 u-umlaut
            FRAME 100;
            POSITION -5, 7;
            SIZE 100, 50;
            STYLE FS_DLGBORDER | FS_SYSMODAL;
            FLAGS FCF_TITLEBAR;
            CONTROL WC_STATIC, "#1", 101, 1, 2, 3, 4, SS_BITMAP | WS_GROUP;
            CONTROL "MyClass", "say \"hi\"\\", DID_CANCEL, -1, -2, 0, 0, 0x80000000;
        }
        DIALOG 41 { POSITION 0, 0; SIZE 1, 1; }
    )");
    const DialogTemplate* dlg = set.dialog(40);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->frame_id, 100u);
    EXPECT_EQ(dlg->title, "T\x81tel");
    // Positions may be negative, for the dialog and for its controls; a negative size is refused.
    EXPECT_EQ(dlg->x, -5);
    EXPECT_EQ(dlg->y, 7);
    EXPECT_EQ(dlg->cx, 100);
    EXPECT_EQ(dlg->cy, 50);
    EXPECT_EQ(dlg->style, FS_DLGBORDER | FS_SYSMODAL);
    EXPECT_EQ(dlg->frame_flags, FCF_TITLEBAR);
    EXPECT_EQ(dlg->font, "8.Helv");
    ASSERT_EQ(dlg->controls.size(), 2u);
    // A class named by its bare constant and one given as quoted text both end up in window_class.
    EXPECT_EQ(dlg->controls[0].window_class, WC_STATIC);
    EXPECT_EQ(dlg->controls[0].text, "#1");
    EXPECT_EQ(dlg->controls[0].style, SS_BITMAP | WS_GROUP);
    EXPECT_EQ(dlg->controls[1].window_class, "MyClass");
    // In the script each quote and the last backslash are escaped, so the stored text is say "hi"
    // followed by a single backslash.
    EXPECT_EQ(dlg->controls[1].text, "say \"hi\"\\");
    EXPECT_EQ(dlg->controls[1].id, ULONG{DID_CANCEL});
    EXPECT_EQ(dlg->controls[1].x, -1);
    EXPECT_EQ(dlg->controls[1].y, -2);
    // The script gives 0x80000000, the value of WS_VISIBLE. It needs the top bit of 32, so a style
    // must not pass through a signed range check.
    EXPECT_EQ(dlg->controls[1].style, WS_VISIBLE);

    // Properties left out become empty strings and an empty control list, not an error.
    const DialogTemplate* bare = set.dialog(41);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->title, "");
    EXPECT_EQ(bare->font, "");
    EXPECT_TRUE(bare->controls.empty());
    EXPECT_EQ(set.dialog(42), nullptr);
}

// The literals are split after \x9C because a C++ hex escape takes in every hex digit that follows
// and would swallow the '5'. The script's own \x escape reads two digits.
TEST(ResourceParser, RawCodePage437BytesAndEscapesPassThrough)
{
    // A script stored as code page 437: 0x9C is the pound sign, 0xFB the check mark.
    const std::string script =
        "MENU 2 { ITEM \"\x9C"
        "5 \xFB\\xFB\\t|\", 1; }";
    const auto set = parse_ok(script);
    ASSERT_NE(set.menu(2), nullptr);
    // The script holds 0xFB once as a raw byte and once as the escape \xFB, and both must come out
    // as the same byte. Nothing is converted to another encoding on the way.
    EXPECT_EQ(set.menu(2)->items.at(0).text,
        "\x9C"
        "5 \xFB\xFB\t|");
}

TEST(ResourceParser, DataIsLittleEndianBytes)
{
    const auto set = parse_ok(R"(
        DATA RT_HELPTABLE, 1000 { WORD 1; DWORD 0xFFFF07D0; WORD 2100, 0; }
        DATA 300, 1000 { BYTE 0xAB, 'z', 0; }
    )");
    const BinaryResource* table = set.binary(RT_HELPTABLE, 1000);
    ASSERT_NE(table, nullptr);
    // WORD 1 gives 01 00, DWORD 0xFFFF07D0 gives D0 07 FF FF, 2100 is 0x0834 and gives 34 08, and
    // the last 0 gives 00 00. The DWORD starts at offset 2, so values are packed without padding.
    EXPECT_EQ(table->bytes, (std::vector<std::uint8_t>{0x01, 0x00, 0xD0, 0x07, 0xFF, 0xFF, 0x34, 0x08, 0x00, 0x00}));
    const BinaryResource* other = set.binary(300, 1000);
    ASSERT_NE(other, nullptr);
    // The written 0 is kept as a byte, and no terminator is added after it.
    EXPECT_EQ(other->bytes, (std::vector<std::uint8_t>{0xAB, 'z', 0}));
    // Id 1000 exists under two other types, so null here means that the type is part of the key.
    EXPECT_EQ(set.binary(RT_HELPSUBTABLE, 1000), nullptr);
}

TEST(ResourceParser, ImagesComeFromTheEmbeddedFiles)
{
    // The bytes after 'B', 'M' differ, so the checks can tell which file a resource was taken
    // from.
    static const unsigned char picture[] = {'B', 'M', 1, 2, 3};
    static const unsigned char other[] = {'B', 'M', 9};
    // pic.bmp comes second although the script asks for it first, so a lookup by position would
    // fail.
    const std::vector<EmbeddedFile> files = {{"other.bmp", other, sizeof other}, {"pic.bmp", picture, sizeof picture}};
    const auto set = parse_ok("BITMAP 5 \"pic.bmp\"; ICON 5 \"other.bmp\"; BITMAP 6 \"other.bmp\";", files);
    ASSERT_NE(set.bitmap(5), nullptr);
    // The resource holds the whole file, including its two signature bytes.
    EXPECT_EQ(set.bitmap(5)->bytes, (std::vector<std::uint8_t>{'B', 'M', 1, 2, 3}));
    ASSERT_NE(set.icon(5), nullptr);
    EXPECT_EQ(set.icon(5)->bytes, (std::vector<std::uint8_t>{'B', 'M', 9}));
    ASSERT_NE(set.bitmap(6), nullptr);
    EXPECT_EQ(set.icon(6), nullptr);
}

TEST(ResourceParser, CommentsAndEmptyScripts)
{
    // This literal is not raw, so \n is a real line break. The one after "tail" ends the line
    // comment and lets the closing brace count, while the "//" inside the quotes stays part of the
    // text.
    const auto set = parse_ok("/* a\n block */ // line\nMENU 1 { /* inside */ ITEM \"a//b\", 1; // tail\n }");
    ASSERT_NE(set.menu(1), nullptr);
    EXPECT_EQ(set.menu(1)->items.at(0).text, "a//b");

    // A script with nothing but a comment is a success that yields an empty set.
    const auto empty = parse_ok("  // nothing here\n");
    EXPECT_TRUE(empty.menus.empty());
    EXPECT_TRUE(empty.dialogs.empty());
}

TEST(ResourceParser, SameIdInDifferentKindsIsFine)
{
    static const unsigned char bmp[] = {'B', 'M'};
    const std::vector<EmbeddedFile> files = {{"a.bmp", bmp, sizeof bmp}};
    // Duplicates are judged within one kind only. For DATA the type counts too, so 1, 1 and 2, 1
    // are different resources.
    const auto set = parse_ok(R"(
        MENU 1 { ITEM "x", 1; }
        ACCELTABLE 1 { VK_F1, 1, AF_VIRTUALKEY; }
        DIALOG 1 { POSITION 0, 0; SIZE 1, 1; }
        BITMAP 1 "a.bmp"; ICON 1 "a.bmp";
        DATA 1, 1 { BYTE 1; }
        DATA 2, 1 { BYTE 2; }
    )",
        files);
    EXPECT_NE(set.menu(1), nullptr);
    EXPECT_NE(set.accel_table(1), nullptr);
    EXPECT_NE(set.dialog(1), nullptr);
    EXPECT_NE(set.bitmap(1), nullptr);
    EXPECT_NE(set.icon(1), nullptr);
    ASSERT_NE(set.binary(2, 1), nullptr);
    EXPECT_EQ(set.binary(2, 1)->bytes.at(0), 2);
}

namespace {

// Takes the size from the view, so the text needs no terminating NUL. The bytes are not copied
// here; the caller's text has to outlive the parse.
EmbeddedFile text_file(const char* name, std::string_view text)
{
    return {name, reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

} // namespace

TEST(ResourceParser, DefinedNamesStandForTheirValuesEverywhere)
{
    // Covers the forms a header may use: comments before and after a value, an indented #define, a
    // value built from an earlier name, and '|' without spaces.
    const std::string_view header =
        "/* ids */\n#pragma once\n"
        "#define ID_MENU 0x20 /* a menu */\n"
        "#define CMD_GO 7 // go\n"
        "  #define CMD_BOTH CMD_GO | 0x100\n"
        "#define KEYS AF_CHAR|AF_CONTROL\n";
    const std::vector<EmbeddedFile> files = {text_file("ids.h", header)};
    const auto set = parse_ok(R"(
        #include "ids.h"
        #include "ids.h"
        #define DLG 5
        MENU ID_MENU { ITEM "Go", CMD_GO; ITEM "Both", CMD_BOTH; }
        ACCELTABLE ID_MENU { 'g', CMD_GO, KEYS; }
        DIALOG DLG { FRAME ID_MENU; POSITION 0, 0; SIZE 1, 1;
            CONTROL WC_BUTTON, "b", CMD_GO, 0, 0, 1, 1, WS_VISIBLE | CMD_BOTH; }
        DATA RT_HELPTABLE, DLG { WORD CMD_GO; DWORD 0xFFFF0000 | ID_MENU; }
    )",
        files);
    const MenuTemplate* menu = set.menu(0x20);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].id, 7);
    // CMD_BOTH is CMD_GO | 0x100, that is 7 | 0x100 = 0x107.
    EXPECT_EQ(menu->items[1].id, 0x107);
    ASSERT_NE(set.accel_table(0x20), nullptr);
    EXPECT_EQ(set.accel_table(0x20)->entries.at(0).command, 7);
    EXPECT_EQ(set.accel_table(0x20)->entries.at(0).flags, AF_CHAR | AF_CONTROL);
    const DialogTemplate* dialog = set.dialog(5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->frame_id, 0x20u);
    EXPECT_EQ(dialog->controls.at(0).id, 7u);
    EXPECT_EQ(dialog->controls.at(0).style, WS_VISIBLE | 0x107u);
    ASSERT_NE(set.binary(RT_HELPTABLE, 5), nullptr);
    // CMD_GO as a WORD gives 07 00. The DWORD is 0xFFFF0000 | 0x20 = 0xFFFF0020, stored as 20 00
    // FF FF.
    EXPECT_EQ(set.binary(RT_HELPTABLE, 5)->bytes, (std::vector<std::uint8_t>{7, 0, 0x20, 0, 0xFF, 0xFF}));
}

TEST(ResourceParser, DefinesDoNotOutliveTheParse)
{
    // Both parses share this set. MENU 1 from the first is still in it during the second, yet the
    // name A must be gone.
    ResourceSet set;
    std::string error;
    EXPECT_TRUE(parse_resource_script("#define A 1\nMENU A {}", nullptr, 0, set, error)) << error;
    EXPECT_FALSE(parse_resource_script("MENU A {}", nullptr, 0, set, error));
    EXPECT_EQ(error, "line 1: unknown name 'A'");
}
