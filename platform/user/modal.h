// The waits of modal loops (dialogs, message boxes, pop-up menus, gesture recognition). While
// a modal loop waits, the thread goes on running the messages other threads send to it and
// the ticks of its window-less timers.
#pragma once

#include <cstdint>

#include "platform/user.h"

namespace qv {

// Marks the calling thread as running a modal loop (a dialog, a message box, a pop-up menu)
// while it lives. Data that other processes hand to the thread's windows meanwhile waits
// (user/copy_data.h) and is delivered once the thread's outermost modal loop has ended, so that
// a window never takes a hand-over inside a box or a menu, which could open another box for it,
// and so on without end.
class ModalLoopScope {
  public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};
// Whether the calling thread runs a modal loop.
bool InModalLoop();

// Takes the next message as GetMessageW does, for a modal loop that then translates and
// dispatches it. Returns 1 with a message, 0 when the thread's quit message is pending (it is
// left queued for the outer loop) and -1 when the device clock reached `deadlineMs` first
// (-1: no deadline).
int ModalGetMessage(MSG* msg, int64_t deadlineMs);

// Waits until a posted or input message is queued for the thread, or the device clock reaches
// `deadlineMs` (-1: no deadline), without taking any message. True when a message waits.
bool ModalWaitForMessage(int64_t deadlineMs);

}  // namespace qv
