#include "app/accelerators.h"

namespace {

// A text field answers WM_GETDLGCODE with DLGC_HASSETSEL, as a dialog's keyboard handling
// asks it.
bool IsTextField(HWND window) {
    return window && (SendMessageW(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
}

}  // namespace

HWND AcceleratorWindow(HWND mainWindow, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !msg.hwnd)
        return nullptr;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool fieldKey = (msg.wParam == 'A' && control) || msg.wParam == VK_ESCAPE;
    if (fieldKey && IsTextField(msg.hwnd))
        return nullptr;
    return mainWindow;
}
