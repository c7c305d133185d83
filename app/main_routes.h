// What the main window does with its views' notifications, the search controller's messages
// and the commands that reach past one view: the one place where the views are wired together.
#pragma once

#include <platform.h>

// WM_NOTIFY: a view's QVN_OPENENTRY opens the entry, the text display's QVN_LOOKUPTEXT searches
// its text as Enter would; the result list's own notifications go to the result list.
// Returns 0.
LRESULT OnMainNotify(int controlId, const NMHDR* header);

// The search button (command table): SearchExplicitly (app/search_bar.h).
LRESULT OnSearchButtonCommand(HWND window, UINT command, HWND control, UINT code);
// Ctrl+L, F6 and Escape outside a text field (command table): FocusSearchBox.
LRESULT OnFocusSearchCommand(HWND window, UINT command, HWND control, UINT code);
// The search worker's reports: a batch of hits for the result list, and the end of the search.
LRESULT OnSearchHits(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnSearchDone(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_TIMER: the search bar's typing pause.
LRESULT OnMainTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The save button (command table): runs the save dialog on the text display's entry on show,
// with the settings' file name and choices, and stores the choices the user confirms.
LRESULT OnSaveCommand(HWND window, UINT command, HWND control, UINT code);
