// Paragraph layout, drawing and collecting, on a memory surface: line pitches, separators,
// broken lines, the highlight's three segments and the text a selection copies.
#include <gtest/gtest.h>

#include "layout_canvas.h"

namespace {

using namespace textview_test;

// Whether column x of the run's line shows the highlight (its text, drawn in the highlight's
// text colour, never covers a whole column).
bool Lit(const LayoutCanvas& c, int x, const CTextRun& run) {
    for (int y = run.y; y < run.Bottom(); ++y)
        if (c.At(x, y) == HighlightPixel())
            return true;
    return false;
}

TEST(TextLayout, ParagraphTopsKeepTwoPixelGapsAndBlankLinesTakeTwoPitches) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    const int32_t h = c.MeasuredHeight(style);
    ASSERT_GT(h, 0);

    c.Text(style, u"甲");
    LayoutPen pen = c.Layout(240);
    EXPECT_EQ(c.paragraphs[0]->top, 0);
    EXPECT_EQ(c.paragraphs[0]->extent, h);
    EXPECT_EQ(c.paragraphs[0]->lineHeight, h);
    EXPECT_EQ(c.docHeight, h);
    EXPECT_EQ(pen.x, c.Width(style, u"甲"));

    c.Text(style, u"");
    c.Text(style, u"乙");
    c.Layout(240);
    EXPECT_EQ(c.paragraphs[0]->top, 0);
    EXPECT_EQ(c.paragraphs[1]->top, h + 2);
    EXPECT_EQ(c.paragraphs[1]->extent, 2 * h + 2);  // the blank line and the gap after it
    EXPECT_EQ(c.paragraphs[2]->top, 3 * (h + 2));
    EXPECT_EQ(c.docHeight, 3 * (h + 2) + h);
    // Each layout rebuilds the runs: one per line.
    for (auto& p : c.paragraphs)
        EXPECT_EQ(p->runs.size(), 1u);
    EXPECT_EQ(c.paragraphs[1]->runs[0]->length, 0);
    EXPECT_EQ(c.paragraphs[1]->runs[0]->text, nullptr);
}

TEST(TextLayout, LineIsAsTallAsItsTallestStyleAndTextSitsOnItsBottom) {
    LayoutCanvas c;
    CTextStyle* small = c.AddStyle(9);
    CTextStyle* large = c.AddStyle(16);
    const int32_t hs = c.MeasuredHeight(small);
    const int32_t hl = c.MeasuredHeight(large);
    ASSERT_LT(hs, hl);
    c.Text(small, u"甲甲");
    c.Text(large, u"乙");
    c.Layout(240);
    // The larger paragraph raised the line before it to its own height before moving on.
    const CTextRun& first = *c.paragraphs[0]->runs[0];
    EXPECT_EQ(*first.slot, hl);
    EXPECT_EQ(c.paragraphs[0]->extent, hs) << "extent is taken before the slot is raised";
    EXPECT_EQ(c.paragraphs[1]->top, hl + 2);

    c.Draw({0, 0}, {0, 0});
    // The small text is drawn at the bottom of the tall line: nothing above hl - hs.
    EXPECT_TRUE(c.RowsBlank(0, hl - hs));
    EXPECT_FALSE(c.RowsBlank(hl - hs, hl));
}

TEST(TextLayout, SeparatorBandFollowsTheLineAndHoldsItsRule) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    const int32_t h = c.MeasuredHeight(style);
    ASSERT_GE(h, 10);
    c.Text(style, u"【甲】");
    CTextParagraph& separator = c.Separator();
    CTextParagraph& text = c.Text(style, u"乙");
    c.Layout(240);
    EXPECT_EQ(separator.top, h);
    EXPECT_EQ(separator.extent, 10);
    EXPECT_EQ(separator.width, 240);
    EXPECT_EQ(text.top, 2 * h + 2);
    // The title's line got its height back from the paragraph after the separator.
    EXPECT_EQ(*c.paragraphs[0]->runs[0]->slot, h);

    const int rule = h + 5;
    c.Draw({0, 0}, {0, 0});
    for (int y = h; y < h + 10; ++y) {
        if (y == rule)
            continue;
        EXPECT_EQ(c.CountInRow(y, 0, 240, kWhitePixel), 240) << "band row " << y;
    }
    EXPECT_EQ(c.At(3, rule), kWhitePixel);
    EXPECT_EQ(c.CountInRow(rule, 4, 236, kBlackPixel), 232);
    EXPECT_EQ(c.At(236, rule), kWhitePixel);

    // Selected: the band in the highlight colour and the rule in the highlight's text colour.
    c.Draw({0, -1}, {240, c.docHeight + 1});
    for (int y = h; y < h + 10; ++y) {
        if (y == rule)
            continue;
        EXPECT_EQ(c.CountInRow(y, 0, 240, HighlightPixel()), 240) << "band row " << y;
    }
    EXPECT_EQ(c.At(3, rule), HighlightPixel());
    EXPECT_EQ(c.CountInRow(rule, 4, 236, HighlightTextPixel()), 232);
    EXPECT_EQ(c.At(236, rule), HighlightPixel());
}

