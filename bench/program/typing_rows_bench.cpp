// 自动 on a Latin letter typed into an empty box, in the program on the headless backend over
// the CC-CEDICT sample: "h" finds its pinyin hits (a few thousand) and then the English ones
// (tens of thousands), whose scan takes longest. Timed with the steady clock from the key to
// the first row on the composed screen (the pinyin rows, shown before the English scan ends)
// and to the end of the search (every row listed, the English ones last): the English rows
// timed apart from the first screen, which typing_bench times in a real window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "backend/headless/headless.h"
#include "results/result_list.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qv::testkit::Program;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Whether the first row of the result list (y 47..58, the title column) holds any ink.
bool FirstRowDrawn() {
    qv::Surface screen = qv::HeadlessLastScreen();
    for (int y = 47; y < 59; ++y)
        for (int x = 2; x < 178; ++x)
            if (screen.At(x, y) != 0x00FFFFFFu)
                return true;
    return false;
}

void BM_AutoLetterToRows(benchmark::State& state, const char16_t* key) {
    const std::string cedict = std::string(QV_BIN_DIR) + "/dicts/cedict";
    if (!fs::exists(cedict)) {
        state.SkipWithError(("missing " + cedict + " (run scripts/build.sh)").c_str());
        return;
    }
    Program program;
    fs::create_directories(program.Path("dicts"));
    fs::create_directory_symlink(fs::absolute(cedict), program.Path("dicts/cedict"));
    std::ofstream(program.Path("Tobrim.ini")) << "[Tobrim]\r\nSearchType=10\r\n";
    if (!program.Start(WinMain) || !program.Tap(90, 36)) {
        state.SkipWithError("the program did not start");
        return;
    }
    AppState& app = App();
    std::vector<double> firsts, ends;
    size_t rows = 0;
    for (auto _ : state) {
        program.Press(VK_BACK);  // an empty box: an empty list
        std::atomic<bool> typed{false};
        Clock::time_point press, first;
        std::thread watcher([&] {
            while (!typed.load())
                std::this_thread::yield();
            while (!FirstRowDrawn() && Clock::now() - press < std::chrono::seconds(10))
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            first = Clock::now();
        });
        press = Clock::now();
        typed = true;
        program.Type(key);  // returns once the search has ended
        const Clock::time_point end = Clock::now();
        watcher.join();
        firsts.push_back(Ms(first - press));
        ends.push_back(Ms(end - press));
        rows = app.resultList ? app.resultList->Hits().size() : 0;
        state.SetIterationTime(Ms(end - press) / 1000.0);
    }
    std::sort(firsts.begin(), firsts.end());
    std::sort(ends.begin(), ends.end());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["first_row_ms"] = firsts[firsts.size() / 2];
    state.counters["all_rows_ms"] = ends[ends.size() / 2];
}

BENCHMARK_CAPTURE(BM_AutoLetterToRows, h, u"h")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
