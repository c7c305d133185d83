// What the test kit needs from the window system beyond the public calls: telling the
// program's threads from the test's own, the idle test and the timers' schedule.
#pragma once

#include <cstdint>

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

}  // namespace qv
