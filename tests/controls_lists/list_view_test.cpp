// The report list view as the result list uses it: owner data, one selected row, texts asked
// for on painting, selection by stylus and keys with exactly one notification per change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "lists_program.h"
#include "screenshot_check.h"
#include "testkit/testkit.h"

namespace {

using lists::Event;
using qv::testkit::Program;

// The list lies at (0, 46)-(240, 294) on the screen: 20 pixels below the top of the main
// window's client area, with no header.
constexpr int kListTop = 26 + 20;
constexpr int kListBottom = 294;

class ListViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lists::Log().Reset();
        {
            std::lock_guard<std::mutex> lock(lists::Log().mutex);
            lists::Log().onSelect = lists::OnSelect::Nothing;
            lists::Log().titleLength = 0;
        }
        ASSERT_TRUE(program.Start(lists::ProgramMain));
        list = lists::ListView();
        ASSERT_NE(list, nullptr);
        // The row height follows the font: read it from the first row of a one-row list.
        Insert(1);
        RECT row{};
        ASSERT_TRUE(program.Send(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
        EXPECT_EQ(row.top, 0);
        rowHeight = row.bottom - row.top;
        EXPECT_GE(rowHeight, 14);
        program.Send(list, LVM_DELETEALLITEMS);
        ASSERT_TRUE(program.WaitIdle());
        lists::Log().Reset();
    }
    // The screen y of the middle of a row shown at position `row` from the top.
    int RowY(int row) const { return kListTop + row * rowHeight + rowHeight / 2; }
    void Insert(int count) {
        for (int i = 0; i < count; ++i) {
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = Count();
            item.pszText = LPSTR_TEXTCALLBACKW;
            item.lParam = i;
            ASSERT_EQ(program.Send(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)),
                      item.iItem);
        }
        ASSERT_TRUE(program.WaitIdle());
    }
    int Count() { return static_cast<int>(program.Send(list, LVM_GETITEMCOUNT)); }
    int Selected() {
        return static_cast<int>(
            program.Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    std::vector<Event> Changes() { return lists::Log().Take("changed"); }

    Program program;
    HWND list = nullptr;
    int rowHeight = 0;
};

TEST_F(ListViewTest, InsertReturnsTheIndexAndOnlyInvalidates) {
    // The program inserts on its own thread and looks at once whether anything was painted.
    Insert(2);
    lists::Log().Reset();
    PostMessageW(lists::MainWindow(), lists::kInsertProbe, 1, 0);   // in the middle
    PostMessageW(lists::MainWindow(), lists::kInsertProbe, 50, 0);  // past the end: appended
    ASSERT_TRUE(program.WaitIdle());
    // Each: the new index, no text asked for during the call, an update pending after it.
    EXPECT_EQ(lists::Log().Take("insert"),
              (std::vector<Event>{{"insert", 1, 1}, {"insert", 3, 1}}));
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(program.Send(list, LVM_INSERTITEMW, 0, 0), -1);
    // An insertion above the selected row moves the selection with its row.
    ASSERT_TRUE(program.Tap(100, RowY(2)));
    lists::Log().Reset();
    PostMessageW(lists::MainWindow(), lists::kInsertProbe, 0, 0);
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(Selected(), 3);
    EXPECT_TRUE(Changes().empty());  // insertion never notifies
}

TEST_F(ListViewTest, SelectionSequenceSendsOneNotificationPerChange) {
    Insert(40);
    lists::Log().Reset();
    struct Step {
        const char* what;
        int arg;
        int selectedAfter;
    };
    // Each step and the one LVN_ITEMCHANGED it should cause (-1: none).
    const Step steps[] = {
        {"tap", 2, 2},  {"tap", 2, 2},    {"down", 0, 3}, {"down", 0, 4},
        {"up", 0, 3},   {"tap", 0, 0},    {"up", 0, 0},   {"hide", 0, 0},
        {"show", 0, 0}, {"insert", 0, 0}, {"tap", 5, 5},  {"down", 0, 6},
    };
    std::vector<Event> expected;
    int selected = -1;
    for (const Step& step : steps) {
        std::string what = step.what;
        if (what == "tap") {
            ASSERT_TRUE(program.Tap(100, RowY(step.arg)));
        } else if (what == "down" || what == "up") {
            ASSERT_TRUE(program.Press(what == "down" ? VK_DOWN : VK_UP));
        } else if (what == "hide" || what == "show") {
            ShowWindow(list, what == "hide" ? SW_HIDE : SW_SHOW);
            ASSERT_TRUE(program.WaitIdle());
        } else if (what == "insert") {
            Insert(1);
        }
        if (step.selectedAfter != selected)
            expected.push_back(Event{"changed", step.selectedAfter, LVIS_SELECTED});
        selected = step.selectedAfter;
        EXPECT_EQ(Selected(), selected) << "after " << what << " " << step.arg;
    }
    EXPECT_EQ(Changes(), expected);
    EXPECT_TRUE(lists::Log().Take("bad-notify").empty());
}

TEST_F(ListViewTest, KeysStopAtTheEndsAndScrollTheSelectionIntoView) {
    Insert(30);
    int page = static_cast<int>(program.Send(list, LVM_GETCOUNTPERPAGE));
    EXPECT_EQ(page, (kListBottom - kListTop) / rowHeight);
    ASSERT_TRUE(program.Press(VK_UP));  // nothing selected: the first row
    EXPECT_EQ(Selected(), 0);
    ASSERT_TRUE(program.Press(VK_UP));  // already at the top: no change
    for (int i = 0; i < page; ++i)
        ASSERT_TRUE(program.Press(VK_DOWN));
    EXPECT_EQ(Selected(), page);
    EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), 1);
    ASSERT_TRUE(program.Press(VK_END));
    ASSERT_TRUE(program.Press(VK_DOWN));
    EXPECT_EQ(Selected(), 29);
    EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), 30 - page);
    std::vector<Event> changes = Changes();
    ASSERT_EQ(changes.size(), static_cast<size_t>(page + 2));
    EXPECT_EQ(changes.back(), (Event{"changed", 29, LVIS_SELECTED}));
}

