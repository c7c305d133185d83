// The browse window's state, one per browse window.
//
// CreateBrowseWindow hands the window what it needs (the catalogue, the rectangle it paints
// in); the window makes its CDBrow at WM_CREATE, keeps it in GWL_USERDATA and deletes it at
// WM_DESTROY. Used on the user-interface thread only. `dict` and `catalog` are not owned: the
// catalogue owns every dictionary until the program ends.
#pragma once

#include <platform.h>

class CDict;
class CDictCatalog;

struct CDBrow {
    int widestRow = 0;      // largest text start + text width + 15 of the rows painted last
    CDict* dict = nullptr;  // the dictionary being browsed; none until the user picks one
    int rowHeight = 0;      // measured at the first paint with a dictionary, then kept
    int topRow = 0;         // the visible row shown at the top (vertical scroll position)
    int xOffset = 0;        // how far the rows are scrolled to the left, in pixels
    int selectedRow = 0;    // the visible row last tapped, drawn highlighted
    int wheelCarry = 0;     // the part of a wheel notch not yet scrolled

    // Handed over at creation.
    const CDictCatalog* catalog = nullptr;  // where the pop-up menu's picks are found; may be none
    RECT paintArea{};  // what paints fill and repaints invalidate, in the window's coordinates
};

// The state kept with `window`, a window made by CreateBrowseWindow (or none); none before
// its WM_CREATE and after its WM_DESTROY.
CDBrow* BrowseState(HWND window);

// The page height in rows: the height of paintArea divided by the row height, rounded down.
// The program paints in clientArea, 20 pixels taller than the window, so the lowest painted
// row can reach below the window. 0 while no row height has been measured.
int BrowsePageRows(const CDBrow& browse);

// Whether scrolls, keys and taps act: only once a dictionary is picked and a row height
// measured.
bool BrowseActive(const CDBrow& browse);

// Invalidates paintArea, with erasing.
void InvalidateBrowse(HWND window, const CDBrow& browse);
