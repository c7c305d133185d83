#include "browse/browse_window.h"

#include "browse/browse_paint.h"
#include "browse/browse_scroll.h"
#include "browse/browse_state.h"
#include "browse/browse_tap.h"
#include "dict/catalog.h"
#include "ui/dict_commands.h"
#include "ui/view_window.h"

namespace {

const WCHAR kClassName[] = u"CDBROWCLASSNAME";

// What CreateBrowseWindow hands the window through lpCreateParams.
struct BrowseParams {
    const CDictCatalog* catalog;
    RECT paintArea;
};

// Makes the window's state, at zero, before anything else reaches it.
LRESULT OnCreate(HWND window, const CREATESTRUCTW* create) {
    const auto* params = static_cast<const BrowseParams*>(create->lpCreateParams);
    if (!params)
        return -1;
    auto* browse = new CDBrow;
    browse->catalog = params->catalog;
    browse->paintArea = params->paintArea;
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(browse));
    return 0;
}

void OnDestroy(HWND window) {
    delete BrowseState(window);
    SetWindowLongPtrW(window, GWL_USERDATA, 0);
}

// A command of the browse pop-up menu: picks the dictionary at that position (none when there
// is no dictionary there) and repaints. topRow, xOffset and selectedRow carry over.
void OnBrowsePick(HWND window, CDBrow& browse, UINT command) {
    if (command < kBrowseMenuCommandFirst || command >= kBrowseMenuCommandEnd)
        return;
    const int position = static_cast<int>(command - kBrowseMenuCommandFirst);
    browse.dict = browse.catalog ? browse.catalog->GetDict(position) : nullptr;
    InvalidateBrowse(window, browse);
}

// The thumb position of a scroll message, read from the bar: the message carries it in 16 bits,
// too few for a dictionary of more than 65,535 rows.
int TrackPosition(HWND window, int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(window, bar, &info);
    return info.nTrackPos;
}

}  // namespace

LRESULT BrowseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    CDBrow* browse = BrowseState(window);
    if (!browse)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            PaintBrowse(window, *browse);
            return 0;
        case WM_KEYDOWN:
            OnBrowseKey(window, *browse, wParam);
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_COMMAND:
            OnBrowsePick(window, *browse, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            OnBrowseVScroll(window, *browse, LOWORD(wParam), TrackPosition(window, SB_VERT));
            return 0;
        case WM_HSCROLL:
            OnBrowseHScroll(window, *browse, LOWORD(wParam), TrackPosition(window, SB_HORZ));
            return 0;
        case WM_MOUSEWHEEL:
            OnBrowseWheel(window, *browse, wParam);
            return 0;
        case WM_LBUTTONUP:
            OnBrowseTap(window, *browse, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_DESTROY:
            OnDestroy(window);
            return 0;
        case WM_ACTIVATE:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateBrowseWindow(HINSTANCE instance, HWND parent, const RECT& area, const RECT& paintArea,
                        const CDictCatalog* catalog) {
    BrowseParams params{catalog, paintArea};
    return CreateViewWindow(instance, kClassName, BrowseWndProc, parent, area, &params);
}
