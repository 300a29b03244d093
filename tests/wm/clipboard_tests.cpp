// Cut, copy and paste in entry fields and spin buttons: the keys, what a paste
// keeps of the clipboard's text, and the field's limit.
#include "tests/wm/wm_fixture.h"

#include "platform/wm/backend.h"
#include "platform/wm/control_editing.h"
#include "resources/quorvell_ids.h"

#include <cctype>
#include <ostream>

using namespace wmtest;

namespace {

// Checks text editing on two levels: a table of cases calls pm::wm::edit_text directly on a
// string, and dialog tests send key, menu and command messages to real controls made from the
// IDD_ENTRY template. Both levels share the backend's clipboard, which a test fills before acting
// and usually reads back afterwards. A Key holds the flags, character and virtual key that go to
// edit_text as arguments or are packed into a WM_CHAR message.
struct Key {
    USHORT fs;
    USHORT ch;
    USHORT vk;
};
// Character keys carry the letter in ch and leave vk at 0; the virtual keys below do the reverse.
constexpr Key ctrl_c{KC_CHAR | KC_CTRL, 'c', 0}, ctrl_x{KC_CHAR | KC_CTRL, 'x', 0}, ctrl_v{KC_CHAR | KC_CTRL, 'v', 0};
constexpr Key ctrl_ins{KC_VIRTUALKEY | KC_CTRL, 0, VK_INSERT}, shift_del{KC_VIRTUALKEY | KC_SHIFT, 0, VK_DELETE},
    shift_ins{KC_VIRTUALKEY | KC_SHIFT, 0, VK_INSERT};

// One row: the state before the key, the key, the field's rules and the state expected afterwards.
// The selection lies between anchor and cursor in either order, so 9, 4 in "Groceries" selects
// "eries" just as 4, 9 does.
struct Case {
    const char* name;
    std::string text;
    std::size_t anchor, cursor; // the selection before the key
    std::string clipboard;
    Key key;
    // Bounds the whole text after the edit, not the pasted part: with limit 5, "98" pasted over
    // the "12" of "12345" fits and gives "98345".
    std::size_t limit;
    bool digits_only;
    std::string text_after;
    std::string clipboard_after;
    std::size_t cursor_after;
    // True when some of the pasted text was left out: past the limit, not a digit in a numeric
    // field, a control code, or a second line. A single line break at the end does not count.
    bool rejected;
    // GoogleTest prints a failing parameter through this operator, so the report shows the row's
    // name.
    friend std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }
};

// For example, "$1,234" pasted into a numeric field loses "$" and ",", which leaves "1234" with
// the cursor at 4 and rejected set. When nothing of the paste remains, as with "xy" over a
// selected "12", the selected text stays too.
const Case cases[] = {
    {"copy with Ctrl+C", "Groceries", 0, 4, "old", ctrl_c, 49, false, "Groceries", "Groc", 4, false},
    {"copy with Ctrl+Ins", "Groceries", 4, 9, "old", ctrl_ins, 49, false, "Groceries", "eries", 9, false},
    {"copy with nothing selected keeps the clipboard", "Rent", 2, 2, "old", ctrl_c, 49, false, "Rent", "old", 2, false},
    {"cut with Ctrl+X", "Groceries", 0, 4, "", ctrl_x, 49, false, "eries", "Groc", 0, false},
    {"cut with Shift+Del", "Groceries", 9, 4, "", shift_del, 49, false, "Groc", "eries", 4, false},
    {"Shift+Del with nothing selected deletes", "Rent", 1, 1, "old", shift_del, 49, false, "Rnt", "old", 1, false},
    {"paste with Ctrl+V at the cursor", "Rent", 4, 4, " due", ctrl_v, 49, false, "Rent due", " due", 8, false},
    {"paste with Shift+Ins over the selection", "Rent", 0, 4, "Gas", shift_ins, 49, false, "Gas", "Gas", 3, false},
    {"paste cut to the limit", "", 0, 0, "1234567", ctrl_v, 5, false, "12345", "1234567", 5, true},
    {"paste into a full field", "12345", 5, 5, "6", ctrl_v, 5, false, "12345", "6", 5, true},
    {"paste over a selection in a full field", "12345", 0, 2, "98", ctrl_v, 5, false, "98345", "98", 2, false},
    {"paste keeps only digits in a numeric field", "", 0, 0, "$1,234", ctrl_v, 6, true, "1234", "$1,234", 4, true},
    {"paste of letters into a numeric field", "12", 0, 2, "xy", ctrl_v, 2, true, "12", "xy", 2, true},
    {"paste takes the first line", "", 0, 0, "one\ntwo", ctrl_v, 49, false, "one", "one\ntwo", 3, true},
    {"a line break at the end is no second line", "", 0, 0, "one\r\n", ctrl_v, 49, false, "one", "one\r\n", 3, false},
    {"paste drops control codes", "", 0, 0, "a\tb", ctrl_v, 49, false, "ab", "a\tb", 2, true},
};

