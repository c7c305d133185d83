// The text display's window: its class, its procedure and its creation.
#include "app/app_state.h"
#include "app/resource_ids.h"
#include "textview/disp_text.h"
#include "textview/startup_page.h"

namespace {

LRESULT OnCreate(HWND window) {
    AppState& app = App();
    // Stored at once: the window's own messages reach the document through AppState.
    app.dispText = std::make_unique<CDispText>();
    AddStartupDocument(*app.dispText, app.hInst);
    app.dispText->Relayout(window);
    return 0;
}

}  // namespace

LRESULT TextWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        return OnCreate(window);
    CDispText* text = App().dispText.get();
    if (!text)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            text->Paint(window);
            return 0;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDM_SELECT_ALL:
                    text->SelectAll();
                    break;
                case IDM_COPY:
                    text->CopySelection();
                    break;
                default:
                    break;
            }
            return 0;
        case WM_DESTROY:
        case WM_ACTIVATE:
            return 0;
        case WM_VSCROLL:
            text->Scroll(window, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_MOUSEMOVE:
            text->OnStylusMove(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            text->OnStylusDown(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_LBUTTONUP:
            text->OnStylusUp();
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateTextWindow() {
    AppState& app = App();
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TextWndProc;
    wc.hInstance = app.hInst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"DISPTEXTCLASSNAME";
    RegisterClassW(&wc);  // already there when the program runs again in one process
    const RECT area = ViewArea();
    return CreateWindowExW(0, u"DISPTEXTCLASSNAME", u"", WS_CHILD | WS_VISIBLE, area.left, area.top,
                           area.right - area.left, area.bottom - area.top, app.hwndMain, nullptr,
                           app.hInst, nullptr);
}
