// Drawing at a device scale above 1: shapes, fills and copies as N x N blocks of what scale 1
// draws, text from the outlines at N times its size where the device's metrics put it, the
// metrics themselves unchanged, surfaces resampled when the scale changes, a bound on a
// surface's host pixels and on a scaled font's glyphs.
#include <gtest/gtest.h>

#include <string>

#include "gdi/font_cache.h"
#include "gdi/objects.h"
#include "gdi/surface.h"
#include "pixel_blocks.h"
#include "platform.h"

namespace {

using qv::testing::MixedBlocks;

// Sets the device scale for one test and puts it back to 1 after it.
struct AtScale {
    explicit AtScale(int scale) { qv::SetDeviceScale(scale); }
    ~AtScale() { qv::SetDeviceScale(1); }
};

// A device surface of the current scale with a context over all of it.
struct ScaledCanvas {
    std::shared_ptr<qv::Surface> surface;
    HDC dc;
    ScaledCanvas(int w, int h)
        : surface(qv::NewDeviceSurface(w, h)),
          dc(qv::CreateSurfaceDC(surface, {0, 0}, {0, 0, w, h})) {}
    ~ScaledCanvas() {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        qv::DestroySurfaceDC(dc);
    }
};

// Lines, rectangles, fills and a bitmap copied in: the same drawing at any scale.
void DrawShapes(HDC dc) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, 2, 3, nullptr);
    LineTo(dc, 37, 21);  // a slanted line
    LineTo(dc, 37, 2);
    Rectangle(dc, 5, 25, 30, 38);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    RECT band{40, 5, 60, 15};
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, 8, 8, nullptr, 0, 0, WHITENESS);
    for (int i = 0; i < 8; ++i) {
        RECT dot{i, i, i + 1, i + 1};
        FillRect(memory, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    BitBlt(dc, 45, 25, 8, 8, memory, 0, 0, SRCCOPY);
    BitBlt(dc, 47, 27, 10, 10, dc, 45, 25, SRCCOPY);  // overlapping, within one surface
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST(DeviceScale, ShapesFillsAndCopiesAreBlocksOfWhatScaleOneDraws) {
    ScaledCanvas one(64, 40);
    DrawShapes(one.dc);
    for (int scale : {2, 3}) {
        AtScale at(scale);
        ScaledCanvas scaled(64, 40);
        ASSERT_EQ(scaled.surface->scale, scale);
        DrawShapes(scaled.dc);
        EXPECT_EQ(MixedBlocks(*scaled.surface, RECT{0, 0, 64, 40}), 0) << scale;
        int differ = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x)
                differ += scaled.surface->At(x, y) != one.surface->At(x, y);
        EXPECT_EQ(differ, 0) << scale;
    }
}

TEST(DeviceScale, TextIsDrawnFromTheOutlinesWhereTheDeviceMetricsPutIt) {
    const std::u16string text = u"薅臧 trumpet";
    LOGFONTW lf{};
    lf.lfHeight = -12;  // the device's 1-bit strike at scale 1
    lf.lfUnderline = TRUE;
    HFONT font = CreateFontIndirectW(&lf);
    auto measure = [&](HDC dc, SIZE* size, TEXTMETRICW* tm, INT* fit) {
        GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 40, fit, nullptr,
                              size);
        GetTextMetricsW(dc, tm);
    };
    ScaledCanvas one(120, 20);
    SelectObject(one.dc, font);
    SIZE size1{};
    TEXTMETRICW tm1{};
    INT fit1 = 0;
    measure(one.dc, &size1, &tm1, &fit1);
    TextOutW(one.dc, 2, 2, text.data(), static_cast<int>(text.size()));
    SIZE han{};
    GetTextExtentPoint32W(one.dc, text.data(), 2, &han);
    const int inTheSpace = 2 + han.cx + 2;  // only the underline is drawn there
    for (int scale : {2, 3}) {
        AtScale at(scale);
        ScaledCanvas scaled(120, 20);
        SelectObject(scaled.dc, font);
        SIZE size{};
        TEXTMETRICW tm{};
        INT fit = 0;
        measure(scaled.dc, &size, &tm, &fit);
        // What the program measures is the device's, whatever the scale.
        EXPECT_EQ(size.cx, size1.cx);
        EXPECT_EQ(size.cy, size1.cy);
        EXPECT_EQ(fit, fit1);
        EXPECT_EQ(tm.tmHeight, tm1.tmHeight);
        EXPECT_EQ(tm.tmAscent, tm1.tmAscent);
        TextOutW(scaled.dc, 2, 2, text.data(), static_cast<int>(text.size()));
        // Strokes inside device pixels, within the text's own cells.
        EXPECT_GT(MixedBlocks(*scaled.surface, RECT{2, 2, 2 + size1.cx, 2 + size1.cy}), 60);
        EXPECT_EQ(MixedBlocks(*scaled.surface, RECT{2 + size1.cx + 2, 0, 120, 20}), 0);
        // The underline is a block line scale times as thick, where scale 1 has it.
        int underline = 0;
        for (int y = 0; y < 20; ++y) {
            EXPECT_EQ(scaled.surface->At(inTheSpace, y), one.surface->At(inTheSpace, y))
                << "row " << y << " at " << scale;
            underline += one.surface->At(inTheSpace, y) == 0;
        }
        EXPECT_EQ(underline, 1);
    }
    DeleteObject(font);
}

