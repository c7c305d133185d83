// Measuring and drawing text with warm glyph caches, as the list and text views do at every
// paint, and a whole screen of rows drawn into an off-screen bitmap and copied out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gdi/surface.h"
#include "platform.h"

namespace {

const std::u16string kLine = u"词典 cídiǎn dictionary; 汉语词典 lexicon, 字典";

HFONT Font(BYTE quality) {
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfQuality = quality;
    return CreateFontIndirectW(&lf);
}

void BM_MeasureLine(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = Font(static_cast<BYTE>(state.range(0)));
    SelectObject(dc, font);
    INT fit = 0;
    SIZE size{};
    for (auto _ : state) {
        GetTextExtentExPointW(dc, kLine.data(), static_cast<int>(kLine.size()), 120, &fit, nullptr,
                              &size);
        benchmark::DoNotOptimize(fit);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
    DeleteDC(dc);
    DeleteObject(font);
}
BENCHMARK(BM_MeasureLine)->Arg(0)->Arg(6);

void BM_DrawLine(benchmark::State& state) {
    auto surface = std::make_shared<qv::Surface>(240, 320);
    HDC dc = qv::CreateSurfaceDC(surface, {0, 0}, {0, 0, 240, 320});
    HFONT font = Font(static_cast<BYTE>(state.range(0)));
    SelectObject(dc, font);
    RECT band{0, 0, 240, 13};
    for (auto _ : state)
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &band, kLine.data(), static_cast<UINT>(kLine.size()),
                    nullptr);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
    qv::DestroySurfaceDC(dc);
    DeleteObject(font);
}
BENCHMARK(BM_DrawLine)->Arg(0)->Arg(6);

// 22 rows of 13 pixels: a full list view, drawn off-screen and copied to the window.
void BM_PaintScreenOfRows(benchmark::State& state) {
    auto surface = std::make_shared<qv::Surface>(240, 320);
    HDC window = qv::CreateSurfaceDC(surface, {0, 26}, {0, 26, 240, 320});
    HDC mem = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, 240, 294);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all{0, 0, 240, 294};
    for (auto _ : state) {
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        for (int row = 0; row < 22; ++row) {
            SIZE size{};
            GetTextExtentPoint32W(mem, kLine.data(), 12, &size);
            RECT cell{12, row * 13, 12 + size.cx, row * 13 + 13};
            ExtTextOutW(mem, 12, row * 13, ETO_OPAQUE, &cell, kLine.data(), 12, nullptr);
        }
        BitBlt(window, 0, 0, 240, 294, mem, 0, 0, SRCCOPY);
    }
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    qv::DestroySurfaceDC(window);
}
BENCHMARK(BM_PaintScreenOfRows);

}  // namespace

namespace {

// Line breaking of one long paragraph the way the text view lays it out: each line asks for
// the fitting count over the whole rest of the paragraph.
void BM_BreakLongParagraph(benchmark::State& state) {
    std::u16string paragraph;
    while (paragraph.size() < static_cast<size_t>(state.range(0)))
        paragraph += kLine;
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (size_t start = 0; start < paragraph.size(); ++lines) {
            INT fit = 0;
            SIZE size{};
            GetTextExtentExPointW(dc, paragraph.data() + start,
                                  static_cast<int>(paragraph.size() - start), 228, &fit, nullptr,
                                  &size);
            start += fit > 0 ? fit : 1;
        }
    }
    state.counters["lines"] = lines;
    DeleteDC(dc);
}
BENCHMARK(BM_BreakLongParagraph)->Arg(2000)->Arg(20000);

}  // namespace
