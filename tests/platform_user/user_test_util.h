// Helpers for the window-system tests: a window class whose procedure records the messages it
// gets, pumping the calling thread's queue, and the virtual clock.
#pragma once

#include <algorithm>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "backend/headless/headless.h"
#include "platform.h"

namespace qvtest {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    bool operator==(const Seen& o) const {
        return window == o.window && message == o.message && wParam == o.wParam;
    }
};

inline void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << s.window << ", 0x" << std::hex << s.message << ", " << std::dec << s.wParam
        << "}";
}

// Records messages of the kinds asked for, from any thread.
class Recorder {
  public:
    static Recorder& Get() {
        static Recorder r;
        return r;
    }
    void Watch(std::vector<UINT> messages) {
        std::lock_guard<std::mutex> lock(mutex_);
        watch_ = std::move(messages);
        seen_.clear();
    }
    void Note(HWND window, UINT message, WPARAM wParam) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (std::find(watch_.begin(), watch_.end(), message) == watch_.end())
            return;
        // The wParam matters only where the tests compare it.
        WPARAM kept = (message == WM_ACTIVATE || message == WM_TIMER || message == WM_COMMAND ||
                       message == WM_KEYDOWN || message == WM_VSCROLL)
                          ? wParam
                          : 0;
        seen_.push_back(Seen{window, message, kept});
    }
    std::vector<Seen> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Seen> out;
        out.swap(seen_);
        return out;
    }

  private:
    std::mutex mutex_;
    std::vector<UINT> watch_;
    std::vector<Seen> seen_;
};

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Recorder::Get().Note(window, message, wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Registers (once) a class that records and otherwise does the default.
inline LPCWSTR RecordingClass() {
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"QvTestRecording";
        return RegisterClassW(&wc) != 0;
    }();
    return registered ? u"QvTestRecording" : nullptr;
}

// Dispatches everything the calling thread has queued (paint and due timers included).
inline int Pump() {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        DispatchMessageW(&msg);
        ++n;
    }
    return n;
}

inline void AdvanceClock(int64_t ms) {
    qv::HeadlessAdvanceClock(ms);
}

}  // namespace qvtest
