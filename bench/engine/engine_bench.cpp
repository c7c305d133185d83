// The dictionary engine's speed: loading the index of a generated 1,000,000-entry dictionary
// in each format, and the search walk in each mode over it and over the CC-CEDICT sample.
//
// The generated dictionaries are written on the first run into QV_BENCH_DATA (or the build's
// bench-data folder); the sample is looked for below QV_SAMPLES_DIR (or the build's bin/).
#include <benchmark/benchmark.h>
#include <platform.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/bench_paths.h"
#include "bench/engine/generated_dict.h"
#include "dict/catalog.h"
#include "engine/search_walk.h"
#include "keys/frequency_source.h"
#include "keys/key_index.h"
#include "keys/key_making.h"
#include "keys/key_search.h"
#include "keys/key_store.h"

namespace {

constexpr size_t kGeneratedEntries = 1000000;

std::string Gbk(std::u16string_view text) {
    int bytes = WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, nullptr);
    return out;
}

// One dictionary opened as the catalogue opens it, kept for the whole run.
struct OpenedDict {
    std::unique_ptr<CDictCatalog> catalog;
    CDict* dict = nullptr;
};

OpenedDict OpenDescriptor(const std::string& descriptor) {
    OpenedDict opened;
    std::u16string path = DevicePath(descriptor);
    std::u16string name, indexFile, titleFile, contentFile;
    bool selected = true;
    if (!CDictCatalog::ReadDescriptor(path, name, indexFile, titleFile, contentFile, selected)) {
        return opened;
    }
    opened.catalog = std::make_unique<CDictCatalog>();
    CDict* dict = opened.catalog->AddDict(path, name, indexFile, titleFile, contentFile, true);
    if (dict->opened)
        opened.dict = dict;
    return opened;
}

std::string GeneratedDescriptor(bool tree) {
    static std::map<bool, std::string> made;
    auto it = made.find(tree);
    if (it != made.end())
        return it->second;
    std::string folder = FromEnvironment("QV_BENCH_DATA", QV_BENCH_DATA_DIR);
    return made[tree] = EnsureGeneratedDict(folder, kGeneratedEntries, tree);
}

// The opened dictionaries live until the process ends and are never destroyed, as in the
// program: closing their handles from a static destructor could run after the device layer's
// handle table has gone.
CDict* Generated(bool tree) {
    static auto* opened = new std::map<bool, OpenedDict>;
    auto it = opened->find(tree);
    if (it == opened->end()) {
        it = opened->emplace(tree, OpenDescriptor(GeneratedDescriptor(tree))).first;
    }
    return it->second.dict;
}

CDict* Sample() {
    static OpenedDict* opened = [] {
        std::string bin = FromEnvironment("QV_SAMPLES_DIR", QV_BIN_DIR);
        std::string descriptor = bin + "/dicts/cedict/cedict.ini";
        return new OpenedDict(std::filesystem::exists(descriptor) ? OpenDescriptor(descriptor)
                                                                  : OpenedDict{});
    }();
    return opened->dict;
}

size_t CountEntries(const CDictIndex& node) {
    size_t count = 0;
    for (const IndexEntry& entry : node.entries) {
        const CDictIndex* child = node.Child(entry);
        count += child ? CountEntries(*child) : 1;
    }
    return count;
}

void BM_LoadIndex(benchmark::State& state) {
    bool tree = state.range(0) != 0;
    CDict* dict = Generated(tree);
    if (!dict) {
        state.SkipWithError("the generated dictionary did not open");
        return;
    }
    for (auto _ : state) {
        dict->LoadIndex();
        benchmark::DoNotOptimize(dict->root.entries.data());
    }
    state.counters["entries"] = static_cast<double>(CountEntries(dict->root));
    state.SetLabel(tree ? "tree" : "flat");
}
BENCHMARK(BM_LoadIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The CC-CEDICT sample's tree index, loaded again and again in one process: unlike the first
// load of a process, the memory freed by each load is mostly reused by the next.
void BM_LoadIndexSample(benchmark::State& state) {
    CDict* dict = Sample();
    if (!dict || !dict->opened) {
        state.SkipWithError("the CC-CEDICT sample is missing (scripts/make-samples.sh makes it)");
        return;
    }
    for (auto _ : state) {
        dict->LoadIndex();
        benchmark::DoNotOptimize(dict->root.entries.data());
    }
    state.counters["entries"] = static_cast<double>(CountEntries(dict->root));
}
BENCHMARK(BM_LoadIndexSample)->Unit(benchmark::kMillisecond);

void BM_OpenClose(benchmark::State& state) {
    bool tree = state.range(0) != 0;
    CDict* dict = Generated(tree);
    if (!dict) {
        state.SkipWithError("the generated dictionary did not open");
        return;
    }
    for (auto _ : state) {
        dict->Close();
        dict->Open();
    }
    state.SetLabel(tree ? "tree" : "flat");
}
BENCHMARK(BM_OpenClose)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Runs one search over the whole dictionary per iteration and reports the hits.
void RunSearch(benchmark::State& state, CDict* dict, const std::string& pattern, SearchType type,
               bool fullText) {
    std::atomic<bool> cancel{false};
    size_t hits = 0;
    HitSink sink = [&](CDict&, const IndexEntry&) { ++hits; };
    for (auto _ : state) {
        hits = 0;
        SearchIndexNode(*dict, dict->root, sink, pattern, type, fullText, cancel);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) *
        static_cast<int64_t>(dict->titleSize + (fullText ? dict->contentSize : 0)));
}