class Clipboard : public HeadlessTest, public ::testing::WithParamInterface<Case> { };

TEST_P(Clipboard, KeysCopyCutAndPaste)
{
    const Case& c = GetParam();
    pm::wm::Backend* backend = pm::wm::backend();
    ASSERT_NE(backend, nullptr);
    // The cut rows start with an empty clipboard, so the text found there later can have come from
    // the key alone.
    backend->set_clipboard_text(c.clipboard);
    std::string text = c.text;
    pm::wm::EditCursor edit;
    edit.anchor = c.anchor;
    edit.cursor = c.cursor;
    // text and edit are changed in place; c.text keeps the original for the comparison below.
    pm::wm::EditResult r = pm::wm::edit_text(text, edit, c.key.fs, c.key.ch, c.key.vk, c.limit, c.digits_only);
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(text, c.text_after);
    // A refused paste into a full field must report rejected but not changed, and a copy must not
    // report a change either.
    EXPECT_EQ(r.changed, text != c.text);
    EXPECT_EQ(backend->clipboard_text(), c.clipboard_after);
    EXPECT_EQ(edit.cursor, c.cursor_after);
    EXPECT_EQ(r.rejected, c.rejected);
}

// GoogleTest does not accept spaces or punctuation in test names, so "copy with Ctrl+C" becomes
// "copy_with_Ctrl_C". Row names must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Table, Clipboard, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// Ctrl with another letter is still no character for the field.
TEST_F(HeadlessTest, CtrlWithOtherLettersTypesNothing)
{
    std::string text = "Rent";
    pm::wm::EditCursor edit;
    edit.anchor = edit.cursor = 4;
    pm::wm::EditResult r = pm::wm::edit_text(text, edit, KC_CHAR | KC_CTRL, 'b', 0, 49, false);
    EXPECT_FALSE(r.handled);
    EXPECT_EQ(text, "Rent");
}

// A paste that fills an auto-tab field moves on, as typing its last character
// does, whichever key pasted.
TEST_F(HeadlessTest, APasteThatFillsAnAutoTabFieldMovesOn)
{
    // One of these is a character key and the other a virtual key, so both forms of WM_CHAR are
    // tried.
    for (const Key& paste : {ctrl_v, shift_ins}) {
        HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, IDD_ENTRY, nullptr);
        ASSERT_TRUE(dlg);
        HWND check = WinWindowFromID(dlg, IDC_CHECKNUMBER), month = WinWindowFromID(dlg, IDC_MONTH);
        // Seven digits are pasted against a limit of five, so the paste is cut short and still has
        // to count as filling the field.
        WinSendMsg(check, EM_SETTEXTLIMIT, MPFROMSHORT(5), nullptr);
        WinShowWindow(dlg, TRUE);
        WinSetActiveWindow(HWND_DESKTOP, dlg);
        WinSetFocus(HWND_DESKTOP, check);
        pm::wm::backend()->set_clipboard_text("1234567");
        // The 1 in the upper half of mp1 is the key's repeat count.
        WinSendMsg(check, WM_CHAR, MPFROM2SHORT(paste.fs, 1), MPFROM2SHORT(paste.ch, paste.vk));
        char text[16] = {};
        WinQueryWindowText(check, sizeof text, text);
        EXPECT_STREQ(text, "12345");
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), month) << "pasted with vk " << paste.vk;
        WinDestroyWindow(dlg);
    }
}

} // namespace

namespace {

// The entry dialog, up and active, with a text in a field that has the focus.
struct EntryDialog {
    HWND dlg = 0;
    HWND field = 0;
    EntryDialog(ULONG id, const char* text)
    {
        dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, IDD_ENTRY, nullptr);
        field = WinWindowFromID(dlg, id);
        WinShowWindow(dlg, TRUE);
        WinSetActiveWindow(HWND_DESKTOP, dlg);
        WinSetWindowText(field, text);
        WinSetFocus(HWND_DESKTOP, field);
    }
    // Runs also when a failed ASSERT leaves the test early, so the dialog does not stay behind for
    // the next one.
    ~EntryDialog() { WinDestroyWindow(dlg); }
    // Sent rather than posted: the field has dealt with the key when this returns, and no message
    // loop is needed before checking.
    void key(const Key& k) const { WinSendMsg(field, WM_CHAR, MPFROM2SHORT(k.fs, 1), MPFROM2SHORT(k.ch, k.vk)); }
    // The caret at the end, nothing selected (coming in by the keyboard selected all).
    void deselect() const { key(Key{KC_VIRTUALKEY, 0, VK_END}); }
};

