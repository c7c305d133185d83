// Windows on one thread: the order of messages at creation, activation and destruction, what
// GetMessageW produces when, painting (also outside WM_PAINT and on hidden windows), the
// composed screen, input routing with capture, and keys with accelerators.
#include <gtest/gtest.h>

#include "user/input.h"
#include "user/screen.h"
#include "user_test_util.h"

namespace {

using qvtest::Pump;
using qvtest::Recorder;
using qvtest::Seen;

// The tests drive the windowing layer through Win32 calls and compare the outcome with exact
// lists, rectangles and pixels. Create makes windows whose class reports to the shared Recorder: a
// test names the messages with Watch, acts, and reads what was seen with Take. CreateUnpainted
// serves the pixel checks instead, since its windows leave drawn content alone. Input enters
// through qv::DeliverInput and is then fetched from the thread's queue. Windows handed to Keep are
// destroyed in TearDown, children go with their parents, and Pump clears pending messages before a
// step that must start from an empty queue.
HWND Create(DWORD style, HWND parent = nullptr, int x = 0, int y = 0, int w = 50, int h = 50,
            UINT id = 0, DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, qvtest::RecordingClass(), u"t", style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

class WindowTest : public ::testing::Test {
  protected:
    // Runs also after a failed ASSERT, which leaves the test body early, so no window leaks into
    // the next test.
    void TearDown() override {
        // Creation order means an owner may go before the window it owns and take it along, and
        // some tests destroy windows themselves. The IsWindow check skips handles that are already
        // dead.
        for (HWND w : made)
            if (IsWindow(w))
                DestroyWindow(w);
        Pump();
    }
    // Returns its argument so that a creation call can be wrapped in place. Child windows need no
    // Keep, because destroying the parent destroys them.
    HWND Keep(HWND w) {
        made.push_back(w);
        return w;
    }
    std::vector<HWND> made;
};

TEST_F(WindowTest, CreationAndActivationSendTheirMessagesInOrder) {
    // Set before the first window exists, because WM_CREATE and WM_SIZE are sent inside
    // CreateWindowExW and would otherwise be missed.
    Recorder::Get().Watch(
        {WM_CREATE, WM_SIZE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY});
    HWND a = Keep(
        Create(WS_VISIBLE, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT));
    // With WS_POPUP the parent argument makes a the owner of b, not its parent. That ownership
    // decides who is activated when b goes.
    HWND b = Keep(Create(WS_VISIBLE | WS_POPUP, a, 10, 40, 100, 100));
    DestroyWindow(b);
    // Activation changes hands before focus: the old window turns inactive, the new one active,
    // then WM_KILLFOCUS and WM_SETFOCUS follow. On destruction both have already moved back to a
    // when b gets WM_DESTROY. The third value is expected as 0 except for WM_ACTIVATE, where it
    // tells the two directions apart.
    std::vector<Seen> expected = {
        {a, WM_CREATE, 0},
        {a, WM_SIZE, 0},
        {a, WM_SHOWWINDOW, 0},
        {a, WM_ACTIVATE, WA_ACTIVE},
        {a, WM_SETFOCUS, 0},
        {b, WM_CREATE, 0},
        {b, WM_SIZE, 0},
        {b, WM_SHOWWINDOW, 0},
        {a, WM_ACTIVATE, WA_INACTIVE},
        {b, WM_ACTIVATE, WA_ACTIVE},
        {a, WM_KILLFOCUS, 0},
        {b, WM_SETFOCUS, 0},
        // The owned window goes: its owner is active again and gets its focus back.
        {b, WM_KILLFOCUS, 0},
        {b, WM_ACTIVATE, WA_INACTIVE},
        {a, WM_ACTIVATE, WA_ACTIVE},
        {a, WM_SETFOCUS, 0},
        {b, WM_DESTROY, 0},
    };
    EXPECT_EQ(Recorder::Get().Take(), expected);
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r.left, 0);
    // The default position starts 26 pixels down and the default size reaches (240, 320), so a is
    // 240 wide and 294 high.
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);
}

