// A tap on the browse window.
#pragma once

#include <platform.h>

struct CDBrow;

// The release of a tap at (x, y) in window coordinates. The tapped row becomes selectedRow.
// A tap in a group's box opens or closes the group; a tap on a title (or right of it) asks the
// window's parent to open the entry (WM_NOTIFY QVN_OPENENTRY), unless the row was already the
// selected one or has no text (contentOffset -1). Nothing happens while BrowseActive is false.
void OnBrowseTap(HWND window, CDBrow& browse, int x, int y);
