// The whole program from its start to the register on the screen, offscreen on
// the real Qt half: the product dialog answered at once, the main window made,
// the last register file (N entries in random date order) reopened from the
// profile, until the register view has painted its rows in date order with
// their balances.
//
// Each run is a fresh process (forked before any window system exists), so the
// time includes everything the program does at start and bytes_per_entry is the
// peak resident memory (VmHWM) of that process above the peak of the same
// program started on an empty register, over N. first_frame_in_order is 1 when
// the first frame that showed the rows showed them in date order with the
// balances of the full recompute.
#include "app/pmapp.h"
#include "bench/register_files.h"
#include "bench/resident_memory.h"
#include "mainwindow/main_window.h"
#include "platform/container/record_store.h"
#include "platform/qt/container_view.h"
#include "platform/qt/qt_backend.h"
#include "platform/testing/pm_testing.h"
#include "platform/wm/backend.h"
#include "register/globals.h"
#include "register/register.h"
#include "register/register_commands.h"

#include <pm/pm.h>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Outcome {
    double seconds = -1;
    long peak = 0;
    int in_order = 0;
};

std::string scratch_dir()
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/quorvell-bench-start-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return dir;
}

pm::qt::ContainerView* view()
{
    return dynamic_cast<pm::qt::ContainerView*>(pm::qt::widget_for(hwndCnr));
}

// True when the rows are in date order and every balance is the running sum.
bool rows_in_order(const pm::container::RecordStore& store)
{
    LONGLONG total = 0;
    const CNRITEM* before = nullptr;
    for (std::size_t i = 0; i < store.size(); ++i) {
        const auto* e = reinterpret_cast<const CNRITEM*>(store.at(i));
        if (before &&
            pfnSort(const_cast<PMINIRECORDCORE>(&before->rc), const_cast<PMINIRECORDCORE>(&e->rc), nullptr) > 0)
            return false;
        const LONGLONG a = static_cast<LONGLONG>(e->Amt) * 100 + e->AmtC;
        total += e->Depst ? a : -a;
        if (e->currBalance * 100 + e->currBalanceC != total)
            return false;
        before = e;
    }
    return true;
}

// The child: runs the program until its register view has painted n rows.
[[noreturn]] void run_program(const std::string& dir, long n, std::chrono::steady_clock::time_point start, int out)
{
    std::filesystem::current_path(dir);
    pm::qt::install_backend();
    pm::testing::set_message_box_handler([](const pm::testing::MessageBoxInfo&) -> ULONG { return MBID_OK; });
    bool answered = false;
    pm::testing::set_idle_hook([&answered] {
        if (!answered && WinQueryActiveWindow(HWND_DESKTOP)) {
            pm::wm::post_keyboard_input(MPFROMLONG(KC_VIRTUALKEY | (1u << 16)), MPFROM2SHORT(0, VK_NEWLINE));
            answered = true;
        }
        return !answered;
    });
    ss[0] = '\0';
    auto app = std::make_unique<PMApp>();
    pm::testing::set_idle_hook({});
    auto main_window = std::make_unique<MainWindow>();
    Outcome outcome;
    QMSG q;
    unsigned long paints_seen = 0;
    bool first_frame = true;
    for (long round = 0; round < 100000000; ++round) {
        pm::qt::ContainerView* v = view();
        if (v && v->pane_paints() > paints_seen && v->store() && static_cast<long>(v->store()->size()) == n) {
            // A new frame of the rows: the one that shows them in order ends the run.
            paints_seen = v->pane_paints();
            const auto painted = std::chrono::steady_clock::now();
            const bool in_order = rows_in_order(*v->store());
            if (first_frame)
                outcome.in_order = in_order ? 1 : 0;
            first_frame = false;
            if (in_order) {
                outcome.seconds = std::chrono::duration<double>(painted - start).count();
                break;
            }
        }
        if (WinPeekMsg(PMApp::hab, &q, 0, 0, 0, PM_REMOVE) && q.msg != WM_QUIT)
            WinDispatchMsg(PMApp::hab, &q);
    }
    outcome.peak = peak_resident_bytes();
    if (write(out, &outcome, sizeof outcome) != static_cast<ssize_t>(sizeof outcome))
        _exit(2);
    _exit(0); // the measurement is taken; tearing the program down is not part of it
}

// One start of the program in a fresh process, on a profile whose LastFile is
// file (or none).
Outcome start_once(const std::string& file, long n)
{
    const std::string dir = scratch_dir() + "/run-" + std::to_string(n);
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir + "/quorvell.ini");
    if (!file.empty()) {
        HINI ini = PrfOpenProfile(0, (dir + "/quorvell.ini").c_str());
        PrfWriteProfileString(ini, "Quorvell", "LastFile", file.c_str());
        PrfCloseProfile(ini);
    }
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        run_program(dir, n, start, fds[1]);
    }
    close(fds[1]);
    Outcome outcome;
    if (child < 0 || read(fds[0], &outcome, sizeof outcome) != static_cast<ssize_t>(sizeof outcome))
        outcome = {};
    close(fds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return outcome;
}

long empty_program_peak()
{
    static const long peak = start_once("", 0).peak;
    return peak;
}

void start_to_painted(benchmark::State& state, bench_files::Descriptions kind)
{
    const long n = state.range(0);
    const std::string file = bench_files::register_file(scratch_dir(), n, bench_files::Order::Random, kind);
    const long empty_peak = empty_program_peak();
    long peak = 0;
    int in_order = 1;
    double fastest = 1e9;
    for (auto _ : state) {
        const Outcome o = start_once(file, n);
        if (o.seconds < 0) {
            state.SkipWithError("the program did not paint the register");
            break;
        }
        state.SetIterationTime(o.seconds);
        fastest = std::min(fastest, o.seconds);
        peak = o.peak;
        in_order &= o.in_order;
    }
    state.counters["bytes_per_entry"] = static_cast<double>(peak - empty_peak) / static_cast<double>(n);
    state.counters["first_frame_in_order"] = in_order;
    // Other programs share the machine: the fastest start is the one to compare.
    state.counters["fastest_ms"] = fastest * 1000;
}

void BM_StartToPainted(benchmark::State& state)
{
    start_to_painted(state, bench_files::Descriptions::Short);
}

void BM_StartToPaintedLong(benchmark::State& state)
{
    start_to_painted(state, bench_files::Descriptions::Long);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (long n : {1000L, 10000L, 100000L, 1000000L})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}

BENCHMARK(BM_StartToPainted)->Apply(sizes);
BENCHMARK(BM_StartToPaintedLong)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratch_dir());
    return 0;
}
