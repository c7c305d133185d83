// A tap on the browse window.
#pragma once

#include <platform.h>

// The release of a tap at (x, y) in window coordinates. The tapped row becomes selectedRow.
// A tap in a group's box opens or closes the group; a tap on a title (or right of it) opens the
// entry in the text view, unless the row was already the selected one or has no text
// (contentOffset -1). Nothing happens while BrowseActive is false.
void OnBrowseTap(HWND window, int x, int y);
