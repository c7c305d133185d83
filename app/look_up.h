// Look-ups from outside the window: `quelvar WORD`, `quelvar --selection` and
// `quelvar --clipboard`. A start while the program runs hands its request to the running
// window (WM_COPYDATA over the single-instance channel) before it makes any window of its own;
// the running window comes to the front and looks the text up as if it had been typed and
// searched, showing its first hit. The selection and the clipboard are read by the program
// that shows the answer, on its window's thread.
#pragma once

#include <platform.h>

#include <optional>
#include <string>

struct LookUpRequest {
    enum Kind { None = 0, Word = 1, Selection = 2, Clipboard = 3 } kind = None;
    std::u16string text;  // Word: at most 255 characters of one line, with something to find
};

// Reads the program's command line: nothing, one WORD (several arguments make one text,
// joined by spaces), --selection or --clipboard. Nothing and a message for the user when it
// holds anything else, or a word that cannot be looked up (blank, or with a character GBK
// cannot write).
std::optional<LookUpRequest> ParseCommandLine(std::u16string_view commandLine, std::string& error);

// Hands the request to the running program's window. False when it did not take it.
bool HandOver(HWND running, const LookUpRequest& request);

// The look-up in this program, once its window and catalogue exist.
void LookUp(HWND mainWindow, const LookUpRequest& request);

// WM_COPYDATA of the main window: a request handed over by another start, which waits to be
// served (app/hand_over_queue.h). Returns TRUE when it was one.
LRESULT OnCopyData(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