TEST_F(ListViewTest, DeleteAllClearsTheSelectionAndHidingKeepsIt) {
    Insert(10);
    ASSERT_TRUE(program.Tap(100, RowY(4)));
    ShowWindow(list, SW_HIDE);
    ASSERT_TRUE(program.WaitIdle());
    ShowWindow(list, SW_SHOW);
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(Selected(), 4);
    EXPECT_EQ(program.Send(list, LVM_GETITEMSTATE, 4, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(program.Send(list, LVM_DELETEALLITEMS), TRUE);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Selected(), -1);
    // Refilled, the old selected row is not selected and a tap on it is a change.
    Insert(10);
    ASSERT_TRUE(program.Tap(100, RowY(4)));
    EXPECT_EQ(Changes(),
              (std::vector<Event>{{"changed", 4, LVIS_SELECTED}, {"changed", 4, LVIS_SELECTED}}));
}

TEST_F(ListViewTest, ExtendedStyleKeepsOtherBitsAndTapBelowTheRowsSelectsNothing) {
    EXPECT_EQ(program.Send(list, LVM_GETEXTENDEDLISTVIEWSTYLE), LVS_EX_FULLROWSELECT);
    EXPECT_EQ(program.Send(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0x4, 0x4 | 0x1),
              LVS_EX_FULLROWSELECT);
    EXPECT_EQ(program.Send(list, LVM_GETEXTENDEDLISTVIEWSTYLE), LVS_EX_FULLROWSELECT | 0x4);
    Insert(3);
    ASSERT_TRUE(program.Tap(100, RowY(5)));
    EXPECT_EQ(Selected(), -1);
    EXPECT_TRUE(Changes().empty());
}

TEST_F(ListViewTest, AHandlerMaySwitchViewsOrDestroyTheList) {
    Insert(5);
    {
        std::lock_guard<std::mutex> lock(lists::Log().mutex);
        lists::Log().onSelect = lists::OnSelect::SwitchToPad;
    }
    ASSERT_TRUE(program.Tap(100, RowY(1)));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_TRUE(IsWindowVisible(lists::Pad()));
    EXPECT_EQ(GetFocus(), lists::Pad());
    EXPECT_EQ(Selected(), 1);
    // Back to the list: the same row is still selected and a tap on it opens nothing.
    PostMessageW(lists::MainWindow(), lists::kShowList, 0, 0);
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_TRUE(IsWindowVisible(list));
    ASSERT_TRUE(program.Tap(100, RowY(1)));
    EXPECT_EQ(Changes().size(), 1u);
    {
        std::lock_guard<std::mutex> lock(lists::Log().mutex);
        lists::Log().onSelect = lists::OnSelect::DestroyList;
    }
    ASSERT_TRUE(program.Press(VK_DOWN));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(Changes().size(), 2u);
}

TEST_F(ListViewTest, TextRequestsUseA260UnitBufferAndLongTitlesAreCut) {
    {
        std::lock_guard<std::mutex> lock(lists::Log().mutex);
        lists::Log().titleLength = 1000;
    }
    Insert(3);
    std::lock_guard<std::mutex> lock(lists::Log().mutex);
    EXPECT_EQ(lists::Log().minBuffer, 260);
    EXPECT_EQ(lists::Log().maxBuffer, 260);
}

TEST_F(ListViewTest, APaintAsksOnlyForTheRowsInView) {
    ASSERT_EQ(program.Send(list, LVM_SETITEMCOUNT, 1000000), TRUE);
    ASSERT_TRUE(program.WaitIdle());
    int page = static_cast<int>(program.Send(list, LVM_GETCOUNTPERPAGE));
    {
        std::lock_guard<std::mutex> lock(lists::Log().mutex);
        EXPECT_EQ(lists::Log().minItem, 0);
        EXPECT_LE(lists::Log().maxItem, page);
        EXPECT_LE(lists::Log().dispInfoCount, 2 * (page + 1));  // two columns per row
    }
    // Dragging the thumb to the bottom of the bar shows the last rows; a full repaint there asks
    // for them alone.
    ASSERT_TRUE(program.Drag(234, kListTop + 14, 234, kListBottom - 1, 4));
    EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), 1000000 - page);
    lists::Log().Reset();
    InvalidateRect(list, nullptr, FALSE);
    ASSERT_TRUE(program.WaitIdle());
    std::lock_guard<std::mutex> lock(lists::Log().mutex);
    EXPECT_GE(lists::Log().minItem, 1000000 - page);
    EXPECT_LE(lists::Log().maxItem, 999999);
}