// Modes: 0 begins, 1 exact, 2 contains, 3 full text.
void BM_SearchGenerated(benchmark::State& state) {
    bool tree = state.range(0) != 0;
    int mode = static_cast<int>(state.range(1));
    CDict* dict = Generated(tree);
    if (!dict) {
        state.SkipWithError("the generated dictionary did not open");
        return;
    }
    SourceEntry probe = GeneratedEntry(kGeneratedEntries / 2);
    std::string pattern = mode == 0   ? Gbk(probe.title.substr(0, 1))
                          : mode == 1 ? Gbk(probe.title)
                          : mode == 2 ? Gbk(probe.title.substr(1, 1))
                                      : std::string(kRareTextWord);
    RunSearch(state, dict, pattern, mode == 3 ? SearchType::kContains : SearchTypeOf(mode),
              mode == 3);
    state.SetLabel(tree ? "tree" : "flat");
}
BENCHMARK(BM_SearchGenerated)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->ArgNames({"tree", "mode"})
    ->Unit(benchmark::kMillisecond);

void BM_SearchSample(benchmark::State& state) {
    int mode = static_cast<int>(state.range(0));
    CDict* dict = Sample();
    if (!dict) {
        state.SkipWithError("the CC-CEDICT sample is absent (scripts/make-samples.sh makes it)");
        return;
    }
    std::string pattern = mode == 3 ? std::string("China") : Gbk(u"中国");
    RunSearch(state, dict, pattern, mode == 3 ? SearchType::kContains : SearchTypeOf(mode),
              mode == 3);
}
BENCHMARK(BM_SearchSample)->DenseRange(0, 3)->ArgName("mode")->Unit(benchmark::kMillisecond);

// What the window program pays for the key index at its first look-up in the CC-CEDICT
// sample: the key file checked whole against the loaded index (0), or, without a key file,
// keys made from the index (1); and one exact look-up through the keys (2).
void BM_KeysSample(benchmark::State& state) {
    CDict* dict = Sample();
    if (!dict) {
        state.SkipWithError("the CC-CEDICT sample is absent (scripts/make-samples.sh makes it)");
        return;
    }
    std::string why;
    std::unique_ptr<KeyIndex> keys = KeyIndex::FromFile(KeyFileBeside(*dict), why);
    if (!keys) {
        state.SkipWithError(("the sample has no key file: " + why).c_str());
        return;
    }
    KeySources sources;
    ReadKeySources(*dict, sources);
    const std::string pattern = Gbk(u"中国");
    std::vector<uint32_t> walks;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(keys->Verify(*dict, why));
        } else if (state.range(0) == 1) {
            benchmark::DoNotOptimize(MakeKeyFile(*dict, sources, nullptr).size());
        } else {
            FindHeadwords(*keys, {dict->titleView, dict->titleSize}, pattern, true, walks);
            benchmark::DoNotOptimize(walks.data());
        }
    }
    state.SetLabel(state.range(0) == 0 ? "verify" : state.range(0) == 1 ? "make" : "exact");
}
BENCHMARK(BM_KeysSample)->DenseRange(0, 2)->ArgName("step")->Unit(benchmark::kMillisecond);

// Making a dictionary's keys with each entry's rank, as its build or its first look-up makes
// them, from the frequency file beside the build's programs: the walk with each title's rank
// and the count of its titles' scripts, then the sorted file. The CC-CEDICT sample (0, titled
// in simplified characters) and the generated flat dictionary of 1,000,000 entries (1).
void BM_MakeRankedKeys(benchmark::State& state) {
    const bool sample = state.range(0) == 0;
    CDict* dict = sample ? Sample() : Generated(false);
    state.SetLabel(sample ? "cedict" : "generated");
    if (!dict) {
        state.SkipWithError("the dictionary is absent (scripts/make-samples.sh makes the sample)");
        return;
    }
    SetFrequencyFolder(DevicePath(QV_BIN_DIR));
    KeySources sources;
    ReadKeySources(*dict, sources);
    if (sources.frequency.None()) {
        SetFrequencyFolder(u"");
        state.SkipWithError("no frequency file beside the build's programs");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = MakeKeyFile(*dict, sources, nullptr).size();
        benchmark::DoNotOptimize(bytes);
    }
    SetFrequencyFolder(u"");
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MakeRankedKeys)->DenseRange(0, 1)->ArgName("dict")->Unit(benchmark::kMillisecond);

std::string Utf8(std::u16string_view text) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, nullptr);
    return out;
}

}  // namespace

// "--patterns" prints the patterns of the exact, contains and full-text searches over the
// generated dictionary (UTF-8), for the comparison script; everything else runs the benchmarks.
//
// "--make COUNT flat|tree" makes the generated dictionary of COUNT entries (when missing) and
// prints its descriptor's path; "--words COUNT N" prints N titles spread evenly over it, one a
// line, for batch look-ups.
int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--make") {
        const std::string folder = FromEnvironment("QV_BENCH_DATA", QV_BENCH_DATA_DIR);
        printf("%s\n",
               EnsureGeneratedDict(folder, std::stoul(argv[2]), std::string(argv[3]) == "tree")
                   .c_str());
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--words") {
        const size_t count = std::stoul(argv[2]), words = std::stoul(argv[3]);
        for (size_t i = 0; i < words; ++i)
            printf("%s\n", Utf8(GeneratedEntry(i * (count / words)).title).c_str());
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--patterns") {
        SourceEntry probe = GeneratedEntry(kGeneratedEntries / 2);
        printf("exact\t%s\ncontains\t%s\nfull-text\t%s\n", Utf8(probe.title).c_str(),
               Utf8(probe.title.substr(1, 1)).c_str(), kRareTextWord);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
