// The register file at scale, headless: reading a file of N entries into the
// register view, and saving a register of N entries (through the temporary
// file, its flush to the disk and the rename). Each reports bytes_per_entry, the
// resident memory the register of N entries took in the view.
//
// The real case beside the best one: BM_OpenRandom reads a file whose entries
// lie in random date order and runs the first refresh, as Open does;
// BM_RefreshRandom refreshes such a register in reconcile mode after the
// cleared state of an entry near the top flipped, so every later balance
// changes; BM_SaveReference writes the same bytes as BM_Save plainly (one write,
// fsync, rename), the yardstick BM_Save is read against. Their bytes_per_entry is
// the peak (VmHWM) the register raised the process to, over N;
// BM_RefreshRandom's first_refresh_bytes_per_entry is the peak of the first
// refresh (the sort of a register read in random order) above what the read
// register holds, over N. The ...Long variants have 49-character descriptions.
//
// The files go to $QUORVELL_BENCH_DIR, or the system's temporary directory.
#include "bench/register_files.h"
#include "bench/resident_memory.h"
#include "files/document.h"
#include "files/held_file.h"
#include "files/register_file.h"
#include "platform/testing/pm_testing.h"
#include "register/register.h"
#include "register/register_commands.h"
#include "register/view_access.h"
#include "resources/quorvell_ids.h"

#include <pm/pm.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string bench_dir()
{
    static std::string dir = [] {
        const char* chosen = std::getenv("QUORVELL_BENCH_DIR");
        std::string base = chosen ? chosen : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/quorvell-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return dir;
}

void start_window_system()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    pm::testing::use_null_backend();
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    hwndCnr = WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, 600, 201,
        HWND_DESKTOP, HWND_BOTTOM, IDC_REGISTER, nullptr, nullptr);
    // A message box would be a failure; answer it so that the run ends.
    pm::testing::set_message_box_handler([](const pm::testing::MessageBoxInfo& box) -> ULONG {
        std::fprintf(stderr, "bench_files: %s\n", box.text.c_str());
        return MBID_OK;
    });
}

// The file of n entries in date order, made once.
std::string file_of(long n)
{
    return bench_files::register_file(bench_dir(), n, bench_files::Order::Dated, bench_files::Descriptions::Short);
}

void read_named(const std::string& path)
{
    std::strcpy(FileN, path.c_str());
    FileName = FileN;
    notsaved = 0;
    newfile = 0;
    Open2();
}

void empty_register()
{
    RemoveAllEntries();
    Blnce = 0;
    Blnce_cents = 0;
}

ULONG entry_count()
{
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    return info.cRecords;
}

// Reads the file into an empty register and reports what the entries cost.
void read_measuring(benchmark::State& state, const std::string& path, long n)
{
    empty_register();
    const long before = resident_bytes();
    read_named(path);
    const long after = resident_bytes();
    if (entry_count() != static_cast<ULONG>(n))
        state.SkipWithError("the file was not read whole");
    state.counters["bytes_per_entry"] = static_cast<double>(after - before) / static_cast<double>(n);
}

void BM_Read(benchmark::State& state)
{
    start_window_system();
    const long n = state.range(0);
    const std::string path = file_of(n);
    read_measuring(state, path, n);
    for (auto _ : state) {
        state.PauseTiming();
        empty_register();
        state.ResumeTiming();
        read_named(path);
    }
    state.SetBytesProcessed(state.iterations() * (16 + 84 * n));
    empty_register();
}

