// A full repaint of the result list (view 0, 240 x 248 pixels, about 15 rows) holding the hits
// of 自动 "hao" in the CC-CEDICT sample:
//   titles    the list view draws each row's title and dictionary name (LVN_GETDISPINFOW);
//   learner   the parent draws each row through NM_CUSTOMDRAW: it reads the entry's text and
//             draws the title, the pinyin in tone colours and the first sense cut with "…";
//   learner_names  the same with the dictionary's name at the right.
// The learner's row should cost well under 0.5 ms a screen. The sample is found below
// QV_SAMPLES_DIR (default: the build's bin/dicts).
#include <benchmark/benchmark.h>
#include <platform.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_paths.h"
#include "dict/catalog.h"
#include "engine/mode_search.h"
#include "results/result_row.h"

namespace {

enum class Look { kTitles, kLearner, kLearnerNames };

std::vector<SearchHit> g_hits;
Look g_look = Look::kTitles;
long long g_rows = 0;

// The hits of 自动 "hao" in the sample, found once; false without the sample.
bool LoadHits() {
    static bool loaded = [] {
        const char* samples = std::getenv("QV_SAMPLES_DIR");
        const std::string folder =
            std::string(samples && *samples ? samples : QV_BIN_DIR "/dicts") + "/cedict";
        if (!std::filesystem::is_directory(folder))
            return false;
        auto* catalog = new CDictCatalog;  // kept to the end, as the program keeps its own
        catalog->Scan(DevicePath(folder));
        for (const auto& dict : catalog->dicts) {
            dict->selected = true;
            dict->Open();
        }
        std::optional<Query> query =
            Query::Make(u"hao", SearchType::kAuto, false, QueryRules::kTool);
        const std::atomic<bool> cancel{false};
        SearchCatalogMode(
            *catalog, *query,
            [](CDict& dict, const IndexEntry& entry) {
                g_hits.push_back({&dict, entry.titleOffset, entry.titleLength, entry.contentOffset,
                                  entry.extra});
            },
            cancel);
        return !g_hits.empty();
    }();
    return loaded;
}

void Copy(const std::u16string& text, LVITEMW& item) {
    const size_t n = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    std::copy_n(text.data(), n, item.pszText);
    item.pszText[n] = 0;
}

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_NOTIFY)
        return DefWindowProcW(window, message, wParam, lParam);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == LVN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        const SearchHit& hit = g_hits[static_cast<size_t>(info->item.iItem) % g_hits.size()];
        ++g_rows;
        Copy(info->item.iSubItem == 0 ? ReadResultRow(hit).title : hit.dict->name, info->item);
    } else if (header->code == NM_CUSTOMDRAW && g_look != Look::kTitles) {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        const SearchHit& hit = g_hits[draw->nmcd.dwItemSpec % g_hits.size()];
        ++g_rows;
        DrawResultRow(draw->nmcd.hdc, draw->nmcd.rc, ReadResultRow(hit), hit.dict->name,
                      (draw->nmcd.uItemState & CDIS_SELECTED) != 0,
                      ResultRowLook{true, g_look == Look::kLearnerNames});
        return CDRF_SKIPDEFAULT;
    }
    return 0;
}

void BM_PaintRows(benchmark::State& state, Look look) {
    if (!LoadHits()) {
        state.SkipWithError("no CC-CEDICT sample");
        return;
    }
    static bool registered = [] {
        InitCommonControls();
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = u"RowsBenchParent";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    g_look = look;
    HWND parent =
        CreateWindowExW(0, u"RowsBenchParent", u"bench", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateWindowExW(
        0, WC_LISTVIEWW, u"",
        WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA | LVS_NOCOLUMNHEADER, 0,
        20, 240, 248, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(108)), nullptr,
        nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.cx = 180;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 60;
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    SendMessageW(list, LVM_SETITEMCOUNT, g_hits.size(), 0);
    UpdateWindow(parent);
    UpdateWindow(list);
    g_rows = 0;
    for (auto _ : state) {
        InvalidateRect(list, nullptr, FALSE);
        UpdateWindow(list);
    }
    state.counters["rows/paint"] =
        static_cast<double>(g_rows) / static_cast<double>(state.iterations());
    DestroyWindow(parent);
}
BENCHMARK_CAPTURE(BM_PaintRows, titles, Look::kTitles)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintRows, learner, Look::kLearner)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintRows, learner_names, Look::kLearnerNames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
