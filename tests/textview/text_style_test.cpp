// Text styles: the font height from the point size, equality and copying, the font's lifetime,
// the line height measured once, and the entry style taken from the settings.
#include <gtest/gtest.h>

#include <climits>

#include "config/app_config.h"
#include "layout_canvas.h"

namespace {

using namespace textview_test;

// The expected height is points * dpi / -72, so 12 points at 96 dpi give 1152 / -72 = -16. A
// negative height asks GDI for a character height, a positive one for a cell height. The product
// needs more than 32 bits: 2000000000 points come to about -2666666666 and are held at INT32_MIN,
// while 1000000000 points give -1333333333, which still fits.
TEST(TextStyle, FontHeightFromPointsAndResolution) {
    struct Case {
        int32_t points;
        int dpi;
        LONG height;
    } cases[] = {
        {12, 96, -16},
        {10, 96, -13},  // 960 / -72, truncated toward zero
        {9, 96, -12},
        {12, 192, -32},
        {0, 96, 0},
        {-12, 96, 16},
        // FontSize may be edited by hand to anything: no overflow, held within LONG.
        {INT32_MAX, 96, INT32_MIN},
        {INT32_MIN, 96, INT32_MAX},
        {2000000000, 96, INT32_MIN},
        {1000000000, 96, -1333333333},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTextStyle::FontHeight(c.points, c.dpi), c.height) << c.points << "@" << c.dpi;
}

TEST(TextStyle, EqualityIgnoresClearTypeAndCopyCarriesIt) {
    CTextStyle a, b;
    FillStyle(a, 12);
    FillStyle(b, 12);
    b.clearType = 0;
    EXPECT_TRUE(a.Equals(b));
    b.bold = 1;
    EXPECT_FALSE(a.Equals(b));
    // Bold goes back to its old value first, so the next inequality can only come from the face
    // name.
    b.bold = 0;
    b.faceName[0] = u'X';
    EXPECT_FALSE(a.Equals(b));

    CTextStyle copy;
    // A marker value set before the copy: if CopyFrom touched the line height, the 5 would be
    // gone.
    copy.lineHeight = 5;
    copy.CopyFrom(b);
    EXPECT_TRUE(copy.Equals(b));
    EXPECT_EQ(copy.clearType, 0);
    EXPECT_EQ(copy.lineHeight, 5) << "derived state is not copied";
    EXPECT_EQ(copy.font, nullptr);
}

TEST(TextStyle, FontIsMadeAtTheFirstSelectAndDeletedOnce) {
    LayoutCanvas c;
    CTextStyle style;
    FillStyle(style, 12);
    EXPECT_EQ(style.DeleteFont(), 0) << "no font yet";
    HGDIOBJ previous = style.Select(c.dc);
    ASSERT_NE(style.font, nullptr);
    EXPECT_NE(previous, nullptr);
    HFONT made = style.font;
    style.Select(c.dc);
    EXPECT_EQ(style.font, made) << "selected again, not rebuilt";
    // A GDI object should not be deleted while a DC still holds it, so the font from before the
    // first Select goes back in first. The second Select's result is not kept, as by then the DC
    // held the style's own font.
    SelectObject(c.dc, previous);
    EXPECT_NE(style.DeleteFont(), 0);
    EXPECT_EQ(style.font, nullptr);
    EXPECT_EQ(style.DeleteFont(), 0);
}

TEST(TextStyle, LineHeightIsMeasuredOnceAndKept) {
    LayoutCanvas c;
    CTextStyle* small = c.AddStyle(9);
    CTextStyle* large = c.AddStyle(16);
    const int32_t smallHeight = c.MeasuredHeight(small);
    const int32_t largeHeight = c.MeasuredHeight(large);
    ASSERT_NE(smallHeight, largeHeight);

    HGDIOBJ previous = small->Select(c.dc);
    EXPECT_EQ(small->GetLineHeight(c.dc), smallHeight);
    // With the large font in the DC, a fresh measurement for the small style would see the wrong
    // font. Getting smallHeight again therefore shows the stored value, and the ASSERT_NE above
    // makes sure the two heights can be told apart.
    large->Select(c.dc);
    EXPECT_EQ(small->GetLineHeight(c.dc), smallHeight) << "kept, not measured again";
    EXPECT_EQ(large->GetLineHeight(c.dc), largeHeight);
    SelectObject(c.dc, previous);
}

TEST(TextStyle, EntryStyleFromTheSettings) {
    CAppConfig config;
    config.FontName = u"文泉驿微米黑";
    config.FontSize = 15;
    config.ClearType = false;
    config.FontCharset = 0;
    CTextStyle style;
    style.LoadFromSettings(config);
    EXPECT_EQ(std::u16string(style.faceName), u"文泉驿微米黑");
    EXPECT_EQ(style.pointSize, 15);
    EXPECT_EQ(style.clearType, 0);
    EXPECT_EQ(style.charSet, 0);
    EXPECT_EQ(style.bold, 0);
    EXPECT_EQ(style.backColor, 0xFFFFFFu);
    EXPECT_EQ(style.textColor, 0u);

    // A longer name is cut to 31 units; the setting keeps its whole text.
    const std::u16string longName(40, u'字');
    config.FontName = longName;
    style.LoadFromSettings(config);
    EXPECT_EQ(std::u16string(style.faceName), longName.substr(0, 31));
    EXPECT_EQ(config.FontName, longName);

    // The same style is loaded again, so an empty name must also clear the 31 units left by the
    // load before.
    config.FontName.clear();
    style.LoadFromSettings(config);
    EXPECT_EQ(std::u16string(style.faceName), u"");
}

TEST(TextStyle, HugeSizesStillGiveAFontAndALineHeight) {
    LayoutCanvas c;
    // The two extremes cover both signs of the font height, each held at a limit of LONG.
    for (int32_t size : {INT32_MAX, INT32_MIN, 100000}) {
        CTextStyle style;
        FillStyle(style, size);
        HGDIOBJ previous = style.Select(c.dc);
        EXPECT_NE(style.font, nullptr) << size;
        EXPECT_GT(style.GetLineHeight(c.dc), 0) << size;
        // Restored on each pass before the style goes out of scope, so the DC does not keep its
        // font into the next one.
        SelectObject(c.dc, previous);
    }
}

}  // namespace
