// Modal dialogs inside the layer: the message box and the file-save dialog describe their
// windows in pixels and run them through the same machinery as dialogs from templates.
#pragma once

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"

namespace qv::controls {

struct DialogItem {
    std::u16string className;
    std::u16string text;
    DWORD style = 0;  // WS_CHILD is always added
    DWORD exStyle = 0;
    RECT rect{};  // pixels, in the dialog's client area
    int id = 0;
    UINT imageId = 0;  // icon resource of an SS_ICON static
};

struct DialogLayout {
    DWORD style = WS_POPUP | WS_BORDER;
    DWORD exStyle = 0;
    RECT rect{};  // the window, on the screen
    std::u16string caption;
    bool captionBand = false;  // draw the caption in a band at the top of the client area
    HFONT font = nullptr;      // owned by the caller; NULL: the device's default
    int baseX = 0;             // dialog units: average character width and text height
    int baseY = 0;
    std::vector<DialogItem> items;
};

// Runs the dialog modally (see DialogBoxIndirectParamW); -1 when it cannot be created.
INT_PTR RunModalDialog(HINSTANCE instance, const DialogLayout& layout, HWND owner, DLGPROC proc,
                       LPARAM param);

// The height of the caption band a layout with captionBand gets (default font).
int CaptionBandHeight();

}  // namespace qv::controls

namespace qv {

// Whether the window is a dialog made by the dialog functions (template, message box or
// file dialog), still running.
bool IsDialogWindow(HWND window);

}  // namespace qv