TEST(TextLayout, SeparatorIsSelectedUnlessBothPointsLieOnOneSideOfIt) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    c.Text(style, u"甲");
    CTextParagraph& separator = c.Separator();
    c.Text(style, u"乙");
    c.Layout(240);
    const int32_t top = separator.top, bottom = separator.top + separator.extent;
    const std::u16string hyphens = u"-----------------------------------\r\n";
    struct Case {
        POINT a, b;
        bool selected;
    } cases[] = {
        {{0, top - 2}, {5, top - 1}, false},    {{0, bottom + 1}, {5, bottom + 2}, false},
        {{0, top - 1}, {5, top}, true},         {{0, bottom}, {5, bottom + 3}, true},
        {{100, top + 3}, {100, top + 3}, true},  // an empty selection is not tested for
    };
    for (const Case& k : cases) {
        c.Draw(k.a, k.b);
        EXPECT_EQ(c.At(0, top + 1), k.selected ? HighlightPixel() : kWhitePixel)
            << k.a.y << ".." << k.b.y;
        std::u16string collected;
        separator.CollectSelection(c.dc, k.a, k.b, collected);
        EXPECT_EQ(collected, k.selected ? hyphens : u"") << k.a.y << ".." << k.b.y;
    }
}

TEST(TextLayout, BrokenLineIsHighlightedToTheLayoutWidthAndTheLastOnlyOverItsText) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    const std::u16string text(40, u'中');
    CTextParagraph& p = c.Text(style, text);
    c.Layout(228);
    ASSERT_GE(p.runs.size(), 2u);
    const int32_t unit = c.Width(style, u"中");
    const CTextRun& first = *p.runs.front();
    const CTextRun& last = *p.runs.back();
    EXPECT_EQ(first.width, 228);
    EXPECT_EQ(first.length, 228 / unit);
    EXPECT_EQ(last.width, last.length * unit);
    int32_t total = 0;
    for (auto& run : p.runs)
        total += run->length;
    EXPECT_EQ(total, 40);

    c.Draw({0, -1}, {228, c.docHeight + 1});
    EXPECT_TRUE(Lit(c, 227, first));
    EXPECT_FALSE(Lit(c, 228, first));
    EXPECT_TRUE(Lit(c, last.width - 1, last));
    EXPECT_FALSE(Lit(c, last.width, last));
    // The highlight covers the line from its top to its bottom, and the gap stays white.
    EXPECT_EQ(c.At(0, first.y), HighlightPixel());
    EXPECT_EQ(c.At(0, first.Bottom() - 1), HighlightPixel());
    EXPECT_EQ(c.At(0, first.Bottom()), kWhitePixel);
    // Wrapped lines of one paragraph are copied without a break between them.
    EXPECT_EQ(c.Collect({0, -1}, {228, c.docHeight + 1}), u"\r\n" + text);
}

TEST(TextLayout, SelectionFromARunsLeftEdge) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    const std::u16string text(20, u'中');
    CTextParagraph& p = c.Text(style, text);
    c.Layout(228);
    ASSERT_EQ(p.runs.size(), 2u);
    const CTextRun& line0 = *p.runs[0];
    const CTextRun& line1 = *p.runs[1];
    const int32_t unit = c.Width(style, u"中");

    // Ending on the same line: from the first character up to the end point.
    POINT start{0, line0.y + 1}, end{3 * unit + 2, line0.y + 3};
    RunSelection sel = line0.GetSelection(c.dc, start, end);
    EXPECT_EQ(sel.startIndex, -1);
    EXPECT_EQ(sel.endIndex, 3);
    EXPECT_EQ(sel.endOffset, 3 * unit);
    c.Draw(start, end);
    EXPECT_TRUE(Lit(c, 0, line0));
    EXPECT_TRUE(Lit(c, 3 * unit - 1, line0));
    EXPECT_FALSE(Lit(c, 3 * unit, line0));
    EXPECT_EQ(c.Collect(start, end), u"\r\n" + text.substr(0, 3));

    // Ending on the next line: the whole first line, then the next up to the end point.
    end = {2 * unit + 5, line1.y + 2};
    sel = line0.GetSelection(c.dc, start, end);
    EXPECT_EQ(sel.startIndex, 0);
    EXPECT_EQ(sel.endIndex, line0.length);
    c.Draw(start, end);
    EXPECT_TRUE(Lit(c, 0, line0));
    EXPECT_TRUE(Lit(c, 227, line0));
    EXPECT_TRUE(Lit(c, 2 * unit - 1, line1));
    EXPECT_FALSE(Lit(c, 2 * unit, line1));
    EXPECT_EQ(c.Collect(start, end),
              u"\r\n" + text.substr(0, static_cast<size_t>(line0.length) + 2));
}

