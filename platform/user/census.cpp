// Whether the program is idle: every one of its threads waits inside the layer and nothing is
// due for any of them (no message queued or sent, nothing to paint, no timer due, no wait
// whose condition already holds).
#include "user/test_support.h"
#include "user/user_state.h"

namespace qv {

bool ProgramIdle(int programThreads) {
    auto lock = LockState();
    UserState& s = State();
    int64_t now = NowMs();
    int idle = 0;
    for (auto& [id, t] : s.threads) {
        if (t->excluded || !t->alive)
            continue;
        if (!t->waiting)
            continue;
        if (!t->sent.empty())
            return false;
        if (t->ready && (*t->ready)())
            return false;
        if (t->wakeAt >= 0 && t->wakeAt <= now)
            return false;
        ++idle;
    }
    return idle >= programThreads + LiveCreatedThreads();
}

void ExcludeCallingThreadFromIdle() {
    auto lock = LockState();
    CurrentThreadLocked().excluded = true;
}

int64_t NextTimerDue() {
    auto lock = LockState();
    return NextTimerDueLocked(nullptr);
}

}  // namespace qv
