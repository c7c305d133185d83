#include "ui/view_window.h"

HWND CreateViewWindow(HINSTANCE instance, const WCHAR* className, WNDPROC proc, HWND parent,
                      const RECT& area, void* params) {
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    RegisterClassW(&wc);  // already there when the program runs again in one process
    return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, parent, nullptr,
                           instance, params);
}
