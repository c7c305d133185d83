// The search bar's searches: 查 and Enter (explicit searches, which enter the text into the
// history), a pause in typing (a search that keeps the focus in the box and enters nothing),
// a look-up handed in from outside the window (the text put into the box and searched
// explicitly, its first hit shown, the focus left in the box), and a text a view asks to be
// searched (as if typed and entered). Escape in the closed box selects its text.
//
// Everything here runs on the user-interface thread and works on the main window's AppState.
#pragma once

#include <platform.h>

#include <string>

// Subclasses the search box's field so that Enter, while the drop-down list is closed,
// searches as 查 does (the list open, Enter picks the item as before). Called once the box
// exists.
void AttachSearchBar(HWND searchBox);

// 查 or Enter: searches the box's text. While a search runs, the same text lets it go on
// (entering it into the history when a pause in typing started it), or stops it when it was
// already asked for; a different text starts its own search instead.
void SearchExplicitly(HWND mainWindow);

// The search box's notifications (WM_COMMAND from control 2000): a change typed by the user
// starts the pause, picking an item of the list ends it.
void OnSearchBoxNotify(HWND mainWindow, UINT code);
// WM_TIMER of the main window; true when it was the typing pause's.
bool OnSearchBarTimer(HWND mainWindow, UINT_PTR timerId);

// A hit of the current search was opened: its text enters the history, once.
void NoteHitOpened();
// A batch of the current search arrived: shows the first hit of a look-up from outside.
void NoteHitsArrived(size_t firstRow, size_t count);

// Looks `text` up as if typed and searched explicitly, showing its first hit's entry (the
// list stays one tap away) with the focus in the box and its text selected. The text is cut
// to its first line and to the box's 255 characters; an empty one leaves the box as it was.
void LookUpText(HWND mainWindow, std::u16string text);

// Puts `text` (cut as LookUpText cuts it) into the box and searches it as Enter does; a blank
// one does nothing.
void SearchEnteredText(HWND mainWindow, std::u16string text);

// Gives the search box the focus with its whole text selected (closing its list).
void FocusSearchBox();

// The timer id of the typing pause on the main window.
constexpr UINT_PTR kTypingTimerId = 17;
