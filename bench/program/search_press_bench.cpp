// A full-text search for "a", as the user waits for it: the bare walk over the dictionary (no
// window, hits only counted), and in the program on the headless backend the time from the
// search button's release to the first row on the composed screen and to the screen that
// follows the search's end (every hit listed). Measured with the steady clock over CC-CEDICT
// (when the sample was built) and over a generated dictionary of 150,000 titles holding "a".
//
// The program's goal: press to last row at most max(3 x the bare walk, the bare walk + 30 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/app_state.h"
#include "backend/headless/headless.h"
#include "builder/build_writer.h"
#include "dict/catalog.h"
#include "engine/search_walk.h"
#include "kernel/path.h"
#include "results/result_list.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qv::testkit::Program;

constexpr int kButtonX = 225;
constexpr int kButtonY = 36;
constexpr size_t kGeneratedTitles = 150000;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A flat dictionary of titles "a0", "词a1", ... (every one holds "a"), made once.
std::string GeneratedFolder() {
    std::string folder = std::string(QV_BENCH_DATA_DIR) + "/titles-a-150k";
    std::string stamp = folder + "/complete";
    if (!fs::exists(stamp)) {
        fs::remove_all(folder);
        DictWriter writer(folder, "titles", false);
        for (size_t i = 0; i < kGeneratedTitles; ++i) {
            SourceEntry entry;
            std::string n = std::to_string(i);
            entry.title = (i % 2 ? u"词a" : u"a") + std::u16string(n.begin(), n.end());
            entry.text = u"text of entry " + std::u16string(n.begin(), n.end());
            writer.Add(entry);
        }
        writer.Finish(u"生成的标题");
        std::ofstream(stamp) << "ok\n";
    }
    return folder;
}

// The bare walk: the same full-text search with no window, hits only counted.
double BareWalkMs(const std::string& folder, size_t& hits) {
    CDictCatalog catalog;
    catalog.Scan(qv::DevicePathFromHost(folder));
    std::atomic<bool> cancel{false};
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        size_t count = 0;
        auto start = Clock::now();
        SearchCatalog(
            catalog, [&](CDict&, const IndexEntry&) { ++count; }, "a", SearchType::kContains, true,
            cancel);
        best = std::min(best, Ms(Clock::now() - start));
        hits = count;
    }
    return best;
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

void PressToRows(benchmark::State& state, const std::string& folder) {
    if (!fs::exists(folder)) {
        state.SkipWithError(("missing " + folder + " (run scripts/build.sh)").c_str());
        return;
    }
    size_t hits = 0;
    const double walk = BareWalkMs(folder, hits);

    Program program;
    fs::create_directories(program.Path("dicts"));
    fs::create_directory_symlink(fs::absolute(folder), program.Path("dicts/one"));
    std::ofstream(program.Path("Tobrim.ini")) << "[Tobrim]\r\nSearchType=2\r\nSearchAll=1\r\n";
    if (!program.Start(WinMain)) {
        state.SkipWithError("the program did not start");
        return;
    }
    AppState& app = App();
    std::vector<double> firsts, lasts;
    for (auto _ : state) {
        // An empty list on screen first: a search that finds nothing.
        program.Send(app.hwndSearchBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"没有这个词"));
        program.Tap(kButtonX, kButtonY);
        program.Send(app.hwndSearchBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"a"));
        program.StylusDown(kButtonX, kButtonY);

        std::atomic<bool> pressed{false};
        Clock::time_point press, first, last;
        std::thread watcher([&] {
            while (!pressed.load())
                std::this_thread::yield();
            bool seenFirst = false;
            // The screens presented while the search was still running; the first one after
            // that shows the search's end, every hit listed.
            int presentsWhileRunning = qv::HeadlessPresentCount();
            for (;;) {
                const bool running = app.search.Running();
                const int presents = qv::HeadlessPresentCount();
                if (!seenFirst && FirstRowDrawn()) {
                    first = Clock::now();
                    seenFirst = true;
                }
                if (running) {
                    presentsWhileRunning = presents;
                } else if (seenFirst && presents > presentsWhileRunning) {
                    last = Clock::now();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(20));
                if (Clock::now() - press > std::chrono::seconds(30))
                    return;
            }
        });
        press = Clock::now();
        pressed = true;
        program.StylusUp(kButtonX, kButtonY);  // returns once the search has ended
        watcher.join();
        firsts.push_back(Ms(first - press));
        lasts.push_back(Ms(last - press));
        state.SetIterationTime(Ms(last - press) / 1000.0);
    }
    std::sort(firsts.begin(), firsts.end());
    std::sort(lasts.begin(), lasts.end());
    const double lastMedian = lasts[lasts.size() / 2];
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["listed"] =
        static_cast<double>(app.resultList ? app.resultList->Hits().size() : 0);
    state.counters["walk_ms"] = walk;
    state.counters["first_row_ms"] = firsts[firsts.size() / 2];
    state.counters["last_row_ms"] = lastMedian;
    state.counters["goal_ms"] = std::max(3 * walk, walk + 30);
}

void BM_PressToRows_Cedict(benchmark::State& state) {
    PressToRows(state, std::string(QV_BIN_DIR) + "/dicts/cedict");
}
void BM_PressToRows_Generated(benchmark::State& state) {
    PressToRows(state, GeneratedFolder());
}

BENCHMARK(BM_PressToRows_Cedict)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_PressToRows_Generated)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
