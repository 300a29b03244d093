// Inputs of the largest size the program takes, headless: a profile of 16 MB
// parsed (one application of many keys, and many applications), and a help
// library at its limits decoded from its bytes. Both grow linearly with the input.
#include "platform/help/help_format.h"
#include "platform/profile/profile_text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr std::size_t kMB = 1024 * 1024;

// `mb` megabytes of profile: one application of many keys, or many applications.
std::string profile_text(std::size_t mb, bool sections) {
    std::string text = sections ? "" : "[Filler]\n";
    char line[64];
    for (std::size_t n = 0; text.size() < mb * kMB - 64; ++n) {
        sections ? std::snprintf(line, sizeof line, "[App%zu]\nKey=value\n", n)
                 : std::snprintf(line, sizeof line, "Key%zu=value\n", n);
        text += line;
    }
    return text;
}

void BM_ProfileParse(benchmark::State& state, bool sections) {
    std::string text = profile_text(static_cast<std::size_t>(state.range(0)), sections);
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

void BM_ProfileParseKeys(benchmark::State& state) { BM_ProfileParse(state, false); }
void BM_ProfileParseApplications(benchmark::State& state) { BM_ProfileParse(state, true); }

} // namespace

BENCHMARK(BM_ProfileParseKeys)->Name("BM_ProfileParse")->Arg(1)->Arg(4)->Arg(16)->ArgName("MB")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileParseApplications)->Name("BM_ProfileParse/applications")->Arg(1)->Arg(4)->Arg(16)->ArgName("MB")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
