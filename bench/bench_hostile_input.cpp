// Inputs of the largest size the program takes: a profile of 16 MB parsed (one
// application of many keys, and many applications); a help library read from
// its file, with an index of N entries and the panels at their limits, and one
// far beyond the limits refused; and the help window (Qt, offscreen) opened on a
// library with an index of N entries. All grow linearly with the input.
#include "platform/help/help_format.h"
#include "platform/help/library_file.h"
#include "platform/profile/profile_text.h"
#include "platform/qt/qt_backend.h"

#include <pm/pm.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kMB = 1024 * 1024;

// `mb` megabytes of profile: one application of many keys, or many applications.
std::string profile_text(std::size_t mb, bool sections)
{
    std::string text = sections ? "" : "[Filler]\n";
    char line[64];
    for (std::size_t n = 0; text.size() < mb * kMB - 64; ++n) {
        sections ? std::snprintf(line, sizeof line, "[App%zu]\nKey=value\n", n)
                 : std::snprintf(line, sizeof line, "Key%zu=value\n", n);
        text += line;
    }
    return text;
}

void BM_ProfileParse(benchmark::State& state, std::size_t mb, bool sections)
{
    std::string text = profile_text(mb, sections);
    std::size_t items = 0;
    for (auto _ : state) {
        pm::profile::Contents contents = pm::profile::parse_profile(text);
        items = 0;
        for (const auto& app : contents.applications)
            items += app.items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// A library of `index` index entries over 1000 panels, the first with 4096 blocks
// of 16384 spans between them, and `fillers` panels more of 16383 spans each.
pm::help::Library help_library(std::size_t index, std::size_t fillers)
{
    using namespace pm::help;
    Library lib;
    lib.title = "Large Help";
    for (std::size_t i = 0; i < 1000 + fillers; ++i) {
        Panel p{static_cast<USHORT>(i + 1), "Panel " + std::to_string(i + 1), {}};
        std::size_t blocks = i == 0 ? panel_max_blocks : 1;
        std::size_t spans = i == 0 ? panel_max_spans / panel_max_blocks : i < 1000 ? 1 : panel_max_spans - 1;
        for (std::size_t b = 0; b < blocks; ++b) {
            Block block;
            for (std::size_t k = 0; k < spans; ++k)
                block.spans.push_back({k % 2 ? Span::Kind::Bold : Span::Kind::Text, "words", 0});
            p.blocks.push_back(std::move(block));
        }
        lib.panels.push_back(std::move(p));
        if (i < 1000)
            lib.contents.push_back({static_cast<USHORT>(i % 2 ? 2 : 1), static_cast<USHORT>(i + 1)});
    }
    for (std::size_t n = 0; n < index; ++n)
        lib.index.push_back({"Term " + std::to_string(n), static_cast<USHORT>(n % 1000 + 1)});
    return lib;
}

std::string scratch_dir()
{
    static std::string dir = [] {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/quorvell-bench-help-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        pm::help::testing::set_library_directories({pattern});
        return pattern;
    }();
    return dir;
}

void put_library(const pm::help::Library& lib)
{
    std::vector<std::uint8_t> bytes = pm::help::encode_library(lib);
    std::ofstream(scratch_dir() + "/QUORVELL.HLP", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void BM_HelpLoad(benchmark::State& state)
{
    put_library(help_library(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1))));
    for (auto _ : state) {
        pm::help::Library lib;
        if (pm::help::load_library("QUORVELL.HLP", lib) != 0)
            state.SkipWithError("the library was refused");
        benchmark::DoNotOptimize(lib.index.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
        static_cast<int64_t>(std::filesystem::file_size(scratch_dir() + "/QUORVELL.HLP")));
}

// 15.5 MB: an index of 1.5 million entries, far beyond the limit; refused.
void BM_HelpLoadRefused(benchmark::State& state)
{
    put_library(help_library(1500000, 0));
    for (auto _ : state) {
        pm::help::Library lib;
        if (pm::help::load_library("QUORVELL.HLP", lib) == 0)
            state.SkipWithError("the library was taken");
        benchmark::DoNotOptimize(lib.index.data());
    }
}

// The help window opened on the index, from making the help instance to closing it.
void BM_HelpShow(benchmark::State& state)
{
    static HAB hab = [] {
        pm::qt::install_backend();
        HAB h = WinInitialize(0);
        WinCreateMsgQueue(h, 0);
        return h;
    }();
    put_library(help_library(static_cast<std::size_t>(state.range(0)), 0));
    for (auto _ : state) {
        HELPINIT init{};
        init.cb = sizeof init;
        init.phtHelpTable = (PVOID)(ULONG_PTR)0xFFFF03E8u;
        init.pszHelpWindowTitle = const_cast<PSZ>("Quorvell Help");
        init.pszHelpLibraryName = const_cast<PSZ>("QUORVELL.HLP");
        HWND instance = WinCreateHelpInstance(hab, &init);
        if (instance == NULLHANDLE) {
            state.SkipWithError("no help instance");
            break;
        }
        if (LONGFROMMP(WinSendMsg(instance, HM_HELP_INDEX, MPVOID, MPVOID)) != 0)
            state.SkipWithError("the index was not shown");
        WinDestroyHelpInstance(instance);
    }
}

} // namespace

BENCHMARK(BM_HelpLoad)
    ->Args({1000, 0})
    ->Args({65535, 0})
    ->Args({65535, 62})
    ->ArgNames({"index", "fillers"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpLoadRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpShow)
    ->Arg(1000)
    ->Arg(16384)
    ->Arg(65535)
    ->ArgName("index")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // BM_ProfileParse/16MB: one application of many keys; .../applications: many
    // applications of one key each.
    for (std::size_t mb : {1, 4, 16})
        for (bool sections : {false, true})
            benchmark::RegisterBenchmark(
                ("BM_ProfileParse/" + std::string(sections ? "applications/" : "") + std::to_string(mb) + "MB").c_str(),
                BM_ProfileParse, mb, sections)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratch_dir());
    return 0;
}
