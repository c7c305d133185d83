// Puts the shell into the window system: the taskbar strip painted over every composed screen.
// Called once at start-up by the layer's main (a test that wants the strip may call it too).
#pragma once

namespace qv {

void InstallShell();

}  // namespace qv
