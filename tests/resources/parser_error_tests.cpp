// Scripts the parser must refuse, each with the line and the reason.
#include <platform/resources/resource_set.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pm::res;

namespace {

// Feeds broken resource scripts to parse_resource_script and checks that each is refused with
// exactly the expected message. One BadScript row is one run of the parameterised test: its script
// goes to the parser with the shared table of embedded files, and its error is compared word for
// word. The same test checks that a failed parse leaves the caller's set alone. Two plain tests
// then cover the accepting side: a menu nested 15 deep still parses, and a successful parse
// empties an old error text.
struct BadScript {
    // Also the suffix of the generated test's name, so it must be unique among the rows and hold
    // only letters, digits and underscores.
    const char* name;
    // Owns its text because nesting_too_deep passes the temporary string that deep_menu returns; a
    // plain pointer would dangle by the time the test runs.
    std::string script;
    // Lines count from 1. A fault inside an included file reads "line N of FILE: ..." instead,
    // with N counted in that file.
    std::string error; // the whole message, "line N: ..."
};

// GoogleTest prints the parameter through this when a case fails; without it the report would show
// the struct's raw bytes. It has to stay in BadScript's namespace to be found.
std::ostream& operator<<(std::ostream& os, const BadScript& s)
{
    return os << s.name;
}

// Does not start with 'B', 'M', which is what the not_a_bmp row needs.
const unsigned char not_a_bmp[] = {'G', 'I', 'F', '8'};
const unsigned char a_bmp[] = {'B', 'M', 0};
const char ids_h[] = "#pragma once\n#define ONE 1\n\n#define BAD NOPE\n";
// Gives TWO a value in one file so that define_twice_across_files can clash with it from another.
const char good_h[] = "#define TWO 2\n";
// Includes itself. The parser has to stop at a depth limit and report it instead of recursing
// without end.
const char loop_h[] = "#include \"loop.h\"\n";
const char code_h[] = "#define X 1\nint x;\n";
// The length leaves out the terminating NUL, which sizeof on these char arrays would count as part
// of the header's text.
EmbeddedFile text_file(const char* name, const char* text)
{
    return {name, reinterpret_cast<const unsigned char*>(text), std::char_traits<char>::length(text)};
}
// The scripts find these by name. Keep logo.bmp and nope.h out of the table, because missing_file
// and include_missing_file rely on the lookup failing.
const std::vector<EmbeddedFile> files = {{"notbmp.bmp", not_a_bmp, sizeof not_a_bmp}, {"ok.bmp", a_bmp, sizeof a_bmp},
    text_file("ids.h", ids_h), text_file("good.h", good_h), text_file("loop.h", loop_h), text_file("code.h", code_h)};

std::string deep_menu(int depth)
{
    std::string s = "MENU 1 {\n";
    for (int i = 0; i < depth; ++i)
        s += "SUBMENU \"s\", 1 {\n";
    // Closes every submenu, and the last brace below closes the MENU, so the script is balanced
    // and only its depth can be at fault.
    for (int i = 0; i < depth; ++i)
        s += "}\n";
    return s + "}\n";
}

// The instantiation's prefix names the parameterised suite Scripts/ResourceParserErrors, so the
// plain TESTs below can use the same name without mixing fixtures in one suite.
class ResourceParserErrors : public ::testing::TestWithParam<BadScript> { };

} // namespace

