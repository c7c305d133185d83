// A result row: which line of an entry gives its sense, and what it draws where: the title,
// the pinyin in its tones' colours, the sense cut with "…" at the row's end or at the name
// column, the highlight of a selected row.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gdi/surface.h"
#include "results/result_row.h"
#include "test_files.h"
#include "ui/tone_colors.h"

namespace {

using qvtest::GbkFromUtf8;

TEST(ResultRow, TheGlossIsTheFirstSense) {
    struct Case {
        const char* text;
        const char* gloss;
    };
    const Case cases[] = {
        {"háo\r\nto howl (like a wolf)", "to howl (like a wolf)"},
        {"hào\r\n繁体：號\r\n1. (literary) to call out\r\n2. bugle", "(literary) to call out"},
        {"Zhāng\r\n繁体：張\r\nsurname Zhang", "surname Zhang"},
        {"zhong1 guo2\r\nChina", "China"},
        // Without a pinyin line: the first line, numbers and all.
        {"a word list's text\r\nmore", "a word list's text"},
        {"1. first\r\n2. second", "1. first"},
        {"\r\n\r\nafter empty lines", "after empty lines"},
        {"tab\there", "tab here"},
        {"hǎo", ""},  // pinyin alone
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qvtest::Utf8FromUtf16(GlossOf(GbkFromUtf8(c.text))), c.gloss);
    }
    // Only its start: enough for any row.
    const std::u16string gloss = GlossOf("hao3\r\n" + std::string(1000, 'x'));
    EXPECT_EQ(gloss, std::u16string(kGlossUnits, u'x'));
    // A double-byte character is never cut in half.
    const std::u16string wide = GlossOf("x" + qvtest::Gbk(std::u16string(200, u'中')));
    EXPECT_EQ(wide.size(), kGlossUnits);
    EXPECT_EQ(wide.find(u'\uFFFD'), std::u16string::npos);
}

// A row of the list's height on a white surface, drawn with the default font.
class RowCanvas {
  public:
    static constexpr int kWidth = 228;  // the list less its scroll bar
    static constexpr int kHeight = 16;
    RowCanvas()
        : surface(std::make_shared<qv::Surface>(kWidth, kHeight, 0xFFFFFF)),
          dc(qv::CreateSurfaceDC(surface, {0, 0}, {0, 0, kWidth, kHeight})) {}
    ~RowCanvas() { qv::DestroySurfaceDC(dc); }

    void Draw(const ResultRowText& text, std::u16string_view name, bool selected,
              ResultRowLook look) {
        DrawResultRow(dc, RECT{0, 0, kWidth, kHeight}, text, name, selected, look);
    }
    int Width(std::u16string_view text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // How many pixels of columns [from, to) have `color`.
    int Count(uint32_t color, int from = 0, int to = kWidth) const {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = from; x < to; ++x)
                n += surface->At(x, y) == color;
        return n;
    }
    // The rightmost column with a pixel of neither `background` colour, or -1.
    int LastInk(uint32_t background) const {
        for (int x = kWidth - 1; x >= 0; --x)
            for (int y = 0; y < kHeight; ++y)
                if (surface->At(x, y) != background)
                    return x;
        return -1;
    }

    std::shared_ptr<qv::Surface> surface;
    HDC dc;
};

ResultRowText HaoRow(std::u16string gloss = u"good") {
    ResultRowText row;
    row.title.assign(1, u'好');  // (GCC 12 warns wrongly of an assignment from a literal)
    const std::string line = GbkFromUtf8("hǎo zhōng");
    row.pinyin = MarkedPinyinLine(line.data(), line.data() + line.size(), &row.runs);
    row.gloss = std::move(gloss);
    return row;
}