TEST(TextLayout, SelectionStartingRightOfARunLeavesThatRunOut) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    CTextParagraph& a = c.Text(style, u"甲乙");
    CTextParagraph& b = c.Text(style, u"丙丁");
    CTextParagraph& d = c.Text(style, u"戊己");
    c.Layout(240);
    const int32_t unit = c.Width(style, u"甲");
    const CTextRun& runA = *a.runs[0];
    const CTextRun& runD = *d.runs[0];
    POINT start{runA.width + 20, runA.y + 2};
    POINT end{unit + 3, runD.y + 2};
    EXPECT_EQ(runA.GetSelection(c.dc, start, end).startIndex, -1);
    EXPECT_EQ(runA.GetSelection(c.dc, start, end).endIndex, -1);
    c.Draw(start, end);
    for (int x = 0; x < 240; ++x)
        ASSERT_FALSE(Lit(c, x, runA)) << x;
    EXPECT_TRUE(Lit(c, 2 * unit - 1, *b.runs[0]));
    EXPECT_TRUE(Lit(c, unit - 1, runD));
    EXPECT_FALSE(Lit(c, unit, runD));
    EXPECT_EQ(c.Collect(start, end), u"\r\n丙丁\r\n戊");
}

TEST(TextLayout, SelectionEndingOnALinesLowerEdge) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    CTextParagraph& a = c.Text(style, u"甲乙丙");
    c.Text(style, u"丁戊");
    c.Layout(240);
    const CTextRun& run = *a.runs[0];
    const int32_t unit = c.Width(style, u"甲");
    const POINT above{unit + 1, -1};

    // On the lower edge the end counts as below the line: all of it.
    POINT edge{unit + 1, run.Bottom()};
    RunSelection sel = run.GetSelection(c.dc, above, edge);
    EXPECT_EQ(sel.startIndex, 0);
    EXPECT_EQ(sel.endIndex, 3);
    c.Draw(above, edge);
    EXPECT_TRUE(Lit(c, 3 * unit - 1, run));
    EXPECT_EQ(c.Collect(above, edge), u"\r\n甲乙丙");

    // One row higher it is on the line: up to the end point.
    POINT inside{unit + 1, run.Bottom() - 1};
    c.Draw(above, inside);
    EXPECT_TRUE(Lit(c, unit - 1, run));
    EXPECT_FALSE(Lit(c, unit, run));
    EXPECT_EQ(c.Collect(above, inside), u"\r\n甲");

    // A start on the lower edge counts as on the line: right of its text, so it is left out.
    POINT start{3 * unit + 4, run.Bottom()};
    POINT below{5, run.Bottom() + 30};
    EXPECT_EQ(run.GetSelection(c.dc, start, below).startIndex, -1);
    EXPECT_EQ(run.GetSelection(c.dc, start, below).endIndex, -1);
}

TEST(TextLayout, SelectionEndingRightOfTheTextReachesThePointer) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    CTextParagraph& a = c.Text(style, u"甲乙");
    c.Layout(240);
    const CTextRun& run = *a.runs[0];
    POINT start{0, -1}, end{150, run.y + 3};
    RunSelection sel = run.GetSelection(c.dc, start, end);
    EXPECT_EQ(sel.startIndex, -1);
    EXPECT_EQ(sel.endIndex, 2);
    EXPECT_EQ(sel.endOffset, 150);
    c.Draw(start, end);
    EXPECT_TRUE(Lit(c, 149, run));
    EXPECT_FALSE(Lit(c, 150, run));
    EXPECT_EQ(c.Collect(start, end), u"\r\n甲乙");
}

