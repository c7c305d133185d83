// The handwriting pad as the main window uses it: its menu-bar button, its making on first
// use over the view area, and the character it hands over, which goes into the search box.
//
// Everything here runs on the user-interface thread and works on the main window's AppState.
#pragma once

#include <platform.h>

#include "ui/program_ids.h"

// Makes the pad below the search bar (ShowView calls it when the pad is first shown); it stays
// until the program ends. None when it cannot be made.
HWND CreatePadView();
// Whether the pad is the view on show.
bool PadOnShow();
// The pen button's command (table of commands): shows the pad; while it is on show, does
// nothing. Returns 0.
LRESULT OnViewPadCommand(HWND window, UINT command, HWND control, UINT code);
// A candidate picked on the pad: put at the search box's caret, replacing its selection, as
// if typed (so a search as the user types follows its pause).
void OnPickChar(const NMPICKCHAR& pick);
