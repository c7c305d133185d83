// "Button": push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON with a heavier frame), automatic
// check boxes and automatic radio buttons. A press shows while the stylus stays inside; the
// release inside sends BN_CLICKED once (Space does the same when the button has the focus).
// An automatic radio button clears the other automatic radio buttons of its group: the
// sibling windows from the nearest one with WS_GROUP at or before it to the next with
// WS_GROUP, in the order they were created.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/control_util.h"

namespace qv::controls {
namespace {

// Odd, so the radio ring has a true centre pixel, at 5.
constexpr int kBoxSize = 11;

// What one button window remembers between messages. `tracking` and `pressed` differ while the
// stylus is held down but has slid outside: `tracking` stays true, so sliding back in shows the
// button pressed again.
struct ButtonState {
    std::u16string text;
    HFONT font = nullptr;
    bool checked = false;
    bool pressed = false;   // shown pushed in
    bool tracking = false;  // the stylus went down on the button
    bool spaceDown = false;
    bool focused = false;
};

DWORD Style(HWND window) {
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}
DWORD TypeOf(HWND window) {
    return Style(window) & BS_TYPEMASK;
}

bool IsPush(DWORD type) {
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}
bool IsRadio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Compares the window procedure, not the class name, so a button whose procedure has been replaced
// does not count as one here.
bool IsButton(HWND window) {
    return GetWindowLongPtrW(window, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(ButtonProc);
}

// The siblings of `window` (itself included) in creation order.
std::vector<HWND> SiblingsInOrder(HWND window) {
    std::vector<HWND> order;
    HWND parent = GetParent(window);
    if (!parent)
        return order;
    // The walk follows the Z order from the top. Reversed, it is creation order as long as each
    // new child went on top and no sibling was restacked since.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        order.push_back(c);
    std::reverse(order.begin(), order.end());
    return order;
}

void UncheckGroupOthers(HWND window) {
    std::vector<HWND> order = SiblingsInOrder(window);
    auto self = std::find(order.begin(), order.end(), window);
    if (self == order.end())
        return;
    // For siblings A (WS_GROUP), B, C, D (WS_GROUP) and the window C, `first` steps back to A and
    // `last` stops at D, so A to C are visited. With no WS_GROUP before the window the range
    // starts at the first sibling.
    auto first = self;
    while (first != order.begin() && !(Style(*first) & WS_GROUP))
        --first;
    // Starts one past the window, so that its own WS_GROUP does not end the range at once.
    auto last = self + 1;
    while (last != order.end() && !(Style(*last) & WS_GROUP))
        ++last;
    for (auto it = first; it != last; ++it) {
        // The IsButton test comes before TypeOf because the same style bits mean something else in
        // other classes.
        if (*it == window || !IsButton(*it) || TypeOf(*it) != BS_AUTORADIOBUTTON)
            continue;
        // Each button's state is its own, so it is changed by message. BM_SETCHECK sends no
        // BN_CLICKED and clears no group, so this cannot set off a chain of clicks.
        if (SendMessageW(*it, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
            SendMessageW(*it, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The one path for a stylus release, Space and BM_CLICK. The check changes before the
// notification, so a parent that asks BM_GETCHECK while handling BN_CLICKED sees the new value. A
// radio button that is already checked stays checked and still reports the click. Callers must not
// touch `s` afterwards, as it may have gone with the window.
void Click(HWND window, ButtonState& s) {
    DWORD type = TypeOf(window);
    if (type == BS_AUTOCHECKBOX) {
        s.checked = !s.checked;
        InvalidateRect(window, nullptr, FALSE);
    } else if (type == BS_AUTORADIOBUTTON) {
        if (!s.checked) {
            s.checked = true;
            InvalidateRect(window, nullptr, FALSE);
        }
        UncheckGroupOthers(window);
    }
    // Last: the parent may destroy the button while it handles the click.
    NotifyParent(window, BN_CLICKED);
}

// Returns early when nothing changes, so a stylus moving about inside the button does not cause a
// repaint for every move.
void SetPressed(HWND window, ButtonState& s, bool pressed) {
    if (s.pressed == pressed)
        return;
    s.pressed = pressed;
    InvalidateRect(window, nullptr, FALSE);
}

bool Inside(HWND window, LPARAM lParam) {
    RECT r{};
    GetClientRect(window, &r);
    // The coordinates are signed 16-bit halves: one pixel left of the button arrives as 0xFFFF,
    // which must read as -1 and not 65535.
    int x = static_cast<short>(LOWORD(lParam));
    int y = static_cast<short>(HIWORD(lParam));
    return x >= 0 && y >= 0 && x < r.right && y < r.bottom;
}

void PaintPush(HDC dc, const RECT& client, const ButtonState& s, bool isDefault, bool enabled) {
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    FillColor(dc, client, GetSysColor(s.pressed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    FrameColor(dc, client, frame);
    if (isDefault)
        FrameColor(dc, RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1},
                   frame);
    // Disabled wins over pressed in the choice of text colour.
    SetTextColor(dc, GetSysColor(!enabled    ? COLOR_GRAYTEXT
                                 : s.pressed ? COLOR_HIGHLIGHTTEXT
                                             : COLOR_BTNTEXT));
    RECT text = client;
    DrawTextW(dc, s.text.c_str(), static_cast<int>(s.text.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void PaintCheck(HDC dc, const RECT& client, const ButtonState& s, bool radio, bool enabled) {
    FillColor(dc, client, GetSysColor(COLOR_WINDOW));
    // Centres the box: a client 21 pixels high gives 5. In a client lower than the box it starts
    // at 0 and is cut off at the bottom.
    int top = std::max(0, static_cast<int>(client.bottom - kBoxSize) / 2);
    COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    COLORREF inside = GetSysColor(s.pressed ? COLOR_BTNFACE : COLOR_WINDOW);
    if (radio) {
        // A ring of 11 pixels with a dot when checked, pixel by pixel from the distance to
        // the centre.
        for (int row = 0; row < kBoxSize; ++row) {
            for (int col = 0; col < kBoxSize; ++col) {
                // Squared distance from the centre pixel (5, 5). The middle of an edge, such as
                // (0, 5), gives 25 and belongs to the ring; (1, 5) gives 16 and is inside; (0, 2)
                // gives 34 and is left as background.
                int d = (row - 5) * (row - 5) + (col - 5) * (col - 5);
                if (d > 30)
                    continue;
                COLORREF c = d >= 17 ? ink : (s.checked && d <= 5) ? ink : inside;
                FillColor(dc, RECT{col, top + row, col + 1, top + row + 1}, c);
            }
        }
    } else {
        RECT box{0, top, kBoxSize, top + kBoxSize};
        FillColor(dc, box, inside);
        FrameColor(dc, box, ink);
        if (s.checked) {
            // A tick: down from (2, 5) to (4, 7), then up to (8, 3), two pixels thick.
            for (int i = 0; i < 3; ++i)
                FillColor(dc, RECT{2 + i, top + 4 + i, 3 + i, top + 6 + i}, ink);
            for (int i = 0; i < 4; ++i)
                FillColor(dc, RECT{5 + i, top + 5 - i, 6 + i, top + 7 - i}, ink);
        }
    }
    SetTextColor(dc, ink);
    RECT text{kBoxSize + 4, client.top, client.right, client.bottom};
    DrawTextW(dc, s.text.c_str(), static_cast<int>(s.text.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void Paint(HWND window, ButtonState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(window, &client);
    FontScope font(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    DWORD type = TypeOf(window);
    bool enabled = IsWindowEnabled(window) != FALSE;
    if (IsPush(type))
        PaintPush(dc, client, s, type == BS_DEFPUSHBUTTON, enabled);
    else
        PaintCheck(dc, client, s, IsRadio(type), enabled);
    EndPaint(window, &ps);
}

}  // namespace

// WM_CREATE makes the state; messages that come before it find none and get the default handling.
// After that the shared state and caption handlers are asked first, and the switch sees only what
// they leave. Cases that end in Click return straight after it.
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        MakeCaptionedState<ButtonState>(window, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    }
    auto* s = StateOf<ButtonState>(window);
    if (!s)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleStateMessage<ButtonState>(window, message, result) ||
        HandleCaptionMessage(window, message, wParam, lParam, s->text, s->font, result))
        return result;
    switch (message) {
        case WM_PAINT:
            Paint(window, *s);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            s->focused = message == WM_SETFOCUS;
            // Losing the focus cancels a held Space without a click: the key-up that follows finds
            // `spaceDown` false. A press by the stylus keeps its look, since the stylus is still
            // down.
            if (!s->focused) {
                s->spaceDown = false;
                SetPressed(window, *s, s->tracking && s->pressed);
            }
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_ENABLE:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_GETDLGCODE: {
            DWORD type = TypeOf(window);
            if (type == BS_DEFPUSHBUTTON)
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (type == BS_PUSHBUTTON)
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (IsRadio(type))
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        }
        case WM_LBUTTONDOWN:
            if (GetFocus() != window)
                SetFocus(window);
            s->tracking = true;
            SetPressed(window, *s, true);
            return 0;
        case WM_MOUSEMOVE:
            // Moves without a press that began here are ignored. Sliding out only changes the
            // look; `tracking` stays set until the release or the loss of capture.
            if (s->tracking)
                SetPressed(window, *s, Inside(window, lParam));
            return 0;
        case WM_LBUTTONUP: {
            // A stylus that went down elsewhere and is lifted over this button does not click it.
            if (!s->tracking)
                return 0;
            // The press is ended before Click, since the state may no longer exist once the parent
            // has handled the notification.
            s->tracking = false;
            SetPressed(window, *s, false);
            if (Inside(window, lParam))
                Click(window, *s);
            return 0;
        }
        // Losing the capture drops the press without a click, and a release that still arrives is
        // then ignored.
        case WM_CAPTURECHANGED:
            s->tracking = false;
            SetPressed(window, *s, false);
            return 0;
        case WM_KEYDOWN:
            // `spaceDown` filters the repeated key-downs of a held key and ties the click to a
            // key-up whose key-down was seen here.
            if (wParam == VK_SPACE && !s->spaceDown) {
                s->spaceDown = true;
                SetPressed(window, *s, true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && s->spaceDown) {
                s->spaceDown = false;
                SetPressed(window, *s, false);
                Click(window, *s);
            }
            return 0;
        case BM_GETCHECK:
            return s->checked ? BST_CHECKED : BST_UNCHECKED;
        // Sets this button alone: the parent is not notified and the rest of a radio group is left
        // as it is. Any value but BST_CHECKED unchecks.
        case BM_SETCHECK: {
            bool checked = wParam == BST_CHECKED;
            if (IsPush(TypeOf(window)))
                return 0;
            if (checked != s->checked) {
                s->checked = checked;
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        }
        case BM_GETSTATE:
            return (s->checked ? BST_CHECKED : 0) | (s->pressed ? BST_PUSHED : 0) |
                   (s->focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            SetPressed(window, *s, wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            // Only the type bits are replaced; WS_GROUP and the other window styles share the same
            // word and must survive. The low half of lParam asks for a repaint.
            DWORD style = (Style(window) & ~static_cast<DWORD>(BS_TYPEMASK)) |
                          (static_cast<DWORD>(wParam) & BS_TYPEMASK);
            SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(style));
            if (LOWORD(lParam))
                InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        case BM_CLICK:
            Click(window, *s);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace qv::controls
