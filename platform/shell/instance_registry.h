// Single instance across processes: every process that has top-level windows answers, on a
// socket of its own in the per-user instance folder, which of them match a class and title,
// and brings one to the front when asked. Only processes of the same user can connect (the
// folder is private and each side checks the other's credentials).
//
// For the window code:
// - RegisterTopLevelWindow when a top-level window is created and whenever its title
//   changes; UnregisterTopLevelWindow when it is destroyed. Cheap; safe from any thread.
// - FindWindowW, after finding no window of its own process, asks FindRemoteWindow.
// - SetForegroundWindow of a handle whose kind is HandleKind::RemoteWindow calls
//   RaiseRemoteWindow.
// - SetForegroundRequestHandler installs what brings one of our windows to the front when
//   another process asks; the handler runs on the registry's own thread, so it must only do
//   thread-safe things (post a message, Backend::Raise).
#pragma once

#include <string>

#include "platform/types.h"

namespace qv {

// `window` is this process's handle; the class and title are what FindWindowW matches.
void RegisterTopLevelWindow(HWND window, const std::u16string& className,
                            const std::u16string& title);
void UnregisterTopLevelWindow(HWND window);

// A window of another process of ours whose class and title match (NULL matches any; letter
// case of ASCII letters is ignored), as a handle of kind HandleKind::RemoteWindow; NULL when
// none. Finding the same window again gives the same handle.
HWND FindRemoteWindow(LPCWSTR className, LPCWSTR title);

// True when `window` (bit 0 ignored) names a window found by FindRemoteWindow.
bool IsRemoteWindow(HWND window);

// Asks the process that owns a remote window (bit 0 of the handle ignored) to bring it to the
// front. False when the handle is not a live remote window, the process has gone, or it has
// no handler for the request.
bool RaiseRemoteWindow(HWND window);

// Called with our own window when another process asks for it; nullptr removes it.
void SetForegroundRequestHandler(void (*handler)(HWND window));

}  // namespace qv
