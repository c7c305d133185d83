// Messages across threads and timers on the virtual clock: the sender waits for the window's
// thread, which runs sent messages in every wait (GetMessageW, modal waits, its own sends);
// sends to no window return 0; ticks come on time, fold together when late, and never come
// after KillTimer returned, whichever thread kills the timer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backend/backend.h"
#include "user/modal.h"
#include "user_test_util.h"

namespace {

using qvtest::AdvanceClock;
using qvtest::Pump;

constexpr UINT kAsk = WM_APP + 10;
constexpr UINT kStop = WM_APP + 11;
constexpr UINT kAskBack = WM_APP + 12;

std::atomic<DWORD> g_ranOn{0};
std::atomic<bool> g_procDone{false};
HWND g_otherWindow = nullptr;

LRESULT AnswerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAsk) {
        g_ranOn = GetCurrentThreadId();
        g_procDone = true;
        return static_cast<LRESULT>(wParam * 2);
    }
    if (message == kAskBack) {
        // Sends back to the thread that is itself waiting in a send to us.
        return SendMessageW(g_otherWindow, kAsk, wParam, 0) + 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow() {
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = AnswerProc;
        wc.lpszClassName = u"QvTestAnswer";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(0, u"QvTestAnswer", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
}

TEST(SendAcrossThreads, SenderWaitsAndTheWindowsThreadRunsTheProcedure) {
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    DWORD owner = GetCurrentThreadId();
    g_procDone = false;
    std::atomic<LRESULT> result{0};
    std::atomic<bool> doneWhenReturned{false};
    std::thread worker([&] {
        result = SendMessageW(window, kAsk, 21, 0);
        doneWhenReturned = g_procDone.load();
        PostMessageW(window, kStop, 0, 0);
    });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != kStop)
        DispatchMessageW(&msg);
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_TRUE(doneWhenReturned.load());
    EXPECT_EQ(g_ranOn.load(), owner);
    DestroyWindow(window);
}

TEST(SendAcrossThreads, RunsWhileTheOwnerIsInAModalWait) {
    HWND window = MakeWindow();
    DWORD owner = GetCurrentThreadId();
    g_ranOn = 0;
    std::atomic<LRESULT> result{0};
    std::thread worker([&] {
        result = SendMessageW(window, kAsk, 5, 0);
        PostMessageW(window, kStop, 0, 0);
    });
    // Returns only once something is posted: the send ran inside the wait before that.
    EXPECT_TRUE(qv::ModalWaitForMessage(-1));
    worker.join();
    EXPECT_EQ(result.load(), 10);
    EXPECT_EQ(g_ranOn.load(), owner);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kStop);
    DestroyWindow(window);
}

TEST(SendAcrossThreads, ASenderRunsSendsToItselfWhileItWaits) {
    HWND mine = MakeWindow();
    g_otherWindow = mine;
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> stop{false};
    std::thread other([&] {
        theirs = MakeWindow();
        MSG msg;
        while (!stop && GetMessageW(&msg, nullptr, 0, 0))
            DispatchMessageW(&msg);
        DestroyWindow(theirs);
    });
    while (!theirs.load())
        std::this_thread::yield();
    // Their procedure sends back to us while we wait for it: no deadlock.
    EXPECT_EQ(SendMessageW(theirs, kAskBack, 4, 0), 9);
    stop = true;
    PostMessageW(theirs, WM_NULL, 0, 0);
    other.join();
    DestroyWindow(mine);
}

TEST(SendAcrossThreads, SendsToNoWindowReturnZero) {
    HWND window = MakeWindow();
    ASSERT_TRUE(DestroyWindow(window));
    g_ranOn = 0;
    std::atomic<LRESULT> fromWorker{-1};
    std::thread worker([&] { fromWorker = SendMessageW(window, kAsk, 1, 0); });
    worker.join();
    EXPECT_EQ(fromWorker.load(), 0);
    EXPECT_EQ(SendMessageW(window, kAsk, 1, 0), 0);
    EXPECT_EQ(SendMessageW(nullptr, kAsk, 1, 0), 0);
    EXPECT_EQ(g_ranOn.load(), 0u);
}

