// The register core at scale, headless: a refresh of a register in date order,
// a refresh after one entry was added at the end with the earliest date, and a
// search that finds nothing. Each reports bytes_per_entry, the resident memory
// the register of N entries took (RSS before and after building it, over N).
#include "bench/register_entries.h"
#include "bench/resident_memory.h"
#include "platform/testing/pm_testing.h"
#include "register/register.h"
#include "register/view_access.h"
#include "resources/quorvell_ids.h"

#include <pm/pm.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One register at a time, kept while the benchmarks ask for the same size.
long built_n = -1;
double built_bytes_per_entry = 0;

void build(long n)
{
    if (built_n == n)
        return;
    RemoveAllEntries();
    Blnce = 0;
    Blnce_cents = 0;
    const long before = resident_bytes();
    for (long i = 0; i < n; ++i)
        bench_entries::add_entry(i, n);
    const long after = resident_bytes();
    built_bytes_per_entry = static_cast<double>(after - before) / static_cast<double>(n);
    built_n = n;
    RefreshContainer(); // in date order from here on
}

void select_middle(long n)
{
    auto* p = FirstEntry();
    for (long i = 0; i < n / 2 && p; ++i)
        p = NextEntry(p);
    WinSendMsg(hwndCnr, CM_SETRECORDEMPHASIS, MPFROMP(p), MPFROM2SHORT(TRUE, CRA_SELECTED | CRA_CURSORED));
}

void BM_Refresh(benchmark::State& state)
{
    const long n = state.range(0);
    build(n);
    select_middle(n);
    for (auto _ : state)
        RefreshContainer();
    state.counters["bytes_per_entry"] = built_bytes_per_entry;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_RefreshOneMoved(benchmark::State& state)
{
    const long n = state.range(0);
    build(n);
    select_middle(n);
    for (auto _ : state) {
        state.PauseTiming();
        szDescription = MakeText("Forgotten check", kDescriptionMax);
        szCheckNum = MakeText("999", kCheckNumMax);
        FillInRecord(0, 1, 1, 0, szDescription, 25, 0, szCheckNum, 1); // year 0: before every other entry
        state.ResumeTiming();

        RefreshContainer();

        state.PauseTiming();
        auto* moved = FirstEntry();
        if (!moved || moved->yr != 0)
            state.SkipWithError("the moved entry is not first");
        ReleaseEntryTexts(moved);
        PRECORDCORE one = &moved->rc;
        WinSendMsg(hwndCnr, CM_REMOVERECORD, MPFROMP(&one), MPFROM2SHORT(1, CMA_FREE));
        state.ResumeTiming();
    }
    RefreshContainer();
    state.counters["bytes_per_entry"] = built_bytes_per_entry;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_FindMiss(benchmark::State& state)
{
    const long n = state.range(0);
    build(n);
    std::strcpy(ss, "no such text");
    Local = 0;
    Forward = 1;
    Case = 0;
    int misses = 0;
    pm::testing::set_message_box_handler([&misses](const pm::testing::MessageBoxInfo& info) -> ULONG {
        if (info.text == "Text not found.")
            ++misses;
        return MBID_OK;
    });
    for (auto _ : state)
        find();
    pm::testing::set_message_box_handler({});
    if (misses != static_cast<int>(state.iterations()))
        state.SkipWithError("the search was expected to miss every time");
    state.counters["bytes_per_entry"] = built_bytes_per_entry;
    state.SetItemsProcessed(state.iterations() * n);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (long n : {1000L, 10000L, 100000L, 1000000L})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Refresh)->Apply(sizes);
BENCHMARK(BM_RefreshOneMoved)->Apply(sizes);
BENCHMARK(BM_FindMiss)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    pm::testing::use_null_backend();
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    hwndCnr = WinCreateWindow(HWND_DESKTOP, WC_CONTAINER, nullptr, WS_VISIBLE | CCS_MINIRECORDCORE, 0, 0, 600, 201,
        HWND_DESKTOP, HWND_BOTTOM, IDC_REGISTER, nullptr, nullptr);
    if (!hab || !hmq || !hwndCnr) {
        std::fprintf(stderr, "no headless window system\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveAllEntries();
    WinDestroyWindow(hwndCnr);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
