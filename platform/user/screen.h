// The composed screen and the shell's part in it. The window system composes the 240 x 320
// screen (at the device scale) from the windows' surfaces; the shell paints the taskbar strip over
// the top 26 rows through a hook it installs once.
#pragma once

#include <string>

#include "gdi/surface.h"
#include "platform/types.h"

namespace qv {

// Unset hooks do nothing (the strip is then plain dark blue).
struct ShellHooks {
    // Paints the top kTaskbarHeight rows of `screen` for the active window and its caption.
    // Called without any lock of the window system held, so it may call the layer.
    void (*paintTaskbar)(Surface& screen, HWND active, const std::u16string& caption) = nullptr;
};
void SetShellHooks(const ShellHooks& hooks);

// The screen as it is now: the visible top-level windows from the bottom up, each with its
// children over it, then the taskbar strip, at the device scale.
Surface ComposeScreen();
// The same into `screen`, which keeps its storage when its size and scale stay the same.
void ComposeScreenInto(Surface& screen);

}  // namespace qv