TEST(TextLayout, PointsOnOneLineWithTheLaterOneLeftSelectBetweenThem) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    CTextParagraph& a = c.Text(style, u"甲乙丙丁戊");
    c.Layout(240);
    const CTextRun& run = *a.runs[0];
    const int32_t unit = c.Width(style, u"甲");
    // The later point (by y) lies left of the earlier one, both on the line.
    POINT reversedStart{3 * unit + 2, run.y + 1}, reversedEnd{unit + 2, run.y + 5};
    POINT orderedStart{unit + 2, run.y + 1}, orderedEnd{3 * unit + 2, run.y + 5};
    RunSelection reversed = run.GetSelection(c.dc, reversedStart, reversedEnd);
    RunSelection ordered = run.GetSelection(c.dc, orderedStart, orderedEnd);
    EXPECT_EQ(reversed.startIndex, 1);
    EXPECT_EQ(reversed.startOffset, unit);
    EXPECT_EQ(reversed.endIndex, 3);
    EXPECT_EQ(reversed.endOffset, 3 * unit);
    EXPECT_EQ(ordered.startIndex, reversed.startIndex);
    EXPECT_EQ(ordered.endIndex, reversed.endIndex);

    c.Draw(reversedStart, reversedEnd);
    const std::vector<uint32_t> reversedPixels = c.surface->pixels;
    EXPECT_FALSE(Lit(c, unit - 1, run));
    EXPECT_TRUE(Lit(c, unit, run));
    EXPECT_TRUE(Lit(c, 3 * unit - 1, run));
    EXPECT_FALSE(Lit(c, 3 * unit, run));
    c.Draw(orderedStart, orderedEnd);
    EXPECT_TRUE(reversedPixels == c.surface->pixels) << "drawn alike";
    EXPECT_EQ(c.Collect(reversedStart, reversedEnd), u"乙丙");
    EXPECT_EQ(c.Collect(orderedStart, orderedEnd), u"乙丙");
}

TEST(TextLayout, EmptyParagraphDrawsNothingButCopiesALineBreak) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    c.Text(style, u"甲");
    CTextParagraph& blank = c.Text(style, u"");
    c.Text(style, u"乙");
    c.Layout(240);
    const POINT all0{0, -1}, all1{240, c.docHeight + 1};
    c.Draw(all0, all1);
    const CTextRun& blankRun = *blank.runs[0];
    EXPECT_TRUE(c.RowsBlank(blankRun.y, blankRun.Bottom()));
    EXPECT_EQ(c.Collect(all0, all1), u"\r\n甲\r\n\r\n乙");
}

TEST(TextLayout, EmptySelectionHighlightsAndCopiesNothing) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    c.Text(style, u"甲乙");
    c.Separator();
    c.Text(style, u"丙");
    c.Layout(240);
    c.Draw({0, 0}, {0, 0});
    for (uint32_t pixel : c.surface->pixels)
        ASSERT_NE(pixel, HighlightPixel());
    EXPECT_EQ(c.Collect({0, 0}, {0, 0}), u"");
}

TEST(TextLayout, CharacterWiderThanTheLineTakesALineOfItsOwn) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    const int32_t unit = c.Width(style, u"中");
    ASSERT_GT(unit, 8);
    CTextParagraph& p = c.Text(style, u"中文字");
    LayoutPen pen = c.Layout(8);
    ASSERT_EQ(p.runs.size(), 3u);
    for (auto& run : p.runs)
        EXPECT_EQ(run->length, 1);
    // As if the unit had fitted: a broken line reaches the layout width, the last line is
    // as wide as its character.
    EXPECT_EQ(p.runs[0]->width, 8);
    EXPECT_EQ(p.runs[1]->width, 8);
    EXPECT_EQ(p.runs[2]->width, unit);
    EXPECT_EQ(pen.x, unit);
    const int32_t h = c.MeasuredHeight(style);
    EXPECT_EQ(p.extent, 3 * h + 2 * 2);

    // A window narrower than nothing at all still ends.
    CTextParagraph& q = c.Text(style, u"中文");
    c.Layout(0);
    EXPECT_EQ(q.runs.size(), 2u);
}

TEST(TextLayout, LongParagraphLinesTakeAllThatFitsAndNoMore) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    std::u16string text;
    for (int i = 0; i < 700; ++i)
        text += i % 3 ? u'中' : static_cast<char16_t>(u'a' + i % 26);
    CTextParagraph& p = c.Text(style, text);
    c.Layout(228);
    ASSERT_GT(p.runs.size(), 20u);
    size_t at = 0;
    for (size_t i = 0; i < p.runs.size(); ++i) {
        const CTextRun& run = *p.runs[i];
        ASSERT_EQ(run.text, p.text.data() + at) << i;
        const std::u16string line = text.substr(at, static_cast<size_t>(run.length));
        EXPECT_LE(c.Width(style, line), 228) << i;
        if (i + 1 < p.runs.size()) {
            // One more character would not have fitted.
            EXPECT_GT(c.Width(style, text.substr(at, line.size() + 1)), 228) << i;
            EXPECT_EQ(run.width, 228) << i;
        } else {
            EXPECT_EQ(run.width, c.Width(style, line));
        }
        at += line.size();
    }
    EXPECT_EQ(at, text.size());

    // All of it on one line of a wide enough layout, as wide as its characters.
    c.Layout(1 << 20);
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0]->length, 700);
    EXPECT_EQ(p.runs[0]->width, c.Width(style, text));
}

}  // namespace
