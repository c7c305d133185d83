// What the window system's machinery costs: a SendMessageW to a window of another thread (the
// search worker's path to the result list), a post through the calling thread's own queue, and
// composing the screen from the windows' surfaces (done for every presented frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform.h"
#include "user/screen.h"

namespace {

// Times message delivery and screen composition with windows of one small class, whose procedure
// answers WM_APP with wParam plus one. A window's messages are handled by the thread that created
// it, so the cross-thread benchmark has its owner thread create, pump and destroy the window. The
// other two do all their work on the benchmark's thread.
LRESULT CountProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP)
        return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow(DWORD style, HWND parent, int x, int y, int w, int h) {
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CountProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"QvBenchWindow";
        return RegisterClassW(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    return CreateWindowExW(0, u"QvBenchWindow", u"", style, x, y, w, h, parent, nullptr, nullptr,
                           nullptr);
}

void BM_SendToAnotherThread(benchmark::State& state) {
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> quit{false};
    std::thread owner([&] {
        HWND w = MakeWindow(WS_POPUP, nullptr, 0, 0, 10, 10);
        window = w;
        MSG msg;
        // A sent message is handled inside GetMessageW without making it return; only a posted one
        // gets as far as the test of quit.
        while (!quit && GetMessageW(&msg, nullptr, 0, 0))
            DispatchMessageW(&msg);
        DestroyWindow(w);
    });
    while (!window.load())
        std::this_thread::yield();
    WPARAM n = 0;
    // Each answer becomes the next wParam, so the sends form a chain: 0 returns 1, then 1 returns
    // 2.
    for (auto _ : state)
        benchmark::DoNotOptimize(n = SendMessageW(window, WM_APP, n, 0));
    // The flag is set before the post, since the owner sleeps in GetMessageW and tests it only
    // once WM_NULL has woken it.
    quit = true;
    PostMessageW(window, WM_NULL, 0, 0);
    owner.join();
}
// The caller mostly waits for the other thread, which its own CPU time would not show.
BENCHMARK(BM_SendToAnotherThread)->UseRealTime();

void BM_PostGetDispatch(benchmark::State& state) {
    HWND window = MakeWindow(WS_POPUP, nullptr, 0, 0, 10, 10);
    MSG msg;
    for (auto _ : state) {
        PostMessageW(window, WM_APP, 1, 0);
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(DispatchMessageW(&msg));
    }
    DestroyWindow(window);
}
BENCHMARK(BM_PostGetDispatch);

void BM_ComposeScreen(benchmark::State& state) {
    HWND main = MakeWindow(WS_POPUP | WS_VISIBLE, nullptr, 0, 26, 240, 294);
    for (int i = 0; i < state.range(0); ++i)
        MakeWindow(WS_CHILD | WS_VISIBLE | WS_BORDER, main, 0, i * 20, 240, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::ComposeScreen());
    DestroyWindow(main);
}
BENCHMARK(BM_ComposeScreen)->Arg(0)->Arg(3)->Arg(12);

}  // namespace
