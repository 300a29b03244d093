// The document tests' fixture.
#include "tests/documents/document_fixture.h"

#include "files/document.h"
#include "resources/quorvell_ids.h"
#include "tests/support/scratch_dir.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace documents {

namespace {

// Appends the value in four bytes, least significant first, whatever the host's own byte order:
// 1200, which is 0x4B0, goes out as b0 04 00 00.
void put_ulong(std::string& out, ULONG value)
{
    for (int b = 0; b < 4; ++b)
        out += static_cast<char>((value >> (8 * b)) & 0xff);
}

// Appends exactly width bytes, because the records have no separators and a field of another
// length would shift everything after it.
void put_text(std::string& out, const std::string& text, size_t width)
{
    // Cutting at width - 1 keeps the last byte zero: the check "12345" fills five bytes of its six
    // and the terminator takes the sixth.
    std::string field = text.substr(0, width - 1);
    field.resize(width, '\0');
    out += field;
}

} // namespace

std::string register_bytes(const std::vector<Record>& records)
{
    // Twelve bytes without a terminator, then four of count, so the records start at byte 16; the
    // three records of A make 16 + 3 * 84 = 268 bytes.
    std::string out = "--Quorvell--";
    put_ulong(out, static_cast<ULONG>(records.size()));
    for (const Record& r : records) {
        // The order here is the file's layout. Seven numbers of four bytes, then 6 and 50 bytes of
        // text, add up to the 84 of a record.
        for (ULONG value : {r.deposit, r.cleared, r.month, r.day, r.year, r.dollars, r.cents})
            put_ulong(out, value);
        put_text(out, r.check, 6);
        put_text(out, r.description, 50);
    }
    return out;
}

// The last record fills both text fields to their limits, with a check of 5 bytes and a
// description of 49.
const std::vector<Record> A = {
    {0, 0, 1, 5, 26, 600, 0, "101", "Rent"},
    {1, 1, 1, 10, 26, 1200, 0, " ", "Salary"},
    {0, 0, 1, 12, 26, 45, 67, "12345", "Groceries at the corner shop, two bags of produce"},
};

// Copies A while statics are being initialised, so it has to stay below A in this same file.
const std::vector<Record> A_TOGGLED = [] {
    std::vector<Record> r = A;
    r[0].cleared = 1;
    return r;
}();

const std::vector<Record> B = {
    {0, 1, 3, 1, 26, 80, 5, "7", "Water"},
    {1, 0, 3, 2, 26, 250, 0, " ", "Gift"},
};

const std::vector<Record> TYPED = {
    {0, 0, 2, 1, 26, 45, 0, "301", "Phone"},
    {1, 1, 2, 3, 26, 12, 50, " ", "Refund"},
};

void PrintTo(const DocState& s, std::ostream* out)
{
    *out << "{newfile " << s.newfile << ", notsaved " << s.notsaved << ", FileName \"" << s.file_name
         << "\", entries [";
    for (size_t i = 0; i < s.entries.size(); ++i)
        *out << (i ? ", " : "") << s.entries[i];
    *out << "]}";
}

// Must mark cleared entries exactly as DocumentTest::state does, since tests compare the two lists
// with ==. A gives "Rent", "Salary *" and the groceries without a mark.
std::vector<std::string> entries_of(const std::vector<Record>& records)
{
    std::vector<std::string> out;
    for (const Record& r : records)
        out.push_back(r.description + (r.cleared ? " *" : ""));
    return out;
}

void DocumentTest::put(const std::string& name, const std::string& bytes) const
{
    test_support::write_bytes(path(name), bytes);
}

std::string DocumentTest::contents(const std::string& name) const
{
    return test_support::read_bytes(path(name));
}

bool DocumentTest::exists(const std::string& name) const
{
    return test_support::exists(path(name));
}

void DocumentTest::make_read_only(const std::string& name) const
{
    ASSERT_EQ(chmod(path(name).c_str(), 0444), 0);
}

std::vector<std::string> DocumentTest::files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch())) {
        std::string name = entry.path().filename().string();
        if (name != "quorvell.ini")
            names.push_back(name);
    }
    // Directory iteration has no specified order, so without the sort a comparison with a fixed
    // list could fail at random.
    std::sort(names.begin(), names.end());
    return names;
}

// Everything is copied into strings inside the lambda, so the result holds no pointers into the
// program's records.
DocState DocumentTest::state(harness::Driver& d) const
{
    return d.get<DocState>([] {
        DocState s;
        s.newfile = newfile;
        s.notsaved = notsaved;
        s.file_name = FileName ? FileName : "(null)";
        for (PCNRITEM e : entries())
            s.entries.push_back(std::string(e->Description) + (e->Clrd ? " *" : ""));
        return s;
    });
}

DocState DocumentTest::unnamed(ULONG notsaved, std::vector<std::string> entries, std::string file_name)
{
    return {1, notsaved, std::move(file_name), std::move(entries)};
}

DocState DocumentTest::named(const std::string& name, ULONG notsaved, std::vector<std::string> entries) const
{
    return {0, notsaved, name, std::move(entries)};
}

void DocumentTest::open(harness::Driver& d, const std::string& name)
{
    // The file choice is set up before the command, in the same step, so that it is in place when
    // the command runs.
    d.act([&, this] {
        choose_file(name);
        command(IDM_OPEN);
    });
    d.settle();
}

