// The views below the search bar (the result list, the text display, the browse window, the
// handwriting pad),
// the view buttons of the menu bar, the browse pop-up and the Options menu, and the opening of
// an entry that a view asks for.
//
// The view on show is the one whose menu-bar button is checked; without a menu bar the views
// still switch and the button states and check marks do nothing.
#pragma once

#include <platform.h>

#include <cstdint>

class CDict;

enum class View { List = 0, Text = 1, Browse = 2, Pad = 3 };

// Shows `view` (making the result list, the browse window or the pad when first needed), hides
// the others, gives it the focus (unless `takeFocus` is false: a search as the user types
// leaves it in the search box) and checks its menu-bar button.
void ShowView(View view, bool takeFocus = true);
void ShowChild(HWND window, bool show);
void OnBrowseCommand();
// Makes the result list below the search bar; it stays until the program ends.
void CreateResultList();
// Sets how the result list's rows look from the settings and the dictionaries selected now
// (app/views.cpp); a search starting calls it, so that rows never change as hits come.
void SetResultRowLook();
// Opens an entry of `dict` in the text display, in the style of the settings, and shows the
// text display, giving it the focus unless `takeFocus` is false. Nothing happens without a
// dictionary.
void OpenEntry(CDict* dict, int32_t titleOffset, int32_t contentOffset, bool takeFocus = true);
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
