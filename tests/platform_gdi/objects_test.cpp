// Object lifetimes: stock objects, deleting what a context still has selected, bitmaps and
// memory contexts.
#include <gtest/gtest.h>

#include "gdi_test_util.h"

using qv::test::Canvas;

namespace {

TEST(StockObjects, ExistAndAreNeverDeleted) {
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                      WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ object = GetStockObject(index);
        ASSERT_NE(object, nullptr) << index;
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_EQ(GetStockObject(index), object);
    }
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(1000), nullptr);
    // Still usable after the attempted deletion.
    Canvas c(2, 1);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH))), 1);
    EXPECT_EQ(c.At(0, 0), 0x00404040u);
}

TEST(Objects, DeletedHandlesAreRefused) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    Canvas c(1, 1);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(c.dc, &r, brush), 0);
    EXPECT_EQ(SelectObject(c.dc, brush), nullptr);
    EXPECT_EQ(SelectObject(c.dc, nullptr), nullptr);
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(uintptr_t{0xDEAD0})));
    EXPECT_EQ(c.At(0, 0), 0x00FFFFFFu);
}

TEST(Objects, DeletingSelectedObjectsLeavesTheContextDrawing) {
    Canvas c(12, 3);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    LOGFONTW lf{};
    lf.lfHeight = -12;
    HFONT font = CreateFontIndirectW(&lf);
    ASSERT_NE(font, nullptr);
    HGDIOBJ oldPen = SelectObject(c.dc, pen);
    SelectObject(c.dc, brush);
    SelectObject(c.dc, font);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    // Drawing goes on with what was selected; measuring and metrics still work.
    EXPECT_TRUE(Rectangle(c.dc, 0, 0, 3, 3));
    EXPECT_EQ(c.At(0, 0), 0x000000FFu);
    EXPECT_EQ(c.At(1, 1), 0x0000FF00u);
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(c.dc, u"ab", 2, &size));
    EXPECT_GT(size.cx, 0);
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(c.dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_TRUE(ExtTextOutW(c.dc, 4, 0, 0, nullptr, u"x", 1, nullptr));
    // Selecting something else hands back the deleted handle, which stays refused.
    HGDIOBJ back = SelectObject(c.dc, oldPen);
    EXPECT_EQ(back, pen);
    EXPECT_EQ(SelectObject(c.dc, back), nullptr);
}

TEST(Bitmaps, SizesAndMemoryContexts) {
    HDC mem = CreateCompatibleDC(nullptr);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(mem, -1, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(mem, 100000, 100000), nullptr);
    HBITMAP tiny = CreateCompatibleBitmap(mem, 0, 0);  // a 1 x 1 bitmap, as on the device
    ASSERT_NE(tiny, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(mem, 3, 2);
    ASSERT_NE(bitmap, nullptr);
    // Drawing into a fresh memory context (its 1 x 1 default bitmap) is harmless.
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
    HGDIOBJ old = SelectObject(mem, bitmap);
    ASSERT_NE(old, nullptr);
    // A bitmap lives in one context at a time; window contexts take none.
    HDC other = CreateCompatibleDC(mem);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    Canvas window(2, 2);
    EXPECT_EQ(SelectObject(window.dc, tiny), nullptr);
    // A new bitmap is black; a copy to the window shows it.
    EXPECT_TRUE(BitBlt(window.dc, 0, 0, 2, 2, mem, 0, 0, SRCCOPY));
    EXPECT_EQ(window.At(1, 1), 0u);
    // Window contexts are not deleted with DeleteDC.
    EXPECT_FALSE(DeleteDC(window.dc));
    // Once its context is gone the bitmap can be selected elsewhere.
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_NE(SelectObject(other, bitmap), nullptr);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(tiny));
}

}  // namespace
