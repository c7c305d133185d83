// Window text goes through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH so that a control can
// keep its own; DefWindowProcW keeps the window's.
#include "user/user_state.h"

using namespace qv;

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (!IsWindow(window))
        return FALSE;
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE
                                                                                            : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    LRESULT n = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(size),
                             reinterpret_cast<LPARAM>(buffer));
    if (n < 0)
        n = 0;
    if (n > size - 1)
        n = size - 1;
    buffer[n] = 0;
    return static_cast<int>(n);
}

int GetWindowTextLengthW(HWND window) {
    LRESULT n = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    return n < 0 ? 0 : static_cast<int>(n);
}
