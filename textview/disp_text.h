// The text display window (view 1): the start-up page or the entry on show.
//
// Placeholder until the text display lands: a plain white window, and ShowEntry records the
// entry for saving and switches to the text view.
#pragma once

#include <platform.h>

#include <cstdint>

class CDict;

class CDispText {
  public:
    CDispText() = default;
};

// Registers "DISPTEXTCLASSNAME" and creates the window below the search bar; returns it.
HWND CreateTextWindow();

// Shows an entry of `dict` and switches to view 1.
void ShowEntry(CDict* dict, int32_t titleOffset, int32_t contentOffset);
