// Pinyin look-up inside one process, as the search worker runs 拼音 over the generated
// 1,000,000-entry dictionary while the user types: the time to the first screen of hits (the
// look-up stopped at its 15th hit, as the worker's first batch goes then) and to its last hit,
// for the growing prefixes of a text its entries hold. The dictionary's keys are made on the
// first run into the user's cache (XDG_CACHE_HOME), as the program makes them.
#include <benchmark/benchmark.h>
#include <platform.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_paths.h"
#include "bench/engine/generated_dict.h"
#include "dict/catalog.h"
#include "engine/mode_search.h"

namespace {

constexpr size_t kScreenful = 15;  // the rows the result list shows at once

// Kept to the end of the process, as the program keeps its own.
CDictCatalog* Generated() {
    static CDictCatalog* catalog = [] {
        const std::string folder = FromEnvironment("QV_BENCH_DATA", QV_BENCH_DATA_DIR);
        const std::string descriptor = EnsureGeneratedDict(folder, 1000000, false);
        auto* made = new CDictCatalog;
        made->Scan(DevicePath(std::filesystem::path(descriptor).parent_path().string()));
        return made;
    }();
    return catalog->dicts.empty() ? nullptr : catalog;
}

void Run(benchmark::State& state, const char16_t* text, bool firstScreen) {
    CDictCatalog* catalog = Generated();
    if (!catalog) {
        state.SkipWithError("dictionary absent");
        return;
    }
    const Query query = *Query::Make(text, SearchType::kPinyin, false, QueryRules::kTool);
    size_t hits = 0;
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        hits = 0;
        SearchCatalogMode(
            *catalog, query,
            [&](CDict&, const IndexEntry&) {
                if (++hits == kScreenful && firstScreen)
                    cancel = true;
            },
            cancel);
    }
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_PinyinFirstScreen(benchmark::State& state, const char16_t* text) {
    Run(state, text, true);
}
void BM_PinyinWhole(benchmark::State& state, const char16_t* text) {
    Run(state, text, false);
}

#define PINYIN_PREFIXES(bench)                                                    \
    BENCHMARK_CAPTURE(bench, y, u"y")->Unit(benchmark::kMillisecond);             \
    BENCHMARK_CAPTURE(bench, ya, u"ya")->Unit(benchmark::kMillisecond);           \
    BENCHMARK_CAPTURE(bench, yan, u"yan")->Unit(benchmark::kMillisecond);         \
    BENCHMARK_CAPTURE(bench, yanw, u"yanw")->Unit(benchmark::kMillisecond);       \
    BENCHMARK_CAPTURE(bench, yanwang, u"yanwang")->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(bench, yanwangji, u"yanwangji")->Unit(benchmark::kMillisecond)

PINYIN_PREFIXES(BM_PinyinFirstScreen);
PINYIN_PREFIXES(BM_PinyinWhole);

}  // namespace

BENCHMARK_MAIN();