void DocumentTest::open_cancelled(harness::Driver& d)
{
    d.act([this] {
        cancel_file_dialog();
        command(IDM_OPEN);
    });
    d.settle();
}

void DocumentTest::save(harness::Driver& d)
{
    d.act([] { ctrl('s'); });
    d.settle();
}

void DocumentTest::save_as(harness::Driver& d, const std::string& name)
{
    d.act([&, this] {
        choose_file(name);
        command(IDM_SAVEAS);
    });
    d.settle();
}

void DocumentTest::save_as_cancelled(harness::Driver& d)
{
    d.act([this] {
        cancel_file_dialog();
        command(IDM_SAVEAS);
    });
    d.settle();
}

void DocumentTest::new_register(harness::Driver& d)
{
    d.act([this] { command(IDM_NEW); });
    d.settle();
}

void DocumentTest::toggle_first(harness::Driver& d)
{
    d.act([] {
        // A failed assertion returns from the lambda alone: entries()[0] is not reached on an
        // empty register, and settle still runs.
        ASSERT_FALSE(entries().empty());
        select(entries()[0]);
        press(VK_END);
    });
    d.settle();
}

void DocumentTest::typed_entries(harness::Driver& d)
{
    d.act([] { press(VK_INSERT); });
    // The entries may be posted only once the add dialog is the active window; a timeout ends the
    // method here.
    ASSERT_TRUE(d.wait([] { return harness::active_title_is("Add Record..."); }, "the add dialog"));
    d.act([] {
        for (const Record& r : TYPED)
            program::post_entry(r.check == " " ? "" : r.check, r.month, r.day, r.year, r.description, r.dollars,
                r.cents, r.deposit != 0, r.cleared != 0);
    });
    // The count covers the whole register; starting from an empty one, it is reached when both
    // TYPED entries are in.
    ASSERT_TRUE(d.wait([] { return entries().size() >= TYPED.size(); }, "the typed entries"));
    d.act([] { press(VK_ESC); });
    ASSERT_TRUE(d.wait([this] { return harness::active_window() == frame; }, "back in the main window"));
    d.settle();
}

bool DocumentTest::exit_program(harness::Driver& d)
{
    d.act([this] { command(IDM_EXIT); });
    return d.wait([&d] { return d.quit_seen(); }, "the message loop to end");
}

// Settles before checking, so that a quit caused by the command has had its chance to show.
void DocumentTest::exit_stopped(harness::Driver& d)
{
    d.act([this] { command(IDM_EXIT); });
    d.settle();
    EXPECT_FALSE(d.quit_seen()) << "the program should still run";
    EXPECT_TRUE(d.get<bool>([this] { return WinIsWindowVisible(frame) != FALSE; }));
}

// Keeps a mark of how many boxes were already returned: with 3 seen and 5 recorded, it returns the
// last two and moves the mark to 5. Calling it and ignoring the result discards earlier boxes.
std::vector<std::string> DocumentTest::new_boxes(harness::Driver& d)
{
    return d.get<std::vector<std::string>>([this] {
        std::vector<std::string> texts = boxes->texts();
        // The min keeps the start of the range within the list if it is shorter than the mark.
        std::vector<std::string> fresh(
            texts.begin() + static_cast<std::ptrdiff_t>(std::min(boxes_seen_, texts.size())), texts.end());
        boxes_seen_ = texts.size();
        return fresh;
    });
}

std::string DocumentTest::profile_text(const std::string& dir) const
{
    return test_support::read_bytes((dir.empty() ? scratch() : dir) + "/quorvell.ini");
}

std::map<std::string, std::string> DocumentTest::profile_items(const std::string& dir) const
{
    std::map<std::string, std::string> items;
    std::string text = profile_text(dir);
    bool in_app = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts; start then passes the end of the text and
        // the loop stops.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] == '[') {
            // Every section header sets the flag anew, so items of other applications are skipped
            // even when they follow this one.
            in_app = line == "[Quorvell]";
            continue;
        }
        // Splits at the first '=', so a value may contain more of them. A repeated key keeps its
        // last value.
        size_t eq = line.find('=');
        if (in_app && eq != std::string::npos)
            items[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return items;
}

void PrintTo(const FramePos& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ", " << p.cx << " x " << p.cy << ")";
}

FramePos frame_pos(HWND frame)
{
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    return {swp.x, swp.y, swp.cx, swp.cy};
}

LONG split_bar()
{
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    return info.xVertSplitbar;
}

// Spaces are only grouping and are dropped first. "hex:d4000000 1b010000" then gives 16 digits and
// two values, 212 and 283.
std::vector<LONG> longs_of(const std::string& text)
{
    if (text.rfind("hex:", 0) != 0)
        return {};
    std::string digits;
    for (char c : text.substr(4))
        if (c != ' ')
            digits += c;
    // Each value takes eight digits; a partial one rejects the whole text, not just its tail.
    if (digits.size() % 8 != 0)
        return {};
    std::vector<LONG> values;
    for (size_t i = 0; i < digits.size(); i += 8) {
        ULONG v = 0;
        // Pair b is byte b of the value, lowest first: 1b 01 00 00 becomes 0x1b + (0x01 << 8) =
        // 283.
        for (int b = 0; b < 4; ++b)
            v |= static_cast<ULONG>(std::stoul(digits.substr(i + 2 * b, 2), nullptr, 16)) << (8 * b);
        values.push_back(static_cast<LONG>(v));
    }
    return values;
}

} // namespace documents
