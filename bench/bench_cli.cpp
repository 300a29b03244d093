// qvl at scale: show and export of a register file of N entries, each from the
// file on the disk to its text (written to /dev/null), against a plain C++
// reference that reads the same file, sorts it stably into the same date order,
// computes the balances and formats the same table. Compare BM_QvlShow and
// BM_QvlExport with BM_PlainReference of the same run; the target is at most
// 1.5 times the reference. bytes_per_entry is the resident memory a command
// holds per entry at its peak (the register view, or the reference's vector).
//
// The files go to $QUORVELL_BENCH_DIR, or the system's temporary directory.
#include "bench/register_files.h"
#include "bench/resident_memory.h"
#include "cli/export_formats.h"
#include "cli/register_table.h"
#include "cli/session.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The static is set by the first call, so one process uses a single directory for all its files.
// mkdtemp replaces the X characters inside the string itself, which is why the pattern is then
// returned as the name.
std::string bench_dir()
{
    static std::string dir = [] {
        const char* chosen = std::getenv("QUORVELL_BENCH_DIR");
        std::string base = chosen ? chosen : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/qvl-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return dir;
}

// A register file of n entries of a household's kind, in date order as the
// window saves it.
std::string file_of(long n)
{
    return bench_files::register_file(bench_dir(), n, bench_files::Order::Dated, bench_files::Descriptions::Short);
}

// ---- qvl ----

enum class Command { Show, Export };

void run_qvl(benchmark::State& state, Command command)
{
    const long n = state.range(0);
    const std::string path = file_of(n);
    long peak = 0;
    // The baseline is read after file_of has returned, so that making the file does not count as
    // memory of the command.
    const long before = resident_bytes();
    for (auto _ : state) {
        qvl::Session session;
        // A file that cannot be read ends the run before the counters below are set.
        if (!session.Open(path)) {
            state.SkipWithError("the file was not read");
            return;
        }
        session.Refresh(false);
        qvl::Output out;
        // Writing to /dev/null leaves the formatting in the measured time but takes the speed of a
        // disk out of it.
        out.ToFile("/dev/null");
        if (command == Command::Show) {
            qvl::WriteRegisterTable(out, path, false, {});
        } else {
            const std::vector<PCNRITEM> entries = qvl::Session::Entries();
            qvl::WriteCsv(out, entries);
        }
        if (!out.Finish())
            state.SkipWithError("the text was not written");
        // Memory is sampled in the first iteration only, while the session and the output are
        // still alive. Later iterations find peak set and skip this.
        if (peak == 0)
            peak = resident_bytes();
    }
    state.counters["bytes_per_entry"] = static_cast<double>(peak - before) / static_cast<double>(n);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_QvlShow(benchmark::State& state)
{
    run_qvl(state, Command::Show);
}

void BM_QvlExport(benchmark::State& state)
{
    run_qvl(state, Command::Export);
}

// ---- the plain reference ----

struct Entry {
    // These seven numbers stand in the order of the file's record, where they take four bytes
    // each.
    std::uint32_t deposit, cleared, month, day, year, dollars, cents;
    char check[6];
    char description[50];
    // The running total in cents up to and including this entry; it has a meaning only after the
    // sort.
    std::int64_t balance;
};

std::uint32_t get(const unsigned char* p)
{
    // The lowest byte comes first, whatever the byte order of the machine: 10 27 00 00 in
    // hexadecimal gives 10000. Reading byte by byte also needs no alignment.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// "$1,234.56", "-$.50": the register's amount text.
std::size_t amount_text(char* out, std::int64_t cents)
{
    char* p = out;
    // Negating as an unsigned number keeps even the lowest 64-bit value defined, where negating
    // the signed one would overflow.
    std::uint64_t magnitude = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    if (cents < 0)
        *p++ = '-';
    *p++ = '$';
    std::uint64_t dollars = magnitude / 100;
    // Zero dollars write no digit at all, so 50 cents become "$.50".
    if (dollars) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, dollars).ptr;
        const std::size_t count = static_cast<std::size_t>(end - digits);
        for (std::size_t i = 0; i < count; ++i) {
            // A comma goes in wherever a multiple of three digits remains. For 1234567 that is
            // before index 1 and index 4, giving 1,234,567; testing i keeps a comma from leading a
            // number such as 123456.
            if (i && (count - i) % 3 == 0)
                *p++ = ',';
            *p++ = digits[i];
        }
    }
    *p++ = '.';
    *p++ = static_cast<char>('0' + magnitude % 100 / 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
    // No terminator is written, so callers must use this length and not strlen on the buffer.
    return static_cast<std::size_t>(p - out);
}

void pad(std::string& line, const char* text, std::size_t length, std::size_t width, bool right)
{
    // The min keeps the unsigned subtraction from wrapping when the text is longer than the
    // column; such text is written whole, without padding.
    if (right)
        line.append(width - std::min(width, length), ' ');
    line.append(text, length);
    if (!right)
        line.append(width - std::min(width, length), ' ');
}

void reference(const std::string& path, long& peak)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes(std::filesystem::file_size(path));
    if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);
    // The entry count is the last four bytes of the 16-byte header.
    const std::uint32_t count = get(bytes.data() + 12);
    std::vector<Entry> entries(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // A record takes 84 bytes: seven numbers (28), the check text (6) and the description
        // (50). Record 2 thus starts at 16 + 168 = 184. The size_t conversion makes the
        // multiplication 64 bits wide on a 64-bit system.
        const unsigned char* r = bytes.data() + 16 + 84 * std::size_t(i);
        Entry& e = entries[i];
        e.deposit = get(r);
        e.cleared = get(r + 4);
        e.month = get(r + 8);
        e.day = get(r + 12);
        e.year = get(r + 16);
        e.dollars = get(r + 20);
        e.cents = get(r + 24);
        std::memcpy(e.check, r + 28, 6);
        // The last byte is overwritten so that strlen below stops inside the field even if the
        // file holds no terminator.
        e.check[5] = 0;
        std::memcpy(e.description, r + 34, 50);
        e.description[49] = 0;
    }
    bytes = {};
    // Entries of the same date must keep their file order, since the running balances depend on
    // it; hence the stable sort.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.year != b.year)
            return a.year < b.year;
        if (a.month != b.month)
            return a.month < b.month;
        return a.day < b.day;
    });
    std::int64_t total = 0;
    // These are the least widths of the seven columns; the pass below only widens them. The
    // cleared mark at index 4 keeps its fixed width.
    std::size_t widths[7] = {6, 4, 11, 7, 1, 7, 7};
    // The longest amount a 64-bit number of cents can give is 27 characters: 17 digits, five
    // commas, sign, dollar sign, point and two cents digits.
    char text[32];
    for (Entry& e : entries) {
        const std::int64_t amount = std::int64_t(e.dollars) * 100 + e.cents;
        // A deposit of $100.00 followed by an entry of $30.50 that is not a deposit gives the
        // balances 10000 and 6950.
        total += e.deposit ? amount : -amount;
        e.balance = total;
        // A deposit shows one blank here, so its check text must not widen the column.
        widths[0] = std::max(widths[0], e.deposit ? 1 : std::strlen(e.check));
        // The 2 stands for the slashes: 12/5/1998 needs 2 + 2 + 1 + 4 = 9 characters.
        widths[1] = std::max<std::size_t>(widths[1],
            std::to_chars(text, text + 32, e.month).ptr - text + 2 +
                (std::to_chars(text, text + 32, e.day).ptr - text) +
                (std::to_chars(text, text + 32, e.year).ptr - text));
        widths[2] = std::max(widths[2], std::strlen(e.description));
        // Column 5 takes the amounts of deposits and column 3 those of all other entries.
        widths[e.deposit ? 5 : 3] = std::max(widths[e.deposit ? 5 : 3], amount_text(text, amount));
        widths[6] = std::max(widths[6], amount_text(text, total));
    }
    // Sampled once, with the sorted entries in memory and before the text is built.
    if (peak == 0)
        peak = resident_bytes();
    std::FILE* out = std::fopen("/dev/null", "w");
    std::string line, chunk;
    for (const Entry& e : entries) {
        line.clear();
        pad(line, e.deposit ? " " : e.check, e.deposit ? 1 : std::strlen(e.check), widths[0], true);
        line += "  ";
        char date[40];
        char* p = std::to_chars(date, date + 40, e.month).ptr;
        *p++ = '/';
        p = std::to_chars(p, date + 40, e.day).ptr;
        *p++ = '/';
        p = std::to_chars(p, date + 40, e.year).ptr;
        pad(line, date, static_cast<std::size_t>(p - date), widths[1], true);
        line += "  ";
        pad(line, e.description, std::strlen(e.description), widths[2], false);
        line += "  ";
        const std::int64_t amount = std::int64_t(e.dollars) * 100 + e.cents;
        std::size_t length = amount_text(text, amount);
        pad(line, e.deposit ? " " : text, e.deposit ? 1 : length, widths[3], true);
        line += "  ";
        // The mark is three bytes in UTF-8 but one character on the screen. pad counts bytes, so
        // the mark is appended directly.
        line += e.cleared ? "\xE2\x88\x9A" : " ";
        line += "  ";
        pad(line, e.deposit ? text : " ", e.deposit ? length : 1, widths[5], true);
        line += "  ";
        // This overwrites the amount in text, so the deposit column must be written before it.
        length = amount_text(text, e.balance);
        pad(line, text, length, widths[6], true);
        line += '\n';
        chunk += line;
        // Lines are gathered to about 1 MiB per write, which bounds the memory for the text; the
        // write after the loop takes the remainder.
        if (chunk.size() >= (1 << 20)) {
            std::fwrite(chunk.data(), 1, chunk.size(), out);
            chunk.clear();
        }
    }
    std::fwrite(chunk.data(), 1, chunk.size(), out);
    std::fclose(out);
}

void BM_PlainReference(benchmark::State& state)
{
    const long n = state.range(0);
    const std::string path = file_of(n);
    long peak = 0;
    const long before = resident_bytes();
    // peak outlives the iterations, so only the first call samples the memory.
    for (auto _ : state)
        reference(path, peak);
    state.counters["bytes_per_entry"] = static_cast<double>(peak - before) / static_cast<double>(n);
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

// The sizes run are 1000, 10000, 100000 and 1000000 entries, the same for all three benchmarks so
// that their rows can be compared.
BENCHMARK(BM_QvlShow)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QvlExport)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReference)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
