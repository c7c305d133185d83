// The three views below the search bar (0 the result list, 1 the text display, 2 the browse
// window), the view buttons of the menu bar, the browse pop-up and the Options menu.
//
// The view on show is the one whose menu-bar button is checked; without a menu bar the views
// still switch and the button states and check marks do nothing.
#pragma once

#include <platform.h>

void ShowView(int view);
void ShowChild(HWND window, bool show);
void OnBrowseCommand();
// Store the setting and set the Options menu's check marks; neither saves.
void SetSearchType(int type);
void SetFullText(bool flag);

// The command handlers of the views and the Options menu (command table); each returns 0.
LRESULT OnViewListCommand(HWND window, UINT command, HWND control, UINT code);
LRESULT OnViewTextCommand(HWND window, UINT command, HWND control, UINT code);
LRESULT OnViewBrowseCommand(HWND window, UINT command, HWND control, UINT code);
LRESULT OnSearchTypeCommand(HWND window, UINT command, HWND control, UINT code);
LRESULT OnFullTextCommand(HWND window, UINT command, HWND control, UINT code);

// The menu bar's Options menu (pop-up 1) and Dictionary menu (pop-up 0), or none.
HMENU OptionsMenu();
HMENU DictionaryMenu();
