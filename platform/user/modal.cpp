// Modal waits: the same wait as GetMessageW, with a deadline on the device clock.
#include "user/modal.h"

#include <algorithm>

#include "user/copy_data.h"
#include "user/user_state.h"

namespace qv {
namespace {

// Gives modal loops two waits: one takes the next message, the other only reports that one is
// queued and runs window-less timer ticks itself. Both wake at the earlier of the next relevant
// timer and the caller's deadline. A depth per thread, raised and lowered by ModalLoopScope, tells
// whether the thread is inside such a loop.
thread_local int t_modalDepth = 0;

// A negative time means none: -1 and 500 give 500, 300 and 500 give 300, and two negatives stay
// negative.
int64_t Earliest(int64_t a, int64_t b) {
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return std::min(a, b);
}

}  // namespace

ModalLoopScope::ModalLoopScope() {
    ++t_modalDepth;
}

ModalLoopScope::~ModalLoopScope() {
    // Nested loops only lower the count; it is already 0 here, so InModalLoop is false during the
    // delivery.
    if (--t_modalDepth == 0)
        ResumeCopyDataAfterModalLoop();
}

bool InModalLoop() {
    return t_modalDepth > 0;
}

int ModalGetMessage(MSG* msg, int64_t deadlineMs) {
    auto lock = LockState();
    ThreadState& self = CurrentThreadLocked();
    auto pending = [&] {
        return !self.posted.empty() || PeekLocked(self, nullptr, nullptr, 0, 0, false);
    };
    std::function<bool()> ready = [&] {
        return pending() || (deadlineMs >= 0 && NowMs() >= deadlineMs);
    };
    std::function<int64_t()> wakeAt = [&] {
        return Earliest(NextTimerDueLocked(&self), deadlineMs);
    };
    WaitLocked(lock, self, ready, wakeAt);
    // Tested before the deadline counts, so a message that arrives just as time runs out is still
    // taken.
    if (!pending())
        return -1;
    // Must come before the removing peek, which would clear the quit flag.
    if (self.posted.empty() && self.quit)
        return 0;  // left for the outer loop
    MSG found{};
    PeekLocked(self, &found, nullptr, 0, 0, true);
    if (msg)
        *msg = found;
    return 1;
}

bool ModalWaitForMessage(int64_t deadlineMs) {
    for (;;) {
        MSG tick{};
        {
            auto lock = LockState();
            ThreadState& self = CurrentThreadLocked();
            std::function<bool()> ready = [&] {
                return !self.posted.empty() || (deadlineMs >= 0 && NowMs() >= deadlineMs) ||
                       DueTimerLocked(self, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)),
                                      nullptr, false);
            };
            std::function<int64_t()> wakeAt = [&] {
                int64_t next = -1;
                for (auto& t : State().timers)
                    if (!t->window && t->thread.get() == &self)
                        next = Earliest(next, t->due);
                return Earliest(next, deadlineMs);
            };
            WaitLocked(lock, self, ready, wakeAt);
            if (!self.posted.empty())
                return true;
            // Window-less timers tick here too; window timers wait for the loop that follows.
            if (!DueTimerLocked(self, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), &tick,
                                true))
                return false;
        }
        // Outside the lock scope, since dispatching takes the lock itself. The deadline is
        // absolute, so ticks don't extend the wait.
        DispatchMessageW(&tick);
    }
}

}  // namespace qv
