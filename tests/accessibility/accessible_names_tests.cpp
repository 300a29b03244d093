// The names the window manager gives windows, headless: the label of a field
// by the texts before it and their places, texts without markers and key text.
#include "platform/testing/pm_testing.h"
#include "platform/wm/accessible_names.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Control {
    const char* window_class;
    const char* text;
    ULONG style;
    LONG x, y, cx, cy;
};

constexpr ULONG text_style = SS_TEXT | DT_LEFT | DT_TOP | WS_VISIBLE;
constexpr ULONG field_style = ES_LEFT | WS_TABSTOP | WS_VISIBLE;

// The text in what also becomes the test's name through the generator below, and names must be
// unique, so two cases must not differ only in spaces or punctuation.
struct LabelCase {
    const char* what;
    std::vector<Control> controls; // in template order; the last one is the field
    const char* label;
};

// Builds a new frame for each case. It is parent and owner of the controls, so texts left from one
// case cannot become labels in the next.
class FieldLabel : public ::testing::TestWithParam<LabelCase> {
protected:
    void SetUp() override
    {
        pm::testing::use_null_backend();
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ULONG flags = FCF_TITLEBAR;
        frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "Labels", 0, 0, 1, nullptr);
        ASSERT_NE(frame, 0u);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the window needs the queue and the queue needs the anchor
        // block.
        WinDestroyWindow(frame);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    HAB hab = 0;
    HMQ hmq = 0;
    HWND frame = 0;
};

TEST_P(FieldLabel, IsTheTextOnTheFieldsLineToItsLeft)
{
    const LabelCase& c = GetParam();
    // Overwritten on each pass, so after the loop it holds the last control, which is the field
    // under test.
    HWND field = 0;
    USHORT id = 10;
    for (const Control& control : c.controls) {
        // Made at the bottom of the z-order one after the other, as a dialog's
        // template makes them.
        field = WinCreateWindow(frame, control.window_class, control.text, control.style, control.x, control.y,
            control.cx, control.cy, frame, HWND_BOTTOM, id++, nullptr, nullptr);
        ASSERT_NE(field, 0u);
    }
    // The fields have no text of their own, so their accessible name must equal the label, down to
    // the empty string when there is no label.
    EXPECT_EQ(pm::wm::field_label(field), c.label);
    EXPECT_EQ(pm::wm::accessible_name(field), c.label);
}

// y counts from the bottom, so a larger y stands higher. In the stacked case the field spans y 20
// to 32: "Amount of" at 26 to 32 lies above "Transaction" at 20 to 26 and is read first although
// it is made second. In the unit case "$" ends at 36 + 4 = 40, just before the field at 42, yet
// the label is "Amount", which ends at 33.
const LabelCase label_cases[] = {
    {"the text on the line",
        {{WC_STATIC, "Name", text_style, 3, 50, 30, 8}, {WC_ENTRYFIELD, "", field_style, 40, 50, 60, 8}}, "Name"},
    {"the nearer of two texts on the line",
        {{WC_STATIC, "Name", text_style, 3, 50, 30, 8}, {WC_STATIC, "City", text_style, 110, 50, 20, 8},
            {WC_ENTRYFIELD, "", field_style, 140, 50, 60, 8}},
        "City"},
    {"not a unit mark just before the field",
        {{WC_STATIC, "Amount", text_style, 3, 20, 30, 8}, {WC_STATIC, "$", text_style, 36, 20, 4, 8},
            {WC_SPINBUTTON, "", WS_TABSTOP | WS_VISIBLE, 42, 20, 30, 9}},
        "Amount"},
    {"the lines of a label stacked within the field's height, top first",
        {{WC_STATIC, "Transaction", text_style, 3, 20, 40, 6}, {WC_STATIC, "Amount of", text_style, 4, 26, 40, 6},
            {WC_SPINBUTTON, "", WS_TABSTOP | WS_VISIBLE, 50, 20, 30, 12}},
        "Amount of Transaction"},
    {"without the mnemonic marker",
        {{WC_STATIC, "~Name:", text_style, 3, 50, 30, 8}, {WC_ENTRYFIELD, "", field_style, 40, 50, 60, 8}}, "Name:"},
    {"the text before it when none stands on its line",
        {{WC_STATIC, "Notes", text_style, 3, 60, 30, 8}, {WC_ENTRYFIELD, "", field_style, 3, 40, 100, 8}}, "Notes"},
    {"nothing when only a group box comes before it",
        {{WC_STATIC, "Options", SS_GROUPBOX | WS_VISIBLE, 0, 0, 200, 100},
            {WC_ENTRYFIELD, "", field_style, 40, 50, 60, 8}},
        ""},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldLabel, ::testing::ValuesIn(label_cases), [](const ::testing::TestParamInfo<LabelCase>& info) {
        // GoogleTest wants only letters, digits and underscores here, so "the text on the line"
        // becomes "the_text_on_the_line".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(SpokenText, DropsTheMarkersAndTheKeyTextWhichIsTheKey)
{
    // The tab divides the text: what stands before it is spoken, what follows is the key text.
    // Without a tab the key text is empty.
    EXPECT_EQ(pm::wm::spoken_text("~Save\tCtrl+S"), "Save");
    EXPECT_EQ(pm::wm::key_text("~Save\tCtrl+S"), "Ctrl+S");
    EXPECT_EQ(pm::wm::spoken_text("Save ~as..."), "Save as...");
    EXPECT_EQ(pm::wm::key_text("Save ~as..."), "");
    EXPECT_EQ(pm::wm::spoken_text("Find ~Next\tF3"), "Find Next");
    EXPECT_EQ(pm::wm::key_text("~Help Index\tShift+F1"), "Shift+F1");
}

} // namespace
