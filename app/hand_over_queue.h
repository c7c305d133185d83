// Look-ups handed over by other starts, served one at a time. The device layer delivers them
// (WM_COPYDATA) only outside its modal loops, in bursts of what waited; each one taken here
// replaces the one that waited before it, as a newer text replaces an older one in the box,
// and one posted message serves whichever is newest when the main window's loop comes to it.
// So a burst costs one look-up, and a refused text opens one message box, not one inside the
// other for every start that waited.
#pragma once

#include <platform.h>

#include "app/look_up.h"

// The main window's message that serves the waiting look-up.
constexpr UINT WM_APP_LOOK_UP = WM_APP + 3;

// Keeps `request` as the look-up to serve next, in place of any that waits.
void QueueLookUp(HWND mainWindow, LookUpRequest request);

// WM_APP_LOOK_UP: brings the window to the front and looks up the waiting request.
LRESULT OnQueuedLookUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
