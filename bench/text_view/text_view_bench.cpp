// The text display on the longest entry of the CC-CEDICT sample (by the bytes of its text), and
// for comparison on a one-line entry: ShowEntry (read, document, layout), a second layout of
// the same document, a paint through the off-screen bitmap with and without a whole selection,
// and collecting the selected text for copying.
//
// The sample is looked for below QV_SAMPLES_DIR (or the build's bin/); without it every
// benchmark is skipped with a message (scripts/build.sh makes it).
#include <benchmark/benchmark.h>
#include <platform.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/views.h"
#include "config/app_config.h"
#include "dict/catalog.h"
#include "kernel/path.h"
#include "textview/disp_text.h"

namespace {

struct Found {
    int32_t titleOffset = 0;
    int32_t contentOffset = -1;
    size_t bytes = 0;
};

void FindEntries(CDict& dict, const CDictIndex& node, Found& longest, Found& shortest) {
    std::string text;
    for (const IndexEntry& entry : node.entries) {
        if (const CDictIndex* child = node.Child(entry)) {
            FindEntries(dict, *child, longest, shortest);
            continue;
        }
        dict.ReadContent(entry.contentOffset, text);
        if (text.size() > longest.bytes)
            longest = {entry.titleOffset, entry.contentOffset, text.size()};
        if (!text.empty() && (shortest.bytes == 0 || text.size() < shortest.bytes))
            shortest = {entry.titleOffset, entry.contentOffset, text.size()};
    }
}

// The program's windows as WinMain makes them, without its message loop: a main window, the
// text display below the search bar, and the sample opened. Kept until the process ends.
struct Setup {
    std::unique_ptr<CDictCatalog> catalog;
    CDict* dict = nullptr;
    Found longest, shortest;

    Setup() {
        const char* samples = std::getenv("QV_SAMPLES_DIR");
        std::string bin = samples && *samples ? samples : QV_BIN_DIR;
        std::string descriptor = bin + "/dicts/cedict/cedict.ini";
        if (!std::filesystem::exists(descriptor))
            return;
        std::u16string path =
            qv::DevicePathFromHost(std::filesystem::absolute(descriptor).string());
        std::u16string name, indexFile, titleFile, contentFile;
        bool selected = true;
        if (!CDictCatalog::ReadDescriptor(path, name, indexFile, titleFile, contentFile, selected))
            return;
        catalog = std::make_unique<CDictCatalog>();
        dict = catalog->AddDict(path, DisplayNameOf(name), indexFile, titleFile, contentFile, true);
        if (!dict || !dict->opened) {
            dict = nullptr;
            return;
        }
        FindEntries(*dict, dict->root, longest, shortest);

        g_appConfig = new CAppConfig();
        AppState& app = App();
        app.clientArea = {0, 0, 240, 268};
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"TextBenchMain";
        RegisterClassW(&wc);
        app.hwndMain = CreateWindowExW(0, u"TextBenchMain", u"bench", WS_VISIBLE, 0, 26, 240, 268,
                                       nullptr, nullptr, nullptr, nullptr);
        app.hwndText = CreateTextWindow(app.hInst, app.hwndMain, ViewArea(), app.clientArea);
    }
};

Setup& TheSetup() {
    static Setup* setup = new Setup();
    return *setup;
}

// Shows the longest (range 1) or the one-line (range 0) entry; false when there is no sample.
bool Show(benchmark::State& state) {
    Setup& s = TheSetup();
    if (!s.dict) {
        state.SkipWithError("the CC-CEDICT sample is absent (scripts/build.sh makes it)");
        return false;
    }
    const Found& entry = state.range(0) ? s.longest : s.shortest;
    OpenEntry(s.dict, entry.titleOffset, entry.contentOffset);
    CDispText& doc = *DispText(App().hwndText);
    size_t runs = 0;
    for (const auto& p : doc.Paragraphs())
        runs += p->runs.size();
    const std::u16string& title = DispText(App().hwndText)->Shown().shownTitle;
    std::string label(title.size() * 3, '\0');
    label.resize(static_cast<size_t>(
        WideCharToMultiByte(CP_UTF8, 0, title.data(), static_cast<int>(title.size()), label.data(),
                            static_cast<int>(label.size()), nullptr, nullptr)));
    state.SetLabel(label);
    state.counters["text bytes"] = static_cast<double>(entry.bytes);
    state.counters["paragraphs"] = static_cast<double>(doc.Paragraphs().size());
    state.counters["lines"] = static_cast<double>(runs);
    state.counters["docHeight"] = doc.DocHeight();
    return true;
}

void Repaint() {
    HWND text = App().hwndText;
    InvalidateRect(text, nullptr, FALSE);
    UpdateWindow(text);
}

void BM_ShowEntry(benchmark::State& state) {
    if (!Show(state))
        return;
    Setup& s = TheSetup();
    const Found& entry = state.range(0) ? s.longest : s.shortest;
    for (auto _ : state)
        OpenEntry(s.dict, entry.titleOffset, entry.contentOffset);
}
BENCHMARK(BM_ShowEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Relayout(benchmark::State& state) {
    if (!Show(state))
        return;
    for (auto _ : state)
        DispText(App().hwndText)->Relayout(App().hwndText);
}
BENCHMARK(BM_Relayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Paint(benchmark::State& state) {
    if (!Show(state))
        return;
    for (auto _ : state)
        Repaint();
}
BENCHMARK(BM_Paint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// With everything selected, so every visible run measures its selection.
void BM_PaintSelected(benchmark::State& state) {
    if (!Show(state))
        return;
    DispText(App().hwndText)->SelectAll();
    for (auto _ : state)
        Repaint();
}
BENCHMARK(BM_PaintSelected)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Scrolled to the end: the paint skips the paragraphs above the window.
void BM_PaintAtEnd(benchmark::State& state) {
    if (!Show(state))
        return;
    SendMessageW(App().hwndText, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 65535), 0);
    for (auto _ : state)
        Repaint();
    state.counters["scrollY"] = DispText(App().hwndText)->ScrollY();
}
BENCHMARK(BM_PaintAtEnd)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CollectAll(benchmark::State& state) {
    if (!Show(state))
        return;
    CDispText& doc = *DispText(App().hwndText);
    doc.SelectAll();
    size_t units = 0;
    for (auto _ : state) {
        std::u16string text;
        doc.CollectSelectedText(text);
        units = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(BM_CollectAll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A text far longer than any of the sample's, as a user's own dictionary may hold: one paragraph
// of range(0) characters, laid out in the text window.
void BM_RelayoutLongParagraph(benchmark::State& state) {
    if (!TheSetup().dict) {
        state.SkipWithError("the CC-CEDICT sample is absent (scripts/build.sh makes it)");
        return;
    }
    CDispText& doc = *DispText(App().hwndText);
    CTextStyle style;
    style.LoadFromSettings(*g_appConfig);
    std::u16string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += static_cast<char16_t>(u'一' + i % 2000);
    doc.Clear();
    doc.AddText(true, style, text.data());
    for (auto _ : state)
        doc.Relayout(App().hwndText);
    state.counters["lines"] = static_cast<double>(doc.Paragraphs()[0]->runs.size());
    state.counters["docHeight"] = doc.DocHeight();
}
BENCHMARK(BM_RelayoutLongParagraph)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
