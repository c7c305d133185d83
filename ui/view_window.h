// What the view windows (the text display, the browse window) share: their window class and
// their making as a child over a view's area. The views keep their own state with their
// windows; nothing here keeps any.
#pragma once

#include <platform.h>

// Registers the view class `className` (redrawn whole on a resize, a white background) with
// `proc`, unless it is there already (as when the program runs again in one process), and
// creates a visible child window of it over `area` of `parent`, handing `params` to its
// WM_CREATE through lpCreateParams. Returns the window, or NULL when it cannot be made.
HWND CreateViewWindow(HINSTANCE instance, const WCHAR* className, WNDPROC proc, HWND parent,
                      const RECT& area, void* params);
