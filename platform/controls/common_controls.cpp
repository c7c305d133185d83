// InitCommonControls and the shell's activation and setting-change handling.
#include "controls/list_view.h"
#include "platform/commctrl.h"

void InitCommonControls() {
    qv::RegisterListViewClass();
}

// The record only follows activation; the device has no soft keyboard to raise or lower and
// windows keep their size.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
    if (!info)
        return FALSE;
    bool active = LOWORD(wParam) != WA_INACTIVE;
    info->fActive = active ? 1u : 0u;
    if (!active) {
        HWND focus = GetFocus();
        if (focus && (focus == window || IsChild(window, focus)))
            info->hwndLastFocus = focus;
    }
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO* info) {
    return info ? TRUE : FALSE;
}
