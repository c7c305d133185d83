// The test kit's own promises: idle means every program thread waits inside the layer (a
// worker that computes or sleeps keeps the program busy), the clock moves only through
// Advance, and a program's end is seen with its exit code.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform.h"
#include "testkit/testkit.h"

namespace {

std::atomic<bool> g_workerDone{false};
std::atomic<bool> g_heard{false};
std::atomic<int> g_ticks{0};

LRESULT BusyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_APP:
            g_heard = true;
            return 0;
        case WM_TIMER:
            ++g_ticks;
            return 0;
        case WM_DESTROY:
            PostQuitMessage(7);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

DWORD BusyWorker(LPVOID window) {
    // Busy outside the layer for a while (real time), then tells the window.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
    while (std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    Sleep(20);
    g_workerDone = true;
    PostMessageW(static_cast<HWND>(window), WM_APP, 0, 0);
    return 0;
}

int BusyMain(HINSTANCE, HINSTANCE, LPWSTR, int show) {
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = BusyProc;
        wc.lpszClassName = u"QvKitBusy";
        return RegisterClassW(&wc) != 0;
    }();
    if (!registered)
        return 1;
    HWND window =
        CreateWindowExW(0, u"QvKitBusy", u"Busy", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    SetTimer(window, 1, 250, nullptr);
    HANDLE worker = CreateThread(nullptr, 0, BusyWorker, window, 0, nullptr);
    CloseHandle(worker);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
    return static_cast<int>(msg.wParam);
}

TEST(TestKit, IdleWaitsForWorkersOutsideTheLayer) {
    g_workerDone = false;
    g_heard = false;
    g_ticks = 0;
    qv::testkit::Program program;
    ASSERT_TRUE(program.Start(BusyMain));
    // Start returns once idle: the worker had finished and its message was handled.
    EXPECT_TRUE(g_workerDone.load());
    EXPECT_TRUE(g_heard.load());
    // No tick until the clock is moved, however long the real wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(program.WaitIdle());
    EXPECT_EQ(g_ticks.load(), 0);
    // Each due time on the way is stopped at: a second in steps of the timer's period.
    DWORD before = GetTickCount();
    ASSERT_TRUE(program.Advance(1000));
    EXPECT_EQ(g_ticks.load(), 4);
    EXPECT_EQ(GetTickCount() - before, 1000u);
}

TEST(TestKit, SeesTheProgramEndWithItsExitCode) {
    qv::testkit::Program program;
    ASSERT_TRUE(program.Start(BusyMain));
    HWND window = program.Find(u"QvKitBusy", u"Busy");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(program.Text(window), u"Busy");
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.WaitFinished());
    EXPECT_EQ(program.ExitCode(), 7);
    // A finished program takes no more input.
    EXPECT_FALSE(program.Tap(10, 50));
    EXPECT_FALSE(program.Type(u"x"));
}

}  // namespace
