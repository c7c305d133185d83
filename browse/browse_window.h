// The browse window (view 2): one dictionary's entries as a tree.
//
// Placeholder until the browse window lands: a plain white window.
#pragma once

#include <platform.h>

// Registers "CDBROWCLASSNAME", creates the window below the search bar, stores it in
// hwndBrowse and returns it.
HWND CreateBrowseWindow();
