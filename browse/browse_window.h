// The browse window (view 2): all entries of one dictionary as a tree, one row per visible
// entry, with boxes that open and close groups. The user picks the dictionary from the browse
// pop-up menu (commands 50000 + its position), scrolls with the bars or the navigation keys,
// taps a box to open or close a group and a title to read the entry in the text view.
#pragma once

#include <platform.h>

// First and last-plus-one command of the browse pop-up menu: 50000 + a dictionary's position.
inline constexpr UINT kBrowseFirstCommand = 50000;
inline constexpr UINT kBrowseEndCommand = 50040;

// Registers "CDBROWCLASSNAME", creates the window below the search bar with its state reset
// to zero, stores it in hwndBrowse and returns it (none when the window cannot be created).
HWND CreateBrowseWindow();

// The window procedure of "CDBROWCLASSNAME".
LRESULT BrowseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
