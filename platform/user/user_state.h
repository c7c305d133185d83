// The state behind the window calls: windows, classes, the threads' message queues, timers,
// focus, capture and activation. One lock guards all of it; window procedures always run with
// the lock released, so a procedure may call any function of the layer.
//
// Functions named ...Locked expect the caller to hold the lock (the unique_lock they take, or
// the state's mutex).
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "gdi/surface.h"
#include "kernel/handle_table.h"
#include "platform/user.h"
#include "user/screen.h"

namespace qv {

struct ThreadState;

struct WindowClass {
    std::u16string name;
    WNDCLASSW info{};
};

struct ScrollBar {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = false;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // child windows only
    HWND owner = nullptr;   // owned top-level windows only
    UINT_PTR id = 0;
    HINSTANCE instance = nullptr;
    RECT rect{};  // in the parent's client coordinates (children) or on the screen
    std::u16string text;
    std::shared_ptr<ThreadState> thread;
    std::vector<HWND> children;        // bottom to top
    std::shared_ptr<Surface> surface;  // made when first needed (WindowSurfaceLocked)
    bool hasUpdate = false;
    bool erase = false;
    RECT update{};                    // client coordinates, valid while hasUpdate
    std::array<ScrollBar, 2> bars{};  // SB_HORZ, SB_VERT
    std::map<int, LONG_PTR> longs;    // GWL_USERDATA, DWL_ values and extra bytes
    HWND lastFocus = nullptr;         // top-level: the focus to give back on activation
    bool destroying = false;
    uint64_t serial = 0;  // order of creation among all windows of the process
};

struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<ThreadState> sender;
};

struct ThreadState {
    DWORD id = 0;
    std::deque<MSG> posted;  // posted messages and input, in arrival order
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    bool alive = true;
    bool excluded = false;  // a test's own thread: not part of the program
    // While the thread waits inside the layer: what it waits for, and when it wakes by itself.
    bool waiting = false;
    const std::function<bool()>* ready = nullptr;
    int64_t wakeAt = -1;
    int receivingSend = 0;  // depth of sent messages from other threads being run
    // The keys as of the last key message this thread took from its queue (GetKeyState).
    std::array<bool, 256> keys{};
    // The MK_ keys of the last stylus-down taken from the queue (MK_RBUTTON: a tap-and-hold
    // made at once).
    WPARAM lastStylusDownKeys = 0;
};

struct Timer {
    HWND window = nullptr;  // NULL: a thread timer
    UINT_PTR id = 0;
    UINT elapse = 1;
    TIMERPROC proc = nullptr;
    std::shared_ptr<ThreadState> thread;
    int64_t due = 0;
    int delivering = 0;  // ticks being run right now
};

// A stylus drag that started on a window's scroll bar.
struct BarTrack {
    HWND window = nullptr;
    int bar = SB_VERT;
    bool thumb = false;
    int grab = 0;  // stylus offset from the thumb's start
};

struct UserState {
    std::mutex mutex;
    std::condition_variable changed;  // any queue, timer or wait condition changed
    HandleTable<Window> windows{HandleKind::Window};
    std::vector<HWND> topLevels;  // bottom to top
    uint64_t windowsCreated = 0;
    std::map<DWORD, std::shared_ptr<ThreadState>> threads;
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::vector<std::shared_ptr<Timer>> timers;
    UINT_PTR nextThreadTimerId = 0x7F00;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    bool captureExplicit = false;
    BarTrack barTrack;
    std::array<bool, 256> keysDown{};
    std::shared_ptr<ThreadState> inputThread;  // the thread that waits for the backend's events
    bool screenDirty = true;
    bool servingOthers = false;  // other processes are told about our top-level windows
    ShellHooks hooks;
};

// The one state of the process (never destroyed, so late threads may still use it).
UserState& State();
std::unique_lock<std::mutex> LockState();

// The calling thread's state, created on first use.
ThreadState& CurrentThreadLocked();
// Wakes a thread waiting inside the layer (and the backend, when it is the input thread).
void NotifyLocked(ThreadState& thread);
void NotifyAllLocked();

// The window a handle names, or null (also for a window already removed).
std::shared_ptr<Window> FindWindowLocked(HWND window);

// Appends a message to a thread's queue.
void PostLocked(ThreadState& thread, const MSG& msg);

// Blocks inside the layer until `ready` (evaluated with the lock held) is true, running the
// messages other threads send to this thread meanwhile. `wakeAt` gives the device time at
// which the condition may change by itself (-1: none). The input thread waits on the
// backend's events instead and delivers them.
void WaitLocked(std::unique_lock<std::mutex>& lock, ThreadState& self,
                const std::function<bool()>& ready, const std::function<int64_t()>& wakeAt);
// Runs one message sent from another thread, if any (the lock is released meanwhile).
bool RunOneSentLocked(std::unique_lock<std::mutex>& lock, ThreadState& self);