TEST(DeviceScale, AChangeResamplesEverySurfaceKeepingItsDevicePixels) {
    std::shared_ptr<qv::Surface> surface = qv::NewDeviceSurface(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            surface->FillDevice(x, y, x + 1, y + 1, (x + y) % 2 ? 0x00123456u : 0x00FEDCBAu);
    const qv::Surface before = *surface;
    for (int scale : {3, 2, 5, 1}) {
        qv::SetDeviceScale(scale);
        ASSERT_EQ(surface->scale, scale);
        ASSERT_EQ(surface->width, 7);
        ASSERT_EQ(surface->pixels.size(), size_t{7} * scale * 5 * scale);
        EXPECT_EQ(MixedBlocks(*surface, RECT{0, 0, 7, 5}), 0) << scale;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(surface->At(x, y), before.At(x, y)) << x << "," << y << " at " << scale;
    }
    // A surface so big that its host pixels would pass the bound is kept at a lower scale.
    AtScale at(8);
    std::shared_ptr<qv::Surface> big = qv::NewDeviceSurface(4000, 4000);
    EXPECT_LT(big->scale, 8);
    EXPECT_LE(big->pixels.size(), size_t{32} * 1024 * 1024);
}

TEST(DeviceScale, AScaledFontKeepsABoundedCacheOfGlyphs) {
    AtScale at(4);
    LOGFONTW lf{};
    lf.lfHeight = -16;
    std::shared_ptr<qv::gdi::FontInstance> font = qv::gdi::AcquireFont(lf);
    std::lock_guard<std::mutex> lock(qv::gdi::FontLock());
    qv::gdi::FontInstance& scaled = qv::gdi::ScaledFont(*font, 4);
    EXPECT_EQ(scaled.pixelSize, 64);
    size_t most = 0;
    for (char32_t c = 0x4E00; c < 0x4E00 + 3000; ++c) {
        EXPECT_GT(scaled.GlyphFor(c).rows, 0);
        most = std::max(most, scaled.GlyphBytes());
    }
    // Two generations of about a MiB each, and a glyph more.
    EXPECT_GT(most, size_t{1} << 20);
    EXPECT_LT(most, (size_t{2} << 20) + 64 * 64 * 4);
    // A glyph just drawn is kept.
    const qv::gdi::Glyph& again = scaled.GlyphFor(0x4E00 + 2999);
    EXPECT_GT(again.coverage.size(), 0u);
}

}  // namespace
