// The shared state, the threads' records and the one wait every blocking call of the layer
// goes through.
#include <algorithm>
#include <chrono>

#include "platform/kernel.h"
#include "user/user_state.h"

namespace qv {
namespace {

// Ends a thread's part in the window system when the thread ends: messages sent to it are
// answered with 0, its timers stop and its windows go away.
void ThreadEnded(const std::shared_ptr<ThreadState>& thread) {
    auto lock = LockState();
    UserState& s = State();
    thread->alive = false;
    for (auto& sent : thread->sent) {
        sent->result = 0;
        sent->done = true;
        if (sent->sender)
            NotifyLocked(*sent->sender);
    }
    thread->sent.clear();
    thread->posted.clear();
    KillThreadTimersLocked(*thread);
    std::vector<HWND> owned;
    s.windows.ForEach([&](uintptr_t value, const std::shared_ptr<Window>& w) {
        if (w->thread == thread)
            owned.push_back(reinterpret_cast<HWND>(value));
    });
    for (HWND w : owned)
        ForgetWindowLocked(w);
    s.threads.erase(thread->id);
    if (s.inputThread == thread)
        s.inputThread.reset();
    NotifyAllLocked();
}

struct ThreadHolder {
    std::shared_ptr<ThreadState> state;
    ~ThreadHolder() {
        if (state)
            ThreadEnded(state);
    }
};
thread_local ThreadHolder t_thread;

}  // namespace

UserState& State() {
    static UserState* state = new UserState();
    return *state;
}

std::unique_lock<std::mutex> LockState() {
    return std::unique_lock<std::mutex>(State().mutex);
}

ThreadState& CurrentThreadLocked() {
    if (!t_thread.state) {
        auto state = std::make_shared<ThreadState>();
        state->id = GetCurrentThreadId();
        State().threads[state->id] = state;
        t_thread.state = state;
    }
    return *t_thread.state;
}

void NotifyLocked(ThreadState& thread) {
    State().changed.notify_all();
    if (State().inputThread.get() == &thread)
        ActiveBackend().Wake();
}

void NotifyAllLocked() {
    State().changed.notify_all();
    if (State().inputThread)
        ActiveBackend().Wake();
}

int64_t NowMs() {
    return ActiveBackend().NowMs();
}

std::shared_ptr<Window> FindWindowLocked(HWND window) {
    return State().windows.Get(reinterpret_cast<uintptr_t>(window));
}

void PostLocked(ThreadState& thread, const MSG& msg) {
    if (!thread.alive)
        return;
    thread.posted.push_back(msg);
    NotifyLocked(thread);
}

bool RunOneSentLocked(std::unique_lock<std::mutex>& lock, ThreadState& self) {
    if (self.sent.empty())
        return false;
    std::shared_ptr<SentMessage> sent = self.sent.front();
    self.sent.pop_front();
    ++self.receivingSend;
    LRESULT result = 0;
    if (auto w = FindWindowLocked(sent->window); w && w->thread.get() == &self)
        result = CallWindowLocked(lock, sent->window, sent->message, sent->wParam, sent->lParam);
    --self.receivingSend;
    sent->result = result;
    sent->done = true;
    if (sent->sender)
        NotifyLocked(*sent->sender);
    return true;
}

void WaitLocked(std::unique_lock<std::mutex>& lock, ThreadState& self,
                const std::function<bool()>& ready, const std::function<int64_t()>& wakeAt) {
    UserState& s = State();
    for (;;) {
        if (RunOneSentLocked(lock, self))
            continue;
        if (ready())
            return;
        const bool input = s.inputThread.get() == &self;
        if (input && s.screenDirty) {
            // The screen is presented before the thread counts as waiting, so that a program
            // seen idle has shown what it drew; then the loop looks for work again.
            s.screenDirty = false;
            lock.unlock();
            // Only the input thread presents: one screen kept for it, not one a frame.
            static Surface* screen = new Surface;
            ComposeScreenInto(*screen);
            ActiveBackend().Present(*screen);
            lock.lock();
            continue;
        }
        int64_t deadline = wakeAt ? wakeAt() : -1;
        self.waiting = true;
        self.ready = &ready;
        self.wakeAt = deadline;
        if (input) {
            lock.unlock();
            BackendEvent event;
            bool got = ActiveBackend().WaitEvent(&event, deadline);
            lock.lock();
            if (got && event.kind != BackendEvent::Wake)
                DeliverInputLocked(event);
        } else if (deadline < 0) {
            s.changed.wait(lock);
        } else {
            // The device clock may be virtual: wake now and then to look at it again (a clock
            // change also notifies).
            int64_t left = std::clamp<int64_t>(deadline - NowMs(), 1, 50);
            s.changed.wait_for(lock, std::chrono::milliseconds(left));
        }
        self.waiting = false;
        self.ready = nullptr;
        self.wakeAt = -1;
    }
}

LRESULT CallWindowLocked(std::unique_lock<std::mutex>& lock, HWND window, UINT message,
                         WPARAM wParam, LPARAM lParam) {
    auto w = FindWindowLocked(window);
    if (!w || !w->proc)
        return 0;
    WNDPROC proc = w->proc;
    lock.unlock();
    LRESULT result = proc(window, message, wParam, lParam);
    lock.lock();
    return result;
}

void SetShellHooks(const ShellHooks& hooks) {
    auto lock = LockState();
    State().hooks = hooks;
}

}  // namespace qv

namespace qv {

void WakeAllWaiters() {
    auto lock = LockState();
    NotifyAllLocked();
}

}  // namespace qv
