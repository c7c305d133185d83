// pad_bench: the handwriting pad's costs.
//
// Classify/C/K: the recognition that runs when stroke K of a 12-stroke character C (道, 期, 街,
// written from their stroke medians with a point every 2 pixels, as a stylus gives them) has
// ended: the library's recogniser on Debian's model, through our interface (the strokes cut
// to 16 points first). The figure the pad is held to is the median over all K.
//
// OpenPadFirstTime: a started program's pen button until the pad is on screen and idle: the
// pad made, the model mapped and checked, the recogniser opened, the first paint. The
// counters give the program's resident memory before and after (kB, from /proc/self/statm),
// so that the model's cost shows where it belongs: only once the pad has opened.
//
// The stroke data comes from the set-up (scripts/fetch-handwriting-data.sh).
#include <benchmark/benchmark.h>
#include <platform.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "handwriting/recogniser.h"
#include "testkit/testkit.h"
#include "ui/program_ids.h"

namespace {

const char* const kCharacters[] = {"道", "期", "街"};

// A character's strokes in the pad's square of 200 pixels, a point every 2 pixels along the
// medians. Ends the program when the data is missing.
std::vector<InkStroke> Strokes(const char* character) {
    std::ifstream in(std::string(QV_HANDWRITING_DATA_DIR) + "/" + character + ".json");
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (!in || data.is_discarded()) {
        std::fprintf(stderr, "pad_bench: no stroke data for %s in %s (run scripts/build.sh)\n",
                     character, QV_HANDWRITING_DATA_DIR);
        std::exit(2);
    }
    std::vector<InkStroke> strokes;
    for (const auto& median : data["medians"]) {
        InkStroke stroke;
        for (size_t i = 0; i < median.size(); ++i) {
            double x = median[i][0].get<double>() * 200 / 1024;
            double y = (900 - median[i][1].get<double>()) * 200 / 1024;
            if (i == 0) {
                stroke.push_back({static_cast<int>(x), static_cast<int>(y)});
                continue;
            }
            double px = median[i - 1][0].get<double>() * 200 / 1024;
            double py = (900 - median[i - 1][1].get<double>()) * 200 / 1024;
            int steps = std::max(1, static_cast<int>(std::hypot(x - px, y - py) / 2));
            for (int s = 1; s <= steps; ++s)
                stroke.push_back({static_cast<int>(px + (x - px) * s / steps),
                                  static_cast<int>(py + (y - py) * s / steps)});
        }
        strokes.push_back(stroke);
    }
    return strokes;
}

HandwritingRecogniser& Recogniser() {
    static RecogniserOpening opening = OpenZinniaRecogniser(HandwritingModelPath());
    if (!opening.recogniser) {
        std::fprintf(stderr, "pad_bench: the handwriting model %s is %s\n",
                     opening.modelPath.c_str(), ModelProblemText(opening.problem));
        std::exit(2);
    }
    return *opening.recogniser;
}

void Classify(benchmark::State& state) {
    const char* character = kCharacters[state.range(0)];
    std::vector<InkStroke> strokes = Strokes(character);
    const size_t written = static_cast<size_t>(state.range(1));
    if (strokes.size() != 12 || written > strokes.size()) {
        state.SkipWithError("not a 12-stroke character");
        return;
    }
    strokes.resize(written);
    HandwritingRecogniser& recogniser = Recogniser();
    for (auto _ : state)
        benchmark::DoNotOptimize(recogniser.Classify(strokes, 200, 10));
}
BENCHMARK(Classify)
    ->ArgsProduct({{0, 1, 2}, benchmark::CreateDenseRange(1, 12, 1)})
    ->Unit(benchmark::kMillisecond);

double ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void OpenPadFirstTime(benchmark::State& state) {
    double before = 0, after = 0;
    for (auto _ : state) {
        qv::testkit::Program program;
        if (!program.Start(WinMain)) {
            state.SkipWithError("the program did not start");
            return;
        }
        before = ResidentKiB();
        auto start = std::chrono::steady_clock::now();
        PostMessageW(App().hwndMain, WM_COMMAND, IDM_VIEW_PAD, 0);
        program.WaitIdle();
        program.Screen();
        auto end = std::chrono::steady_clock::now();
        after = ResidentKiB();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!App().hwndPad) {
            state.SkipWithError("no pad");
            return;
        }
        program.Close();
        ResetAppState();
    }
    state.counters["rss_before_kB"] = before;
    state.counters["rss_after_kB"] = after;
}
BENCHMARK(OpenPadFirstTime)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
