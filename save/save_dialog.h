// Saving the entry on show to a text file (the menu bar's save button).
//
// Placeholder until saving lands: the command does nothing.
#pragma once

#include <platform.h>

LRESULT OnSaveCommand(HWND window, UINT command, HWND control, UINT code);