TEST(ResultRow, DrawsTheTitleThenThePinyinInItsTonesThenTheSense) {
    RowCanvas canvas;
    canvas.Draw(HaoRow(), u"", false, {});
    const int title = 2 + canvas.Width(u"好");
    EXPECT_GT(canvas.Count(0x000000, 0, title), 10);  // the title in black
    // hǎo in the third tone's green, zhōng in the first's red, both right of the title.
    const uint32_t third = qv::PixelFromColor(ToneColor(3));
    const uint32_t first = qv::PixelFromColor(ToneColor(1));
    EXPECT_EQ(canvas.Count(third, 0, title), 0);
    EXPECT_GT(canvas.Count(third, title, title + 6 + canvas.Width(u"hǎo")), 5);
    EXPECT_GT(canvas.Count(first), 5);
    // The sense after them, in its own grey.
    EXPECT_GT(canvas.Count(qv::PixelFromColor(RGB(0x48, 0x48, 0x48)),
                           title + 12 + canvas.Width(u"hǎo zhōng")),
              5);

    // Without tone colours the pinyin has one colour.
    RowCanvas plain;
    plain.Draw(HaoRow(), u"", false, ResultRowLook{false, false});
    EXPECT_EQ(plain.Count(third), 0);
    EXPECT_EQ(plain.Count(first), 0);
    EXPECT_GT(plain.Count(qv::PixelFromColor(RGB(0x60, 0x60, 0x60))), 10);
}

TEST(ResultRow, ALongSenseIsCutAtTheRowOrTheNameColumn) {
    const std::u16string longGloss(100, u'w');
    RowCanvas alone;
    alone.Draw(HaoRow(longGloss), u"CC-CEDICT (CC BY-SA 4.0)", false, {});
    // One dictionary: the row's whole width is the entry's, and the cut ends it with "…".
    const int last = alone.LastInk(0xFFFFFF);
    EXPECT_GT(last, RowCanvas::kWidth - 16);
    EXPECT_LT(last, RowCanvas::kWidth - 1);
    EXPECT_EQ(alone.Count(qv::PixelFromColor(RGB(0x80, 0x80, 0x80))), 0);  // no name

    RowCanvas named;
    named.Draw(HaoRow(longGloss), u"CC-CEDICT (CC BY-SA 4.0)", false, ResultRowLook{true, true});
    const int column = RowCanvas::kWidth - kRowNameWidth;
    // The name in its column, wholly left of the row's end (the scroll bar lies beyond it).
    const uint32_t name = qv::PixelFromColor(RGB(0x80, 0x80, 0x80));
    EXPECT_GT(named.Count(name, column, RowCanvas::kWidth - 1), 10);
    EXPECT_EQ(named.Count(name, 0, column), 0);
    // The sense stops before the column.
    const uint32_t gloss = qv::PixelFromColor(RGB(0x48, 0x48, 0x48));
    EXPECT_GT(named.Count(gloss, 0, column - 2), 10);
    EXPECT_EQ(named.Count(gloss, column - 2, RowCanvas::kWidth), 0);
    EXPECT_LE(named.LastInk(0xFFFFFF), RowCanvas::kWidth - 2);
}

TEST(ResultRow, ASelectedRowIsTheHighlightWithItsTextOnly) {
    RowCanvas canvas;
    canvas.Draw(HaoRow(), u"dict", true, ResultRowLook{true, true});
    const uint32_t navy = qv::PixelFromColor(GetSysColor(COLOR_HIGHLIGHT));
    const uint32_t white = qv::PixelFromColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(canvas.surface->At(0, 0), navy);
    EXPECT_EQ(canvas.surface->At(RowCanvas::kWidth - 1, RowCanvas::kHeight - 1), navy);
    EXPECT_GT(canvas.Count(white), 30);
    EXPECT_EQ(canvas.Count(navy) + canvas.Count(white),
              RowCanvas::kWidth * RowCanvas::kHeight);  // no tone colour, nothing else
}

TEST(ResultRow, ALongTitleIsCutAndNothingFollowsIt) {
    RowCanvas canvas;
    ResultRowText row = HaoRow();
    row.title = std::u16string(40, u'中');
    canvas.Draw(row, u"", false, {});
    EXPECT_EQ(canvas.Count(qv::PixelFromColor(ToneColor(3))), 0);
    EXPECT_GT(canvas.LastInk(0xFFFFFF), RowCanvas::kWidth - 16);
}

}  // namespace
