// Line breaking of static text and message boxes, measured with the device's default font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/control_util.h"
#include "platform.h"

namespace {

int Width(HDC dc, const std::u16string& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::vector<std::u16string> Lines(HDC dc, const std::u16string& text, int width) {
    std::vector<std::u16string> out;
    for (const auto& line : qv::controls::WrapLines(dc, text, width))
        out.push_back(text.substr(line.start, line.length));
    return out;
}

TEST(WrapLines, BreaksAtLineFeedsWordsAndBetweenChineseOrCharacters) {
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    struct Case {
        std::u16string text;
        int width;  // -1: wide enough for anything
        std::vector<std::u16string> lines;
    };
    const int wide = 10000;
    const int helloW = Width(dc, u"hello w");  // "world" does not fit after "hello "
    const int twoHan = Width(dc, u"保存");
    const int trum = Width(dc, u"the trum");
    const Case cases[] = {
        {u"hello world", helloW, {u"hello", u"world"}},
        {u"hello world", wide, {u"hello world"}},
        {u"abc\r\ndef\nghi", wide, {u"abc", u"def", u"ghi"}},
        {u"", wide, {u""}},
        {u"a\n", wide, {u"a", u""}},
        {u"保存文件失败", twoHan, {u"保存", u"文件", u"失败"}},
        {u"abc", 0, {u"a", u"b", u"c"}},  // at least one character a line
        // Words stay whole, the spaces at a break unseen; punctuation keeps its neighbour.
        {u"the trumpet  sounds", trum, {u"the", u"trumpet", u"sounds"}},
        {u"t-shirt and/or", Width(dc, u"t-shi"), {u"t-", u"shirt", u"and/", u"or"}},
        {u"文件、目录", twoHan, {u"文", u"件、", u"目录"}},
        {u"要（保存）", twoHan, {u"要", u"（保", u"存）"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(dc, c.text, c.width), c.lines) << "width " << c.width;
    ReleaseDC(nullptr, dc);
}

}  // namespace
