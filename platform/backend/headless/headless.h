// Controls of the headless backend, for the test kit: the virtual clock, the host clipboard and
// the last screen the layer presented. The headless backend never produces input by itself;
// the test kit hands input to the window system directly (user/input.h).
#pragma once

#include <cstdint>
#include <string>

#include "gdi/surface.h"

namespace qv {

// Moves the virtual clock forward (never back) and wakes everything waiting for a time.
void HeadlessAdvanceClock(int64_t ms);
// Puts the clock back to 0 (between programs run by tests).
void HeadlessResetClock();

// The text on the simulated host's clipboard; a host program putting text there.
std::u16string HeadlessHostClipboard();
void HeadlessSetHostClipboard(const std::u16string& text);
// Empties the host clipboard (so GetClipboardText reports none).
void HeadlessClearHostClipboard();

// A host program selecting text (the primary selection); NULL: no selection at all.
void HeadlessSetHostSelection(const std::u16string* text);

// The screen the layer presented last, and how many times it presented.
Surface HeadlessLastScreen();
int HeadlessPresentCount();
// How many times Raise was called.
int HeadlessRaiseCount();
// The last rect given to SetTextInputRect (screen pixels); false when none was given, or the
// last call gave none.
bool HeadlessTextInputRect(RECT* rect);

}  // namespace qv
