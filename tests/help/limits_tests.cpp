// Libraries at and beyond the limits of what a help library holds, built in code:
// the help manager takes one at the limits and shows its panels, and refuses one
// beyond any of them as a damaged library; the help compiler draws the same line.
#include "help_fixture.h"

#include "platform/help/help_viewer.h"
#include "platform/testing/pm_testing.h"

#include <pm/pm.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace pm::help;
using help_tests::LibraryDir;
using help_tests::LibraryShape;

namespace {

// Title "Panel 1" and the spans of panel 1 come to its text.
constexpr size_t first_title = 7;

struct LimitCase {
    const char* name;
    LibraryShape shape;
    bool accepted;
    std::function<void(Library&)> change = {};
    friend std::ostream& operator<<(std::ostream& os, const LimitCase& c) { return os << c.name; }
};

class HelpLimits : public ::testing::TestWithParam<LimitCase> {
protected:
    void SetUp() override
    {
        pm::testing::use_null_backend();
        hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        hmq = WinCreateMsgQueue(hab, 0);
        help_testing_clear();
    }
    void TearDown() override
    {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        help_testing_clear();
    }
    static void help_testing_clear() { pm::help::testing::clear_shown(); }

    HAB hab = 0;
    HMQ hmq = 0;
    LibraryDir dir;
};

TEST_P(HelpLimits, TakenAtTheLimitsAndRefusedBeyond)
{
    const LimitCase& c = GetParam();
    Library lib = help_tests::shaped_library(c.shape);
    if (c.change)
        c.change(lib);
    std::string bytes = help_tests::encoded(lib);
    ASSERT_LE(bytes.size(), library_max_size) << "the case must be about the limit it names";
    dir.put("QUORVELL.HLP", bytes);

    HELPINIT h{};
    h.cb = sizeof(HELPINIT);
    h.phtHelpTable = (PVOID)(ULONG_PTR)0xFFFF03E8u;
    h.pszHelpWindowTitle = const_cast<PSZ>("Quorvell Help");
    h.pszHelpLibraryName = const_cast<PSZ>("QUORVELL.HLP");
    HWND instance = WinCreateHelpInstance(hab, &h);
    if (!c.accepted) {
        EXPECT_EQ(instance, NULLHANDLE);
        EXPECT_EQ(h.ulReturnCode, static_cast<ULONG>(HMERR_INVALID_LIB_FILE));
    } else {
        ASSERT_NE(instance, NULLHANDLE);
        EXPECT_EQ(h.ulReturnCode, static_cast<ULONG>(HMERR_NO_ERROR));
        // The largest panel and the last one are shown.
        for (USHORT panel : {USHORT{1}, static_cast<USHORT>(lib.panels.size())}) {
            EXPECT_EQ(
                LONGFROMMP(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID))), 0);
            ASSERT_FALSE(pm::help::testing::shown().empty());
            EXPECT_EQ(pm::help::testing::shown().back().panel, panel);
        }
        EXPECT_TRUE(WinDestroyHelpInstance(instance));
    }

    // The compiler's check draws the same line.
    std::string error;
    EXPECT_EQ(within_limits(lib, error), c.accepted) << error;
}

LibraryShape index_of(size_t entries)
{
    LibraryShape s;
    s.index = entries;
    return s;
}

LibraryShape first_panel(size_t blocks, size_t spans, size_t span_text)
{
    LibraryShape s;
    s.first_blocks = blocks;
    s.first_spans = spans;
    s.span_text = span_text;
    return s;
}

LibraryShape with_fillers(size_t fillers, size_t spans_each)
{
    LibraryShape s;
    s.filler = fillers;
    s.filler_spans = spans_each;
    return s;
}

const size_t text_span = (panel_max_text - first_title) / 8;

INSTANTIATE_TEST_SUITE_P(Table, HelpLimits,
    ::testing::Values(LimitCase{"IndexAtTheLimit", index_of(library_max_index), true},
        LimitCase{"IndexBeyond", index_of(library_max_index + 1), false},
        LimitCase{"BlocksAndSpansOfAPanelAtTheLimits", first_panel(panel_max_blocks, panel_max_spans, 4), true},
        LimitCase{"BlocksOfAPanelBeyond", first_panel(panel_max_blocks + 1, panel_max_blocks + 1, 4), false},
        LimitCase{"SpansOfAPanelBeyond", first_panel(4, panel_max_spans + 1, 4), false},
        LimitCase{"TextOfAPanelAtTheLimit", first_panel(2, 8, text_span), true},
        LimitCase{"TextOfAPanelBeyond", first_panel(2, 8, text_span + 1), false},
        // Panels of one block of 16383 spans: 16384 parts each, beside the 3 + 3 of the others.
        LimitCase{"PartsOfAllPanelsNearTheLimit",
            with_fillers(library_max_parts / panel_max_spans - 1, panel_max_spans - 1), true},
        LimitCase{
            "PartsOfAllPanelsBeyond", with_fillers(library_max_parts / panel_max_spans, panel_max_spans - 1), false},
        LimitCase{"APanelInTheContentsTwice", LibraryShape{}, false,
            [](Library& lib) {
                lib.contents.push_back({1, 3});
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// The compiler refuses a library beyond the limits and says why.
TEST(HelpLimits, TheCompilerRefusesAnIndexBeyondTheLimit)
{
    std::string source = ".title Big\n.panel 1 One\n";
    for (size_t n = 0; n <= library_max_index; ++n)
        source += ".index Term " + std::to_string(n) + "\n";
    source += "Text.\n";
    Library lib;
    std::string error;
    EXPECT_FALSE(compile_sources({{"big.txt", source}}, lib, error));
    EXPECT_EQ(error, "the index has more entries than a help library may have");
}

// A paragraph longer than a text of the file holds was cut short without a word.
TEST(HelpLimits, TheCompilerRefusesATextLongerThanTheFileHolds)
{
    std::string source = ".title Long\n.panel 1 One\n" + std::string(70000, 'w') + "\n";
    Library lib;
    std::string error;
    EXPECT_FALSE(compile_sources({{"long.txt", source}}, lib, error));
    EXPECT_EQ(error, "a text is longer than 65,535 bytes");
}

} // namespace
