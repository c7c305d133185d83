#include "browse/browse_window.h"

#include "app/app_state.h"
#include "browse/browse_paint.h"
#include "browse/browse_scroll.h"
#include "browse/browse_state.h"
#include "browse/browse_tap.h"
#include "dict/catalog.h"

namespace {

// A command of the browse pop-up menu: picks the dictionary at that position (none when there
// is no dictionary there) and repaints. topRow, xOffset and selectedRow carry over.
void OnBrowsePick(HWND window, UINT command) {
    if (command < kBrowseFirstCommand || command >= kBrowseEndCommand)
        return;
    const AppState& app = App();
    const int position = static_cast<int>(command - kBrowseFirstCommand);
    Browse().dict = app.catalog ? app.catalog->GetDict(position) : nullptr;
    InvalidateBrowse(window);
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
    switch (message) {
        case WM_PAINT:
            PaintBrowse(window);
            return 0;
        case WM_KEYDOWN:
            OnBrowseKey(window, wParam);
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_COMMAND:
            OnBrowsePick(window, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            OnBrowseVScroll(window, LOWORD(wParam), TrackPosition(window, SB_VERT));
            return 0;
        case WM_HSCROLL:
            OnBrowseHScroll(window, LOWORD(wParam), TrackPosition(window, SB_HORZ));
            return 0;
        case WM_LBUTTONUP:
            OnBrowseTap(window, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_CREATE:
        case WM_DESTROY:
        case WM_ACTIVATE:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateBrowseWindow() {
    AppState& app = App();
    ResetBrowse();
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = BrowseWndProc;
    wc.hInstance = app.hInst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"CDBROWCLASSNAME";
    RegisterClassW(&wc);
    const RECT area = ViewArea();
    app.hwndBrowse = CreateWindowExW(0, u"CDBROWCLASSNAME", u"", WS_CHILD | WS_VISIBLE, area.left,
                                     area.top, area.right - area.left, area.bottom - area.top,
                                     app.hwndMain, nullptr, app.hInst, nullptr);
    return app.hwndBrowse;
}
