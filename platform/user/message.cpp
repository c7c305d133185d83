// Message queues: posting, sending (also across threads), getting, peeking and dispatching.
#include <atomic>

#include "platform/kernel.h"
#include "shell/instance_registry.h"
#include "user/copy_data.h"
#include "user/test_support.h"
#include "user/user_state.h"

namespace qv {
namespace {

// Carries messages to the thread that owns the target window and picks the next one for a thread
// that gets or peeks. PeekLocked makes the choice: posted messages first, then the quit flag, a
// window that needs painting and a due timer, the last three made into messages on demand. A send
// to a window of the calling thread calls it directly; a send to another thread puts a record in
// that thread's list and waits until it is marked done. All of this works on the shared user
// state, so its lock is held around each access.
bool InRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

}  // namespace

// A null filter passes everything and -1 only messages without a window; a handle passes its own
// window and the descendants, found by walking up the parents.
bool MatchesFilterLocked(HWND msgWindow, HWND filter) {
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
        return msgWindow == nullptr;
    // Handles are compared before the lookup, so a message for a window that is gone still matches
    // a filter on that very handle.
    for (HWND w = msgWindow; w;) {
        if (w == filter)
            return true;
        auto win = FindWindowLocked(w);
        w = win ? win->parent : nullptr;
    }
    return false;
}

// Finds the first message that passes both filters. With a null `msg` it is a pure test that takes
// nothing and changes no key state, whatever `remove` says; the waits rely on this.
bool PeekLocked(ThreadState& self, MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    for (auto it = self.posted.begin(); it != self.posted.end(); ++it) {
        if (!InRange(it->message, first, last) || !MatchesFilterLocked(it->hwnd, filter))
            continue;
        if (msg) {
            *msg = *it;
            if (remove && it->message == WM_LBUTTONDOWN)
                self.lastStylusDownKeys = it->wParam;  // for SHRecognizeGesture
            // Key state follows the messages as they are taken, not the device: while a WM_KEYUP
            // is still queued, GetKeyState reports the key as down.
            if (remove && (it->message == WM_KEYDOWN || it->message == WM_KEYUP) &&
                it->wParam < self.keys.size())
                self.keys[it->wParam] = it->message == WM_KEYDOWN;
            // Erasing comes last because it invalidates `it`, which the lines above still read.
            if (remove)
                self.posted.erase(it);
        }
        return true;
    }
    // Quit is a flag, not a queue entry, so matching posted messages come out before it even if
    // posted later, and two PostQuitMessage calls before it is taken give one WM_QUIT with the
    // second code. The window filter does not hold it back.
    if (self.quit && InRange(WM_QUIT, first, last)) {
        if (msg) {
            *msg = MSG{nullptr,
                       WM_QUIT,
                       static_cast<WPARAM>(self.quitCode),
                       0,
                       static_cast<DWORD>(NowMs()),
                       {0, 0}};
            if (remove)
                self.quit = false;
        }
        return true;
    }
    if (InRange(WM_PAINT, first, last)) {
        // Taking WM_PAINT does not clear the update, so it keeps coming until something such as
        // BeginPaint or ValidateRect does.
        if (HWND w = WindowToPaintLocked(self, filter)) {
            if (msg)
                *msg = MSG{w, WM_PAINT, 0, 0, static_cast<DWORD>(NowMs()), {0, 0}};
            return true;
        }
    }
    if (InRange(WM_TIMER, first, last)) {
        MSG tick{};
        if (DueTimerLocked(self, filter, &tick, msg && remove)) {
            if (msg)
                *msg = tick;
            return true;
        }
    }
    return false;
}

// Returns 0 for an unknown window or an ended thread, which the caller can't tell from a procedure
// that answered 0.
LRESULT SendLocked(std::unique_lock<std::mutex>& lock, HWND window, UINT message, WPARAM wParam,
                   LPARAM lParam) {
    auto w = FindWindowLocked(window);
    if (!w)
        return 0;
    ThreadState& self = CurrentThreadLocked();
    // A direct call, so the message overtakes whatever is posted to this thread.
    if (w->thread.get() == &self)
        return CallWindowLocked(lock, window, message, wParam, lParam);
    if (!w->thread->alive)
        return 0;
    // Shared between this call and the receiver's list, so the record lives as long as either
    // still needs it.
    auto sent = std::make_shared<SentMessage>();
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = State().threads[self.id];
    w->thread->sent.push_back(sent);
    NotifyLocked(*w->thread);
    std::function<bool()> ready = [&] { return sent->done; };
    // No wake time is given: the wait is for the receiver's answer, without a timeout.
    WaitLocked(lock, self, ready, nullptr);
    return sent->result;
}

}  // namespace qv

