// The register view on screen: the whole program on the real Qt half,
// offscreen, with a register of N entries.
//
// BM_CommandRepaint/N: from a Toggle Cleared command (WM_COMMAND IDM_TOGGLECLEARED posted to
// the main client) to the repainted window: the command, the client's WM_PAINT
// with its refresh of the whole register, and the view's panes painted.
// BM_ScrollPage/N: one Page Down key through the loop (the keyboard's way:
// queued input that goes to the focus window) until the panes have painted the
// next page.
// BM_CommandRepaintRandom/N: a register read from a file in random date order,
// in reconcile mode, the second entry selected; the End key (Toggle Cleared)
// through the loop until the window has repainted. Every later balance changes
// each time. ...Long: the same with 49-character descriptions.
#include "app/pmapp.h"
#include "bench/register_entries.h"
#include "bench/register_files.h"
#include "bench/resident_memory.h"
#include "files/document.h"
#include "files/register_file.h"
#include "mainwindow/main_window.h"
#include "platform/container/record_store.h"
#include "platform/qt/container_view.h"
#include "platform/qt/qt_backend.h"
#include "platform/testing/pm_testing.h"
#include "platform/wm/backend.h"
#include "register/register.h"
#include "register/register_commands.h"
#include "register/view_access.h"
#include "resources/quorvell_ids.h"

#include <pm/pm.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::unique_ptr<PMApp> app;
std::unique_ptr<MainWindow> main_window;
HWND client = 0;
bool client_painted = false;
unsigned long paints_at_client_paint = 0;

pm::qt::ContainerView* view()
{
    return dynamic_cast<pm::qt::ContainerView*>(pm::qt::widget_for(hwndCnr));
}

void post_key(USHORT vk)
{
    pm::wm::post_keyboard_input(MPFROMLONG(KC_VIRTUALKEY | (1u << 16)), MPFROM2SHORT(0, vk));
}

// Runs the loop until cond holds; false when it does not within many rounds.
template <class Cond> bool pump_until(Cond cond)
{
    QMSG q;
    for (long round = 0; round < 50000000; ++round) {
        if (cond())
            return true;
        if (WinPeekMsg(PMApp::hab, &q, 0, 0, 0, PM_REMOVE) && q.msg != WM_QUIT)
            WinDispatchMsg(PMApp::hab, &q);
    }
    return cond();
}

void settle()
{
    QMSG q;
    for (int idle = 0; idle < 5;) {
        if (WinPeekMsg(PMApp::hab, &q, 0, 0, 0, PM_REMOVE)) {
            idle = 0;
            if (q.msg != WM_QUIT)
                WinDispatchMsg(PMApp::hab, &q);
        } else {
            QCoreApplication::processEvents();
            ++idle;
        }
    }
}

bool start_program()
{
    char pattern[] = "/tmp/quorvell-bench-view-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    std::filesystem::current_path(pattern);
    pm::qt::install_backend();
    // Message boxes (no help library here, say) are answered at once.
    pm::testing::set_message_box_handler([](const pm::testing::MessageBoxInfo&) -> ULONG { return MBID_OK; });
    // The product dialog is answered with Enter as soon as it is up.
    bool answered = false;
    pm::testing::set_idle_hook([&answered] {
        if (!answered && WinQueryActiveWindow(HWND_DESKTOP)) {
            post_key(VK_NEWLINE);
            answered = true;
        }
        return !answered;
    });
    app = std::make_unique<PMApp>();
    pm::testing::set_idle_hook({});
    main_window = std::make_unique<MainWindow>();
    client = main_window->client();
    pm::testing::set_message_hook([](HWND hwnd, ULONG msg, MPARAM, MPARAM, pm::testing::Delivery how) {
        if (hwnd == client && msg == WM_PAINT && how == pm::testing::Delivery::Paint && view()) {
            client_painted = true;
            paints_at_client_paint = view()->pane_paints();
        }
    });
    settle();
    return view() != nullptr;
}

void stop_program()
{
    pm::testing::set_message_hook({});
    RemoveAllEntries();
    main_window.reset();
    app.reset();
}

long built_n = -1;