constexpr Key ctrl_a{KC_CHAR | KC_CTRL, 'a', 0};

struct FieldKind {
    const char* name;
    ULONG id;
    const char* text;
};
// The tests below run the same checks on both controls, which must therefore behave alike.
const FieldKind field_kinds[] = {{"entry field", 308, "Groceries"}, {"spin button", 309, "1234"}};

} // namespace

TEST_F(HeadlessTest, CtrlASelectsTheWholeTextOfAFieldSoThatCopyTakesAllOfIt)
{
    for (const FieldKind& kind : field_kinds) {
        SCOPED_TRACE(kind.name);
        EntryDialog d(kind.id, kind.text);
        // Without this the text would already be selected from taking the focus, and the copy
        // would succeed even if Ctrl+A did nothing.
        d.deselect();
        pm::wm::backend()->set_clipboard_text("old");
        d.key(ctrl_a);
        d.key(ctrl_c);
        EXPECT_EQ(pm::wm::backend()->clipboard_text(), kind.text);
        char text[32] = {};
        WinQueryWindowText(d.field, sizeof text, text);
        EXPECT_STREQ(text, kind.text); // Ctrl+A types nothing
    }
}

// The field's pop-up menu: which items can be chosen, and what choosing does.
TEST_F(HeadlessTest, AFieldsPopupMenuOffersWhatCanBeDoneAndDoesItAsItsKeys)
{
    // Cut and Copy depend on a selection and Paste on text in the clipboard, while Select All is
    // enabled in all three rows.
    struct MenuCase {
        const char* name;
        bool select_all_first;
        const char* clipboard;
        bool cut, copy, paste, select_all; // enabled
    } cases[] = {
        {"caret only, clipboard empty", false, "", false, false, false, true},
        {"caret only, text to paste", false, "Gas", false, false, true, true},
        {"text selected", true, "Gas", true, true, true, true},
    };
    for (const FieldKind& kind : field_kinds)
        for (const MenuCase& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            EntryDialog d(kind.id, kind.text);
            d.deselect();
            if (c.select_all_first)
                d.key(ctrl_a);
            pm::wm::backend()->set_clipboard_text(c.clipboard);
            const MPARAM at = MPFROM2SHORT(3, 3);
            EXPECT_TRUE(LONGFROMMR(WinSendMsg(d.field, WM_CONTEXTMENU, at, MPFROM2SHORT(TRUE, 0))));
            HWND menu = WinWindowFromID(d.field, 0x7ffe);
            ASSERT_TRUE(menu);
            // The query returns the attribute bits named by the mask, so an item is enabled when
            // MIA_DISABLED is missing from the answer. FALSE keeps the search out of submenus.
            auto enabled = [&](USHORT id) {
                return !(SHORT1FROMMR(
                             WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE), MPFROMSHORT(MIA_DISABLED))) &
                    MIA_DISABLED);
            };
            EXPECT_EQ(enabled(pm::wm::EDIT_MENU_CUT), c.cut);
            EXPECT_EQ(enabled(pm::wm::EDIT_MENU_COPY), c.copy);
            EXPECT_EQ(enabled(pm::wm::EDIT_MENU_PASTE), c.paste);
            EXPECT_EQ(enabled(pm::wm::EDIT_MENU_SELECT_ALL), c.select_all);
        }
    // Choosing: Select All, then Cut, then Paste, through the menu's commands.
    for (const FieldKind& kind : field_kinds) {
        SCOPED_TRACE(kind.name);
        EntryDialog d(kind.id, kind.text);
        d.deselect();
        // The keyboard opens it too.
        ASSERT_FALSE(WinWindowFromID(d.field, 0x7ffe));
        d.key(Key{KC_VIRTUALKEY | KC_SHIFT, 0, VK_F10});
        EXPECT_TRUE(WinWindowFromID(d.field, 0x7ffe));
        // The order matters: the caret alone selects nothing, so Cut needs Select All before it to
        // take the whole text.
        for (USHORT id : {pm::wm::EDIT_MENU_SELECT_ALL, pm::wm::EDIT_MENU_CUT})
            WinSendMsg(d.field, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        char text[32] = {};
        WinQueryWindowText(d.field, sizeof text, text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(pm::wm::backend()->clipboard_text(), kind.text);
        // Pastes what Cut has just put in the clipboard, so the field must get its first text
        // back.
        WinSendMsg(d.field, WM_COMMAND, MPFROMSHORT(pm::wm::EDIT_MENU_PASTE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        WinQueryWindowText(d.field, sizeof text, text);
        EXPECT_STREQ(text, kind.text);
    }
}
