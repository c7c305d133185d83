// The search bar's searches: 查 and Enter (explicit searches, which enter the text into the
// history), each change of the box's text where the mode searches as the user types (a search
// that keeps the focus in the box and enters nothing; an emptied box empties the list), a
// look-up handed in from outside the window (the text put into the box and searched
// explicitly, its first hit shown, the focus left in the box), and a text a view asks to be
// searched (as if typed and entered). Escape in the closed box selects its text.
//
// A new search keeps the rows of the one before on show until its own replace them (in its
// first batch that fills the list's screen, a batch that ends a pass of its mode, at its end,
// or kKeepRowsMs after it started, whichever comes first), so the list never shows a blank
// frame between them. A search that ends with no hits paints a line in place of the rows
// saying so.
//
// Everything here runs on the user-interface thread and works on the main window's AppState.
#pragma once

#include <platform.h>

#include <string>

#include "engine/search_type.h"
#include "searchbar/search_controller.h"

// Subclasses the search box's field so that Enter, while the drop-down list is closed,
// searches as 查 does (the list open, Enter picks the item as before). Called once the box
// exists.
void AttachSearchBar(HWND searchBox);

// 查 or Enter: searches the box's text. While a search runs, the same text lets it go on
// (entering it into the history when typing started it), or stops it when it was already
// asked for; a different text starts its own search instead.
void SearchExplicitly(HWND mainWindow);

// The search box's notifications (WM_COMMAND from control 2000): a change typed by the user
// posts WM_APP_SEARCH_TYPED (once for the changes that come before it is handled), picking an
// item of the list searches nothing.
void OnSearchBoxNotify(HWND mainWindow, UINT code);
// WM_APP_SEARCH_TYPED: searches the box's text as it stands, when the mode searches as the
// user types; an emptied box stops the search and empties the list.
void OnTypedSearchDue();
// WM_TIMER of the main window; true when it was the search bar's (the end of the wait for a
// screenful of new rows).
bool OnSearchBarTimer(HWND mainWindow, UINT_PTR timerId);

// The current search's reports, after the controller has taken them: a batch for the list,
// and the end of the search (the new rows shown, however few; the empty-list line when none).
void OnCurrentSearchHits(const SearchBatch& batch);
void OnCurrentSearchDone();

// A hit of the list was opened: when the list shows the current search's rows, its text
// enters the history, once (a row of an older search, still on show, enters nothing).
void NoteHitOpened();

// Looks `text` up as if typed and searched explicitly, showing its first hit's entry (the
// list stays one tap away) with the focus in the box and its text selected. The text is cut
// to its first line and to the box's 255 characters; an empty one leaves the box as it was.
void LookUpText(HWND mainWindow, std::u16string text);

// Puts `text` (cut as LookUpText cuts it) into the box and searches it as Enter does; a blank
// one does nothing.
void SearchEnteredText(HWND mainWindow, std::u16string text);

// Gives the search box the focus with its whole text selected (closing its list).
void FocusSearchBox();

// The line the empty list shows after a search of `text` in a mode found nothing: that it
// found nothing (a long text cut with "…"), and in 正常, 精确 and 包含 that 自动 looks up
// pinyin and English too.
std::u16string NothingFoundText(const std::u16string& text, SearchType type);

// Posted to the main window when the box's text changed; see OnSearchBoxNotify.
constexpr UINT WM_APP_SEARCH_TYPED = WM_APP + 8;
// The main window's timer that ends a new search's wait for a screenful of rows.
constexpr UINT_PTR kKeepRowsTimerId = 17;
constexpr UINT kKeepRowsMs = 20;