// Checks during WM_DESTROY that the children are still there.
HWND g_parent = nullptr;
HWND g_child = nullptr;
HWND g_grandchild = nullptr;
// Starts false, so the test also fails if WM_DESTROY never reaches DestroyCheckProc.
bool g_childrenAliveInDestroy = false;
// Stands in front of RecordingProc and forwards every message to it, so the recorded order stays
// complete while the parent's WM_DESTROY is inspected on the way.
LRESULT DestroyCheckProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY && window == g_parent)
        g_childrenAliveInDestroy =
            IsWindow(g_child) && IsWindow(g_grandchild) && GetParent(g_grandchild) == g_child;
    return qvtest::RecordingProc(window, message, wParam, lParam);
}

TEST_F(WindowTest, DestroyWindowTellsTheWindowFirstThenItsChildren) {
    HWND parent = Keep(Create(WS_POPUP));
    HWND child = Create(WS_CHILD | WS_VISIBLE, parent, 0, 0, 20, 20, 1);
    HWND second = Create(WS_CHILD | WS_VISIBLE, parent, 20, 0, 20, 20, 2);
    HWND grandchild = Create(WS_CHILD | WS_VISIBLE, child, 0, 0, 5, 5, 3);
    // Owned by the parent but not a child of it, so it is destroyed in a separate step after the
    // children.
    HWND owned = Create(WS_POPUP, parent);
    // The handles must be stored before DestroyWindow runs, since DestroyCheckProc compares
    // against g_parent and tests the other two.
    g_parent = parent;
    g_child = child;
    g_grandchild = grandchild;
    SetWindowLongPtrW(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(DestroyCheckProc));
    Recorder::Get().Watch({WM_DESTROY, WM_NCDESTROY});
    ASSERT_TRUE(DestroyWindow(parent));
    // WM_DESTROY goes down the tree and WM_NCDESTROY comes back up: child gets its WM_NCDESTROY
    // after grandchild is finished. Of the two siblings the one created later, second, goes first.
    // The owned window follows the children, and the parent's WM_NCDESTROY closes the list.
    std::vector<Seen> expected = {
        {parent, WM_DESTROY, 0},   {second, WM_DESTROY, 0},     {second, WM_NCDESTROY, 0},
        {child, WM_DESTROY, 0},    {grandchild, WM_DESTROY, 0}, {grandchild, WM_NCDESTROY, 0},
        {child, WM_NCDESTROY, 0},  {owned, WM_DESTROY, 0},      {owned, WM_NCDESTROY, 0},
        {parent, WM_NCDESTROY, 0},
    };
    EXPECT_EQ(Recorder::Get().Take(), expected);
    EXPECT_TRUE(g_childrenAliveInDestroy);
    for (HWND w : {parent, child, second, grandchild, owned})
        EXPECT_FALSE(IsWindow(w));
    // A destroyed handle is refused, not destroyed twice.
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowTest, PaintAndTimerComeOnlyWhenNothingElseIsQueued) {
    HWND w = Keep(Create(WS_POPUP | WS_VISIBLE, nullptr, 0, 30, 40, 40));
    // Clears the paint request left by showing the window, so that the WM_PAINT below stems from
    // InvalidateRect.
    Pump();
    SetTimer(w, 5, 10, nullptr);
    // The test clock moves by exactly the timer's 10 ms period, so the timer is due once and
    // before anything is posted.
    qvtest::AdvanceClock(10);
    InvalidateRect(w, nullptr, FALSE);
    PostMessageW(w, WM_APP + 1, 0, 0);
    PostMessageW(w, WM_APP + 2, 0, 0);
    std::vector<UINT> got;
    MSG msg;
    // The bound of four keeps the loop finite should WM_PAINT or WM_TIMER be produced again and
    // again.
    for (int i = 0; i < 4 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        got.push_back(msg.message);
        DispatchMessageW(&msg);  // WM_PAINT validates through DefWindowProcW
    }
    // The timer was due and the window invalid before the two posts, yet both posted messages come
    // first, then the paint, then the timer.
    std::vector<UINT> expected = {WM_APP + 1, WM_APP + 2, WM_PAINT, WM_TIMER};
    EXPECT_EQ(got, expected);
    // The paint was validated and the clock has not moved since, so neither WM_PAINT nor WM_TIMER
    // may be produced again.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    KillTimer(w, 5);
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndBeforePaint) {
    HWND w = Keep(Create(WS_POPUP | WS_VISIBLE, nullptr, 0, 30, 40, 40));
    Pump();
    InvalidateRect(w, nullptr, FALSE);
    // Quitting is a pending state, not a place in the queue: WM_APP is posted afterwards and still
    // arrives first.
    PostQuitMessage(3);
    PostMessageW(w, WM_APP, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
    // GetMessageW returns zero for WM_QUIT but still fills msg, so the exit code 3 can be read
    // from wParam.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    // The quit state is used up by one retrieval. The loop can go on, and the paint that waited
    // behind it now appears.
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageW(&msg);
}

// A class that never paints by itself and has no brush, so what BeginPaint drew outside
// WM_PAINT stays on the window's surface.
LRESULT NoPaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        // Without this the window would stay invalid and WM_PAINT would be produced without end,
        // so Pump could not finish.
        ValidateRect(window, nullptr);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateUnpainted(DWORD style, int x, int y, int w, int h) {
    // The static runs the registration once per process, as registering the same class name a
    // second time fails. Code that names QvTestNoPaint directly must call this function first.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = NoPaintProc;
        wc.lpszClassName = u"QvTestNoPaint";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(WS_EX_NOACTIVATE, u"QvTestNoPaint", u"", style, x, y, w, h, nullptr,
                           nullptr, nullptr, nullptr);
}

TEST_F(WindowTest, BeginPaintOutsideWmPaintValidatesAndWorksOnHiddenWindows) {
    HWND w = Keep(CreateUnpainted(WS_POPUP, 100, 100, 40, 30));
    // Right and bottom are exclusive: the rectangle covers x 5 to 14 and y 5 to 9, ten by five
    // pixels.
    RECT part{5, 5, 15, 10};
    InvalidateRect(w, &part, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(ps.rcPaint.left, 5);
    EXPECT_EQ(ps.rcPaint.bottom, 10);
    // Drawing is clipped to what is being painted.
    RECT all{0, 0, 40, 30};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(w, &ps);
    RECT left;
    // BeginPaint has validated the area although no WM_PAINT was involved, so no update rectangle
    // is left.
    EXPECT_FALSE(GetUpdateRect(w, &left, FALSE));
    // Shown without painting, the window shows what was drawn while it was hidden.
    ShowWindow(w, SW_SHOWNA);
    Pump();
    qv::Surface screen = qv::ComposeScreen();
    // With the window at (100, 100), the painted part covers screen x 105 to 114 and y 105 to 109.
    // The first two checks take its opposite corners, the next three the pixels just right, left
    // and below.
    EXPECT_EQ(screen.At(105, 105), 0u);
    EXPECT_EQ(screen.At(114, 109), 0u);
    EXPECT_EQ(screen.At(115, 105), 0x00FFFFFFu);
    EXPECT_EQ(screen.At(104, 105), 0x00FFFFFFu);
    EXPECT_EQ(screen.At(105, 110), 0x00FFFFFFu);
    // With nothing to update, BeginPaint's context draws nothing.
    dc = BeginPaint(w, &ps);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(w, &ps);
    // Screen (120, 120) is client (20, 20): inside the rectangle just filled but outside the part
    // painted earlier, so black here would mean the empty clip was ignored.
    EXPECT_EQ(qv::ComposeScreen().At(120, 120), 0x00FFFFFFu);
}

TEST_F(WindowTest, ChildrenComposeOverTheirParentClippedToItsClientArea) {
    // This call also registers the class that the child below is created from by name.
    HWND parent = Keep(CreateUnpainted(WS_POPUP | WS_VISIBLE | WS_BORDER, 50, 50, 60, 60));
    HWND child = CreateWindowExW(0, u"QvTestNoPaint", u"", WS_CHILD | WS_VISIBLE, 40, 40, 40, 40,
                                 parent, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    HDC dc = GetDC(child);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, dc);
    Pump();
    qv::Surface screen = qv::ComposeScreen();
    // The parent's 1-pixel frame, its client from (51, 51); the child at client (40, 40).
    EXPECT_EQ(screen.At(50, 80), 0u);
    EXPECT_EQ(screen.At(60, 80), 0x00FFFFFFu);
    // The child starts at 51 + 40 = 91 and would reach 130, but the parent's client area ends
    // after 108. So (91, 91) and (108, 108) are the corners of its visible part, and (90, 90)
    // still shows the parent.
    EXPECT_EQ(screen.At(91, 91), 0u);
    EXPECT_EQ(screen.At(108, 108), 0u);
    EXPECT_EQ(screen.At(90, 90), 0x00FFFFFFu);
    // The parent's client area ends at 109: the child's rest is cut off, the frame shows.
    EXPECT_EQ(screen.At(109, 100), 0u);
    // The first pixel outside the parent. The frame at 109 is as black as the child, so this is
    // the check that shows the child does not spill over.
    EXPECT_EQ(screen.At(110, 100), 0x00FFFFFFu);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // Window origin 50, plus the 1-pixel frame, plus the child's client offset 40.
    EXPECT_EQ(p.x, 91);
    EXPECT_EQ(p.y, 91);
}

TEST_F(WindowTest, StylusGoesToTheWindowItWentDownOnUntilItLifts) {
    HWND top = Keep(Create(WS_POPUP | WS_VISIBLE, nullptr, 0, 30, 200, 200));
    // Its client origin is at screen (10, 40): the parent's origin (0, 30) plus (10, 10).
    HWND child = Create(WS_CHILD | WS_VISIBLE, top, 10, 10, 40, 40, 7);
    Pump();
    Recorder::Get().Watch({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP});
    auto event = [](qv::BackendEvent::Kind kind, int x, int y) {
        qv::BackendEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        qv::DeliverInput(e);
    };
    event(qv::BackendEvent::StylusMove, 20, 50);  // up: no message
    event(qv::BackendEvent::StylusDown, 20, 50);
    // Far outside the child, yet still addressed to it because the stylus went down there. Its
    // coordinates become 150 - 10 = 140 and 150 - 40 = 110.
    event(qv::BackendEvent::StylusMove, 150, 150);
    event(qv::BackendEvent::StylusUp, 150, 150);
    event(qv::BackendEvent::StylusMove, 20, 50);
    // The lift ended the hold on the child, so this point is looked up afresh and hits top, at
    // client (100, 100 - 30) = (100, 70).
    event(qv::BackendEvent::StylusDown, 100, 100);
    event(qv::BackendEvent::StylusUp, 100, 100);
    std::vector<MSG> got;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The three watched messages have consecutive numbers, so one range picks them out and
        // leaves paints and the like aside.
        if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_LBUTTONUP)
            got.push_back(msg);
        DispatchMessageW(&msg);
    }
    struct Want {
        HWND window;
        UINT message;
        int x;
        int y;
    };
    const Want want[] = {
        {child, WM_LBUTTONDOWN, 10, 10}, {child, WM_MOUSEMOVE, 140, 110},
        {child, WM_LBUTTONUP, 140, 110}, {top, WM_LBUTTONDOWN, 100, 70},
        {top, WM_LBUTTONUP, 100, 70},
    };
    // Must stop the test on a mismatch, because the loop below indexes want by the size of got.
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].hwnd, want[i].window) << i;
        EXPECT_EQ(got[i].message, want[i].message) << i;
        // Coordinates are packed as signed 16-bit values. The cast keeps a point left of or above
        // the window negative.
        EXPECT_EQ(static_cast<short>(LOWORD(got[i].lParam)), want[i].x) << i;
        EXPECT_EQ(static_cast<short>(HIWORD(got[i].lParam)), want[i].y) << i;
    }
}

