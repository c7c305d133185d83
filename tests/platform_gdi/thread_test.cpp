// Two threads drawing and measuring text at once: the font cache is shared, so each thread
// must see exactly the pixels and widths it would see alone.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gdi_test_util.h"

using qv::test::Canvas;

namespace {

struct Result {
    std::vector<uint32_t> pixels;
    int width = 0;
};

// Draws a line of text in a font of its own (fresh glyphs for the cache to render) and
// measures it.
Result DrawWith(LONG height, BYTE quality, LONG weight, const std::u16string& text) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfQuality = quality;
    lf.lfWeight = weight;
    HFONT font = CreateFontIndirectW(&lf);
    Canvas c(200, 24);
    HGDIOBJ old = SelectObject(c.dc, font);
    ExtTextOutW(c.dc, 0, 0, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
    SIZE size{};
    GetTextExtentPoint32W(c.dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(c.dc, old);
    DeleteObject(font);
    return {c.surface->pixels, size.cx};
}

TEST(FontCacheThreads, TwoThreadsDrawingSeeWhatEachWouldAlone) {
    // Texts that share no characters with the other tests' fonts at these sizes.
    const std::u16string a = u"春夏秋冬东南西北 threads";
    const std::u16string b = u"山川河流日月星辰 cache";
    std::vector<Result> fromA, fromB;
    std::thread first([&] {
        for (int i = 0; i < 40; ++i)
            fromA.push_back(DrawWith(-13 - i % 3, 0, (i % 2) * 700, a));
    });
    std::thread second([&] {
        for (int i = 0; i < 40; ++i)
            fromB.push_back(DrawWith(-13 - i % 3, 6, (i % 2) * 700, b));
    });
    first.join();
    second.join();
    for (int i = 0; i < 40; ++i) {
        Result alone = DrawWith(-13 - i % 3, 0, (i % 2) * 700, a);
        EXPECT_EQ(fromA[i].width, alone.width) << i;
        EXPECT_EQ(fromA[i].pixels, alone.pixels) << i;
        Result aloneB = DrawWith(-13 - i % 3, 6, (i % 2) * 700, b);
        EXPECT_EQ(fromB[i].width, aloneB.width) << i;
        EXPECT_EQ(fromB[i].pixels, aloneB.pixels) << i;
    }
}

}  // namespace
