// The search box's history: earlier search texts, newest first, at most HistoryNum of them,
// kept in the section "history" of Tobrim.ini between runs (keys "0", "1", ... in GBK).
//
// The history is read once at start-up and written once at shutdown; a run that is killed
// loses its searches. Write failures go unreported, as every settings write does.
#pragma once

#include <platform.h>

class CAppConfig;

// Fills the search box's list from the file, stopping at the first missing key or "NONE".
void LoadHistory(const CAppConfig& config, HWND searchBox);
// Puts `text` at the top of the search box's list: an equal item moves up, the oldest drops
// out when it holds `historyNum` items.
void AddToHistory(HWND searchBox, const WCHAR* text, int historyNum);
// Writes the list's items as keys 0 .. n - 1; higher keys keep their old values.
void SaveHistory(const CAppConfig& config, HWND searchBox);
