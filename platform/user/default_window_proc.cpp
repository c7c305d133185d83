// The default processing of messages a window procedure passes on.
#include <algorithm>

#include "user/user_state.h"

// Drawing (platform/gdi): the erase fills through the class brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

using namespace qv;

namespace {

LRESULT CopyText(HWND window, WPARAM size, LPARAM buffer) {
    auto lock = LockState();
    auto w = FindWindowLocked(window);
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    if (!w || !out || size == 0)
        return 0;
    size_t n = std::min<size_t>(w->text.size(), size - 1);
    std::copy_n(w->text.data(), n, out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

}  // namespace

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_ERASEBKGND: {
            HBRUSH brush = nullptr;
            RECT client{};
            {
                auto lock = LockState();
                auto w = FindWindowLocked(window);
                if (!w)
                    return 0;
                brush = w->cls->info.hbrBackground;
                client = RECT{0, 0, ClientWidth(*w), ClientHeight(*w)};
            }
            if (!brush)
                return 0;
            // The paint's context is clipped to the update area, so this fills only that.
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (BeginPaint(window, &ps))
                EndPaint(window, &ps);
            return 0;
        }
        case WM_SETTEXT: {
            auto lock = LockState();
            auto w = FindWindowLocked(window);
            if (!w)
                return FALSE;
            const auto* text = reinterpret_cast<const WCHAR*>(lParam);
            w->text = text ? text : u"";
            // The taskbar strip shows the active window's caption.
            if (State().active == window)
                MarkScreenDirtyLocked();
            return TRUE;
        }
        case WM_GETTEXT:
            return CopyText(window, wParam, lParam);
        case WM_MOUSEWHEEL: {
            // A window that does not scroll hands the wheel to its parent, up to one that does.
            HWND parent = nullptr;
            {
                auto lock = LockState();
                auto w = FindWindowLocked(window);
                if (!w || !(w->style & WS_CHILD))
                    return 0;
                parent = w->parent;
            }
            return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
        }
        case WM_GETTEXTLENGTH: {
            auto lock = LockState();
            auto w = FindWindowLocked(window);
            return w ? static_cast<LRESULT>(w->text.size()) : 0;
        }
        default:
            return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(window, message, wParam, lParam) : 0;
}
