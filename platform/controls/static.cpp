// "Static": text (SS_LEFT, also SS_CENTER and SS_RIGHT), broken into lines at the control's
// width, or an icon (SS_ICON) given with STM_SETICON or as a "#id" window name. It takes no
// input.
#include <algorithm>
#include <string>

#include "controls/control_util.h"

namespace qv::controls {
namespace {

// Keeps one state block per window, made on WM_CREATE, and answers later messages from it. A
// message is offered first to the shared state and caption helpers, which are given the same text
// and font that painting reads, and only what they leave goes on to the switch. Painting takes the
// style afresh and breaks the text again each time, so no layout is stored.
struct StaticState {
    std::u16string text;
    HFONT font = nullptr;
    HICON icon = nullptr;
};

HICON IconFromName(const std::u16string& name, HINSTANCE instance) {
    if (name.size() < 2 || name[0] != u'#')
        return nullptr;
    UINT id = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        // The bound is tested before the multiply, so id cannot pass 65535 * 10 + 9 and never
        // wraps, however long the name.
        if (name[i] < u'0' || name[i] > u'9' || id > 0xFFFF)
            return nullptr;
        id = id * 10 + static_cast<UINT>(name[i] - u'0');
    }
    // "#70000" gets through the loop, whose test sees only the digits before the current one, and
    // is rejected here.
    return id <= 0xFFFF ? LoadIconW(instance, MAKEINTRESOURCEW(id)) : nullptr;
}

void Paint(HWND window, StaticState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(window, &client);
    FillColor(dc, client, GetSysColor(COLOR_WINDOW));
    DWORD type = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & SS_TYPEMASK;
    if (type == SS_ICON) {
        if (s.icon)
            DrawIconImage(dc, 0, 0, s.icon);
        EndPaint(window, &ps);
        return;
    }
    FontScope font(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    int height = FontHeight(dc);
    int width = static_cast<int>(client.right);
    int y = 0;
    for (const TextLine& line : WrapLines(dc, s.text, width)) {
        // Lines run downwards, so the first one starting below the client area ends the work.
        if (y >= client.bottom)
            break;
        SIZE size{};
        GetTextExtentPoint32W(dc, s.text.data() + line.start, static_cast<int>(line.length), &size);
        int x = 0;
        // In a width of 100, text 40 wide starts at 30; text 120 wide would start at -10, so it is
        // held at 0 and loses only its right end.
        if (type == SS_CENTER)
            x = std::max(0, (width - static_cast<int>(size.cx)) / 2);
        if (type == SS_RIGHT)
            x = std::max(0, width - static_cast<int>(size.cx));
        RECT clip{0, y, client.right, std::min<LONG>(client.bottom, y + height)};
        ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, s.text.data() + line.start,
                    static_cast<UINT>(line.length), nullptr);
        y += height;
    }
    EndPaint(window, &ps);
}

}  // namespace

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* s = MakeCaptionedState<StaticState>(window, cs);
        // Needs the state's text, so it follows MakeCaptionedState. A name that does not parse
        // leaves the icon null, and painting then shows just the background.
        if ((static_cast<DWORD>(cs->style) & SS_TYPEMASK) == SS_ICON)
            s->icon = IconFromName(s->text, cs->hInstance);
        return 0;
    }
    auto* s = StateOf<StaticState>(window);
    if (!s)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleStateMessage<StaticState>(window, message, result) ||
        HandleCaptionMessage(window, message, wParam, lParam, s->text, s->font, result))
        return result;
    switch (message) {
        case WM_PAINT:
            Paint(window, *s);
            return 0;
        case STM_SETICON: {
            HICON old = s->icon;
            s->icon = reinterpret_cast<HICON>(wParam);
            // No erase is needed, because Paint fills the whole client area before drawing.
            InvalidateRect(window, nullptr, FALSE);
            // The old icon is handed back, not destroyed, so releasing it is up to the caller.
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(s->icon);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace qv::controls
