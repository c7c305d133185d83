// A window's scroll bars: the limits of the position, when a bar shows, that a call changing
// nothing repaints nothing and a change repaints only the bar, and what taps and drags on the
// bar send to the window.
#include <gtest/gtest.h>

#include "user/input.h"
#include "user/screen.h"
#include "user_test_util.h"

namespace {

using qvtest::Pump;
using qvtest::Recorder;

class ScrollBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 100 x 130 on the screen at (20, 40), no frame: the bar covers client x 88..99.
        window =
            CreateWindowExW(WS_EX_NOACTIVATE, qvtest::RecordingClass(), u"", WS_POPUP | WS_VISIBLE,
                            20, 40, 100, 130, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        Pump();
    }
    void TearDown() override {
        DestroyWindow(window);
        Pump();
    }
    SCROLLINFO Info() {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, -1, -1, 0, -1, -1};
        EXPECT_TRUE(GetScrollInfo(window, SB_VERT, &si));
        return si;
    }
    void Set(int min, int max, UINT page, int pos) {
        SCROLLINFO si{28, SIF_ALL, min, max, page, pos, 0};
        SetScrollInfo(window, SB_VERT, &si, TRUE);
    }
    HWND window = nullptr;
};

TEST_F(ScrollBarTest, PositionStaysWithinTheRangeLessThePage) {
    struct Case {
        int min, max;
        UINT page;
        int pos;
        int wantPos;
        bool shown;
    };
    const Case cases[] = {
        {0, 99, 10, 50, 50, true},
        {0, 99, 10, 95, 90, true},
        {0, 99, 10, -5, 0, true},
        {10, 20, 5, 0, 10, true},
        {0, 9, 9, 3, 1, true},
        {0, 9, 10, 3, 0, false},
        {0, 9, 20, 5, 0, false},
        {5, 5, 0, 7, 5, true},
        {0, 0, 1, 0, 0, false},
        // The widest range with the largest page: nothing overflows.
        {INT32_MIN, INT32_MAX, 0xFFFFFFFFu, INT32_MAX, INT32_MIN + 1, true},
        {INT32_MIN, INT32_MAX, 0, INT32_MAX, INT32_MAX, true},
    };
    for (const Case& c : cases) {
        SCROLLINFO si{28, SIF_ALL, c.min, c.max, c.page, c.pos, 0};
        EXPECT_EQ(SetScrollInfo(window, SB_VERT, &si, TRUE), c.wantPos)
            << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos;
        // GetScrollInfo works whether or not the bar shows.
        SCROLLINFO got = Info();
        EXPECT_EQ(got.nPos, c.wantPos);
        EXPECT_EQ(got.nMin, c.min);
        EXPECT_EQ(got.nMax, c.max);
        // The client rectangle never changes; the bar shows over its right edge or not.
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 100);
        Pump();  // a strip the bar left is the window's to repaint
        qv::Surface screen = qv::ComposeScreen();
        bool barShows = screen.At(20 + 88, 40 + 1) == 0;  // the up arrow's outline
        EXPECT_EQ(barShows, c.shown) << c.min << ".." << c.max << " page " << c.page;
    }
}

TEST_F(ScrollBarTest, ANoChangeRepaintsNothingAndAChangeOnlyTheBar) {
    Set(0, 99, 10, 20);
    Pump();
    Recorder::Get().Watch({WM_PAINT, WM_ERASEBKGND});
    qv::Surface before = qv::ComposeScreen();
    Set(0, 99, 10, 20);
    SCROLLINFO onlyPos{28, SIF_POS, 0, 0, 0, 20, 0};
    SetScrollInfo(window, SB_VERT, &onlyPos, TRUE);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(qv::ComposeScreen().pixels, before.pixels);
    // Moving the thumb changes the bar's pixels only; the window has nothing to paint.
    onlyPos.nPos = 60;
    SetScrollInfo(window, SB_VERT, &onlyPos, TRUE);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    qv::Surface after = qv::ComposeScreen();
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x)
            if (after.At(x, y) != before.At(x, y)) {
                EXPECT_GE(x, 20 + 88) << y;
                EXPECT_LT(x, 20 + 100) << y;
            }
    EXPECT_NE(after.pixels, before.pixels);
    Pump();
    EXPECT_TRUE(Recorder::Get().Take().empty());
    // A bar that goes away leaves its strip for the window to repaint, and only that.
    Set(0, 5, 10, 0);
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.left, 88);
    EXPECT_EQ(update.right, 100);
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.bottom, 130);
}

