// The text display's window: its class, its procedure, its creation and the state it keeps.
#include "textview/disp_text.h"
#include "textview/startup_page.h"
#include "ui/program_ids.h"
#include "ui/view_window.h"

namespace {

const WCHAR kClassName[] = u"DISPTEXTCLASSNAME";

// What CreateTextWindow hands the window through lpCreateParams.
struct TextViewParams {
    HINSTANCE instance;
    RECT paintArea;
};

// Makes the window's state before anything else reaches it, with the start-up page.
LRESULT OnCreate(HWND window, const CREATESTRUCTW* create) {
    const auto* params = static_cast<const TextViewParams*>(create->lpCreateParams);
    // Returning -1 from WM_CREATE makes the window's creation fail. No state has been stored yet,
    // so the messages that follow get default handling.
    if (!params)
        return -1;
    auto* text = new CDispText;
    text->Attach(window, params->paintArea);
    // From here the window owns the state, and OnDestroy frees it. It is stored before the page is
    // built, so that messages sent during those steps already find it.
    SetWindowLongPtrW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(text));
    AddStartupDocument(*text, params->instance);
    text->Relayout(window);
    return 0;
}

void OnDestroy(HWND window) {
    delete DispText(window);
    // Messages such as WM_NCDESTROY still arrive after WM_DESTROY. The cleared pointer sends them
    // to DefWindowProcW and keeps them from the deleted object.
    SetWindowLongPtrW(window, GWL_USERDATA, 0);
}

}  // namespace

// Gives null before WM_CREATE has stored the state and after WM_DESTROY has cleared it, so callers
// must test the result.
CDispText* DispText(HWND window) {
    if (!window)
        return nullptr;
    return reinterpret_cast<CDispText*>(GetWindowLongPtrW(window, GWL_USERDATA));
}

LRESULT TextWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the lookup, because this message is what creates the state.
    if (message == WM_CREATE)
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    CDispText* text = DispText(window);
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
                case IDM_LOOK_UP:
                    text->LookUpSelection();
                    break;
                default:
                    break;
            }
            return 0;
        case WM_DESTROY:
            OnDestroy(window);
            return 0;
        // Keeps DefWindowProcW from its default response to activation, which is to set the
        // keyboard focus to the window.
        case WM_ACTIVATE:
            return 0;
        case WM_VSCROLL:
            // The low word is the scroll request; the high word holds a position only for the
            // thumb requests.
            text->Scroll(window, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_KEYDOWN:
            text->OnKey(window, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            text->OnWheel(window, wParam);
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

HWND CreateTextWindow(HINSTANCE instance, HWND parent, const RECT& area, const RECT& paintArea) {
    // A local is enough here, since WM_CREATE is sent, and OnCreate reads these values, before
    // window creation returns.
    TextViewParams params{instance, paintArea};
    return CreateViewWindow(instance, kClassName, TextWndProc, parent, area, &params);
}
