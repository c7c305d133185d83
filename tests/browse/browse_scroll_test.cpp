// Scrolling the browse window: the bars' ranges, the keys and scroll codes with their steps
// and limits, the empty rows at the end, the row painted below the page, and the window doing
// nothing before it has a dictionary and a row height.
#include <gtest/gtest.h>

#include "app/resource_ids.h"
#include "browse/browse_state.h"
#include "browse_fixture.h"
#include "dict/catalog.h"
#include "dict/dict.h"

namespace {

using namespace qvbrowse;
using qvprogram::Entry;

// `count` entries titled "条目N", with entry `wide` (when in range) given a title wider than the
// screen.
std::vector<Entry> Entries(int count, int wide = -1) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        std::string title = "条目" + std::to_string(i);
        if (i == wide)
            title += "宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽";
        entries.push_back({title, "text " + std::to_string(i)});
    }
    return entries;
}

// The row height of this machine's default font, found by a run of the program.
int MeasuredRowHeight() {
    Program program;
    qvprogram::AddDictionary(program, "one", Entries(1), u"one");
    if (!program.Start(WinMain) || !OpenBrowse(program, 0))
        return 0;
    return Browse().rowHeight;
}

SCROLLINFO Bar(int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(App().hwndBrowse, bar, &info);
    return info;
}

class BrowseScroll : public ::testing::Test {
  protected:
    void Open(int count, int wide = -1) {
        rows = count;
        qvprogram::AddDictionary(program, "list", Entries(count, wide), u"list");
        ASSERT_TRUE(program.Start(WinMain));
        ASSERT_TRUE(OpenBrowse(program, 0));
        h = Browse().rowHeight;
        ASSERT_GE(h, 8);
        page = App().clientArea.bottom / h;
    }

    Program program;
    int rows = 0;
    int h = 0;
    int page = 0;
};

TEST_F(BrowseScroll, KeysScrollByTheirSteps) {
    Open(60, 2);
    ASSERT_GT(Browse().widestRow, 240);
    struct Step {
        UINT key;
        int topRow;
        int xOffset;
    };
    const int end = rows - page + 1;
    const Step steps[] = {
        {VK_DOWN, 1, 0},  {VK_DOWN, 2, 0}, {VK_UP, 1, 0},    {VK_NEXT, page, 0}, {VK_PRIOR, 1, 0},
        {VK_PRIOR, 0, 0}, {VK_UP, 0, 0},   {VK_END, end, 0}, {VK_HOME, 0, 0},    {VK_RIGHT, 0, 1},
        {VK_RIGHT, 0, 2}, {VK_LEFT, 0, 1}, {VK_LEFT, 0, 0},  {VK_LEFT, 0, 0},    {VK_RETURN, 0, 0},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(program.Press(step.key));
        EXPECT_EQ(Browse().topRow, step.topRow) << step.key;
        EXPECT_EQ(Browse().xOffset, step.xOffset) << step.key;
        EXPECT_EQ(Bar(SB_VERT).nPos, Browse().topRow);
        EXPECT_EQ(Bar(SB_HORZ).nPos, Browse().xOffset);
        EXPECT_EQ(CompareDecorations(program.Screen(), RowsOnScreen(), h, Browse().xOffset), "")
            << step.key;
    }
    // The bars' ranges: rows + 1 by the page, widestRow by the screen's width.
    EXPECT_EQ(Bar(SB_VERT).nMax, rows + 1);
    EXPECT_EQ(static_cast<int>(Bar(SB_VERT).nPage), page);
    EXPECT_EQ(Bar(SB_HORZ).nMax, Browse().widestRow);
    EXPECT_EQ(Bar(SB_HORZ).nPage, 240u);
}

