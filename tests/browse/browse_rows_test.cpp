// The browse window's rows as the screen shows them: connector lines, group boxes with their
// signs, titles and the highlight, before and after a group is opened, and scrolled sideways.
#include <gtest/gtest.h>

#include "browse/browse_state.h"
#include "browse_fixture.h"
#include "dict/dict.h"

namespace {

using namespace qvbrowse;

// Pen pixels of a group box in row `row`, column `depth`, by the row geometry.
struct Box {
    int L, R, T, B, cx, cy, s;
    Box(int h, int depth, int row) {
        const int g = h / 4;
        L = depth * h + g;
        R = depth * h + h - g;
        T = row * h + g;
        B = row * h + h - g;
        cx = (h * (2 * depth + 1)) / 2;
        cy = (h * (2 * row + 1)) / 2;
        s = (h - 2 * g - 4) / 2;
    }
};

uint32_t At(const qv::Surface& screen, int x, int y) {
    return screen.At(kBrowseLeft + x, kBrowseTop + y);
}

TEST(BrowseRows, OneEntryHasItsLineAndItsTitleAtOneRowHeight) {
    Program program;
    qvprogram::AddDictionary(program, "one", {{"甲乙", "text"}}, u"一");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenBrowse(program, 0));
    const int h = Browse().rowHeight;
    EXPECT_EQ(h, DefaultFontHeight());
    ASSERT_GE(h, 8);
    qv::Surface screen = program.Screen();
    // A horizontal line at mid-row from x 0 to h - 1, nothing else left of the title, and
    // every row below white.
    EXPECT_EQ(CompareDecorations(screen, {{0, 0, 0}}, h, 0), "");
    EXPECT_EQ(At(screen, h - 1, h / 2), kDarkGrey);
    // Row 0 is the selected row at first: its title is drawn in the highlight colours over
    // exactly its own width, from x = h.
    const int width = TextWidth(u"甲乙");
    std::pair<int, int> span{kBrowseWidth, -1};
    for (int y = 0; y < h; ++y) {
        std::pair<int, int> line = ColorSpan(screen, y, kNavy);
        if (line.first >= 0)
            span = {std::min(span.first, line.first), std::max(span.second, line.second)};
    }
    EXPECT_EQ(span.first, h);
    EXPECT_EQ(span.second, h + width - 1);
    EXPECT_EQ(ColorSpan(screen, h, kNavy).first, -1);
    // No scroll bar: one row and the title fit.
    EXPECT_EQ(Browse().widestRow, h + width + 15);
}

TEST(BrowseRows, GroupBoxOpensAndClosesTheGroup) {
    Program program;
    AddTreeDictionary(
        program, "agb", "AGB",
        {TreeItem::Entry("A"), TreeItem::Group("G", {TreeItem::Entry("G1"), TreeItem::Entry("G2")}),
         TreeItem::Entry("B")});
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenBrowse(program, 0));
    const int h = Browse().rowHeight;
    ASSERT_GE(h, 8);
    const Box box(h, 0, 1);

    // A with the first-of-several connector, G with its box, plus, stub and the short lines
    // above and below the box, B with the last connector.
    qv::Surface closed = program.Screen();
    EXPECT_EQ(CompareDecorations(closed, {{0, 1, 0}, {0, 2 * 16 + 4, 0}, {0, 3, 0}}, h, 0), "");
    EXPECT_EQ(At(closed, box.L, box.T), kBlack);
    EXPECT_EQ(At(closed, box.L + 1, box.T + 1), kWhite);
    EXPECT_EQ(At(closed, box.cx - box.s, box.cy), kBlack);  // the plus, end points included
    EXPECT_EQ(At(closed, box.cx + box.s, box.cy), kBlack);
    EXPECT_EQ(At(closed, box.cx, box.cy - box.s), kBlack);
    EXPECT_EQ(At(closed, box.cx, box.cy + box.s), kBlack);
    EXPECT_EQ(At(closed, box.cx + box.s + 1, box.cy), kWhite);
    EXPECT_EQ(At(closed, box.cx, box.cy + box.s + 1), kWhite);
    EXPECT_EQ(Browse().dict->root.CountVisible(), 3);

    // Its box opens it: G1 and G2 at depth 1, the line of column 0 going on down to B.
    ASSERT_TRUE(TapBrowse(program, box.cx, box.cy));
    qv::Surface open = program.Screen();
    EXPECT_EQ(
        CompareDecorations(open, {{0, 1, 0}, {0, 37, 0}, {1, 1, 1}, {1, 3, 1}, {0, 3, 0}}, h, 0),
        "");
    EXPECT_EQ(At(open, box.L + 2, box.cy), kBlack);  // the minus stops before R - 2
    EXPECT_EQ(At(open, box.R - 3, box.cy), kBlack);
    EXPECT_EQ(At(open, box.R - 2, box.cy), kWhite);
    EXPECT_EQ(At(open, box.cx, box.cy - 1), kWhite);
    for (int y = 2 * h; y < 4 * h; ++y)
        EXPECT_EQ(At(open, h / 2, y), kDarkGrey) << y;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(App().hwndBrowse, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 5 + 1);

    // And closes it again.
    ASSERT_TRUE(TapBrowse(program, box.L, box.B));
    EXPECT_EQ(CompareDecorations(program.Screen(), {{0, 1, 0}, {0, 36, 0}, {0, 3, 0}}, h, 0), "");
}

