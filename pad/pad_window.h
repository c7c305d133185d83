// The handwriting pad (a view below the search bar): the user writes a character with the
// stylus in its square; after each stroke the recogniser's candidates fill the row below, and
// tapping one tells the parent (WM_NOTIFY QVN_PICKCHAR, ui/program_ids.h) and clears the pad
// for the next character. 退格 takes the last stroke away, 清除 all of them.
//
// The recogniser is opened when the window is made (OpenHandwritingRecogniser); without a
// usable model the pad says in one line which package to install, and only draws.
#pragma once

#include <platform.h>

// Registers "HANDPADCLASSNAME" and creates the pad over `area` of `parent` with the control id
// `controlId`. Returns the window, which owns its state (pad/pad_state.h), or none when it
// cannot be created.
HWND CreatePadWindow(HINSTANCE instance, HWND parent, const RECT& area, int controlId);

// The window procedure of "HANDPADCLASSNAME".
LRESULT PadWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