TEST_F(ListViewTest, ScrollBarArrowMovesTheRowsByOne) {
    Insert(30);
    // The bar's down arrow is the bottom 12 pixels of the list's rightmost 12.
    ASSERT_TRUE(program.Tap(234, kListBottom - 6));
    EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), 1);
    ASSERT_TRUE(program.Tap(100, RowY(0)));  // the first row shown is row 1 now
    EXPECT_EQ(Selected(), 1);
}

// The wheel under the pointer: three rows a notch, parts of a notch adding up (a turn the
// other way starts afresh), the bar following, the selection left alone; a window that
// scrolls nothing hands the wheel up to its parent.
TEST_F(ListViewTest, TheWheelScrollsThreeRowsANotchAndAWindowWithoutItPassesItUp) {
    Insert(30);
    ASSERT_TRUE(program.Tap(100, RowY(1)));
    lists::Log().Reset();
    const int limit = 30 - static_cast<int>(program.Send(list, LVM_GETCOUNTPERPAGE));
    struct Step {
        int delta;
        int top;
    } steps[] = {
        {-WHEEL_DELTA, 3}, {-40, 3}, {-40, 3},  {-40, 6},        {-40, 6},
        {WHEEL_DELTA, 3},  {360, 0}, {-360, 9}, {-12000, limit},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(program.Wheel(100, RowY(4), step.delta));
        EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), step.top) << step.delta;
        SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
        EXPECT_EQ(info.nPos, step.top) << step.delta;
    }
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Changes().empty());
    EXPECT_TRUE(lists::Log().Take("wheel").empty());

    PostMessageW(lists::MainWindow(), lists::kShowList, 1, 0);  // the pad instead of the list
    ASSERT_TRUE(program.WaitIdle());
    ASSERT_TRUE(program.Wheel(100, RowY(4), -WHEEL_DELTA));
    EXPECT_EQ(lists::Log().Take("wheel"),
              (std::vector<Event>{{"wheel", -WHEEL_DELTA, MAKELONG(100, RowY(4))}}));
}

