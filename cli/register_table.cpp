// Every cell is the register view's own text (pm::container::append_cell_text
// over the window's columns), so the balances and amounts are those the window
// shows, byte for byte; only the spacing is this program's.
#include "cli/register_table.h"

#include "cli/session.h"
#include "platform/container/cell_text.h"
#include "register/register.h"
#include "register/view_access.h"

#include <algorithm>
#include <vector>

namespace qvl {

bool InRange(ULONG month, ULONG day, ULONG year, const TableRange& range)
{
    if (!range.from && !range.to)
        return true;
    auto full = FullYear(year);
    if (!full)
        return false;
    // Compared as stored, so a 13th month lies after December.
    const Date date{*full, static_cast<int>(std::min<ULONG>(month, 99)), static_cast<int>(std::min<ULONG>(day, 99))};
    return (!range.from || !(date < *range.from)) && (!range.to || !(*range.to < date));
}

namespace {

ULONG Alignment(ULONG flags)
{
    return flags & (CFA_LEFT | CFA_RIGHT | CFA_CENTER);
}

void Pad(std::string& line, const std::string& text, std::size_t width, ULONG alignment)
{
    const std::size_t room = width > text.size() ? width - text.size() : 0;
    std::size_t before = alignment & CFA_RIGHT ? room : alignment & CFA_CENTER ? room / 2 : 0;
    line.append(before, ' ');
    line.append(text);
    line.append(room - before, ' ');
}

// The title's lines (every title of the window has two).
std::vector<std::string> TitleLines(const FIELDINFO& field)
{
    std::vector<std::string> lines;
    std::string title = field.pTitleData ? static_cast<const char*>(field.pTitleData) : "";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = title.find('\n', start);
        lines.push_back(title.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

void EndLine(Output& out, std::string& line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    line.push_back('\n');
    AppendUtf8(out.text(), line);
    out.Written();
    line.clear();
}

} // namespace

void WriteRegisterTable(Output& out, const std::string& file, bool reconcile, const TableRange& range)
{
    const std::vector<PFIELDINFO> columns = Session::Columns();
    std::vector<PCNRITEM> shown;
    shown.reserve(Session::Count());
    for (PCNRITEM p = FirstEntry(); p; p = NextEntry(p))
        if (InRange(p->mo, p->dy, p->yr, range))
            shown.push_back(p);

    std::vector<std::vector<std::string>> titles;
    std::size_t title_lines = 0;
    std::vector<std::size_t> widths(columns.size(), 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        titles.push_back(TitleLines(*columns[c]));
        title_lines = std::max(title_lines, titles.back().size());
        for (const std::string& t : titles.back())
            widths[c] = std::max(widths[c], t.size());
    }
    std::string cell;
    for (PCNRITEM p : shown)
        for (std::size_t c = 0; c < columns.size(); ++c) {
            cell.clear();
            pm::container::append_cell_text(cell, &p->rc, *columns[c]);
            widths[c] = std::max(widths[c], cell.size());
        }

    std::string line = "Register " + file + ", " +
                       (reconcile ? "reconcile mode: only cleared entries count" : "normal mode: every entry counts");
    if (range.from || range.to)
        line += std::string(", entries ") + (range.from ? "from " + IsoText(*range.from) : std::string()) +
                (range.from && range.to ? " " : "") + (range.to ? "to " + IsoText(*range.to) : std::string());
    EndLine(out, line);

    const char* gap = "  ";
    for (std::size_t l = 0; l < title_lines; ++l) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c)
                line += gap;
            // Titles stand at the bottom, as the window's one-word titles stand
            // level with "Number".
            const auto& t = titles[c];
            const std::size_t skip = title_lines - t.size();
            Pad(line, l >= skip ? t[l - skip] : std::string(), widths[c], Alignment(columns[c]->flTitle));
        }
        EndLine(out, line);
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c)
            line += gap;
        line.append(widths[c], '-');
    }
    EndLine(out, line);

    LONGLONG payments = 0, deposits = 0;
    ULONG cleared = 0;
    for (PCNRITEM p : shown) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c)
                line += gap;
            cell.clear();
            pm::container::append_cell_text(cell, &p->rc, *columns[c]);
            Pad(line, cell, widths[c], Alignment(columns[c]->flData));
        }
        EndLine(out, line);
        if (p->Clrd)
            ++cleared;
        if (reconcile && !p->Clrd)
            continue;
        if (p->Depst)
            deposits = AddCents(deposits, AmountCents(p->Amt, p->AmtC));
        else
            payments = AddCents(payments, AmountCents(p->Amt, p->AmtC));
    }

    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c)
            line += gap;
        line.append(widths[c], '-');
    }
    EndLine(out, line);
    char amount[kAmountTextSize];
    line = std::to_string(shown.size()) + (shown.size() == 1 ? " entry" : " entries") + ", " +
           std::to_string(cleared) + " cleared. " + (reconcile ? "Cleared payments " : "Payments ");
    line.append(amount, FormatCents(amount, payments));
    line += reconcile ? ", cleared deposits " : ", deposits ";
    line.append(amount, FormatCents(amount, deposits));
    line += ". Balance ";
    if (shown.empty())
        line.append(amount, FormatCents(amount, 0));
    else
        line += shown.back()->Balance;
    line += '.';
    EndLine(out, line);
}

} // namespace qvl
