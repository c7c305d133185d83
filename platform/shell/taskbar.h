// The taskbar strip: the top kTaskbarHeight rows of the screen, drawn over the composed windows.
// It shows the caption of the foreground top-level window and, for a dialog set up with a
// Done button, an OK button at its right end that sends IDOK (1) to that dialog.
#pragma once

#include <string>

#include "gdi/surface.h"
#include "platform/types.h"

namespace qv {

// Paints the strip into the top rows of `screen` (nothing below them): the caption, cut off
// before the OK button when `okButton`.
void DrawTaskbar(Surface& screen, const std::u16string& caption, bool okButton);

// The OK button, in screen pixels.
RECT TaskbarOkButtonRect();

// Dialog set-up (SHIDIF_DONEBUTTON) marks the windows that have the OK button (the dialog code
// puts a small window over TaskbarOkButtonRect to take its taps); a window that is destroyed
// should be unmarked. Safe from any thread.
void SetTaskbarDoneButton(HWND window, bool shown);
bool TaskbarHasDoneButton(HWND window);

}  // namespace qv
