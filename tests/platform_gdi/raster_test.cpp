// Lines, rectangles, fills and block transfers, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdi_test_util.h"

using qv::test::Canvas;

namespace {

TEST(SurfaceDc, FreshContextHasTheDeviceDefaults) {
    Canvas c(4, 4);
    ASSERT_NE(c.dc, nullptr);
    EXPECT_EQ(GetBkColor(c.dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
    // The default pen is black and one pixel wide, the default brush white.
    Rectangle(c.dc, 0, 0, 4, 4);
    EXPECT_EQ(c.Picture(), "####\n#..#\n#..#\n####\n");
    // Selecting returns the defaults, which are the stock objects.
    HGDIOBJ pen = SelectObject(c.dc, GetStockObject(WHITE_PEN));
    EXPECT_EQ(pen, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(brush, GetStockObject(WHITE_BRUSH));
}

TEST(SurfaceDc, NullSurfaceAndStaleHandlesAreRefused) {
    EXPECT_EQ(qv::CreateSurfaceDC(nullptr, {0, 0}, {0, 0, 1, 1}), nullptr);
    HDC dc;
    {
        Canvas c(2, 2);
        dc = c.dc;
    }
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 0);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(uintptr_t{0x1234})));
}

TEST(Lines, LeaveOutTheirEndPoint) {
    Canvas c(6, 4);
    MoveToEx(c.dc, 1, 1, nullptr);
    LineTo(c.dc, 5, 1);  // x 1..4
    LineTo(c.dc, 5, 3);  // y 1..2 at x 5
    LineTo(c.dc, 0, 3);  // x 5..1 at y 3
    EXPECT_EQ(c.Picture(),
              "......\n"
              ".#####\n"
              ".....#\n"
              ".#####\n");
    POINT previous{};
    MoveToEx(c.dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 3);
}

TEST(Lines, DiagonalsAndSteepLines) {
    Canvas c(5, 5);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 4, 4);
    EXPECT_EQ(c.Picture(), "#....\n.#...\n..#..\n...#.\n.....\n");
    Canvas d(3, 5);
    MoveToEx(d.dc, 0, 0, nullptr);
    LineTo(d.dc, 2, 4);  // steep: one pixel per row
    std::string picture = d.Picture();
    EXPECT_EQ(std::count(picture.begin(), picture.end(), '#'), 4) << picture;
    for (int y = 0; y < 4; ++y) {
        int dots = 0;
        for (int x = 0; x < 3; ++x)
            dots += d.At(x, y) == 0;
        EXPECT_EQ(dots, 1) << "row " << y << "\n" << picture;
    }
}

TEST(Lines, FarEndPointsAreClippedNotWalked) {
    Canvas c(8, 3);
    MoveToEx(c.dc, -2000000000, 1, nullptr);
    LineTo(c.dc, 2000000000, 1);
    EXPECT_EQ(c.Picture(), "........\n########\n........\n");
    MoveToEx(c.dc, -2000000000, -2000000000, nullptr);
    LineTo(c.dc, 2000000000, 2000000000);  // passes through (0,0), (1,1), (2,2)
    EXPECT_EQ(c.At(0, 0), 0u);
    EXPECT_EQ(c.At(2, 2), 0u);
}

TEST(Lines, PenColourAndNullPen) {
    Canvas c(4, 1);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(c.dc, red);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 2, 0);
    EXPECT_EQ(c.At(0, 0), 0x00FF0000u);
    EXPECT_EQ(c.At(2, 0), 0x00FFFFFFu);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    LineTo(c.dc, 4, 0);
    EXPECT_EQ(c.At(3, 0), 0x00FFFFFFu);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(red));
}

TEST(Lines, WidePensDrawCentredSquares) {
    Canvas c(6, 5);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, wide);
    MoveToEx(c.dc, 1, 2, nullptr);
    LineTo(c.dc, 4, 2);  // centres x 1..3, rows 1..3
    EXPECT_EQ(c.Picture(), "......\n#####.\n#####.\n#####.\n......\n");
    SelectObject(c.dc, old);
    DeleteObject(wide);
}

