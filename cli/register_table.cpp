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

// The text (code page 437) aligned in its width, appended to out as UTF-8.
void Pad(std::string& out, std::string_view text, std::size_t width, ULONG alignment)
{
    const std::size_t room = width > text.size() ? width - text.size() : 0;
    std::size_t before = alignment & CFA_RIGHT ? room : alignment & CFA_CENTER ? room / 2 : 0;
    out.append(before, ' ');
    // Control codes are shown as '?': bytes a file may hold must not drive the
    // terminal.
    if (std::any_of(
            text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        std::string shown(text);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        AppendUtf8(out, shown);
    } else {
        AppendUtf8(out, text);
    }
    out.append(room - before, ' ');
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

// Ends the line of text that out has been given, without trailing spaces.
void EndLine(Output& out)
{
    std::string& text = out.text();
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    text.push_back('\n');
    out.Written();
}

// A line of its own (code page 437), as UTF-8.
void PutLine(Output& out, std::string& line)
{
    AppendUtf8(out.text(), line);
    line.clear();
    EndLine(out);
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
    // Every cell's text once, kept end to end for the second pass (the widths
    // must be known before the first row is written).
    std::string cells;
    std::vector<unsigned char> lengths; // cell texts are short: at most 49 characters
    cells.reserve(shown.size() * 40);
    lengths.reserve(shown.size() * columns.size());
    for (PCNRITEM p : shown)
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::size_t start = cells.size();
            pm::container::append_cell_text(cells, &p->rc, *columns[c]);
            std::size_t length = cells.size() - start;
            if (length > 255) { // not a text of the register's; shown cut
                cells.resize(start + 255);
                length = 255;
            }
            lengths.push_back(static_cast<unsigned char>(length));
            widths[c] = std::max(widths[c], length);
        }

    // The title is no register text: the file's name goes out as it is.
    std::string line = "Register " + ShownName(file) + ", " +
        (reconcile ? "reconcile mode: only cleared entries count" : "normal mode: every entry counts");
    if (range.from || range.to)
        line += std::string(", entries ") + (range.from ? "from " + IsoText(*range.from) : std::string()) +
            (range.from && range.to ? " " : "") + (range.to ? "to " + IsoText(*range.to) : std::string());
    out.text() += line;
    line.clear();
    EndLine(out);

    const char* gap = "  ";
    for (std::size_t l = 0; l < title_lines; ++l) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c)
                out.text() += gap;
            // Titles stand at the bottom, as the window's one-word titles stand
            // level with "Number".
            const auto& t = titles[c];
            const std::size_t skip = title_lines - t.size();
            Pad(out.text(), l >= skip ? t[l - skip] : std::string(), widths[c], Alignment(columns[c]->flTitle));
        }
        EndLine(out);
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c)
            out.text() += gap;
        out.text().append(widths[c], '-');
    }
    EndLine(out);

    LONGLONG payments = 0, deposits = 0;
    ULONG cleared = 0;
    std::size_t at = 0, cell_index = 0;
    for (PCNRITEM p : shown) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c)
                out.text() += gap;
            const std::size_t length = lengths[cell_index++];
            // The column the window draws itself (Balance) is red where the
            // balance is negative, as the window draws it.
            const bool red =
                out.colour() && (columns[c]->flData & CFA_OWNER) && (p->currBalance < 0 || p->currBalanceC < 0);
            if (red)
                out.text() += "\x1b[31m";
            Pad(out.text(), std::string_view(cells).substr(at, length), widths[c], Alignment(columns[c]->flData));
            if (red)
                out.text() += "\x1b[m";
            at += length;
        }
        EndLine(out);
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
            out.text() += gap;
        out.text().append(widths[c], '-');
    }
    EndLine(out);
    char amount[kAmountTextSize];
    line = std::to_string(shown.size()) + (shown.size() == 1 ? " entry" : " entries") + ", " + std::to_string(cleared) +
        " cleared. " + (reconcile ? "Cleared payments " : "Payments ");
    line.append(amount, FormatCents(amount, payments));
    line += reconcile ? ", cleared deposits " : ", deposits ";
    line.append(amount, FormatCents(amount, deposits));
    line += ". Balance ";
    if (shown.empty())
        line.append(amount, FormatCents(amount, 0));
    else
        line += shown.back()->Balance;
    line += '.';
    PutLine(out, line);
}

} // namespace qvl
