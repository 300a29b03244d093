// The program's dialog templates 300, 48 and 3, control by control.
#include <platform/resources/resource_set.h>

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pm::res;

namespace {

// Compares the loaded dialog templates with tables written out by hand, down to each control's
// position and style bits. A test fetches its template by id through dialog(), asserts that it
// exists, checks the frame fields and hands the template to expect_controls(), which walks the
// controls by index. The order of the rows therefore matters as much as their contents. The last
// test hides dialogs in the shared resource set and must restore them before it ends.
struct Control {
    ULONG id;
    std::string window_class;
    std::string text;
    // Dialog units from the lower left corner, as PM counts them, so a larger y is higher up: in
    // dialog 300 the label at y 58 stands above the one at y 47.
    LONG x, y, cx, cy;
    ULONG style;
};

constexpr ULONG text_style = SS_TEXT | DT_LEFT | DT_TOP | WS_VISIBLE;
constexpr ULONG group_box = SS_GROUPBOX | WS_VISIBLE;
// WS_GROUP opens a group that runs to the next control with that bit. Radio button 301 uses this
// constant, while 302 spells out its style without WS_GROUP, so the two form one group, which ends
// where 313 opens the next.
constexpr ULONG tab_group = WS_TABSTOP | WS_GROUP | WS_VISIBLE;
constexpr ULONG spin = SPBS_NUMERICONLY | SPBS_JUSTRIGHT | SPBS_FASTSPIN | tab_group;

// The load error is checked without stopping, so a failed load shows its message before the lookup
// result is judged. The result can be null, so callers assert on it before dereferencing.
const DialogTemplate* dialog(ULONG id)
{
    EXPECT_EQ(program_resources_error(), "");
    return program_resources().dialog(id);
}

void expect_controls(const DialogTemplate& dlg, const std::vector<Control>& expected)
{
    // The loop indexes both lists, so a difference in length has to stop here. The ASSERT leaves
    // only this helper; the calling test carries on.
    ASSERT_EQ(dlg.controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ControlTemplate& c = dlg.controls[i];
        const Control& e = expected[i];
        SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(e.id));
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.window_class, e.window_class);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
        // Adds the two values in hex, where single style bits are easier to tell apart.
        EXPECT_EQ(c.style, e.style) << std::hex << "0x" << c.style << " vs 0x" << e.style;
    }
}

} // namespace

TEST(ProgramDialogs, EntryDialog300)
{
    const DialogTemplate* dlg = dialog(300);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->frame_id, 100u);
    EXPECT_EQ(dlg->title, "Add Record...");
    EXPECT_EQ(dlg->x, 37);
    EXPECT_EQ(dlg->y, 67);
    EXPECT_EQ(dlg->cx, 212);
    EXPECT_EQ(dlg->cy, 72);
    EXPECT_EQ(dlg->style, FS_DLGBORDER | WS_SAVEBITS | WS_CLIPSIBLINGS);
    EXPECT_EQ(dlg->frame_flags, FCF_TITLEBAR | FCF_SYSMENU);
    EXPECT_EQ(dlg->font, "8.Helv");
    expect_controls(*dlg,
        {
            {102, WC_STATIC, "Check Number", 3, 58, 49, 6, text_style},
            {103, WC_STATIC, "Date", 3, 47, 45, 6, text_style},
            {107, WC_STATIC, "Description", 3, 36, 41, 6, text_style},
            {113, WC_STATIC, "Amount of", 4, 27, 38, 6, text_style},
            {110, WC_STATIC, "Transaction", 3, 21, 38, 6, text_style},
            {114, WC_STATIC, "Type of Transaction", 115, 48, 94, 19, group_box},
            {117, WC_STATIC, "$", 52, 23, 4, 8, text_style},
            {304, WC_ENTRYFIELD, "", 59, 58, 21, 6, ES_AUTOTAB | ES_MARGIN | ES_AUTOSCROLL | tab_group},
            {305, WC_SPINBUTTON, "", 57, 45, 12, 9, spin},
            {306, WC_SPINBUTTON, "", 71, 45, 12, 9, spin},
            {307, WC_SPINBUTTON, "", 85, 45, 23, 9, spin | SPBS_MASTER},
            {308, WC_ENTRYFIELD, "", 59, 36, 148, 6, ES_MARGIN | ES_AUTOSCROLL | tab_group},
            {309, WC_SPINBUTTON, "", 57, 23, 25, 9, spin},
            {310, WC_SPINBUTTON, "", 84, 23, 23, 9, spin | SPBS_MASTER},
            {301, WC_BUTTON, "Payment", 121, 52, 40, 6, BS_AUTORADIOBUTTON | tab_group},
            {302, WC_BUTTON, "Deposit", 168, 52, 37, 6, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE},
            {313, WC_BUTTON, "Cleared", 118, 24, 50, 6, BS_AUTOCHECKBOX | tab_group},
            {DID_OK, WC_BUTTON, "Add", 53, 3, 51, 14, BS_PUSHBUTTON | BS_DEFAULT | tab_group},
            {DID_CANCEL, WC_BUTTON, "Done", 109, 3, 51, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
        });
}