TEST(Rectangles, OutlineWithPenFillWithBrushRightAndBottomExcluded) {
    Canvas c(7, 6);
    HBRUSH grey = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
    SelectObject(c.dc, grey);
    EXPECT_TRUE(Rectangle(c.dc, 1, 1, 6, 5));
    EXPECT_EQ(c.Picture(),
              ".......\n"
              ".#####.\n"
              ".#+++#.\n"
              ".#+++#.\n"
              ".#####.\n"
              ".......\n");
    EXPECT_EQ(c.At(2, 2), 0x00404040u);
    // A one-pixel-high rectangle is a rule: the separator's way of drawing a line.
    Canvas rule(6, 3);
    Rectangle(rule.dc, 1, 1, 5, 2);
    EXPECT_EQ(rule.Picture(), "......\n.####.\n......\n");
    // Without a pen the filled area is one pixel smaller each way; a null brush fills nothing.
    Canvas bare(5, 5);
    SelectObject(bare.dc, GetStockObject(NULL_PEN));
    SelectObject(bare.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(bare.dc, 1, 1, 4, 4);
    EXPECT_EQ(bare.Picture(), ".....\n.##..\n.##..\n.....\n.....\n");
    SelectObject(bare.dc, GetStockObject(BLACK_PEN));
    SelectObject(bare.dc, GetStockObject(NULL_BRUSH));
    Rectangle(bare.dc, 0, 0, 5, 5);
    EXPECT_EQ(bare.Picture(), "#####\n###.#\n###.#\n#...#\n#####\n");
}

TEST(FillRect, FillsExactlyItsRectangle) {
    struct Case {
        RECT rect;
        const char* picture;
    };
    const Case cases[] = {
        {{1, 1, 3, 2}, "....\n.##.\n....\n"},
        {{2, 0, 2, 3}, "....\n....\n....\n"},      // empty: no width
        {{3, 2, 1, 0}, "....\n....\n....\n"},      // inverted: empty, not swapped
        {{-5, -5, 100, 1}, "####\n....\n....\n"},  // cut to the surface
    };
    for (const Case& k : cases) {
        Canvas c(4, 3);
        EXPECT_EQ(FillRect(c.dc, &k.rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
        EXPECT_EQ(c.Picture(), k.picture);
    }
    Canvas c(2, 2);
    RECT all{0, 0, 2, 2};
    EXPECT_EQ(FillRect(c.dc, &all, nullptr), 0);
    // A system colour index + 1 stands for a brush of that colour.
    EXPECT_EQ(FillRect(c.dc, &all, reinterpret_cast<HBRUSH>(uintptr_t{COLOR_HIGHLIGHT + 1})), 1);
    EXPECT_EQ(c.At(1, 1), qv::PixelFromColor(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(c.At(1, 1), 0x00000080u);
    EXPECT_EQ(FillRect(c.dc, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
}

TEST(Clipping, OriginAndClipOfAWindowContext) {
    // A child window at (2, 1) of a 8 x 4 surface, allowed to draw only into (3, 1)-(6, 3).
    Canvas c(8, 4, {2, 1}, {3, 1, 6, 3});
    RECT everything{-100, -100, 100, 100};
    FillRect(c.dc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.Picture(), "........\n...###..\n...###..\n........\n");
    Canvas d(8, 4, {2, 1}, {0, 0, 8, 4});
    MoveToEx(d.dc, 0, 0, nullptr);
    LineTo(d.dc, 3, 0);
    EXPECT_EQ(d.Picture(), "........\n..###...\n........\n........\n");
}

TEST(BitBlt, CopiesBetweenContextsClippedToBothSides) {
    // Source: a memory bitmap 4 x 3 with a black 2 x 2 block at (1, 1).
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(mem, 4, 3);
    HGDIOBJ old = SelectObject(mem, bitmap);
    ASSERT_NE(old, nullptr);
    RECT all{0, 0, 4, 3};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT block{1, 1, 3, 3};
    FillRect(mem, &block, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    Canvas c(6, 4, {0, 0}, {0, 0, 5, 4});  // the last column is outside the clip
    RECT fill{0, 0, 6, 4};
    FillRect(c.dc, &fill, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    // Asking for more than the source has copies only what exists.
    EXPECT_TRUE(BitBlt(c.dc, 2, 0, 10, 10, mem, 0, 0, SRCCOPY));
    EXPECT_EQ(c.Picture(),
              "++....\n"
              "++.##.\n"
              "++.##.\n"
              "+++++.\n");
    // A negative source position copies from the source's pixel 0 on.
    Canvas d(3, 3);
    EXPECT_TRUE(BitBlt(d.dc, 0, 0, 3, 3, mem, -1, 0, SRCCOPY));
    EXPECT_EQ(d.Picture(), "...\n..#\n..#\n");
    EXPECT_FALSE(BitBlt(d.dc, 0, 0, 1, 1, mem, 0, 0, 0x00EE0086));  // an unsupported operation

    SelectObject(mem, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(mem));
}

TEST(BitBlt, OverlappingCopyWithinOneSurface) {
    Canvas c(5, 1);
    RECT first{0, 0, 2, 1};
    FillRect(c.dc, &first, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BitBlt(c.dc, 1, 0, 3, 1, c.dc, 0, 0, SRCCOPY);  // "##..." shifted right by one
    EXPECT_EQ(c.Picture(), "###..\n");  // not "####.", which a forward in-place copy gives
}

}  // namespace