// A register of n entries in date order on the screen, the middle one selected.
void build(long n)
{
    if (built_n != n) {
        RemoveAllEntries();
        Blnce = 0;
        Blnce_cents = 0;
        for (long i = 0; i < n; ++i)
            bench_entries::add_entry(i, n);
        built_n = n;
    }
    auto* p = FirstEntry();
    for (long i = 0; i < n / 2 && p; ++i)
        p = NextEntry(p);
    WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(p), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
    WinInvalidateRegion(client, NULLHANDLE, FALSE);
    settle();
}

void BM_CommandRepaint(benchmark::State& state)
{
    const long n = state.range(0);
    build(n);
    for (auto _ : state) {
        client_painted = false;
        WinPostMsg(client, WM_COMMAND, MPFROMSHORT(IDM_TOGGLECLEARED), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        if (!pump_until([] { return client_painted && view()->pane_paints() > paints_at_client_paint; })) {
            state.SkipWithError("the window was not repainted");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ScrollPage(benchmark::State& state)
{
    const long n = state.range(0);
    build(n);
    const pm::container::RecordStore* store = view()->store();
    for (auto _ : state) {
        if (store->cursored() == store->last()) {
            // At the end of the register: back to the top, not timed.
            state.PauseTiming();
            post_key(VK_HOME);
            settle();
            state.ResumeTiming();
        }
        const long before = store->scroll_offset();
        const unsigned long paints = view()->pane_paints();
        post_key(VK_PAGEDOWN);
        if (!pump_until([&] { return view()->pane_paints() > paints; })) {
            state.SkipWithError("the page was not painted");
            break;
        }
        if (store->scroll_offset() == before && store->cursored() != store->last()) {
            state.SkipWithError("Page Down did not scroll");
            break;
        }
    }
}

std::string random_file(long n, bench_files::Descriptions kind)
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/quorvell-bench-files-XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return bench_files::register_file(dir, n, bench_files::Order::Random, kind);
}

void command_repaint_random(benchmark::State& state, bench_files::Descriptions kind)
{
    const long n = state.range(0);
    RemoveAllEntries();
    built_n = -1;
    const std::string path = random_file(n, kind);
    const long resident_before = resident_bytes();
    reset_peak_resident();
    std::strcpy(FileN, path.c_str());
    FileName = FileN;
    notsaved = 0;
    newfile = 0;
    Open2();
    rec = 1;
    WinInvalidateRegion(client, NULLHANDLE, FALSE);
    settle();
    state.counters["bytes_per_entry"] =
        static_cast<double>(peak_resident_bytes() - resident_before) / static_cast<double>(n);
    PCNRITEM second = FirstEntry() ? NextEntry(FirstEntry()) : nullptr;
    if (!second) {
        state.SkipWithError("the register was not read");
        return;
    }
    WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(second), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
    WinInvalidateRegion(client, NULLHANDLE, FALSE);
    settle();
    const unsigned long cleared_before = second->Clrd;
    for (auto _ : state) {
        client_painted = false;
        post_key(VK_END);
        if (!pump_until([] { return client_painted && view()->pane_paints() > paints_at_client_paint; })) {
            state.SkipWithError("the window was not repainted");
            break;
        }
    }
    if (((state.iterations() % 2) == 1) == ((second->Clrd != 0) == (cleared_before != 0)))
        state.SkipWithError("End did not toggle the entry");
    rec = 0;
    RemoveAllEntries();
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CommandRepaintRandom(benchmark::State& state)
{
    command_repaint_random(state, bench_files::Descriptions::Short);
}

void BM_CommandRepaintRandomLong(benchmark::State& state)
{
    command_repaint_random(state, bench_files::Descriptions::Long);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (long n : {1000L, 10000L, 100000L, 1000000L})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_CommandRepaint)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommandRepaintRandom)->Apply(sizes);
BENCHMARK(BM_CommandRepaintRandomLong)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path previous = std::filesystem::current_path();
    if (!start_program()) {
        std::fprintf(stderr, "the program did not start on the Qt half\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::filesystem::path scratch = std::filesystem::current_path();
    stop_program();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);
    return 0;
}