TEST(SendAcrossThreads, AWindowWhoseThreadEndedIsGone) {
    std::atomic<HWND> window{nullptr};
    std::thread([&] { window = MakeWindow(); }).join();
    ASSERT_NE(window.load(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(SendMessageW(window, kAsk, 1, 0), 0);
    EXPECT_FALSE(PostMessageW(window, kAsk, 1, 0));
}

// ---- Timers -------------------------------------------------------------------------------

std::atomic<int> g_procTicks{0};
std::atomic<UINT_PTR> g_procId{0};
void CountingTimerProc(HWND, UINT message, UINT_PTR id, DWORD) {
    if (message == WM_TIMER)
        ++g_procTicks;
    g_procId = id;
}

int TimerMessages(HWND window) {
    qvtest::Recorder::Get().Watch({WM_TIMER});
    Pump();
    int n = 0;
    for (auto& s : qvtest::Recorder::Get().Take())
        if (s.window == window)
            ++n;
    return n;
}

TEST(Timers, TickOnThePeriodAndFoldWhenLate) {
    HWND window = CreateWindowExW(0, qvtest::RecordingClass(), u"", WS_POPUP, 0, 0, 5, 5, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_EQ(SetTimer(window, 7, 100, nullptr), 7u);
    struct Step {
        int advance;
        int ticks;
    };
    // Due at 100, 200, ...: late ticks fold into one and the phase is kept (due again at 500
    // after the clock jumps to 450).
    const Step steps[] = {{99, 0}, {1, 1}, {99, 0}, {1, 1}, {250, 1}, {49, 0}, {1, 1}};
    for (const Step& s : steps) {
        AdvanceClock(s.advance);
        EXPECT_EQ(TimerMessages(window), s.ticks) << "after advancing " << s.advance;
    }
    EXPECT_TRUE(KillTimer(window, 7));
    EXPECT_FALSE(KillTimer(window, 7));
    AdvanceClock(1000);
    EXPECT_EQ(TimerMessages(window), 0);
    DestroyWindow(window);
}

TEST(Timers, TimerProcGetsTheTickInsteadOfTheWindow) {
    HWND window = CreateWindowExW(0, qvtest::RecordingClass(), u"", WS_POPUP, 0, 0, 5, 5, nullptr,
                                  nullptr, nullptr, nullptr);
    g_procTicks = 0;
    SetTimer(window, 3, 50, CountingTimerProc);
    AdvanceClock(50);
    EXPECT_EQ(TimerMessages(window), 0);
    EXPECT_EQ(g_procTicks.load(), 1);
    EXPECT_EQ(g_procId.load(), 3u);
    // A forged WM_TIMER naming another procedure runs nothing: only the timer's own is called.
    MSG forged{window, WM_TIMER, 99, reinterpret_cast<LPARAM>(&CountingTimerProc), 0, {0, 0}};
    DispatchMessageW(&forged);
    EXPECT_EQ(g_procTicks.load(), 1);
    KillTimer(window, 3);
    DestroyWindow(window);
}

TEST(Timers, WindowlessTimersTickInModalWaits) {
    g_procTicks = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 30, CountingTimerProc);
    ASSERT_NE(id, 0u);
    int64_t start = qv::ActiveBackend().NowMs();
    std::thread clock([] {
        // Each step waits for its tick, so no two ticks fold into one.
        for (int step = 1; step <= 3; ++step) {
            AdvanceClock(30);
            for (int spin = 0; spin < 5000 && g_procTicks.load() < step; ++spin)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        AdvanceClock(10);
    });
    // Waits until the device clock reaches start + 100 with nothing posted; the timer ticks
    // inside the wait at 30, 60 and 90.
    while (qv::ActiveBackend().NowMs() < start + 100)
        qv::ModalWaitForMessage(start + 100);
    clock.join();
    EXPECT_EQ(g_procTicks.load(), 3);
    EXPECT_EQ(g_procId.load(), id);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

std::atomic<bool> g_killed{false};
std::atomic<int> g_lateTicks{0};
std::atomic<int> g_ticks{0};
void WatchedTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (g_killed)
        ++g_lateTicks;
    ++g_ticks;
    std::this_thread::yield();
}

TEST(Timers, KillTimerFromAnotherThreadLeavesNoLateTick) {
    for (int round = 0; round < 20; ++round) {
        g_killed = false;
        g_lateTicks = 0;
        g_ticks = 0;
        std::atomic<HWND> window{nullptr};
        std::atomic<bool> stop{false};
        std::thread owner([&] {
            HWND w = CreateWindowExW(0, qvtest::RecordingClass(), u"", WS_POPUP, 0, 0, 5, 5,
                                     nullptr, nullptr, nullptr, nullptr);
            SetTimer(w, 1, 1, WatchedTimerProc);
            window = w;
            MSG msg;
            while (!stop && GetMessageW(&msg, nullptr, 0, 0))
                DispatchMessageW(&msg);
            DestroyWindow(w);
        });
        while (!window.load())
            std::this_thread::yield();
        for (int i = 0; i < 20 + round; ++i) {
            AdvanceClock(1);
            std::this_thread::yield();
        }
        ASSERT_TRUE(KillTimer(window, 1));
        g_killed = true;
        for (int i = 0; i < 20; ++i) {
            AdvanceClock(1);
            std::this_thread::yield();
        }
        stop = true;
        PostMessageW(window, WM_NULL, 0, 0);
        owner.join();
        EXPECT_EQ(g_lateTicks.load(), 0) << "round " << round;
    }
}

}  // namespace