TEST_F(WindowTest, KeysGoToTheFocusOrElseTheActiveWindow) {
    HWND top = Keep(
        Create(WS_VISIBLE, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT));
    HWND child = Create(WS_CHILD | WS_VISIBLE, top, 0, 0, 40, 40, 9);
    Pump();
    qv::BackendEvent key;
    key.kind = qv::BackendEvent::KeyDown;
    key.vk = VK_DOWN;
    SetFocus(child);
    qv::DeliverInput(key);
    // Leaves the thread without a focus window while top stays active, which is the fallback case.
    SetFocus(nullptr);
    qv::DeliverInput(key);
    key.kind = qv::BackendEvent::KeyUp;
    qv::DeliverInput(key);
    MSG a, b;
    // The filter takes the two key-downs in the order they were delivered and leaves the WM_KEYUP
    // for the final Pump.
    ASSERT_TRUE(PeekMessageW(&a, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&b, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(a.hwnd, child);
    EXPECT_EQ(b.hwnd, top);
    EXPECT_EQ(a.wParam, static_cast<WPARAM>(VK_DOWN));
    Pump();
}

const ACCEL kAccelKeys[] = {{FVIRTKEY | FCONTROL, 'A', 40003}, {FVIRTKEY | FCONTROL, 'Q', 1}};
const QvAcceleratorResource kAccelTables[] = {{3, kAccelKeys, 2}};
// Pairs of pointer and count, where just the fourth pair, the accelerator tables, is filled. The
// order must match the struct, and the counts must match the arrays above.
const QvResourceTable kAccelResources = {nullptr, 0, nullptr, 0, nullptr, 0, kAccelTables, 1,
                                         nullptr, 0, nullptr, 0, nullptr, 0};

TEST_F(WindowTest, AcceleratorsGoToTheAddressedWindowAndAreNotDispatched) {
    ASSERT_TRUE(QvRegisterResources(&kAccelResources));
    HACCEL accel = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(3));
    ASSERT_NE(accel, nullptr);
    HWND top = Keep(
        Create(WS_VISIBLE, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT));
    HWND child = Create(WS_CHILD | WS_VISIBLE, top, 0, 0, 40, 40, 9);
    Pump();
    auto press = [](UINT vk, bool down) {
        qv::BackendEvent e;
        e.kind = down ? qv::BackendEvent::KeyDown : qv::BackendEvent::KeyUp;
        e.vk = vk;
        qv::DeliverInput(e);
    };
    // Passes msg.hwnd to the translation, so the command goes to the window the key was addressed
    // to. A translated key is not dispatched, which is why no WM_KEYDOWN for it appears in the
    // expected list.
    auto loop = [&] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateAcceleratorW(msg.hwnd, accel, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    };
    Recorder::Get().Watch({WM_COMMAND, WM_KEYDOWN});
    SetFocus(child);
    press(VK_CONTROL, true);
    press('A', true);
    press('A', false);
    press(VK_CONTROL, false);
    press('A', true);  // without Ctrl: no accelerator, dispatched
    press('A', false);
    // All keys are up again by now. Ctrl+A is still recognised and the later plain A is not, so
    // the modifier must be judged as of each message and not by the present key state.
    loop();
    SetFocus(top);
    press(VK_CONTROL, true);
    press('Q', true);
    press('Q', false);
    press(VK_CONTROL, false);
    loop();
    // The high word 1 in WM_COMMAND marks an accelerator as the source. Ctrl by itself matches no
    // entry and is dispatched as an ordinary key-down.
    std::vector<Seen> expected = {
        {child, WM_KEYDOWN, VK_CONTROL},
        {child, WM_COMMAND, MAKEWPARAM(40003, 1)},
        {child, WM_KEYDOWN, 'A'},
        {top, WM_KEYDOWN, VK_CONTROL},
        {top, WM_COMMAND, MAKEWPARAM(1, 1)},
    };
    EXPECT_EQ(Recorder::Get().Take(), expected);
    EXPECT_TRUE(DestroyAcceleratorTable(accel));
    EXPECT_FALSE(DestroyAcceleratorTable(accel));
}

TEST_F(WindowTest, TextGoesThroughTheTextMessages) {
    HWND w = Keep(Create(WS_POPUP));
    ASSERT_TRUE(SetWindowTextW(w, u"标题 title"));
    // Counted in UTF-16 units: two Chinese characters, a space and five letters.
    EXPECT_EQ(GetWindowTextLengthW(w), 8);
    WCHAR buffer[5];
    // The size of 5 includes the terminator, so four characters are copied and the text is cut
    // after the t.
    EXPECT_EQ(GetWindowTextW(w, buffer, 5), 4);
    EXPECT_EQ(std::u16string(buffer), u"标题 t");
    EXPECT_EQ(FindWindowW(u"qvtestrecording", u"标题 title"), w);  // class names ignore case
    EXPECT_EQ(FindWindowW(u"QvTestRecording", u"other"), nullptr);
    EXPECT_EQ(GetWindowTextW(nullptr, buffer, 5), 0);
    // The failed call still terminates the buffer, so the text of the earlier call cannot be
    // mistaken for a result.
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(WindowTest, SetWindowPosShowsHidesMovesAndRedrawsAsAsked) {
    HWND w = Keep(Create(WS_POPUP, nullptr, 0, 30, 50, 50));
    ASSERT_FALSE(IsWindowVisible(w));
    // The zeros for position, size and order are ignored because of the three SWP_NO flags.
    // Dropping one of them would move, shrink or restack the window.
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(w));
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.right, 50);
    Pump();
    // CS_HREDRAW / CS_VREDRAW are not set for this class: growing repaints only what is new.
    MoveWindow(w, 10, 40, 70, 50, TRUE);
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    // The width grows from 50 to 70, so the strip from 50 to 70 is all that needs painting. The
    // change of position adds nothing.
    EXPECT_EQ(u.left, 50);
    EXPECT_EQ(u.right, 70);
    Pump();
    MoveWindow(w, 10, 40, 60, 40, FALSE);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 10);
    // Top 40 plus the new height 40: the window has the new size although no repaint was asked
    // for.
    EXPECT_EQ(r.bottom, 80);
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_FALSE(IsWindowVisible(w));
}

}  // namespace