TEST_F(BrowseScroll, TheEndShowsTheLastRowsAndEmptyRowsBelowThem) {
    Open(40);
    ASSERT_GT(rows, page + 2);
    // End: the last rows at the bottom of the page, two empty rows below them.
    ASSERT_TRUE(program.Press(VK_END));
    EXPECT_EQ(Browse().topRow, rows - page + 1);
    std::vector<RowLook> shown = RowsOnScreen();
    EXPECT_EQ(static_cast<int>(shown.size()), page - 1);
    EXPECT_EQ(shown.back().shape, 3);
    EXPECT_EQ(CompareDecorations(program.Screen(), shown, h, 0), "");

    // Down goes one row further, as far as the bar lets it: rows + 2 - page. Then no further,
    // by key, page or the end code.
    ASSERT_TRUE(program.Press(VK_DOWN));
    const int last = rows + 2 - page;
    EXPECT_EQ(Browse().topRow, last);
    for (UINT key : {VK_DOWN, VK_NEXT, VK_END}) {
        ASSERT_TRUE(program.Press(key));
        EXPECT_EQ(Browse().topRow, last) << key;
    }
    shown = RowsOnScreen();
    EXPECT_EQ(static_cast<int>(shown.size()), page - 2);
    EXPECT_EQ(CompareDecorations(program.Screen(), shown, h, 0), "");
    VisibleRow row;
    ASSERT_TRUE(Browse().dict->FindVisibleRow(Browse().topRow + page - 3, row));
    EXPECT_EQ(row.titleOffset, Browse().dict->root.entries.back().titleOffset);

    // Page Down from near the end stops at the same limit.
    ASSERT_TRUE(program.Press(VK_HOME));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(program.Press(VK_NEXT));
    EXPECT_EQ(Browse().topRow, last);
}

TEST_F(BrowseScroll, TheThumbMovesTheRowsToWhereItIsDragged) {
    Open(300);
    // The vertical bar lies over the window's rightmost 12 pixels, arrows 12 pixels long at
    // both ends; its thumb starts at the top of the track.
    const int x = kBrowseWidth - 6;
    const int trackTop = 12;
    const int trackBottom = kBrowseHeight - 12;
    ASSERT_TRUE(program.Drag(x, kBrowseTop + trackTop + 2, x, kBrowseTop + kBrowseHeight + 40));
    EXPECT_EQ(Browse().topRow, rows + 2 - page);
    EXPECT_EQ(Bar(SB_VERT).nPos, Browse().topRow);
    EXPECT_EQ(CompareDecorations(program.Screen(), RowsOnScreen(), h, 0), "");
    // Back to the middle of the track: about half way down the rows.
    SCROLLINFO bar = Bar(SB_VERT);
    const int thumb = (trackBottom - trackTop) * static_cast<int>(bar.nPage) / (bar.nMax + 1);
    ASSERT_TRUE(program.Drag(x, kBrowseTop + trackBottom - thumb / 2, x,
                             kBrowseTop + (trackTop + trackBottom) / 2));
    EXPECT_NEAR(Browse().topRow, (rows + 2 - page) / 2, (rows + 2 - page) / 20);
}

TEST_F(BrowseScroll, TheThumbReachesRowsPastSixtyFiveThousand) {
    Open(70000);
    const int x = kBrowseWidth - 6;
    const int last = rows + 2 - page;
    ASSERT_TRUE(program.Drag(x, kBrowseTop + 12 + 2, x, kBrowseTop + kBrowseHeight + 40, 8));
    EXPECT_EQ(Browse().topRow, last);
    VisibleRow row;
    ASSERT_TRUE(Browse().dict->FindVisibleRow(Browse().topRow, row));
    EXPECT_EQ(row.title, qvprogram::Utf16("条目" + std::to_string(last)));
    EXPECT_EQ(CompareDecorations(program.Screen(), RowsOnScreen(), h, 0), "");
    // Dragged a few pixels back up: a row still far beyond 65,535, a little above the end.
    ASSERT_EQ(Bar(SB_VERT).nPos, last);
    const int y = kBrowseTop + kBrowseHeight - 12 - 4;
    ASSERT_TRUE(program.Drag(x, y, x, y - 5, 5));
    EXPECT_GT(Browse().topRow, 65535);
    EXPECT_LT(Browse().topRow, last - 500);
    EXPECT_EQ(Bar(SB_VERT).nPos, Browse().topRow);
    ASSERT_TRUE(Browse().dict->FindVisibleRow(Browse().topRow, row));
    EXPECT_EQ(row.title, qvprogram::Utf16("条目" + std::to_string(Browse().topRow)));
}

