// Single instance across processes: every process that has top-level windows answers, on a
// socket of its own in the per-user instance folder, which of them match a class and title,
// and brings one to the front when asked. Only processes of the same user can connect (the
// folder is private and each side checks the other's credentials).
//
// The serving side asks this process's own windows through two functions it is given (the
// window code's FindWindowW and SetForegroundWindow); they run on the registry's own thread.
// While they run, FindRemoteWindow finds nothing, so a FindWindowW that also asks other
// processes never sends two processes asking each other in a circle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace qv {

// Until this is called, the process neither publishes its windows nor finds any of another
// process: the layer's main calls it before WinMain, so that programs run in-process by tests
// stay apart from each other and from programs running on the desktop.
void EnableInstanceRegistry();

struct LocalWindows {
    HWND (*find)(LPCWSTR className, LPCWSTR title);  // one of our top-level windows, or NULL
    BOOL (*raise)(HWND window);                      // brings it to the front
    // Queues data for one of our top-level windows (WM_COPYDATA), never waiting for its thread.
    BOOL (*copyData)(HWND window, uint64_t data, const unsigned char* bytes, size_t size);
};
// Starts answering other processes of ours about our windows, once the registry is enabled
// (the socket is published once; later calls only change the functions). Without a safe instance
// folder nothing is published and other processes do not find us.
void ServeLocalWindows(const LocalWindows& windows);

// A window of another process of ours whose class and title match (NULL matches any), as that
// process's own `find` matches them, as a handle of kind HandleKind::RemoteWindow; NULL when
// none or while the registry is not enabled. Finding the same window again gives the same handle.
//
// This is how a program makes sure it runs once: it looks for its main window and makes its
// own only when none is found. So that two programs starting at the same moment cannot both
// find none, a process whose look finds none is registered for that class and title until it
// ends (an exclusive lock in the instance folder); another process's look for them then waits,
// up to kWaitForFirstMs, until the registered process answers with its window, or ends. When
// the registered process is still there but gives no window in that time, or takes the
// question without answering it (stopped, hung), the look finds none with the last error
// ERROR_TIMEOUT, so that the caller does not make a second window beside it.
HWND FindRemoteWindow(LPCWSTR className, LPCWSTR title);
constexpr int kWaitForFirstMs = 30000;
constexpr int kWaitStepMs = 20;

// Removes this process's socket file, so that a program that closes leaves none behind. The
// layer's main calls it when WinMain returns; the process answers no one afterwards.
void WithdrawInstance();

// True when `window` (bit 0 ignored) names a window found by FindRemoteWindow.
bool IsRemoteWindow(HWND window);

// Asks the process that owns a remote window (bit 0 of the handle ignored) to bring it to the
// front. False when the handle is not a live remote window, the process has gone, or it could
// not raise the window.
bool RaiseRemoteWindow(HWND window);

// Hands data to a remote window's process, which queues it for the window (WM_COPYDATA).
// False when the handle is not a live remote window, the process has gone or does not answer,
// or there are more than kMaxCopyBytes bytes.
bool SendRemoteCopyData(HWND window, uint64_t data, const void* bytes, size_t size);

}  // namespace qv
