// The search button (command 40014), its caption animation and the search worker.
//
// A press starts a search of every selected dictionary on a worker thread, or asks the running
// one to stop. The user-interface thread marks the search as running before the worker starts
// and ends it itself when the worker reports the end (timer stopped, caption "查" restored,
// flags cleared, in that order), so no second search starts in between and no tick changes the
// caption afterwards. The worker passes its hits on in ordered batches, one synchronous
// message each (WM_APP_SEARCH_HITS), at the latest kBatchWaitMs after a hit was found, and
// ends with WM_APP_SEARCH_DONE.
#pragma once

#include <platform.h>

constexpr UINT kSearchTimerMs = 500;
constexpr int kMaxSearchText = 255;  // characters; a longer text is refused with a message
constexpr int kBatchWaitMs = 20;

LRESULT OnSearchCommand(HWND owner);
// The command table's form of OnSearchCommand.
LRESULT OnSearchButtonCommand(HWND window, UINT command, HWND control, UINT code);
void OnSearchTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
// The worker; its parameter is the search it runs (owned by it from then on).
DWORD SearchThreadProc(LPVOID parameter);

// The main window's handlers of the worker's reports.
LRESULT OnSearchHits(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnSearchDone(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Asks a worker still walking for an earlier run of the program to stop and waits until it
// has (only a test that starts the program again in one process meets one).
void WaitForEarlierSearch();