TEST(BrowseScrollPage, OneRowIsPaintedBelowThePage) {
    // With the row height known, a wide title just below the page (row p, the last one
    // painted) widens the horizontal range; one a row further down (not painted) does not.
    const int h = MeasuredRowHeight();
    ASSERT_GE(h, 8);
    const int page = 268 / h;
    for (int wide : {page, page + 1}) {
        SCOPED_TRACE(wide);
        Program program;
        qvprogram::AddDictionary(program, "list", Entries(page + 5, wide), u"list");
        ASSERT_TRUE(program.Start(WinMain));
        ASSERT_TRUE(OpenBrowse(program, 0));
        ASSERT_EQ(Browse().rowHeight, h);
        const std::string title =
            "条目" + std::to_string(wide) + "宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽宽";
        const int wideRow = h + TextWidth(qvprogram::Utf16(title)) + 15;
        if (wide == page) {
            EXPECT_EQ(Browse().widestRow, wideRow);
            EXPECT_EQ(Bar(SB_HORZ).nMax, wideRow);
        } else {
            EXPECT_LT(Browse().widestRow, 240);
        }
    }
}

TEST(BrowseScrollInactive, NothingMovesWithoutADictionaryOrARowHeight) {
    Program program;
    qvprogram::AddDictionary(program, "list", Entries(60, 1), u"list");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(qvprogram::PostCommand(program, IDM_VIEW_BROWSE));
    ASSERT_NE(App().hwndBrowse, nullptr);
    // No dictionary: keys, scroll codes and taps change nothing, and the window is white.
    for (UINT key : {VK_DOWN, VK_END, VK_NEXT, VK_RIGHT})
        ASSERT_TRUE(program.Press(key));
    ASSERT_TRUE(PostToBrowse(program, WM_VSCROLL, SB_BOTTOM));
    ASSERT_TRUE(PostToBrowse(program, WM_HSCROLL, SB_PAGERIGHT));
    ASSERT_TRUE(TapBrowse(program, 50, 100));
    const CDBrow& browse = Browse();
    EXPECT_EQ(browse.topRow, 0);
    EXPECT_EQ(browse.xOffset, 0);
    EXPECT_EQ(browse.selectedRow, 0);
    EXPECT_EQ(browse.rowHeight, 0);
    EXPECT_EQ(CompareDecorations(program.Screen(), {}, 1, 0), "");

    // A dictionary set, but no paint has measured the row height yet (the test sets it while
    // the program waits: a pick would repaint, and the paint measures the height).
    Browse().dict = App().catalog->GetDict(0);
    ASSERT_TRUE(PostToBrowse(program, WM_VSCROLL, SB_LINEDOWN));
    ASSERT_TRUE(PostToBrowse(program, WM_KEYDOWN, VK_END));
    ASSERT_TRUE(PostToBrowse(program, WM_LBUTTONUP, 0, MAKELPARAM(50, 100)));
    EXPECT_EQ(browse.rowHeight, 0);
    EXPECT_EQ(browse.topRow, 0);
    EXPECT_EQ(browse.selectedRow, 0);
    EXPECT_EQ(CompareDecorations(program.Screen(), {}, 1, 0), "");
    // The first paint measures it.
    ASSERT_TRUE(PostToBrowse(program, WM_COMMAND, 50000));
    EXPECT_GT(browse.rowHeight, 0);
    // From now on they act.
    ASSERT_TRUE(PostToBrowse(program, WM_VSCROLL, SB_PAGEDOWN));
    EXPECT_GT(browse.topRow, 0);
}

}  // namespace