// Five groups nested in one another, the innermost holding a title wider than the screen, and
// a second entry at each level, so that every column carries a line.
std::vector<TreeItem> NestedGroups() {
    std::vector<TreeItem> level = {TreeItem::Entry("一二三四五六七八九十一二三四五六七八九十"),
                                   TreeItem::Entry("末")};
    const char* names[] = {"五", "四", "三", "二", "一"};
    for (const char* name : names)
        level = {TreeItem::Group(std::string("组") + name, level), TreeItem::Entry(name)};
    return level;
}

// Opens the five groups of NestedGroups, top to bottom, each by its box.
void OpenNestedGroups(Program& program, int h) {
    for (int depth = 0; depth < 5; ++depth) {
        const Box box(h, depth, depth);
        ASSERT_TRUE(TapBrowse(program, box.cx, box.cy));
    }
}

TEST(BrowseRows, ScrolledThirtyPixelsRightEverythingMovesLeftAndBoxesStillToggle) {
    Program program;
    AddTreeDictionary(program, "nested", "nested", NestedGroups());
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenBrowse(program, 0));
    const int h = Browse().rowHeight;
    ASSERT_GE(h, 8);
    OpenNestedGroups(program, h);
    ASSERT_EQ(Browse().dict->root.CountVisible(), 12);
    // The wide title ends past 254 pixels, so the bar lets the rows move 30 pixels or more.
    ASSERT_GE(Browse().widestRow - 15, 254);
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(PostToBrowse(program, WM_HSCROLL, SB_PAGERIGHT));
    ASSERT_EQ(Browse().xOffset, 30);
    EXPECT_EQ(CompareDecorations(program.Screen(), RowsOnScreen(), h, 30), "");

    // The first group whose box is on screen: a tap where it was before the scroll is a tap on
    // a title (of a group without text: nothing happens); a tap where it is painted closes it.
    int depth = (30 + h - 1) / h;
    ASSERT_LT(depth, 5);
    const Box box(h, depth, depth);
    ASSERT_TRUE(TapBrowse(program, box.cx + h, box.cy));
    EXPECT_EQ(Browse().dict->root.CountVisible(), 12);
    ASSERT_TRUE(TapBrowse(program, box.cx - 30, box.cy));
    EXPECT_EQ(Browse().dict->root.CountVisible(), 12 - 2 * (5 - depth));
    EXPECT_EQ(CompareDecorations(program.Screen(), RowsOnScreen(), h, Browse().xOffset), "");
}

TEST(BrowseRows, OpenGroupsScreenshot) {
    Program program;
    std::vector<TreeItem> root = NestedGroups();
    root.insert(root.begin(), TreeItem::Entry("首"));
    root.push_back(TreeItem::Group("另组", {TreeItem::Entry("甲"), TreeItem::Entry("乙")}));
    AddTreeDictionary(program, "nested", "nested", root);
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenBrowse(program, 0));
    const int h = Browse().rowHeight;
    ASSERT_GE(h, 8);
    for (int depth = 0; depth < 3; ++depth) {
        const Box box(h, depth, depth + 1);
        ASSERT_TRUE(TapBrowse(program, box.cx, box.cy));
    }
    EXPECT_EQ(CompareDecorations(program.Screen(), RowsOnScreen(), h, 0), "");
    ASSERT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/browse_open_groups.png"));
}

}  // namespace
