// Timers on the device clock. A tick is not queued: WM_TIMER is made when the thread's queue is
// otherwise empty and the timer is due, and ticks missed meanwhile fold into one.
#include <algorithm>

#include "platform/kernel.h"
#include "user/user_state.h"

namespace qv {
namespace {

std::shared_ptr<Timer> FindTimerLocked(HWND window, UINT_PTR id, const ThreadState* thread) {
    for (auto& t : State().timers) {
        if (t->window != window || t->id != id)
            continue;
        if (!window && thread && t->thread.get() != thread)
            continue;
        return t;
    }
    return nullptr;
}

}  // namespace

bool DueTimerLocked(ThreadState& thread, HWND filter, MSG* msg, bool remove) {
    int64_t now = NowMs();
    for (auto& t : State().timers) {
        if (t->thread.get() != &thread || t->due > now)
            continue;
        if (!MatchesFilterLocked(t->window, filter))
            continue;
        if (msg)
            *msg = MSG{t->window,
                       WM_TIMER,
                       t->id,
                       reinterpret_cast<LPARAM>(t->proc),
                       static_cast<DWORD>(now),
                       {0, 0}};
        if (remove) {
            // Keep the phase; ticks missed while the thread was busy give this one tick.
            int64_t periods = (now - t->due) / t->elapse + 1;
            t->due += periods * t->elapse;
        }
        return true;
    }
    return false;
}

int64_t NextTimerDueLocked(const ThreadState* thread, HWND filter) {
    int64_t next = -1;
    for (auto& t : State().timers) {
        if (thread && t->thread.get() != thread)
            continue;
        // A wait for one window's messages does not wake for another window's timers.
        if (filter && !MatchesFilterLocked(t->window, filter))
            continue;
        if (next < 0 || t->due < next)
            next = t->due;
    }
    return next;
}

void KillWindowTimersLocked(HWND window) {
    auto& timers = State().timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(),
                       [&](const std::shared_ptr<Timer>& t) { return t->window == window; }),
        timers.end());
}

void KillThreadTimersLocked(const ThreadState& thread) {
    auto& timers = State().timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(),
                       [&](const std::shared_ptr<Timer>& t) { return t->thread.get() == &thread; }),
        timers.end());
}

LRESULT DispatchTimer(const MSG& msg) {
    auto lock = LockState();
    ThreadState& self = CurrentThreadLocked();
    std::shared_ptr<Timer> timer = FindTimerLocked(msg.hwnd, msg.wParam, &self);
    // A tick of a killed timer, or one whose window moved on, is dropped; the procedure
    // called is the one the timer was set with, never a pointer taken from the message.
    if (!timer || timer->thread.get() != &self)
        return 0;
    ++timer->delivering;
    LRESULT result = 0;
    DWORD now = static_cast<DWORD>(NowMs());
    if (timer->proc) {
        TIMERPROC proc = timer->proc;
        lock.unlock();
        proc(msg.hwnd, WM_TIMER, msg.wParam, now);
        lock.lock();
    } else if (msg.hwnd) {
        result = CallWindowLocked(lock, msg.hwnd, WM_TIMER, msg.wParam, 0);
    }
    --timer->delivering;
    NotifyAllLocked();
    return result;
}

}  // namespace qv

using namespace qv;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    auto lock = LockState();
    UserState& s = State();
    std::shared_ptr<ThreadState> thread;
    if (window) {
        auto w = FindWindowLocked(window);
        if (!w)
            return 0;
        thread = w->thread;
    } else {
        ThreadState& self = CurrentThreadLocked();
        thread = s.threads[self.id];
        do {
            id = ++s.nextThreadTimerId;
        } while (id == 0 || FindTimerLocked(nullptr, id, nullptr));
    }
    if (window && id == 0)
        id = 1;
    std::shared_ptr<Timer> timer = FindTimerLocked(window, id, thread.get());
    if (!timer) {
        timer = std::make_shared<Timer>();
        timer->window = window;
        timer->id = id;
        timer->thread = thread;
        s.timers.push_back(timer);
    }
    timer->elapse = std::max<UINT>(elapse, 1);
    timer->proc = proc;
    timer->due = NowMs() + timer->elapse;
    NotifyLocked(*thread);
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto lock = LockState();
    UserState& s = State();
    ThreadState& self = CurrentThreadLocked();
    std::shared_ptr<Timer> timer;
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it) {
        if ((*it)->window == window && (*it)->id == id) {
            timer = *it;
            s.timers.erase(it);
            break;
        }
    }
    if (!timer)
        return FALSE;
    // A tick running on the timer's own thread right now finishes before this returns, so no
    // tick is seen after KillTimer; the timer's thread itself (killing from inside its tick)
    // never waits for itself.
    if (timer->thread.get() != &self) {
        std::function<bool()> ready = [&] { return timer->delivering == 0; };
        WaitLocked(lock, self, ready, nullptr);
    }
    return TRUE;
}

DWORD GetTickCount() {
    return static_cast<DWORD>(NowMs());
}