using namespace qv;

BOOL GetMessageW(LPMSG msg, HWND window, UINT first, UINT last) {
    if (!msg)
        return FALSE;
    auto lock = LockState();
    ThreadState& self = CurrentThreadLocked();
    std::function<bool()> ready = [&] {
        return PeekLocked(self, nullptr, window, first, last, false);
    };
    // A timer coming due puts nothing in the queue, so the wait needs its due time to wake for it.
    std::function<int64_t()> wakeAt = [&] { return NextTimerDueLocked(&self, window); };
    WaitLocked(lock, self, ready, wakeAt);
    PeekLocked(self, msg, window, first, last, true);
    // Tests the message and not the flag, so a WM_QUIT that was posted like any other message ends
    // the loop too.
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove) {
    auto lock = LockState();
    ThreadState& self = CurrentThreadLocked();
    // Sends from other threads run first, even if no posted message matches; a thread that only
    // polls would otherwise keep its senders waiting.
    while (RunOneSentLocked(lock, self)) {
    }
    MSG found{};
    // Peeks into a local, since a null `msg` would turn removal off: PM_REMOVE without a buffer
    // still takes the message.
    if (!PeekLocked(self, &found, window, first, last, (remove & PM_REMOVE) != 0))
        return FALSE;
    if (msg)
        *msg = found;
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    // The device delivers committed text as WM_CHAR itself; a key never gives a second one.
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg)
        return 0;
    // Handled before the window checks, because a timer may have no window.
    if (msg->message == WM_TIMER)
        return DispatchTimer(*msg);
    // The posted message is only a signal; the data itself goes out as WM_COPYDATA. This runs
    // before the lock is taken because SendMessageW takes it itself.
    if (msg->message == qv::kPostedCopyData) {
        qv::DeliverWaitingCopyData(msg->hwnd, [](HWND w, const COPYDATASTRUCT& d) {
            return SendMessageW(w, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&d));
        });
        return 0;
    }
    auto lock = LockState();
    auto w = FindWindowLocked(msg->hwnd);
    // A window is called only on its own thread; a message for a lost window or another thread's
    // is dropped.
    if (!w || w->thread.get() != &CurrentThreadLocked())
        return 0;
    return CallWindowLocked(lock, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto lock = LockState();
    MSG msg{window, message, wParam, lParam, static_cast<DWORD>(NowMs()), {0, 0}};
    // Without a window the message goes to the calling thread, where the -1 filter finds it and
    // dispatching ignores it.
    if (!window) {
        PostLocked(CurrentThreadLocked(), msg);
        return TRUE;
    }
    auto w = FindWindowLocked(window);
    if (!w || !w->thread->alive)
        return FALSE;
    PostLocked(*w->thread, msg);
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto lock = LockState();
    auto it = State().threads.find(threadId);
    if (it == State().threads.end() || !it->second->alive)
        return FALSE;
    PostLocked(*it->second,
               MSG{nullptr, message, wParam, lParam, static_cast<DWORD>(NowMs()), {0, 0}});
    return TRUE;
}

namespace qv {
namespace {
// Atomic because sending threads read it without the state lock.
std::atomic<CrossThreadSendHook> g_crossThreadSendHook{nullptr};
}

void SetCrossThreadSendHook(CrossThreadSendHook hook) {
    g_crossThreadSendHook.store(hook);
}

}  // namespace qv

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA && qv::IsRemoteWindow(window)) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // A size without a pointer is refused; a null pointer with size 0 is a valid empty
        // hand-over.
        if (!data || (data->cbData && !data->lpData))
            return FALSE;
        return qv::SendRemoteCopyData(window, data->dwData, data->lpData, data->cbData) ? TRUE
                                                                                        : FALSE;
    }
    if (CrossThreadSendHook hook = g_crossThreadSendHook.load()) {
        // The thread test has its own lock scope so that the hook runs unlocked. The window may go
        // meanwhile, so SendLocked looks it up again.
        bool crossThread = false;
        {
            auto lock = LockState();
            auto w = FindWindowLocked(window);
            crossThread = w && w->thread.get() != &CurrentThreadLocked();
        }
        if (crossThread)
            hook(message);
    }
    auto lock = LockState();
    return SendLocked(lock, window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    auto lock = LockState();
    ThreadState& self = CurrentThreadLocked();
    self.quit = true;
    self.quitCode = exitCode;
    NotifyLocked(self);
}

BOOL InSendMessage() {
    auto lock = LockState();
    return CurrentThreadLocked().receivingSend > 0 ? TRUE : FALSE;
}
