// The text display's document: splitting text into paragraphs at carriage returns, GBK text,
// separators, the style cache and clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disp_text_access.h"
#include "layout_canvas.h"
#include "textview/disp_text.h"

namespace {

using namespace textview_test;

// The document as "text" per paragraph ("|" for a separator), with each paragraph's flag.
std::vector<std::u16string> Texts(const CDispText& d) {
    std::vector<std::u16string> out;
    for (const auto& p : d.Paragraphs())
        out.push_back(p->kind == 1 ? u"|" : p->text);
    return out;
}

TEST(DispDocument, TextIsSplitAtCarriageReturns) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> paragraphs;
    } cases[] = {
        {u"A\rB", {u"A", u"B"}},
        {u"A\nB", {u"A\nB"}},  // a line feed alone stays in the text
        {u"A\r\nB", {u"A", u"B"}},
        {u"A\r\n\nB", {u"A", u"\nB"}},  // only one line feed after the CR is dropped
        {u"A\r\rB", {u"A", u"", u"B"}},
        {u"L1\r\n", {u"L1", u""}},  // a text ending with a line break ends with a blank line
        {u"\r\n", {u"", u""}},
        {u"A", {u"A"}},
    };
    CTextStyle style;
    FillStyle(style, 12);
    for (const Case& c : cases) {
        CDispText d;
        std::u16string buffer = c.text;
        d.AddText(false, style, buffer.data());
        EXPECT_EQ(Texts(d), c.paragraphs) << std::string(c.text.begin(), c.text.end());
        // The first piece keeps the caller's flag; every later one starts a new line.
        for (size_t i = 0; i < d.Paragraphs().size(); ++i)
            EXPECT_EQ(d.Paragraphs()[i]->newLine, i == 0 ? 0 : 1);
    }
}

TEST(DispDocument, NoTextGivesOneBlankParagraphOnlyOnANewLine) {
    CTextStyle style;
    FillStyle(style, 12);
    CDispText d;
    d.AddText(false, style, nullptr);
    std::u16string empty;
    d.AddText(false, style, empty.data());
    EXPECT_TRUE(d.Paragraphs().empty());
    d.AddText(true, style, nullptr);
    d.AddGbkText(true, style, nullptr);
    d.AddGbkText(true, style, "");
    EXPECT_EQ(Texts(d), (std::vector<std::u16string>{u"", u"", u""}));
}

TEST(DispDocument, GbkTextIsConvertedThenSplit) {
    CTextStyle style;
    FillStyle(style, 12);
    CDispText d;
    // "中文" CR LF "词典" in GBK.
    d.AddGbkText(true, style, "\xD6\xD0\xCE\xC4\r\n\xB4\xCA\xB5\xE4");
    d.AddSeparator();
    EXPECT_EQ(Texts(d), (std::vector<std::u16string>{u"中文", u"词典", u"|"}));
    EXPECT_EQ(d.Paragraphs()[2]->style, nullptr);
}

TEST(DispDocument, CarriageReturnsAreOverwrittenInPlace) {
    CTextStyle style;
    FillStyle(style, 12);
    CDispText d;
    std::u16string buffer = u"A\r\nB";
    d.AddText(true, style, buffer.data());
    EXPECT_EQ(buffer[1], u'\0');
}

TEST(DispDocument, StyleCacheKeepsOneCopyPerDistinctStyle) {
    CTextStyle regular, noClearType, bold;
    FillStyle(regular, 12);
    FillStyle(noClearType, 12);
    noClearType.clearType = 0;
    FillStyle(bold, 12, true);
    CDispText d;
    d.AddParagraph(true, regular, u"a");
    d.AddParagraph(true, noClearType, u"b");
    d.AddParagraph(true, bold, u"c");
    d.AddParagraph(true, regular, u"d");
    ASSERT_EQ(d.Styles().size(), 2u);
    EXPECT_EQ(d.Styles()[0]->clearType, 1) << "the first of two equal styles is kept";
    EXPECT_EQ(d.Paragraphs()[0]->style, d.Styles()[0].get());
    EXPECT_EQ(d.Paragraphs()[1]->style, d.Styles()[0].get());
    EXPECT_EQ(d.Paragraphs()[2]->style, d.Styles()[1].get());
    EXPECT_EQ(d.Paragraphs()[3]->style, d.Styles()[0].get());
    EXPECT_NE(d.Styles()[0].get(), &regular) << "the cache holds copies";

    DispTextTestAccess::Select(d, {3, 4}, {5, 6});
    DispTextTestAccess::ScrollTo(d, 30);
    d.Clear();
    EXPECT_TRUE(d.Paragraphs().empty());
    EXPECT_TRUE(d.Styles().empty());
    EXPECT_EQ(d.SelectionStart().y, 0);
    EXPECT_EQ(d.SelectionEnd().x, 0);
    EXPECT_EQ(d.ScrollY(), 30) << "kept until the next layout";
}

}  // namespace
