// What the test kit needs from the window system beyond the public calls: telling the
// program's threads from the test's own, the idle test and the timers' schedule.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace qv {

// The calling thread (a test driving a program) is not one of the program's threads: its
// waits never count towards idleness.
void ExcludeCallingThreadFromIdle();

// True when every thread of the program is waiting inside the layer with nothing due:
// `programThreads` counts the threads the caller started itself (WinMain's thread); threads
// the program started with CreateThread are counted by the kernel.
bool ProgramIdle(int programThreads);

// The earliest due time of any timer on the device clock, or -1 when there is none.
int64_t NextTimerDue();

// A function that SendMessageW calls first when a thread sends a message to another thread's
// window (none when null); the test kit uses it to hold a worker before chosen sends.
using CrossThreadSendHook = void (*)(UINT message);
void SetCrossThreadSendHook(CrossThreadSendHook hook);

}  // namespace qv