TEST_P(ResourceParserErrors, ReportLineAndReason)
{
    const BadScript& bad = GetParam();
    ResourceSet set;
    // Puts something in the set to lose. No script uses id 77, so finding it afterwards means that
    // the caller's own entry survived.
    set.menus.push_back(MenuTemplate{77, {}});
    std::string error;
    EXPECT_FALSE(parse_resource_script(bad.script, files.data(), files.size(), set, error));
    EXPECT_EQ(error, bad.error);
    // A failed parse leaves what the caller had.
    ASSERT_EQ(set.menus.size(), 1u);
    EXPECT_EQ(set.menus[0].id, 77u);
    // In duplicate_dialog the first DIALOG is complete before the second fails, so this would
    // catch a parser that stores results as it goes.
    EXPECT_TRUE(set.dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(Scripts, ResourceParserErrors,
    ::testing::Values(BadScript{"unknown_resource", "\n\nWINDOW 1 {}", "line 3: unknown resource 'WINDOW'"},
        BadScript{"not_a_resource", "{",
            "line 1: expected a resource (MENU, ACCELTABLE, DIALOG, BITMAP, ICON or DATA), found '{'"},
        BadScript{"unknown_name", "MENU 1 {\n ITEM \"a\", 1, MIS_TEXTT;\n}", "line 2: unknown name 'MIS_TEXTT'"},
        BadScript{"class_as_number", "MENU 1 { ITEM \"a\", WC_BUTTON; }",
            "line 1: WC_BUTTON is a window class, not a number"},
        BadScript{"unknown_class", "DIALOG 1 { POSITION 0,0; SIZE 1,1;\n CONTROL WC_BUTTONS, \"\", 1, 0, 0, 1, 1, 0; }",
            "line 2: unknown window class 'WC_BUTTONS'"},
        BadScript{"missing_semicolon", "MENU 1 {\n ITEM \"a\", 1\n ITEM \"b\", 2;\n}",
            "line 3: expected ';' after the menu item, found 'ITEM'"},
        BadScript{"missing_comma", "ACCELTABLE 1 { VK_F1 5, AF_VIRTUALKEY; }",
            "line 1: expected ',' after the key, found the number 5"},
        BadScript{"unclosed_menu", "MENU 1 {\n ITEM \"a\", 1;\n",
            "line 3: expected ITEM, SUBMENU, SEPARATOR or '}', found the end of the script"},
        BadScript{
            "unclosed_text", "MENU 1 {\n ITEM \"abc, 1;\n}", "line 2: text not closed before the end of the line"},
        BadScript{"bad_escape", "MENU 1 { ITEM \"a\\q\", 1; }", "line 1: unknown escape \\q"},
        BadScript{"short_hex_escape", "MENU 1 { ITEM \"a\\x4\", 1; }", "line 1: \\x needs two hexadecimal digits"},
        BadScript{"nul_in_text", "MENU 1 { ITEM \"a\\x00b\", 1; }", "line 1: NUL character in a text"},
        BadScript{"unclosed_comment", "MENU 1 {}\n/* open\n\n", "line 2: comment not closed"},
        BadScript{"stray_character", "MENU 1 { ITEM \"a\", 1 + 2; }", "line 1: unexpected character '+'"},
        BadScript{"stray_byte", "MENU 1 {}\n\xFB", "line 2: unexpected byte 0xFB"},
        BadScript{"malformed_number", "MENU 12ab {}", "line 1: malformed number '12a'"},
        BadScript{"empty_hex", "MENU 0x {}", "line 1: hexadecimal number without digits"},
        BadScript{"number_over_32_bits", "DATA 1, 1 { DWORD 0x100000000; }",
            "line 1: number '0x100000000' does not fit in 32 bits"},
        BadScript{"menu_id_out_of_range", "MENU 1 {\n ITEM \"a\", 65536;\n}",
            "line 2: menu item id 65536 is out of range 0..65535"},
        BadScript{"resource_id_out_of_range", "MENU 70000 {}", "line 1: resource id 70000 is out of range 0..65535"},
        BadScript{"negative_size", "DIALOG 1 { POSITION 0, 0; SIZE -1, 1; }",
            "line 1: width -1 is out of range 0..2147483647"},
        BadScript{"byte_out_of_range", "DATA 1, 1 { BYTE 1, 256; }", "line 1: BYTE value 256 is out of range 0..255"},
        BadScript{"duplicate_menu", "MENU 4 {}\nMENU 4 {}", "line 2: MENU 4 defined twice"},
        BadScript{"duplicate_dialog", "DIALOG 4 { POSITION 0,0; SIZE 1,1; }\n\nDIALOG 4 { POSITION 0,0; SIZE 1,1; }",
            "line 3: DIALOG 4 defined twice"},
        BadScript{"duplicate_data", "DATA 1, 2 { BYTE 0; }\nDATA 1, 2 { BYTE 0; }", "line 2: DATA 1, 2 defined twice"},
        BadScript{"duplicate_property", "DIALOG 1 {\n TITLE \"a\";\n TITLE \"b\";\n}", "line 3: TITLE given twice"},
        BadScript{"unknown_property", "DIALOG 1 {\n COLOUR 1;\n}", "line 2: unknown dialog property 'COLOUR'"},
        BadScript{"dialog_without_size", "DIALOG 9 {\n POSITION 1, 1;\n}", "line 3: DIALOG 9 needs POSITION and SIZE"},
        BadScript{"control_missing_style",
            "DIALOG 1 { POSITION 0,0; SIZE 1,1;\n CONTROL WC_BUTTON, \"a\", 1, 0, 0, 1, 1; }",
            "line 2: expected ',' after the height, found ';'"},
        BadScript{"submenu_without_items", "MENU 1 {\n SUBMENU \"a\", 1;\n}",
            "line 2: expected '{' to open the menu's items, found ';'"},
        BadScript{"submenu_without_style_bit", "MENU 1 {\n SUBMENU \"a\", 1, MIS_TEXT { }\n}",
            "line 2: a SUBMENU's style must include MIS_SUBMENU"},
        BadScript{"item_with_submenu_bit", "MENU 1 { ITEM \"a\", 1, MIS_SUBMENU; }",
            "line 1: an ITEM with MIS_SUBMENU must be written as SUBMENU"},
        BadScript{"nesting_too_deep", deep_menu(40), "line 17: submenus nested too deeply"},
        BadScript{"accel_without_kind", "ACCELTABLE 1 {\n 'a', 1, AF_CONTROL;\n}",
            "line 2: an accelerator needs exactly one of AF_CHAR, AF_VIRTUALKEY, AF_SCANCODE"},
        BadScript{"accel_two_kinds", "ACCELTABLE 1 { 'a', 1, AF_CHAR | AF_VIRTUALKEY; }",
            "line 1: an accelerator needs exactly one of AF_CHAR, AF_VIRTUALKEY, AF_SCANCODE"},
        BadScript{"empty_char", "ACCELTABLE 1 { '', 1, AF_CHAR; }", "line 1: empty character"},
        BadScript{"missing_file", "BITMAP 1\n \"logo.bmp\";", "line 2: no embedded file \"logo.bmp\""},
        BadScript{"not_a_bmp", "ICON 1 \"notbmp.bmp\";", "line 1: \"notbmp.bmp\" is not a BMP image"},
        BadScript{"duplicate_bitmap", "BITMAP 1 \"ok.bmp\";\nBITMAP 1 \"ok.bmp\";", "line 2: BITMAP 1 defined twice"},
        BadScript{
            "data_bad_width", "DATA 1, 1 { QWORD 1; }", "line 1: expected BYTE, WORD, DWORD or '}', found 'QWORD'"},
        BadScript{"define_twice", "#define A 1\n#define A 1", "line 2: A defined twice"},
        BadScript{"define_twice_across_files", "#include \"good.h\"\n#define TWO 3", "line 2: TWO defined twice"},
        BadScript{"define_pm_constant", "#define WS_VISIBLE 1", "line 1: WS_VISIBLE is a constant of the PM headers"},
        BadScript{"define_class", "#define WC_BUTTON 1", "line 1: WC_BUTTON is a constant of the PM headers"},
        BadScript{"define_without_value", "\n#define A", "line 2: #define A needs a value"},
        BadScript{"define_without_name", "#define 5 6", "line 1: expected a name after #define, found the number 5"},
        BadScript{"define_unknown_value", "#define A B", "line 1: unknown name 'B'"},
        BadScript{"define_class_value", "#define A WC_BUTTON", "line 1: WC_BUTTON is a window class, not a number"},
        BadScript{"define_trailing", "#define A 1 2", "line 1: expected the end of the line, found the number 2"},
        BadScript{"define_too_large", "#define A 0x100000000", "line 1: number '0x100000000' does not fit in 32 bits"},
        BadScript{"defined_id_out_of_range", "#define BIG 70000\nMENU BIG {}",
            "line 2: resource id 70000 is out of range 0..65535"},
        BadScript{"unknown_directive", "\n#ifdef A", "line 2: unknown directive #ifdef"},
        BadScript{"empty_directive", "#", "line 1: expected a directive after '#', found the end of the line"},
        BadScript{"unknown_pragma", "#pragma pack", "line 1: unknown #pragma, found 'pack'"},
        BadScript{"directive_inside_a_menu", "MENU 1 {\n#define A 1\n}",
            "line 2: expected ITEM, SUBMENU, SEPARATOR or '}', found the directive #define A 1"},
        BadScript{"hash_after_other_text", "MENU 1 { #define A 1\n}", "line 1: unexpected character '#'"},
        BadScript{"include_missing_file", "#include \"nope.h\"", "line 1: no embedded file \"nope.h\""},
        BadScript{"include_without_name", "#include nope.h",
            "line 1: expected the file to include in double quotes, found 'nope'"},
        BadScript{
            "include_trailing", "#include \"good.h\" 1", "line 1: expected the end of the line, found the number 1"},
        BadScript{"error_in_included_file", "\n#include \"ids.h\"", "line 4 of ids.h: unknown name 'NOPE'"},
        BadScript{"code_in_included_file", "#include \"code.h\"",
            "line 2 of code.h: an included file may hold only directives, found 'int'"},
        BadScript{"include_loop", "#include \"loop.h\"", "line 1 of loop.h: includes nested too deeply"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

// The accepted side of the limit that nesting_too_deep probes: 15 levels pass, the 16th does not.
// Change both tests together if the limit moves.
TEST(ResourceParserErrors, FifteenNestedSubmenusAreStillFine)
{
    ResourceSet set;
    std::string error;
    EXPECT_TRUE(parse_resource_script(deep_menu(15), nullptr, 0, set, error)) << error;
    const std::vector<MenuItemTemplate>* level = &set.menu(1)->items;
    int depth = 0;
    // Each level holds a single submenu except the innermost, which is empty and ends the walk.
    // The MENU itself is not counted, so depth ends at the number given to deep_menu.
    while (!level->empty()) {
        level = &level->front().submenu;
        ++depth;
    }
    EXPECT_EQ(depth, 15);
}

TEST(ResourceParserErrors, SuccessClearsAnEarlierError)
{
    ResourceSet set;
    // Starts with an old message so that the check for an empty string proves the parser cleared
    // it.
    std::string error = "line 1: old";
    EXPECT_TRUE(parse_resource_script("MENU 1 {}", nullptr, 0, set, error));
    EXPECT_EQ(error, "");
    // A menu without items is still stored, so the lookup finds it.
    EXPECT_NE(set.menu(1), nullptr);
}
