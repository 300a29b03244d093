// The register file at scale, headless: reading a file of N entries into the
// register view, and saving a register of N entries (through the temporary
// file, its flush to the disk and the rename). Each reports bytes_per_entry, the
// resident memory the register of N entries took in the view.
//
// The files go to $QUORVELL_BENCH_DIR, or the system's temporary directory.
#include "files/document.h"
#include "bench/resident_memory.h"
#include "files/register_file.h"
#include "platform/testing/pm_testing.h"
#include "register/register.h"

#include <pm/pm.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string bench_dir() {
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

void start_window_system() {
    static bool started = false;
    if (started)
        return;
    started = true;
    pm::testing::use_null_backend();
    HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    hwndCnr = WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, 600, 201,
                              HWND_DESKTOP, HWND_BOTTOM, 400, nullptr, nullptr);
    // A message box would be a failure; answer it so that the run ends.
    pm::testing::set_message_box_handler([](const pm::testing::MessageBoxInfo& box) -> ULONG {
        std::fprintf(stderr, "bench_files: %s\n", box.text.c_str());
        return MBID_OK;
    });
}

void put(std::string& out, ULONG value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void put_text(std::string& out, const std::string& text, std::size_t width) {
    std::string field = text.substr(0, width - 1);
    field.resize(width, '\0');
    out += field;
}

// A register file of n entries of a household's kind, in date order.
std::string register_file_of(long n) {
    static const char* const descriptions[] = {"Groceries", "Rent",       "Electric bill", "Paycheck",
                                               "Gas station", "Phone",    "Insurance",     "Restaurant"};
    std::string out = "--Quorvell--";
    put(out, static_cast<ULONG>(n));
    for (long i = 0; i < n; ++i) {
        const long day = i * (99L * 12 * 28) / n;
        const bool deposit = i % 5 == 0;
        put(out, deposit);
        put(out, i % 3 != 0);
        put(out, static_cast<ULONG>(1 + (day / 28) % 12));
        put(out, static_cast<ULONG>(1 + day % 28));
        put(out, static_cast<ULONG>(1 + day / (12 * 28)));
        put(out, deposit ? static_cast<ULONG>(400 + i % 10) : static_cast<ULONG>((i * 7919) % 200));
        put(out, static_cast<ULONG>(i % 100));
        put_text(out, deposit ? " " : std::to_string(1000 + i % 99000), 6);
        put_text(out, descriptions[i % 8], 50);
    }
    return out;
}

// The file of n entries, made once.
std::string file_of(long n) {
    std::string path = bench_dir() + "/read-" + std::to_string(n) + ".qvl";
    if (!std::filesystem::exists(path)) {
        std::string bytes = register_file_of(n);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

void read_named(const std::string& path) {
    std::strcpy(FileN, path.c_str());
    FileName = FileN;
    notsaved = 0;
    newfile = 0;
    Open2();
}

void empty_register() {
    RemoveAllEntries();
    Blnce = 0;
    Blnce_cents = 0;
}

ULONG entry_count() {
    CNRINFO info{};
    WinSendMsg(hwndCnr, CM_QUERYCNRINFO, MPFROMP(&info), MPFROMSHORT(sizeof info));
    return info.cRecords;
}

// Reads the file into an empty register and reports what the entries cost.
void read_measuring(benchmark::State& state, const std::string& path, long n) {
    empty_register();
    const long before = resident_bytes();
    read_named(path);
    const long after = resident_bytes();
    if (entry_count() != static_cast<ULONG>(n))
        state.SkipWithError("the file was not read whole");
    state.counters["bytes_per_entry"] = static_cast<double>(after - before) / static_cast<double>(n);
}

void BM_Read(benchmark::State& state) {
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

void BM_Save(benchmark::State& state) {
    start_window_system();
    const long n = state.range(0);
    read_measuring(state, file_of(n), n);
    const std::string path = bench_dir() + "/save-" + std::to_string(n) + ".qvl";
    for (auto _ : state) {
        std::strcpy(FileN, path.c_str());
        FileName = FileN;
        newfile = 0;
        notsaved = 1;
        Save();
        if (notsaved != 0)
            state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(state.iterations() * (16 + 84 * n));
    empty_register();
}

BENCHMARK(BM_Read)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(bench_dir());
    return 0;
}
