// Where the text display breaks its lines: English words kept whole, breaks after spaces,
// hyphens and slashes, Chinese broken anywhere but punctuation kept with its neighbour; and
// what selecting and copying across such breaks gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_canvas.h"

namespace {

using namespace textview_test;

// The lines of a paragraph as laid out.
std::vector<std::u16string> Lines(const CTextParagraph& p) {
    std::vector<std::u16string> lines;
    for (const auto& run : p.runs)
        lines.emplace_back(run->text ? run->text : u"", static_cast<size_t>(run->length));
    return lines;
}

TEST(TextBreaks, LinesBreakAfterWordsSpacesHyphensAndBetweenChineseNeverBeforeClosingMarks) {
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string widthOf;  // the layout width is this text's width
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"a long English sense",
         u"to blow the trumpet and the horn",
         u"to blow the trum",
         {u"to blow the ", u"trumpet and the ", u"horn"}},
        {"a word longer than the line", u"a abcdefghij", u"abcd", {u"a ", u"abcd", u"efgh", u"ij"}},
        {"a hyphen and a slash", u"t-shirt and/or", u"t-shi", {u"t-", u"shirt ", u"and/", u"or"}},
        {"accented letters and tone digits are letters",
         u"nǚ rén lü4 xi'an",
         u"nǚ ré",
         {u"nǚ ", u"rén ", u"lü4 ", u"xi'an"}},
        {"、 never begins a line", u"中文、英文", u"中文", {u"中", u"文、", u"英文"}},
        {"” never begins a line, “ never ends one",
         u"他说“好”了",
         u"他说“好",
         {u"他说", u"“好”了"}},
        {"（ never ends a line", u"英文（中文）", u"英文（", {u"英文", u"（中", u"文）"}},
        {"ASCII punctuation holds to its word",
         u"(dialect) OK, all right",
         u"(dialect) O",
         {u"(dialect) ", u"OK, all ", u"right"}},
        {"spaces at a break stay with the line",
         u"hello   world",
         u"hello w",
         {u"hello   ", u"world"}},
        {"a mixed line breaks between Chinese and a word, not inside it",
         u"卡拉OK歌厅",
         u"卡拉O",
         {u"卡拉", u"OK歌", u"厅"}},
        {"a surrogate pair is one character", u"𠀀𠀁𠀂", u"𠀀", {u"𠀀", u"𠀁", u"𠀂"}},
    };
    for (const Case& k : cases) {
        LayoutCanvas c;
        CTextStyle* style = c.AddStyle(12);
        const int32_t width = c.Width(style, k.widthOf) + 1;
        CTextParagraph& p = c.Text(style, k.text);
        c.Layout(width);
        EXPECT_EQ(Lines(p), k.lines) << k.what;
        std::u16string joined;
        for (size_t i = 0; i < p.runs.size(); ++i) {
            const CTextRun& run = *p.runs[i];
            std::u16string line(run.text, static_cast<size_t>(run.length));
            joined += line;
            // What shows of a line fits it; a broken line reaches the layout width.
            std::u16string shown = line.substr(0, line.find_last_not_of(u' ') + 1);
            EXPECT_LE(c.Width(style, shown), width) << k.what << ", line " << i;
            if (i + 1 < p.runs.size()) {
                EXPECT_EQ(run.width, width) << k.what << ", line " << i;
            }
        }
        EXPECT_EQ(joined, k.text) << k.what;
    }
}

TEST(TextBreaks, AWordTooLongForTheLineIsBrokenByCharacterButNeverInsideAPair) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    CTextParagraph& p = c.Text(style, u"𠀀𠀁");
    c.Layout(0);  // nothing fits at all: one character a line
    EXPECT_EQ(Lines(p), (std::vector<std::u16string>{u"𠀀", u"𠀁"}));
    CTextParagraph& q = c.Text(style, u"trumpet");
    c.Layout(c.Width(style, u"tru") + 1);
    EXPECT_EQ(Lines(q), (std::vector<std::u16string>{u"tru", u"mpe", u"t"}));
}

TEST(TextBreaks, AWordThatDoesNotFitAfterTextOnTheLineStartsTheNext) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    c.Text(style, u"ab");
    CTextParagraph& rest = c.Text(style, u"trumpet");
    rest.SetText(false, style, u"trumpet");  // goes on after "ab"
    const int32_t width = c.Width(style, u"abtrumpet") - 1;
    c.Layout(width);
    ASSERT_EQ(rest.runs.size(), 2u);
    // Nothing of it on the first line, which keeps the rest of the width; all on the next.
    EXPECT_EQ(rest.runs[0]->x, c.Width(style, u"ab"));
    EXPECT_EQ(rest.runs[0]->length, 0);
    EXPECT_EQ(rest.runs[0]->width, width - c.Width(style, u"ab"));
    EXPECT_EQ(rest.runs[1]->x, 0);
    EXPECT_EQ(Lines(rest)[1], u"trumpet");
}

TEST(TextBreaks, SelectingAndCopyingAcrossABreakKeepTheSpacesAndJoinTheLines) {
    LayoutCanvas c;
    CTextStyle* style = c.AddStyle(12);
    CTextParagraph& p = c.Text(style, u"hello   world 中文、英文");
    const int32_t width = c.Width(style, u"hello w") + 1;
    c.Layout(width);
    ASSERT_EQ(Lines(p), (std::vector<std::u16string>{u"hello   ", u"world ", u"中文、", u"英文"}));
    const CTextRun& first = *p.runs[0];
    const CTextRun& second = *p.runs[1];
    const int32_t lineMiddle = first.y + *first.slot / 2;

    // A point among the spaces at the end of the first line hits those spaces, one right of
    // the line hits its end, spaces and all.
    const int32_t helloSpace = c.Width(style, u"hello ");
    RunSelection sel = first.GetSelection(c.dc, POINT{helloSpace + 1, lineMiddle},
                                          POINT{c.Width(style, u"hello  "), lineMiddle});
    EXPECT_EQ(sel.startIndex, 6);
    EXPECT_EQ(sel.endIndex, 7);
    EXPECT_EQ(c.Collect(POINT{helloSpace + 1, lineMiddle}, POINT{width + 5, lineMiddle}), u"  ");

    // From the first space to the middle of "world": the spaces and "wo", with no line break.
    const int32_t worldMiddle = second.y + *second.slot / 2;
    EXPECT_EQ(c.Collect(POINT{c.Width(style, u"hello") + 1, lineMiddle},
                        POINT{c.Width(style, u"wo") + 1, worldMiddle}),
              u"   wo");
    // The whole paragraph: its text as it was, after the paragraph's own line break.
    EXPECT_EQ(c.Collect(POINT{0, -1}, POINT{width, c.docHeight + 1}),
              u"\r\nhello   world 中文、英文");
    // The highlight of a fully selected broken line reaches the layout width.
    c.Draw(POINT{0, -1}, POINT{width, c.docHeight + 1});
    EXPECT_EQ(c.At(width - 2, first.y + 1), HighlightPixel());
}

}  // namespace
