// Which window the main loop translates the accelerators for (accelerator table 3 of the
// resources): the main window, wherever the focus is, so that Ctrl+Q, Ctrl+L, F6 and Escape
// act from the search box and every view alike; except that a text field with the focus keeps
// Ctrl+A (select all) and Escape (its own) for itself, and Ctrl+A opens the About box from
// everywhere else. Dialogs, message boxes and menus run loops of their own, which translate
// no accelerator.
#pragma once

#include <platform.h>

// The window to translate `msg` for, or NULL when it goes to its window untranslated.
HWND AcceleratorWindow(HWND mainWindow, const MSG& msg);
