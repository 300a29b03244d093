// qvl show against the window itself: the same file opened in the real
// program, and every cell of its register view (the texts the Qt half draws)
// found in qvl's table, byte for byte, in both modes.
#include "platform/common/cp437.h"
#include "platform/qt/container_cells.h"
#include "resources/quorvell_ids.h"
#include "tests/cli/cli_fixture.h"
#include "tests/harness/program_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace cli_test;
using Table = std::vector<std::vector<std::string>>;

class QvlAgreesWithTheWindow : public program::ProgramTest {
protected:
    // Every cell of the register view, row by row, as the view shows it.
    static Table window_cells()
    {
        std::vector<PFIELDINFO> columns;
        for (auto f = static_cast<PFIELDINFO>(
                 PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYDETAILFIELDINFO, MPVOID, MPFROMSHORT(CMA_FIRST))));
             f; f = static_cast<PFIELDINFO>(
                    PVOIDFROMMR(WinSendMsg(hwndCnr, CM_QUERYDETAILFIELDINFO, MPFROMP(f), MPFROMSHORT(CMA_NEXT)))))
            columns.push_back(f);
        Table table;
        for (PCNRITEM e : entries()) {
            table.emplace_back();
            for (PFIELDINFO f : columns)
                table.back().push_back(pm::qt::cell_text(&e->rc, *f));
        }
        return table;
    }

    // qvl's rows cut into cells where its rule line of dashes says, each
    // trimmed, back in code page 437.
    static Table qvl_cells(const std::string& output)
    {
        std::vector<std::string> lines = lines_of(output);
        std::vector<std::size_t> rules;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty() && lines[i][0] == '-')
                rules.push_back(i);
        EXPECT_EQ(rules.size(), 2u) << output;
        if (rules.size() != 2)
            return {};
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        const std::string& rule = lines[rules[0]];
        for (std::size_t i = 0; i < rule.size();) {
            const std::size_t end = rule.find(' ', i);
            spans.emplace_back(i, (end == std::string::npos ? rule.size() : end) - i);
            i = end == std::string::npos ? rule.size() : rule.find('-', end);
        }
        Table table;
        for (std::size_t i = rules[0] + 1; i < rules[1]; ++i) {
            std::string line;
            pm::cp437::from_utf8(lines[i], line);
            table.emplace_back();
            for (auto [start, width] : spans) {
                std::string cell = start < line.size() ? line.substr(start, width) : "";
                while (!cell.empty() && cell.back() == ' ')
                    cell.pop_back();
                while (!cell.empty() && cell.front() == ' ')
                    cell.erase(0, 1);
                table.back().push_back(cell);
            }
        }
        return table;
    }

    // The window's texts with the blank text as an empty cell, as a table of
    // text shows it.
    static Table trimmed(Table table)
    {
        for (auto& row : table)
            for (auto& cell : row)
                if (cell == " ")
                    cell.clear();
        return table;
    }
};

TEST_F(QvlAgreesWithTheWindow, InBothModesEveryCellIsTheWindowsText)
{
    const std::vector<Record> records = sample_register();
    test_support::write_bytes(path("a.qvl"), register_bytes(records));
    const Outcome normal = run_qvl({"show", "a.qvl"}, scratch());
    const Outcome reconciled = run_qvl({"show", "a.qvl", "--reconcile"}, scratch());
    ASSERT_EQ(normal.status, 0) << normal.err;
    ASSERT_EQ(reconciled.status, 0) << reconciled.err;

    Table window_normal, window_reconciled;
    run([&](harness::Driver& d) {
        d.act([&, this] {
            choose_file(path("a.qvl"));
            command(IDM_OPEN);
        });
        d.settle();
        window_normal = d.get<Table>([] { return window_cells(); });
        d.act([this] { command(IDM_RECONCILE); }); // Reconcile, after its notice
        d.settle();
        window_reconciled = d.get<Table>([] { return window_cells(); });
    });
    ASSERT_EQ(window_normal.size(), records.size());
    ASSERT_EQ(window_normal[0].size(), 7u);
    EXPECT_EQ(qvl_cells(normal.out), trimmed(window_normal));
    EXPECT_EQ(qvl_cells(reconciled.out), trimmed(window_reconciled));
    // The modes differ, so the comparison is about the balances, not only the
    // order: the last balance of each.
    EXPECT_EQ(window_normal.back()[6], "$98,584.51");
    EXPECT_EQ(window_reconciled.back()[6], "$98,300.01");
}

} // namespace
