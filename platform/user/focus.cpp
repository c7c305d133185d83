// The active top-level window, the keyboard focus and the stylus capture. The focus of a
// top-level window that loses activation is remembered and given back when it is activated
// again, so the focus returns to where it was after a dialog or menu closes.
#include "shell/instance_registry.h"
#include "user/user_state.h"

namespace qv {
namespace {

// Moves activation, keyboard focus and stylus capture between windows, all held in the shared
// state under its lock. Activation drives focus: the losing window's focus is saved, both windows
// are told, and the new one gets its saved focus back. A window that leaves first gives up
// capture, scroll bar tracking and focus, and then passes activation on. State is changed before
// the messages go out and checked again after them, because a handler may move focus or activation
// itself.
bool IsInsideLocked(HWND window, HWND ancestor) {
    for (HWND w = window; w;) {
        if (w == ancestor)
            return true;
        auto win = FindWindowLocked(w);
        w = win ? win->parent : nullptr;
    }
    return false;
}

// The new focus is stored before either message, so a handler that asks for it sees the new
// window.
void SetFocusLocked(std::unique_lock<std::mutex>& lock, HWND window) {
    UserState& s = State();
    HWND old = s.focus;
    if (old == window)
        return;
    s.focus = window;
    if (old)
        SendLocked(lock, old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // If the WM_KILLFOCUS handler moved the focus elsewhere, this window no longer has it and must
    // not be told that it does.
    if (window && s.focus == window)
        SendLocked(lock, window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

}  // namespace

// Child windows, WS_EX_NOACTIVATE windows and windows being destroyed never qualify.
bool IsActivatableLocked(const Window& w) {
    return !w.parent && !(w.exStyle & WS_EX_NOACTIVATE) && !w.destroying;
}

void ActivateLocked(std::unique_lock<std::mutex>& lock, HWND window) {
    UserState& s = State();
    HWND old = s.active;
    if (old == window)
        return;
    // Saved before any message goes out, while the focus still lies in the old window.
    if (auto o = FindWindowLocked(old); o && s.focus && IsInsideLocked(s.focus, old))
        o->lastFocus = s.focus;
    s.active = window;
    if (window)
        RaiseLocked(window);
    MarkScreenDirtyLocked();
    if (old && FindWindowLocked(old))
        SendLocked(lock, old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                   reinterpret_cast<LPARAM>(window));
    // A handler of the deactivation may have activated another window; then the rest is skipped.
    if (window && s.active == window) {
        SendLocked(lock, window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0),
                   reinterpret_cast<LPARAM>(old));
        // Looked up afresh, since the WM_ACTIVATE handler may have destroyed the window.
        auto w = FindWindowLocked(window);
        if (w && s.active == window) {
            HWND back = w->lastFocus;
            // The remembered window may be gone or may have moved to another parent; the top-level
            // window itself then takes the focus.
            if (!back || !FindWindowLocked(back) || !IsInsideLocked(back, window))
                back = window;
            // A focus that the WM_ACTIVATE handler already set inside the window is kept.
            if (!s.focus || !IsInsideLocked(s.focus, window))
                SetFocusLocked(lock, back);
        }
    } else if (!window) {
        SetFocusLocked(lock, nullptr);
    }
}

// Expects the leaving window to be still findable, because its parent and owner decide where focus
// and activation go.
void WindowLeavingLocked(std::unique_lock<std::mutex>& lock, HWND leaving) {
    UserState& s = State();
    if (s.capture && IsInsideLocked(s.capture, leaving))
        s.capture = nullptr;
    if (s.barTrack.window && IsInsideLocked(s.barTrack.window, leaving))
        s.barTrack = BarTrack{};
    if (s.focus && IsInsideLocked(s.focus, leaving)) {
        auto w = FindWindowLocked(leaving);
        // Focus moves to the parent of a hidden child; a top-level window's goes with
        // activation below.
        HWND parent = w ? w->parent : nullptr;
        SetFocusLocked(lock, parent);
    }
    if (s.active == leaving) {
        auto w = FindWindowLocked(leaving);
        HWND next = nullptr;
        // The owner comes first, so closing a dialog returns to the window that opened it.
        if (w && w->owner) {
            auto o = FindWindowLocked(w->owner);
            if (o && (o->style & WS_VISIBLE) && IsActivatableLocked(*o))
                next = w->owner;
        }
        if (!next) {
            // The list runs from bottom to top, so walking it backwards finds the topmost visible
            // candidate. With none, next stays null and nothing is active.
            for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
                auto t = FindWindowLocked(*it);
                if (*it != leaving && t && (t->style & WS_VISIBLE) && IsActivatableLocked(*t)) {
                    next = *it;
                    break;
                }
            }
        }
        ActivateLocked(lock, next);
    }
}

}  // namespace qv

using namespace qv;

// Null clears the focus. Only the focus moves here; the active window stays as it is. A null
// result means either that nothing had the focus or that the handle is unknown.
HWND SetFocus(HWND window) {
    auto lock = LockState();
    HWND old = State().focus;
    if (window && !FindWindowLocked(window))
        return nullptr;
    SetFocusLocked(lock, window);
    return old;
}

HWND GetFocus() {
    auto lock = LockState();
    return State().focus;
}

HWND SetCapture(HWND window) {
    auto lock = LockState();
    UserState& s = State();
    HWND old = s.capture;
    if (!FindWindowLocked(window))
        return nullptr;
    s.capture = window;
    s.captureExplicit = true;
    return old;
}

BOOL ReleaseCapture() {
    auto lock = LockState();
    UserState& s = State();
    HWND old = s.capture;
    // Cleared before the message, so a WM_CAPTURECHANGED handler already sees no capture.
    s.capture = nullptr;
    s.captureExplicit = false;
    if (old)
        SendLocked(lock, old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    auto lock = LockState();
    return State().capture;
}

BOOL SetForegroundWindow(HWND window) {
    // Bit 0 only asks that the window's owned windows come along, which they always do.
    window = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) & ~uintptr_t{1});
    // A window of another process is not in this state, so the request is passed on before any
    // local lookup.
    if (IsRemoteWindow(window))
        return RaiseRemoteWindow(window) ? TRUE : FALSE;
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    if (!w)
        return FALSE;
    // A child may be given; its top-level window is the one activated.
    HWND top = TopLevelOfLocked(window);
    auto t = FindWindowLocked(top);
    if (!t || !IsActivatableLocked(*t))
        return FALSE;
    ActivateLocked(lock, top);
    // The lock is let go first, so the host call does not hold up other threads that need the
    // window state.
    lock.unlock();
    ActiveBackend().Raise();
    return TRUE;
}

HWND GetForegroundWindow() {
    auto lock = LockState();
    return State().active;
}

// Unlike SetForegroundWindow, this refuses a child instead of climbing to its top-level window,
// and it does not raise the host's window.
HWND SetActiveWindow(HWND window) {
    auto lock = LockState();
    HWND old = State().active;
    auto w = FindWindowLocked(window);
    if (!w || !IsActivatableLocked(*w))
        return nullptr;
    ActivateLocked(lock, window);
    return old;
}

HWND GetActiveWindow() {
    auto lock = LockState();
    return State().active;
}
