// The headless backend: no window on the host, a virtual clock that moves only when a test
// advances it, an in-memory host clipboard, and the presented screen kept for inspection.
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "backend/backend.h"
#include "backend/headless/headless.h"

namespace qv {

// Wakes every thread waiting inside the window system (user/thread_state.cpp).
void WakeAllWaiters();

namespace {

struct Headless {
    std::mutex mutex;
    std::condition_variable changed;
    int64_t now = 0;
    bool woken = false;
    bool hostHasText = false;
    std::u16string hostText;
    bool hostHasSelection = false;
    std::u16string hostSelection;
    Surface screen{kScreenWidth, kScreenHeight};
    int presents = 0;
    int raises = 0;
    bool hasTextRect = false;
    RECT textRect{};
};

Headless& H() {
    static Headless* h = new Headless();
    return *h;
}

// A program started with QV_HEADLESS_EXIT_AT_FIRST_FRAME set (any value) ends right after
// its first presented screen, so that the time a program takes to start can be measured from
// outside, as whole processes. Only the layer's main opens the backend with Init; the test
// kit never does, so it never ends a program this way.
bool g_exitAtFirstFrame = false;

bool Init() {
    g_exitAtFirstFrame = std::getenv("QV_HEADLESS_EXIT_AT_FIRST_FRAME") != nullptr;
    return true;
}

void Present(const Surface& screen) {
    if (g_exitAtFirstFrame) {
        fflush(stdout);
        fflush(stderr);
        _exit(0);
    }
    std::lock_guard<std::mutex> lock(H().mutex);
    H().screen = screen;
    ++H().presents;
}

bool WaitEvent(BackendEvent* event, int64_t deadlineMs) {
    std::unique_lock<std::mutex> lock(H().mutex);
    Headless& h = H();
    h.changed.wait(lock, [&] { return h.woken || (deadlineMs >= 0 && h.now >= deadlineMs); });
    if (h.woken) {
        h.woken = false;
        if (event)
            *event = BackendEvent{};
        return true;
    }
    return false;
}

void Wake() {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().woken = true;
    H().changed.notify_all();
}

int64_t NowMs() {
    std::lock_guard<std::mutex> lock(H().mutex);
    return H().now;
}

void SetClipboardText(const std::u16string& text) {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().hostText = text;
    H().hostHasText = true;
}

bool GetClipboardText(std::u16string* text) {
    std::lock_guard<std::mutex> lock(H().mutex);
    if (!H().hostHasText)
        return false;
    if (text)
        *text = H().hostText;
    return true;
}

bool GetSelectionText(std::u16string* text) {
    std::lock_guard<std::mutex> lock(H().mutex);
    if (!H().hostHasSelection)
        return false;
    if (text)
        *text = H().hostSelection;
    return true;
}

void Raise() {
    std::lock_guard<std::mutex> lock(H().mutex);
    ++H().raises;
}

void SetTextInputRect(const RECT* rect) {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().hasTextRect = rect != nullptr;
    H().textRect = rect ? *rect : RECT{};
}

void Shutdown() {}

}  // namespace

const Backend kHeadlessBackend = {
    "headless",
    Init,
    Present,
    WaitEvent,
    Wake,
    NowMs,
    SetClipboardText,
    GetClipboardText,
    GetSelectionText,
    Raise,
    SetTextInputRect,
    Shutdown,
};

void HeadlessAdvanceClock(int64_t ms) {
    if (ms <= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(H().mutex);
        H().now += ms;
        H().changed.notify_all();
    }
    WakeAllWaiters();
}

void HeadlessResetClock() {
    {
        std::lock_guard<std::mutex> lock(H().mutex);
        H().now = 0;
        H().changed.notify_all();
    }
    WakeAllWaiters();
}

std::u16string HeadlessHostClipboard() {
    std::lock_guard<std::mutex> lock(H().mutex);
    return H().hostHasText ? H().hostText : std::u16string();
}

void HeadlessSetHostClipboard(const std::u16string& text) {
    SetClipboardText(text);
}

void HeadlessClearHostClipboard() {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().hostText.clear();
    H().hostHasText = false;
}

void HeadlessSetHostSelection(const std::u16string* text) {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().hostHasSelection = text != nullptr;
    H().hostSelection = text ? *text : std::u16string();
}

Surface HeadlessLastScreen() {
    std::lock_guard<std::mutex> lock(H().mutex);
    return H().screen;
}

int HeadlessPresentCount() {
    std::lock_guard<std::mutex> lock(H().mutex);
    return H().presents;
}

int HeadlessRaiseCount() {
    std::lock_guard<std::mutex> lock(H().mutex);
    return H().raises;
}

bool HeadlessTextInputRect(RECT* rect) {
    std::lock_guard<std::mutex> lock(H().mutex);
    if (rect)
        *rect = H().textRect;
    return H().hasTextRect;
}

}  // namespace qv
