// Fonts and text: face resolution, sizes, strikes and smooth outlines, bold, fall-back glyphs,
// measuring against drawing, opaque bands and hostile font descriptions.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "gdi/objects.h"
#include "gdi_test_util.h"

using qv::test::Canvas;

namespace {

LOGFONTW Describe(const std::u16string& face, LONG height, BYTE quality = 0, LONG weight = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfQuality = quality;
    lf.lfCharSet = GB2312_CHARSET;
    for (size_t i = 0; i < face.size() && i < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = face[i];
    return lf;
}

std::string FamilyOf(HFONT font) {
    auto object = qv::gdi::GetObject(font);
    return object && object->font ? object->font->family : std::string();
}

// A font selected into a canvas, deleted with it.
struct TextCanvas : Canvas {
    HFONT font;
    TextCanvas(int w, int h, const LOGFONTW& lf) : Canvas(w, h), font(CreateFontIndirectW(&lf)) {
        SelectObject(dc, font);
    }
    ~TextCanvas() {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    int Width(const std::u16string& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    TEXTMETRICW Metrics() const {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        return tm;
    }
    int Draw(int x, int y, const std::u16string& text) {
        return ExtTextOutW(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()),
                           nullptr);
    }
    // Pixels that are neither white nor black, and pixels that are not white.
    int GreyPixels() const {
        int n = 0;
        for (uint32_t p : surface->pixels)
            n += p != 0 && p != 0x00FFFFFF;
        return n;
    }
    int InkPixels() const {
        int n = 0;
        for (uint32_t p : surface->pixels)
            n += p != 0x00FFFFFF;
        return n;
    }
    // The leftmost and one past the rightmost column with ink; {0, 0} when blank.
    std::pair<int, int> InkColumns() const {
        int first = -1, last = -1;
        for (int x = 0; x < surface->width; ++x)
            for (int y = 0; y < surface->height; ++y)
                if (At(x, y) != 0x00FFFFFF) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return first < 0 ? std::make_pair(0, 0) : std::make_pair(first, last + 1);
    }
};

TEST(FontResolution, SongNamesAndUnknownNamesGiveUMing) {
    for (const char16_t* name : {u"宋体", u"System", u"", u"No Such Face 12345"}) {
        LOGFONTW lf = Describe(name, -12);
        HFONT font = CreateFontIndirectW(&lf);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(FamilyOf(font).rfind("AR PL UMing", 0), 0u) << FamilyOf(font);
        DeleteObject(font);
    }
    // A face that is installed is used as such.
    LOGFONTW lf = Describe(u"WenQuanYi Micro Hei", -12);
    HFONT font = CreateFontIndirectW(&lf);
    EXPECT_EQ(FamilyOf(font), "WenQuanYi Micro Hei");
    DeleteObject(font);
    // The device's default font is the same Song face, 12 pixels.
    Canvas c(1, 1);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(c.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(FamilyOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))).rfind("AR PL UMing", 0),
              0u);
}

TEST(FontResolution, HeightsCharacterAndCell) {
    struct Case {
        LONG height;
        LONG tmHeight;   // the strike's ascent + descent at that size
        LONG ideograph;  // advance of 中
    };
    const Case cases[] = {
        {0, 13, 12},    // 0 means 12 pixels
        {-12, 13, 12},  // character height 12 (9 points at 96 dpi)
        {-16, 18, 16},  // 12 points
        {13, 13, 12},   // cell height 13 is the 12-pixel font
        {-11, 12, 11},
    };
    for (const Case& k : cases) {
        TextCanvas t(1, 1, Describe(u"宋体", k.height));
        EXPECT_EQ(t.Metrics().tmHeight, k.tmHeight) << k.height;
        EXPECT_EQ(t.Width(u"中"), k.ideograph) << k.height;
        SIZE size{};
        GetTextExtentPoint32W(t.dc, u"中", 1, &size);
        EXPECT_EQ(size.cy, k.tmHeight);
    }
    // 9 points as the program computes it: 9 * LOGPIXELSY / -72.
    Canvas c(1, 1);
    EXPECT_EQ(9 * GetDeviceCaps(c.dc, LOGPIXELSY) / -72, -12);
}

TEST(TextRendering, PlainQualityUsesTheOneBitStrikesSmoothQualityGreys) {
    const std::u16string text = u"汉字词典 abc";
    TextCanvas plain(120, 16, Describe(u"宋体", -12, DEFAULT_QUALITY));
    plain.Draw(0, 0, text);
    EXPECT_GT(plain.InkPixels(), 60);
    EXPECT_EQ(plain.GreyPixels(), 0);
    TextCanvas smooth(120, 16, Describe(u"宋体", -12, CLEARTYPE_COMPAT_QUALITY));
    smooth.Draw(0, 0, text);
    EXPECT_GT(smooth.GreyPixels(), 40);
    // Same advances either way, so layouts do not depend on the choice.
    EXPECT_EQ(plain.Width(text), smooth.Width(text));
}

TEST(TextRendering, BoldIsWiderAndDarker) {
    const std::u16string text = u"中文字典";
    for (BYTE quality : {BYTE{DEFAULT_QUALITY}, BYTE{CLEARTYPE_COMPAT_QUALITY}}) {
        TextCanvas regular(100, 16, Describe(u"宋体", -12, quality, FW_DONTCARE));
        TextCanvas bold(100, 16, Describe(u"宋体", -12, quality, FW_BOLD));
        regular.Draw(0, 0, text);
        bold.Draw(0, 0, text);
        EXPECT_GT(bold.Width(text), regular.Width(text)) << int{quality};
        EXPECT_GT(bold.InkPixels(), regular.InkPixels() * 5 / 4) << int{quality};
        EXPECT_EQ(bold.Metrics().tmWeight, FW_BOLD);
        EXPECT_EQ(regular.Metrics().tmHeight, bold.Metrics().tmHeight);
    }
}

TEST(TextRendering, MissingGlyphsComeFromTheFallbackFace) {
    // U+D55C (a Hangul syllable) is not in UMing but in WenQuanYi Micro Hei; U+2603 is in
    // neither and gets UMing's missing-glyph shape.
    TextCanvas hangul(20, 16, Describe(u"宋体", -12));
    hangul.Draw(0, 0, u"\uD55C");
    TextCanvas missing(20, 16, Describe(u"宋体", -12));
    missing.Draw(0, 0, u"\u2603");
    EXPECT_GT(hangul.InkPixels(), 15);
    EXPECT_NE(hangul.surface->pixels, missing.surface->pixels);
    EXPECT_EQ(hangul.Width(u"\uD55C"), 12);
    // The fall-back glyph is 1-bit too when the font is plain.
    EXPECT_EQ(hangul.GreyPixels(), 0);
}

TEST(TextMeasuring, FittingCountsAgreeWithDrawnWidths) {
    const std::u16string text = u"词典 dictionary\t中文\n字";
    TextCanvas t(300, 16, Describe(u"宋体", -12));
    const int n = static_cast<int>(text.size());
    std::vector<INT> partial(n);
    SIZE whole{};
    INT fit = -1;
    ASSERT_TRUE(GetTextExtentExPointW(t.dc, text.data(), n, 1 << 30, &fit, partial.data(), &whole));
    EXPECT_EQ(fit, n);
    EXPECT_EQ(whole.cx, partial[n - 1]);
    // Tab and line feed are glyphs like the rest: they take room.
    EXPECT_GT(partial[15] - partial[14], 0);  // the tab
    for (int max : {-1, 0, 5, 11, 12, 13, 40, 77, whole.cx - 1, whole.cx}) {
        SIZE size{};
        ASSERT_TRUE(GetTextExtentExPointW(t.dc, text.data(), n, max, &fit, nullptr, &size));
        EXPECT_EQ(size.cx, whole.cx) << "the size is that of the whole string";
        int expected = 0;
        while (expected < n && partial[expected] <= max)
            ++expected;
        EXPECT_EQ(fit, expected) << max;
        // What fits, drawn opaquely in another colour, covers exactly its measured width.
        Canvas band(300, 16);
        SelectObject(band.dc, t.font);
        SetBkColor(band.dc, RGB(255, 0, 0));
        ExtTextOutW(band.dc, 0, 0, 0, nullptr, text.data(), static_cast<UINT>(fit), nullptr);
        int painted = 0;
        while (painted < 300 && band.At(painted, 0) != 0x00FFFFFF)
            ++painted;
        EXPECT_EQ(painted, fit ? partial[fit - 1] : 0) << max;
        EXPECT_LE(painted, std::max(max, 0));
        SelectObject(band.dc, GetStockObject(SYSTEM_FONT));
    }
}

TEST(TextMeasuring, SurrogatePairsAreOneGlyphOnTheirFirstUnit) {
    TextCanvas t(60, 16, Describe(u"宋体", -12));
    const std::u16string pair = u"\U00020000a";  // a pair, then a letter
    INT partial[3] = {};
    SIZE size{};
    INT fit = 0;
    ASSERT_TRUE(GetTextExtentExPointW(t.dc, pair.data(), 3, 1000, &fit, partial, &size));
    EXPECT_GT(partial[0], 0);
    EXPECT_EQ(partial[1], partial[0]);
    EXPECT_EQ(partial[2] - partial[1], t.Width(u"a"));
    // A lone half is drawn as a glyph of its own.
    EXPECT_GT(t.Width(std::u16string(1, pair[1])), 0);
}

TEST(OpaqueText, EtoOpaqueFillsExactlyItsRectangle) {
    TextCanvas t(40, 20, Describe(u"宋体", -12));
    SetBkMode(t.dc, TRANSPARENT);
    SetBkColor(t.dc, RGB(0, 0, 128));
    SetTextColor(t.dc, RGB(255, 255, 255));
    RECT band{3, 2, 31, 17};
    ASSERT_TRUE(ExtTextOutW(t.dc, 3, 4, ETO_OPAQUE, &band, u"中文", 2, nullptr));
    int white = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = x >= 3 && x < 31 && y >= 2 && y < 17;
            uint32_t p = t.At(x, y);
            if (!inside) {
                ASSERT_EQ(p, 0x00FFFFFFu) << x << "," << y;
            } else {
                ASSERT_TRUE(p == 0x00000080u || p == 0x00FFFFFFu) << x << "," << y;
                white += p == 0x00FFFFFFu;
            }
        }
    EXPECT_GT(white, 20);  // the text itself
    // An inverted rectangle paints nothing; an empty text still fills its rectangle.
    TextCanvas u(10, 10, Describe(u"宋体", -12));
    RECT inverted{8, 0, 2, 10};
    ExtTextOutW(u.dc, 0, 0, ETO_OPAQUE, &inverted, u"", 0, nullptr);
    EXPECT_EQ(u.InkPixels(), 0);
    RECT box{1, 1, 3, 3};
    SetBkColor(u.dc, RGB(0, 0, 0));
    ExtTextOutW(u.dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    EXPECT_EQ(u.InkPixels(), 4);
}

TEST(OpaqueText, ModesAndClipping) {
    // OPAQUE mode fills the text's cells; TRANSPARENT touches only glyph pixels.
    TextCanvas opaque(30, 16, Describe(u"宋体", -12));
    SetBkColor(opaque.dc, RGB(0, 255, 0));
    opaque.Draw(1, 1, u"ab");
    int width = opaque.Width(u"ab");
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(opaque.At(x, 1) == 0x0000FF00u, x >= 1 && x < 1 + width) << x;
    EXPECT_EQ(opaque.At(1, 13), 0x0000FF00u);  // the cell is 13 high
    EXPECT_EQ(opaque.At(1, 14), 0x00FFFFFFu);
    TextCanvas clear(30, 16, Describe(u"宋体", -12));
    SetBkColor(clear.dc, RGB(0, 255, 0));
    SetBkMode(clear.dc, TRANSPARENT);
    clear.Draw(1, 1, u"ab");
    for (uint32_t p : clear.surface->pixels)
        EXPECT_NE(p, 0x0000FF00u);
    // ETO_CLIPPED keeps the glyphs inside the rectangle.
    TextCanvas clipped(40, 16, Describe(u"宋体", -12));
    RECT keep{0, 0, 7, 16};
    ExtTextOutW(clipped.dc, 0, 0, ETO_CLIPPED, &keep, u"中中中", 3, nullptr);
    EXPECT_GT(clipped.InkPixels(), 0);
    EXPECT_LE(clipped.InkColumns().second, 7);
}

TEST(TextAttributes, UnderlineAndStrikeOutSpanTheText) {
    LOGFONTW lf = Describe(u"宋体", -12);
    lf.lfUnderline = 1;
    TextCanvas under(40, 16, lf);
    SetBkMode(under.dc, TRANSPARENT);
    under.Draw(0, 0, u"  ");  // spaces: only the line is drawn
    int width = under.Width(u"  ");
    EXPECT_EQ(under.InkPixels(), width);
    EXPECT_EQ(under.Metrics().tmUnderlined, 1);
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 1;
    TextCanvas struck(40, 16, lf);
    SetBkMode(struck.dc, TRANSPARENT);
    struck.Draw(0, 0, u"  ");
    EXPECT_EQ(struck.InkPixels(), width);
}

TEST(HostileFonts, NoSizeOrNameBreaksText) {
    const LONG heights[] = {0, 1, -1, 2, INT_MIN, INT_MAX, -100000, 100000, -255, 300};
    std::u16string longName(LF_FACESIZE, u'\u00FF');  // not terminated within the array
    const std::u16string names[] = {
        u"", std::u16string(1, char16_t{0xD800}), u"???*", u"宋体", longName, u"System"};
    for (const std::u16string& name : names)
        for (LONG height : heights)
            for (BYTE quality : {BYTE{0}, BYTE{3}, BYTE{6}, BYTE{255}}) {
                LOGFONTW lf = Describe(name, height, quality, height == 2 ? 1000 : 0);
                lf.lfItalic = height == 1;
                TextCanvas t(40, 20, lf);
                ASSERT_NE(t.font, nullptr);
                TEXTMETRICW tm = t.Metrics();
                EXPECT_GE(tm.tmHeight, 1);
                EXPECT_LE(tm.tmHeight, 400);
                EXPECT_TRUE(t.Draw(-5, -3, u"中a\t\n\U00020000"));
                EXPECT_GE(t.Width(u"中"), 0);
            }
}

TEST(TextCalls, BadArgumentsAreRefused) {
    Canvas c(4, 4);
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32W(c.dc, nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(c.dc, u"a", -1, &size));
    EXPECT_TRUE(GetTextExtentPoint32W(c.dc, nullptr, 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 13);
    EXPECT_FALSE(ExtTextOutW(c.dc, 0, 0, 0, nullptr, nullptr, 2, nullptr));
    EXPECT_FALSE(GetTextMetricsW(c.dc, nullptr));
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

TEST(DrawText, PlacesOneLineInItsRectangle) {
    Canvas c(60, 30);
    SetBkMode(c.dc, TRANSPARENT);
    RECT calc{5, 5, 0, 0};
    EXPECT_EQ(DrawTextW(c.dc, u"中文", -1, &calc, DT_CALCRECT), 13);
    EXPECT_EQ(calc.right, 29);
    EXPECT_EQ(calc.bottom, 18);
    RECT r{0, 0, 60, 30};
    DrawTextW(c.dc, u"中文", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Ink lies within the centred 24 x 13 cell at (18, 8).
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (c.At(x, y) != 0x00FFFFFF) {
                EXPECT_GE(x, 18);
                EXPECT_LT(x, 42);
                EXPECT_GE(y, 8);
                EXPECT_LT(y, 21);
            }
}

}  // namespace
