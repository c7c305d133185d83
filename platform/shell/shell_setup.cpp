/*
 * Registers a paint hook that draws the taskbar strip, asking at each paint whether the active
 * window has the button.
 */
#include "shell/shell_setup.h"

#include "shell/taskbar.h"
#include "user/screen.h"

namespace qv {
namespace {

void PaintTaskbar(Surface& screen, HWND active, const std::u16string& caption) {
    DrawTaskbar(screen, caption, TaskbarHasDoneButton(active));
}

}  // namespace

void InstallShell() {
    ShellHooks hooks;
    hooks.paintTaskbar = PaintTaskbar;
    SetShellHooks(hooks);
}

}  // namespace qv
