// Tap-and-hold recognition. Called while the program handles a stylus-down, it watches the
// thread's queue without taking anything from it, except moves that stay within the hold's
// reach: a release, a new press or a move further away ends the wait at once and stays queued
// for the program.
#include <cstdlib>

#include "platform/commctrl.h"
#include "user/user_state.h"

namespace qv {
namespace {

constexpr int64_t kHoldMs = 500;
constexpr LONG kHoldReach = 5;  // pixels the stylus may wander while held

bool NearDown(const MSG& msg, POINT down) {
    return std::labs(static_cast<long>(msg.pt.x - down.x)) <= kHoldReach &&
           std::labs(static_cast<long>(msg.pt.y - down.y)) <= kHoldReach;
}

// The first queued stylus message of the thread, or null.
MSG* FirstStylusLocked(ThreadState& self) {
    for (MSG& m : self.posted)
        if (m.message >= WM_MOUSEMOVE && m.message <= WM_LBUTTONUP)
            return &m;
    return nullptr;
}

}  // namespace
}  // namespace qv

using namespace qv;

DWORD SHRecognizeGesture(SHRGINFO* info) {
    if (!info || !IsWindow(info->hwndClient))
        return 0;
    POINT down = info->ptDown;
    ClientToScreen(info->hwndClient, &down);

    auto lock = LockState();
    ThreadState& self = CurrentThreadLocked();
    if (self.lastStylusDownKeys & MK_RBUTTON)
        return GN_CONTEXTMENU;  // the press was a hold already
    int64_t deadline = NowMs() + kHoldMs;
    for (;;) {
        // Moves that stay near the point are the hold itself: they are used up here.
        while (MSG* m = FirstStylusLocked(self)) {
            if (m->message != WM_MOUSEMOVE || !NearDown(*m, down))
                return 0;
            for (auto it = self.posted.begin(); it != self.posted.end(); ++it) {
                if (&*it == m) {
                    self.posted.erase(it);
                    break;
                }
            }
        }
        if (NowMs() >= deadline)
            return GN_CONTEXTMENU;
        std::function<bool()> ready = [&] {
            return FirstStylusLocked(self) != nullptr || NowMs() >= deadline;
        };
        std::function<int64_t()> wakeAt = [&] { return deadline; };
        WaitLocked(lock, self, ready, wakeAt);
    }
}