// Calls a window's procedure on the calling thread, with the lock released.
LRESULT CallWindowLocked(std::unique_lock<std::mutex>& lock, HWND window, UINT message,
                         WPARAM wParam, LPARAM lParam);

// SendMessageW with the lock held: calls the procedure directly on the window's own thread,
// else waits for the window's thread to run it.
LRESULT SendLocked(std::unique_lock<std::mutex>& lock, HWND window, UINT message, WPARAM wParam,
                   LPARAM lParam);

// Device clock.
int64_t NowMs();

// ---- Geometry (window.cpp) ----------------------------------------------------------------
// The frame's width (1 for WS_BORDER windows, else 0).
int FrameWidth(const Window& w);
// Client size.
int ClientWidth(const Window& w);
int ClientHeight(const Window& w);
// The client area's top-left corner on the screen.
POINT ClientOriginOnScreenLocked(const Window& w);
// Whether the window and all its ancestors are visible.
bool IsShownLocked(const Window& w);
HWND TopLevelOfLocked(HWND window);
// FindWindowW within this process only.
HWND FindLocalTopLevel(LPCWSTR className, LPCWSTR windowName);
HWND WindowFromPointLocked(POINT screen);
// Removes a window from the tables without calling its procedure (its thread ended).
void ForgetWindowLocked(HWND window);

// ---- Painting (paint.cpp) -----------------------------------------------------------------
void InvalidateLocked(Window& w, const RECT* clientRect, bool erase);
// The client area less the scroll bars, in client coordinates.
RECT PaintableClientRect(const Window& w);
// The window's surface, the size of its rectangle: made white, with its frame and scroll bars,
// when first needed (drawn into or shown), so that a window hidden or resized before that
// costs no pixels.
Surface& WindowSurfaceLocked(Window& w);
void DrawFrameLocked(Window& w);
// Whether the thread has a window to paint (matching the filter) and which.
HWND WindowToPaintLocked(const ThreadState& thread, HWND filter);
bool MatchesFilterLocked(HWND msgWindow, HWND filter);

// ---- Timers (timer.cpp) -------------------------------------------------------------------
// The thread's first due timer matching the filter; with `remove` its next tick is scheduled.
bool DueTimerLocked(ThreadState& thread, HWND filter, MSG* msg, bool remove);
// The earliest due time of the thread's timers (or of all threads' when `thread` is null), or -1.
// With a window filter, only the timers a GetMessageW for that filter would take count.
int64_t NextTimerDueLocked(const ThreadState* thread, HWND filter = nullptr);
void KillWindowTimersLocked(HWND window);
void KillThreadTimersLocked(const ThreadState& thread);
// Runs a WM_TIMER message; 0 when the timer is gone.
LRESULT DispatchTimer(const MSG& msg);

// ---- Messages (message.cpp) ---------------------------------------------------------------
// Takes (or only looks at, when `msg` is null or `remove` false) the next message for the
// thread: posted or input, then WM_QUIT, then WM_PAINT, then WM_TIMER.
bool PeekLocked(ThreadState& self, MSG* msg, HWND filter, UINT first, UINT last, bool remove);

// ---- Focus and activation (focus.cpp) -----------------------------------------------------
// Activates a top-level window (NULL: none); sends WM_ACTIVATE and moves the focus.
void ActivateLocked(std::unique_lock<std::mutex>& lock, HWND window);
// After `leaving` was hidden or destroyed: activates the next window if it was active, and
// drops focus and capture that lay inside it.
void WindowLeavingLocked(std::unique_lock<std::mutex>& lock, HWND leaving);
bool IsActivatableLocked(const Window& w);
void RaiseLocked(HWND window);

// ---- Input (input.cpp) --------------------------------------------------------------------
// Turns one backend event into messages for the windows' threads.
void DeliverInputLocked(const BackendEvent& event);

// ---- Scroll bars (scrollbar.cpp) ----------------------------------------------------------
RECT ScrollBarRect(const Window& w, int bar);  // client coordinates; empty when hidden
void DrawScrollBarsLocked(Window& w);
// Stylus on a scroll bar: true when the point (client coordinates) lies on a shown bar, which
// then handles the press.
bool ScrollBarDownLocked(Window& w, POINT client);
void ScrollBarMoveLocked(Window& w, POINT client);
void ScrollBarUpLocked(Window& w);

// ---- Screen (compose.cpp) -----------------------------------------------------------------
// The screen as the visible windows make it, without the taskbar strip.
void ComposeLocked(Surface& screen);
void MarkScreenDirtyLocked();
// The host now shows `scale` host pixels per device pixel: every surface is resampled to it,
// every window repaints, and the screen is presented once they have.
void RescaleLocked(int scale);

// ---- Idle census (census.cpp) -------------------------------------------------------------
// The number of threads started with CreateThread that are still running (kernel/thread.cpp).
int LiveCreatedThreads();

}  // namespace qv