void BM_Save(benchmark::State& state)
{
    start_window_system();
    const long n = state.range(0);
    read_measuring(state, file_of(n), n);
    const std::string path = bench_dir() + "/save-" + std::to_string(n) + ".qvl";
    for (auto _ : state) {
        std::strcpy(FileN, path.c_str());
        FileName = FileN;
        newfile = 0;
        notsaved = 1;
        // As Save as does: the file read is let go once another name is chosen.
        ReleaseRegisterFileUnlessAt(FileName);
        Save();
        if (notsaved != 0)
            state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(state.iterations() * (16 + 84 * n));
    empty_register();
}

// A register file of random date order: the first refresh does the real work.
void open_random(benchmark::State& state, bench_files::Descriptions kind)
{
    start_window_system();
    const long n = state.range(0);
    const std::string path = bench_files::register_file(bench_dir(), n, bench_files::Order::Random, kind);
    rec = 0;
    double bytes_per_entry = 0;
    for (auto _ : state) {
        state.PauseTiming();
        empty_register();
        const long before = resident_bytes();
        reset_peak_resident();
        state.ResumeTiming();
        read_named(path);
        RefreshContainer();
        state.PauseTiming();
        bytes_per_entry = static_cast<double>(peak_resident_bytes() - before) / static_cast<double>(n);
        if (entry_count() != static_cast<ULONG>(n))
            state.SkipWithError("the file was not read whole");
        state.ResumeTiming();
    }
    state.counters["bytes_per_entry"] = bytes_per_entry;
    state.SetItemsProcessed(state.iterations() * n);
    empty_register();
}

void BM_OpenRandom(benchmark::State& state)
{
    open_random(state, bench_files::Descriptions::Short);
}

void BM_OpenRandomLong(benchmark::State& state)
{
    open_random(state, bench_files::Descriptions::Long);
}

// In reconcile mode, the cleared state of the tenth entry flips before each
// refresh: its balance and every later one change.
void refresh_random(benchmark::State& state, bench_files::Descriptions kind)
{
    start_window_system();
    const long n = state.range(0);
    const std::string path = bench_files::register_file(bench_dir(), n, bench_files::Order::Random, kind);
    empty_register();
    const long before = resident_bytes();
    reset_peak_resident();
    read_named(path);
    // The first refresh's own peak, above the register it orders, apart from
    // the reading's.
    const long read_peak = peak_resident_bytes();
    const long read = resident_bytes();
    reset_peak_resident();
    rec = 1;
    RefreshContainer();
    const long refresh_peak = peak_resident_bytes();
    const double bytes_per_entry =
        static_cast<double>(std::max(read_peak, refresh_peak) - before) / static_cast<double>(n);
    state.counters["first_refresh_bytes_per_entry"] = static_cast<double>(refresh_peak - read) / static_cast<double>(n);
    PCNRITEM p = FirstEntry();
    for (long i = 0; i < 9 && i + 1 < n; ++i)
        p = NextEntry(p);
    WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(p), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
    PCNRITEM last = LastEntry();
    for (auto _ : state) {
        ToggleCleared();
        const LONGLONG last_before = last->currBalance * 100 + last->currBalanceC;
        RefreshContainer();
        if (p->Depst == 0 && p->Amt == 0 && p->AmtC == 0)
            continue;
        if (last->currBalance * 100 + last->currBalanceC == last_before)
            state.SkipWithError("the last balance did not change");
    }
    rec = 0;
    state.counters["bytes_per_entry"] = bytes_per_entry;
    state.SetItemsProcessed(state.iterations() * n);
    empty_register();
}

void BM_RefreshRandom(benchmark::State& state)
{
    refresh_random(state, bench_files::Descriptions::Short);
}

void BM_RefreshRandomLong(benchmark::State& state)
{
    refresh_random(state, bench_files::Descriptions::Long);
}

// The bytes BM_Save writes, written the plain way: one write, fsync, rename.
void BM_SaveReference(benchmark::State& state)
{
    start_window_system();
    const long n = state.range(0);
    const std::string bytes =
        bench_files::register_bytes(n, bench_files::Order::Dated, bench_files::Descriptions::Short);
    const std::string path = bench_dir() + "/reference-" + std::to_string(n) + ".qvl";
    const std::string temporary = path + ".new";
    read_measuring(state, file_of(n), n); // the same register in memory as BM_Save has
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
            state.SkipWithError("the plain write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
    empty_register();
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (long n : {1000L, 10000L, 100000L, 1000000L})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Read)->Apply(sizes);
BENCHMARK(BM_Save)->Apply(sizes);
BENCHMARK(BM_SaveReference)->Apply(sizes);
BENCHMARK(BM_OpenRandom)->Apply(sizes);
BENCHMARK(BM_OpenRandomLong)->Apply(sizes);
BENCHMARK(BM_RefreshRandom)->Apply(sizes);
BENCHMARK(BM_RefreshRandomLong)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(bench_dir());
    return 0;
}
