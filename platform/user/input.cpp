// Input routing: the stylus goes to the window under it, and to the same window until it lifts
// (or to the capture window); the wheel goes to the window under the pointer, as desktops
// send it; keys and characters go to the focus window, or to the active top-level window when
// none has the focus. Input becomes posted messages on the window's
// thread, in the order it happened.
#include "user/input.h"

#include <algorithm>

#include "user/user_state.h"

namespace qv {
namespace {

LPARAM ClientPoint(const Window& w, int x, int y) {
    POINT o = ClientOriginOnScreenLocked(w);
    return MAKELPARAM(static_cast<short>(x - o.x), static_cast<short>(y - o.y));
}

void PostToLocked(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int x, int y) {
    auto w = FindWindowLocked(window);
    if (!w)
        return;
    PostLocked(*w->thread,
               MSG{window, message, wParam, lParam, static_cast<DWORD>(NowMs()), {x, y}});
}

void StylusDownLocked(const BackendEvent& e) {
    UserState& s = State();
    HWND target = s.capture ? s.capture : WindowFromPointLocked(POINT{e.x, e.y});
    if (!target)
        return;
    auto w = FindWindowLocked(target);
    if (!w)
        return;
    if (!s.capture) {
        POINT o = ClientOriginOnScreenLocked(*w);
        if (ScrollBarDownLocked(*w, POINT{e.x - o.x, e.y - o.y}))
            return;
        s.capture = target;
        s.captureExplicit = false;
    }
    WPARAM keys = MK_LBUTTON | (e.kind == BackendEvent::HoldDown ? MK_RBUTTON : 0);
    PostToLocked(target, WM_LBUTTONDOWN, keys, ClientPoint(*w, e.x, e.y), e.x, e.y);
}

void StylusMoveLocked(const BackendEvent& e) {
    UserState& s = State();
    if (s.barTrack.window) {
        if (auto w = FindWindowLocked(s.barTrack.window)) {
            POINT o = ClientOriginOnScreenLocked(*w);
            ScrollBarMoveLocked(*w, POINT{e.x - o.x, e.y - o.y});
        }
        return;
    }
    // No WM_MOUSEMOVE while the stylus is up: moves only come while it is down.
    if (!s.capture)
        return;
    if (auto w = FindWindowLocked(s.capture))
        PostToLocked(s.capture, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(*w, e.x, e.y), e.x, e.y);
}

void StylusUpLocked(const BackendEvent& e) {
    UserState& s = State();
    if (s.barTrack.window) {
        if (auto w = FindWindowLocked(s.barTrack.window))
            ScrollBarUpLocked(*w);
        s.barTrack = BarTrack{};
        return;
    }
    HWND target = s.capture;
    if (!target)
        return;
    if (!s.captureExplicit)
        s.capture = nullptr;
    if (auto w = FindWindowLocked(target))
        PostToLocked(target, WM_LBUTTONUP, 0, ClientPoint(*w, e.x, e.y), e.x, e.y);
}

void WheelLocked(const BackendEvent& e) {
    UserState& s = State();
    HWND target = WindowFromPointLocked(POINT{e.x, e.y});
    if (!target || e.delta == 0)
        return;
    WPARAM keys = (s.keysDown[VK_SHIFT] ? MK_SHIFT : 0) | (s.keysDown[VK_CONTROL] ? MK_CONTROL : 0);
    auto delta = static_cast<short>(std::clamp(e.delta, -32768, 32767));
    PostToLocked(target, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)),
                 MAKELPARAM(static_cast<short>(e.x), static_cast<short>(e.y)), e.x, e.y);
}

// The oldest top-level window without an owner: the program's main window, whatever window
// is active now.
HWND FirstProgramWindowLocked() {
    std::shared_ptr<Window> first;
    for (HWND top : State().topLevels) {
        auto w = FindWindowLocked(top);
        if (w && !w->owner && !w->destroying && (!first || w->serial < first->serial))
            first = w;
    }
    return first ? first->handle : nullptr;
}

HWND KeyTargetLocked() {
    UserState& s = State();
    if (s.focus && FindWindowLocked(s.focus))
        return s.focus;
    if (s.active && FindWindowLocked(s.active))
        return s.active;
    return nullptr;
}

}  // namespace

void DeliverInputLocked(const BackendEvent& e) {
    UserState& s = State();
    switch (e.kind) {
        case BackendEvent::StylusDown:
        case BackendEvent::HoldDown:
            StylusDownLocked(e);
            break;
        case BackendEvent::StylusMove:
            StylusMoveLocked(e);
            break;
        case BackendEvent::StylusUp:
            StylusUpLocked(e);
            break;
        case BackendEvent::KeyDown:
        case BackendEvent::KeyUp: {
            bool down = e.kind == BackendEvent::KeyDown;
            if (e.vk < s.keysDown.size())
                s.keysDown[e.vk] = down;
            if (HWND target = KeyTargetLocked())
                PostToLocked(target, down ? WM_KEYDOWN : WM_KEYUP, e.vk,
                             down ? 1 : static_cast<LPARAM>(0xC0000001u), 0, 0);
            break;
        }
        case BackendEvent::Wheel:
            WheelLocked(e);
            break;
        case BackendEvent::Char:
            if (HWND target = KeyTargetLocked())
                PostToLocked(target, WM_CHAR, e.ch, 1, 0, 0);
            break;
        case BackendEvent::Quit:
            // The host closed the device: the program's first window is asked to close, also
            // while a dialog or message box of its own (owned or not) is in front of it.
            if (HWND first = FirstProgramWindowLocked())
                PostToLocked(first, WM_CLOSE, 0, 0, 0, 0);
            break;
        case BackendEvent::ScaleChanged:
            RescaleLocked(e.x);
            break;
        case BackendEvent::Redraw:
            MarkScreenDirtyLocked();
            break;
        case BackendEvent::Wake:
            break;
    }
}

void DeliverInput(const BackendEvent& event) {
    auto lock = LockState();
    DeliverInputLocked(event);
}

}  // namespace qv

using namespace qv;

SHORT GetKeyState(int virtualKey) {
    // As of the key messages the calling thread has taken so far, as the message being
    // handled saw it.
    auto lock = LockState();
    if (virtualKey < 0 || virtualKey >= 256)
        return 0;
    return CurrentThreadLocked().keys[virtualKey] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
    // The device's keys now.
    auto lock = LockState();
    if (virtualKey < 0 || virtualKey >= 256)
        return 0;
    return State().keysDown[virtualKey] ? static_cast<SHORT>(0x8000) : 0;
}