TEST_F(ScrollBarTest, DrawingBesideTheBarNeverCoversIt) {
    Set(0, 99, 10, 0);
    HDC dc = GetDC(window);
    RECT all{0, 0, 100, 130};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);
    qv::Surface screen = qv::ComposeScreen();
    EXPECT_EQ(screen.At(20 + 87, 100), 0u);
    EXPECT_NE(screen.At(20 + 93, 100), 0u);  // the track stays grey
}

TEST_F(ScrollBarTest, TapsAndDragsSendScrollCodes) {
    Set(0, 99, 10, 0);
    Pump();
    // Track 12..117 (105 pixels); thumb 10 pixels long at the top for position 0.
    auto stylus = [](qv::BackendEvent::Kind kind, int x, int y) {
        qv::BackendEvent e;
        e.kind = kind;
        e.x = 20 + x;
        e.y = 40 + y;
        qv::DeliverInput(e);
    };
    auto tap = [&](int y) {
        stylus(qv::BackendEvent::StylusDown, 94, y);
        stylus(qv::BackendEvent::StylusUp, 94, y);
    };
    Recorder::Get().Watch({WM_VSCROLL, WM_LBUTTONDOWN, WM_LBUTTONUP});
    tap(5);    // up arrow
    tap(125);  // down arrow
    tap(80);   // track below the thumb
    Set(0, 99, 10, 50);
    tap(20);  // track above the thumb
    Pump();
    std::vector<qvtest::Seen> expected = {
        {window, WM_VSCROLL, SB_LINEUP},
        {window, WM_VSCROLL, SB_LINEDOWN},
        {window, WM_VSCROLL, SB_PAGEDOWN},
        {window, WM_VSCROLL, SB_PAGEUP},
    };
    EXPECT_EQ(Recorder::Get().Take(), expected);
    // Dragging the thumb (at 12 + 95 * 50 / 90 = 64) to the end of the track: SB_THUMBTRACK
    // with nTrackPos on the way, SB_THUMBPOSITION at the release; the bar leaves the thumb
    // where the window puts it.
    stylus(qv::BackendEvent::StylusDown, 94, 66);
    stylus(qv::BackendEvent::StylusMove, 94, 90);
    SCROLLINFO during{};
    MSG msg;
    int tracks = 0;
    while (PeekMessageW(&msg, window, WM_VSCROLL, WM_VSCROLL, PM_REMOVE)) {
        EXPECT_EQ(LOWORD(msg.wParam), SB_THUMBTRACK);
        ++tracks;
    }
    EXPECT_EQ(tracks, 1);
    during = Info();
    EXPECT_GT(during.nTrackPos, 50);
    EXPECT_EQ(during.nPos, 50);
    stylus(qv::BackendEvent::StylusMove, 94, 200);
    stylus(qv::BackendEvent::StylusUp, 94, 200);
    std::vector<std::pair<int, int>> codes;
    while (PeekMessageW(&msg, window, WM_VSCROLL, WM_VSCROLL, PM_REMOVE))
        codes.push_back({LOWORD(msg.wParam), static_cast<short>(HIWORD(msg.wParam))});
    std::vector<std::pair<int, int>> want = {{SB_THUMBTRACK, 90}, {SB_THUMBPOSITION, 90}};
    EXPECT_EQ(codes, want);
    EXPECT_EQ(Info().nPos, 50);
    EXPECT_EQ(Info().nTrackPos, 90);
    Pump();
    EXPECT_TRUE(Recorder::Get().Take().empty());  // no button messages reached the window
}

}  // namespace