TEST(ProgramDialogs, FindDialog48)
{
    const DialogTemplate* dlg = dialog(48);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->frame_id, 100u);
    EXPECT_EQ(dlg->title, "Find...");
    EXPECT_EQ(dlg->x, 58);
    EXPECT_EQ(dlg->y, 103);
    EXPECT_EQ(dlg->cx, 224);
    EXPECT_EQ(dlg->cy, 79);
    EXPECT_EQ(dlg->style, FS_DLGBORDER | WS_SAVEBITS | WS_CLIPSIBLINGS);
    EXPECT_EQ(dlg->frame_flags, FCF_TITLEBAR | FCF_SYSMENU);
    EXPECT_EQ(dlg->font, "8.Helv");
    // Controls 50 and 52 each open a radio group and 51 and 53 join them, so picking a direction
    // leaves the search range alone.
    expect_controls(*dlg,
        {
            {102, WC_STATIC, "Text to find", 7, 63, 38, 6, text_style},
            {103, WC_STATIC, "Search", 7, 19, 71, 38, group_box},
            {106, WC_STATIC, "Direction", 86, 19, 69, 38, group_box},
            {49, WC_ENTRYFIELD, "", 48, 63, 169, 6, ES_MARGIN | ES_AUTOSCROLL | tab_group},
            {50, WC_BUTTON, "From Cursor", 14, 38, 48, 10, BS_AUTORADIOBUTTON | tab_group},
            {51, WC_BUTTON, "Entire Register", 14, 26, 59, 9, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE},
            {52, WC_BUTTON, "Forward", 93, 38, 36, 10, BS_AUTORADIOBUTTON | tab_group},
            {53, WC_BUTTON, "Backward", 93, 25, 50, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE},
            {54, WC_BUTTON, "Case Sensitive", 7, 4, 59, 10, BS_AUTOCHECKBOX | tab_group},
            {DID_OK, WC_BUTTON, "OK", 167, 39, 51, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE},
            {DID_CANCEL, WC_BUTTON, "Cancel", 167, 20, 51, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
            {101, WC_STATIC, "Note: Both the Check Number and the", 93, 9, 126, 6,
                SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE},
            {55, WC_STATIC, "Description fields will be searched.", 93, 1, 114, 8, text_style},
        });
}

TEST(ProgramDialogs, ProductDialog3IsSystemModalWithoutSystemMenu)
{
    const DialogTemplate* dlg = dialog(3);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->frame_id, 100u);
    EXPECT_FALSE(dlg->title.empty());
    // Only one word of the title is required, so the rest of its wording can change without
    // failing this test.
    EXPECT_NE(dlg->title.find("Quorvell"), std::string::npos);
    EXPECT_EQ(dlg->x, 6);
    EXPECT_EQ(dlg->y, 70);
    EXPECT_EQ(dlg->cx, 150);
    EXPECT_EQ(dlg->cy, 95);
    EXPECT_EQ(dlg->style, FS_DLGBORDER | FS_SYSMODAL | WS_SAVEBITS | WS_CLIPSIBLINGS);
    EXPECT_EQ(dlg->frame_flags, FCF_TITLEBAR);
    EXPECT_EQ(dlg->font, "8.Helv");
    expect_controls(*dlg,
        {
            {DID_OK, WC_BUTTON, "OK", 50, 3, 51, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE},
            {101, WC_STATIC, "#1", 19, 24, 113, 67, SS_BITMAP | WS_GROUP | WS_VISIBLE},
        });
}

TEST(ProgramDialogs, OnlyTheThreeTemplates)
{
    EXPECT_EQ(program_resources().dialogs.size(), 3u);
}

// Hiding changes the set that the other tests read too. From the first hide to restore_all() there
// are only EXPECT checks, because a failing ASSERT would return early and leave the dialogs hidden
// for later tests in the same process.
TEST(ProgramDialogs, HiddenTemplateComesBackOnRestore)
{
    ASSERT_NE(dialog(3), nullptr);
    pm::res::testing::hide_dialog(3);
    EXPECT_EQ(program_resources().dialog(3), nullptr);
    EXPECT_NE(program_resources().dialog(300), nullptr);
    EXPECT_NE(program_resources().dialog(48), nullptr);
    pm::res::testing::hide_dialog(300);
    EXPECT_EQ(program_resources().dialog(300), nullptr);
    EXPECT_NE(program_resources().menu(1), nullptr); // only dialogs disappear
    pm::res::testing::restore_all();
    ASSERT_NE(program_resources().dialog(3), nullptr);
    // The restored template must have its two controls again, the button and the bitmap, and not
    // be an empty entry.
    EXPECT_EQ(program_resources().dialog(3)->controls.size(), 2u);
    EXPECT_NE(program_resources().dialog(300), nullptr);
}
