// The browse window's state, one per run of the program.
//
// The state lives in this module and starts at zero in every run: CreateBrowseWindow resets it
// when it makes the window, since a test kit may run WinMain many times in one process. It is
// used on the user-interface thread only. `dict` is not owned: the catalogue owns every
// dictionary until the program ends.
#pragma once

#include <platform.h>

class CDict;

struct CDBrow {
    int widestRow = 0;      // largest text start + text width + 15 of the rows painted last
    CDict* dict = nullptr;  // the dictionary being browsed; none until the user picks one
    int rowHeight = 0;      // measured at the first paint with a dictionary, then kept
    int topRow = 0;         // the visible row shown at the top (vertical scroll position)
    int xOffset = 0;        // how far the rows are scrolled to the left, in pixels
    int selectedRow = 0;    // the visible row last tapped, drawn highlighted
};

// The state of this run.
CDBrow& Browse();
// Sets every member back to zero.
void ResetBrowse();

// The page height in rows: the height of clientArea divided by the row height, rounded down.
// It is taken from clientArea, 20 pixels taller than the window, so the lowest painted row can
// reach below the window. 0 while no row height has been measured.
int BrowsePageRows();

// Whether scrolls, keys and taps act: only once a dictionary is picked and a row height
// measured.
bool BrowseActive();

// Invalidates clientArea, taken as a rectangle of the browse window, with erasing.
void InvalidateBrowse(HWND window);