TEST_F(ListViewTest, ScreenShowsTheSelectedRowAsAFullWidthBand) {
    Insert(25);
    ASSERT_TRUE(program.Tap(100, RowY(2)));
    qv::Surface screen = program.Screen();
    // The selected row: navy across the columns up to the scroll bar, white text on it.
    int y = RowY(2);
    EXPECT_EQ(screen.At(1, y - rowHeight / 2), 0x000080u);
    EXPECT_EQ(screen.At(1, y + rowHeight / 2 + 1), 0xFFFFFFu);
    EXPECT_EQ(screen.At(150, y), 0x000080u);
    EXPECT_EQ(screen.At(227, y), 0x000080u);
    // White text in both columns of the band.
    int white = 0;
    for (int x = 0; x < 228; ++x)
        white += screen.At(x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 4);
    EXPECT_NE(screen.At(233, y), 0x000080u);  // the bar
    EXPECT_EQ(screen.At(100, RowY(1)), 0xFFFFFFu);
    // Black text on the other rows.
    bool ink = false;
    for (int x = 0; x < 178 && !ink; ++x)
        for (int dy = -5; dy < 5 && !ink; ++dy)
            ink = screen.At(x, RowY(3) + dy) == 0;
    EXPECT_TRUE(ink);
    CheckGolden(screen, "list_view.png");
}

void SetDraw(lists::Draw draw) {
    std::lock_guard<std::mutex> lock(lists::Log().mutex);
    lists::Log().draw = draw;
}

TEST_F(ListViewTest, CustomDrawHandsTheParentEachRowWithItsRectangleAndState) {
    Insert(25);
    ASSERT_TRUE(program.Tap(100, RowY(2)));
    lists::Log().Reset();
    SetDraw(lists::Draw::OddRows);
    InvalidateRect(list, nullptr, FALSE);
    ASSERT_TRUE(program.WaitIdle());
    const int page = static_cast<int>(program.Send(list, LVM_GETCOUNTPERPAGE));
    const int width = 240 - 12;  // the scroll bar is shown

    // One pre-paint for the client area less the bar, then each row in view in order.
    std::vector<Event> pre = lists::Log().Take("draw-pre");
    ASSERT_EQ(pre.size(), 1u);
    EXPECT_EQ(pre[0], (Event{"draw-pre", width, kListBottom - kListTop}));
    std::vector<Event> items = lists::Log().Take("draw-item");
    std::vector<Event> rects = lists::Log().Take("draw-rect");
    ASSERT_GE(static_cast<int>(items.size()), page);
    ASSERT_EQ(items.size(), rects.size());
    for (size_t row = 0; row < items.size(); ++row) {
        const long long top = static_cast<long long>(row) * rowHeight;
        EXPECT_EQ(items[row], (Event{"draw-item", static_cast<long long>(row),
                                     row == 2 ? CDIS_SELECTED | CDIS_FOCUS : 0}));
        EXPECT_EQ(rects[row], (Event{"draw-rect", top * 1000 + top + rowHeight, width}));
    }
    // The rows the parent drew asked for no text; the others for both columns.
    for (const Event& text : lists::Log().Take("text"))
        EXPECT_EQ(text.a % 2, 0) << "row " << text.a << " subitem " << text.b;

    qv::Surface screen = program.Screen();
    EXPECT_EQ(screen.At(1, RowY(1)), qv::PixelFromColor(lists::kOwnRowColor));
    EXPECT_EQ(screen.At(width - 1, RowY(1)), qv::PixelFromColor(lists::kOwnRowColor));
    EXPECT_NE(screen.At(width + 6, RowY(1)), qv::PixelFromColor(lists::kOwnRowColor));
    // An even row in the colours the parent gave; the selected one keeps the highlight.
    EXPECT_EQ(screen.At(1, RowY(0)), qv::PixelFromColor(lists::kEvenBackColor));
    int green = 0;
    for (int x = 0; x < width; ++x)
        for (int dy = -5; dy < 5; ++dy)
            green += screen.At(x, RowY(0) + dy) == qv::PixelFromColor(lists::kEvenTextColor);
    EXPECT_GT(green, 4);
    EXPECT_EQ(screen.At(1, RowY(2) - rowHeight / 2), 0x000080u);
}

TEST_F(ListViewTest, CustomDrawOfTheWholeListAsksForNoRow) {
    Insert(5);
    lists::Log().Reset();
    SetDraw(lists::Draw::Everything);
    InvalidateRect(list, nullptr, FALSE);
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(lists::Log().Take("draw-pre").size(), 1u);
    EXPECT_TRUE(lists::Log().Take("draw-item").empty());
    EXPECT_TRUE(lists::Log().Take("text").empty());
    qv::Surface screen = program.Screen();
    EXPECT_EQ(screen.At(100, RowY(0)), qv::PixelFromColor(lists::kOwnListColor));
    EXPECT_EQ(screen.At(100, kListBottom - 2), qv::PixelFromColor(lists::kOwnListColor));
}

}  // namespace
