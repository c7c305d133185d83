#include "browse/browse_window.h"

#include "app/app_state.h"

namespace {
LRESULT BrowseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

HWND CreateBrowseWindow() {
    AppState& app = App();
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = BrowseWndProc;
    wc.hInstance = app.hInst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"CDBROWCLASSNAME";
    RegisterClassW(&wc);
    const RECT& area = app.clientArea;
    app.hwndBrowse =
        CreateWindowExW(0, u"CDBROWCLASSNAME", u"", WS_CHILD | WS_VISIBLE, area.left, area.top + 20,
                        area.right - area.left, area.bottom - area.top - 20, app.hwndMain, nullptr,
                        app.hInst, nullptr);
    return app.hwndBrowse;
}
