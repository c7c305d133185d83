// The browse window (view 2): all entries of one dictionary as a tree, one row per visible
// entry, with boxes that open and close groups. The user picks the dictionary from the browse
// pop-up menu (commands kBrowseMenuCommandFirst + its position, ui/dict_commands.h), scrolls with
// the bars or the navigation keys, taps a box to open or close a group and a title to have its
// parent open the entry (WM_NOTIFY QVN_OPENENTRY, ui/program_ids.h).
#pragma once

#include <platform.h>

class CDictCatalog;

// Registers "CDBROWCLASSNAME" and creates the window over `area` of `parent`, painting in
// `paintArea` and picking its dictionaries from `catalog` (not owned; may be none). Returns the
// window, which owns its state (browse/browse_state.h), or none when it cannot be created.
HWND CreateBrowseWindow(HINSTANCE instance, HWND parent, const RECT& area, const RECT& paintArea,
                        const CDictCatalog* catalog);

// The window procedure of "CDBROWCLASSNAME".
LRESULT BrowseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