namespace {

TEST_F(WindowTest, FocusReturnsToWhereItWasWhenAnOwnedWindowGoes) {
    HWND top = Keep(
        Create(WS_VISIBLE, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT));
    HWND child = Create(WS_CHILD | WS_VISIBLE, top, 0, 0, 40, 40, 4);
    SetFocus(child);
    HWND popup = Keep(Create(WS_POPUP | WS_VISIBLE, top, 10, 40, 100, 100));
    EXPECT_EQ(GetForegroundWindow(), popup);
    EXPECT_EQ(GetFocus(), popup);
    // Hiding hands activation to the owner just as destroying does, and the focus returns to the
    // child that had it, not to top itself.
    ShowWindow(popup, SW_HIDE);
    EXPECT_EQ(GetForegroundWindow(), top);
    EXPECT_EQ(GetFocus(), child);
    ShowWindow(popup, SW_SHOW);
    EXPECT_EQ(GetFocus(), popup);
    DestroyWindow(popup);
    EXPECT_EQ(GetForegroundWindow(), top);
    EXPECT_EQ(GetFocus(), child);
    // A window that asks never to be activated leaves activation and focus alone.
    HWND bar = Keep(Create(WS_POPUP | WS_VISIBLE, top, 0, 294, 240, 26, 0, WS_EX_NOACTIVATE));
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(GetForegroundWindow(), top);
    EXPECT_EQ(GetFocus(), child);
    Pump();
}

TEST_F(WindowTest, RedrawClassesRepaintAllOnResize) {
    static bool registered = [] {
        WNDCLASSW wc{};
        // The opposite of the recording class: any change of width or height makes the whole
        // client area invalid.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = qvtest::RecordingProc;
        wc.lpszClassName = u"QvTestRedraw";
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND w = Keep(CreateWindowExW(WS_EX_NOACTIVATE, u"QvTestRedraw", u"", WS_POPUP | WS_VISIBLE, 0,
                                  30, 50, 50, nullptr, nullptr, nullptr, nullptr));
    Pump();
    RECT u;
    MoveWindow(w, 0, 30, 60, 50, TRUE);
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    // Growing from 50 to 60 would leave 50 here without the redraw styles.
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.right, 60);
    Pump();
    // Shrinking without repainting: nothing to paint, the old pixels stay.
    MoveWindow(w, 0, 30, 60, 40, FALSE);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    // Moving only does not repaint either: the window's own surface goes with it.
    SetWindowPos(w, nullptr, 5, 35, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

}  // namespace

namespace {

TEST_F(WindowTest, SetForegroundWindowIgnoresBitZeroAndSendsActivate) {
    HWND a = Keep(
        Create(WS_VISIBLE, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT));
    HWND b = Keep(
        Create(WS_VISIBLE, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT));
    ASSERT_EQ(GetForegroundWindow(), b);
    Recorder::Get().Watch({WM_ACTIVATE});
    // Sets the lowest bit of the handle. The call must still find a, as if the bit were clear.
    auto flagged = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(a) | 1);
    EXPECT_TRUE(SetForegroundWindow(flagged));
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_TRUE(SetForegroundWindow(a));  // already in front: nothing more is sent
    // One pair of messages for two successful calls, since the second finds a already in front.
    std::vector<Seen> expected = {{b, WM_ACTIVATE, WA_INACTIVE}, {a, WM_ACTIVATE, WA_ACTIVE}};
    EXPECT_EQ(Recorder::Get().Take(), expected);
    EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), a);  // brought to the top
    // A value that belongs to no window is refused, so ignoring bit zero does not mean accepting
    // any handle.
    EXPECT_FALSE(SetForegroundWindow(reinterpret_cast<HWND>(uintptr_t{0x12340})));
}

TEST_F(WindowTest, AHoldMadeAtOnceComesAsAStylusDownWithTheRightButtonFlag) {
    HWND top = Keep(Create(WS_POPUP | WS_VISIBLE, nullptr, 0, 30, 100, 100));
    Pump();
    qv::BackendEvent e;
    e.kind = qv::BackendEvent::HoldDown;
    e.x = 10;
    e.y = 40;
    qv::DeliverInput(e);
    // The event keeps its coordinates, so the lift happens where the hold began.
    e.kind = qv::BackendEvent::StylusUp;
    qv::DeliverInput(e);
    MSG down, up;
    ASSERT_TRUE(PeekMessageW(&down, top, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(down.wParam, static_cast<WPARAM>(MK_LBUTTON | MK_RBUTTON));
    // Screen (10, 40) less the window's origin (0, 30).
    EXPECT_EQ(down.lParam, MAKELPARAM(10, 10));
    ASSERT_TRUE(PeekMessageW(&up, top, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    Pump();
}

}  // namespace
