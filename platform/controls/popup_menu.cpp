// Pop-up menus: a bordered column of items over everything else, chosen with the stylus (down
// inside the menu, lifted on an item; the highlight follows it) or with Up/Down and Enter;
// Escape or a tap outside closes the menu without a choice. A menu taller than the screen shows
// arrow strips at its top and bottom that scroll it by one item. An item with a sub-menu opens it
// at its right (a tap, Enter or Right); Left or Escape closes that sub-menu again.
//
// The menu never takes the keyboard focus: its loop takes the keys out of the queue itself, so
// the focus is where it was when the menu closes. When the menu opens while the stylus is still
// down (a tap-and-hold, or a press on a menu bar button), the release of that press is not a
// choice.
#include "controls/popup_menu.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "controls/control_paint.h"
#include "controls/control_registry.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "user/modal.h"

namespace qv {
namespace {

constexpr int kCheckArea = 14;    // left of the text: room for the check mark
constexpr int kRightMargin = 10;  // right of the text
constexpr int kSeparatorHeight = 5;
constexpr int kArrowHeight = 10;  // the scroll strips of a menu taller than the screen
constexpr int kNoItem = -1;
constexpr int kArrowUp = -2;
constexpr int kArrowDown = -3;
constexpr int kMaxItemText = 259;

struct PopupItem {
    UINT flags = 0;
    UINT id = 0;
    std::u16string text;
    HMENU sub = nullptr;  // MF_POPUP items: the menu they open to their right
};

class Popup {
  public:
    std::vector<PopupItem> items;
    int rowHeight = 16;
    RECT screen{};
    bool scrolls = false;
    int first = 0;  // first item shown
    int hot = kNoItem;

    bool Selectable(int i) const {
        if (i < 0 || i >= static_cast<int>(items.size()))
            return false;
        UINT f = items[i].flags;
        return !(f & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) &&
               (!(f & MF_POPUP) || items[i].sub != nullptr);
    }
    int Height(int i) const {
        return (items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : rowHeight;
    }
    int Width() const { return screen.right - screen.left; }
    int ClientHeight() const { return screen.bottom - screen.top; }
    int ItemsTop() const { return 1 + (scrolls ? kArrowHeight : 0); }
    int ItemsBottom() const { return ClientHeight() - 1 - (scrolls ? kArrowHeight : 0); }
    // The client top of item i, counted from the first item shown.
    int Top(int i) const {
        int y = ItemsTop();
        for (int k = first; k < i; ++k)
            y += Height(k);
        return y;
    }
    int HitTest(POINT p) const {
        if (p.x < 0 || p.x >= Width() || p.y < 0 || p.y >= ClientHeight())
            return kNoItem;
        if (scrolls && p.y < ItemsTop())
            return kArrowUp;
        if (scrolls && p.y >= ItemsBottom())
            return kArrowDown;
        int y = ItemsTop();
        for (int i = first; i < static_cast<int>(items.size()) && y < ItemsBottom(); ++i) {
            if (p.y >= y && p.y < y + Height(i))
                return i;
            y += Height(i);
        }
        return kNoItem;
    }
    int LastShown() const {
        int y = ItemsTop();
        int last = first;
        for (int i = first; i < static_cast<int>(items.size()); ++i) {
            if (y + Height(i) > ItemsBottom())
                break;
            y += Height(i);
            last = i;
        }
        return last;
    }
    void ScrollBy(int delta) {
        int maxFirst = 0;
        // The last first item that still fills the strip between the arrows.
        int y = 0;
        for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
            y += Height(i);
            if (y > ItemsBottom() - ItemsTop())
                break;
            maxFirst = i;
        }
        first = std::clamp(first + delta, 0, maxFirst);
    }
    void ShowItem(int i) {
        while (i < first)
            ScrollBy(-1);
        while (i > LastShown() && first < static_cast<int>(items.size()) - 1) {
            int before = first;
            ScrollBy(1);
            if (first == before)
                break;
        }
    }
    void Paint(HDC dc);
};

ControlRegistry<Popup>& Registry() {
    static auto* registry = new ControlRegistry<Popup>();
    return *registry;
}

void DrawCheck(HDC dc, int x, int y, COLORREF color) {
    // A tick of two strokes, two pixels thick, in a 7 x 7 box.
    static const int kTick[][2] = {{0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}};
    for (const auto& p : kTick)
        FillColor(dc, RECT{x + p[0], y + p[1], x + p[0] + 1, y + p[1] + 2}, color);
}

void DrawArrow(HDC dc, int cx, int y, bool up, COLORREF color) {
    for (int row = 0; row < 4; ++row) {
        int half = up ? row : 3 - row;
        FillColor(dc, RECT{cx - half, y + row, cx + half + 1, y + row + 1}, color);
    }
}

void Popup::Paint(HDC dc) {
    RECT all{0, 0, Width(), ClientHeight()};
    FillSysColor(dc, all, COLOR_WINDOW);
    FrameColor(dc, all, GetSysColor(COLOR_WINDOWFRAME));
    if (scrolls) {
        DrawArrow(dc, Width() / 2, 1 + (kArrowHeight - 4) / 2, true,
                  GetSysColor(first > 0 ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        bool more = LastShown() < static_cast<int>(items.size()) - 1;
        DrawArrow(dc, Width() / 2, ItemsBottom() + (kArrowHeight - 4) / 2, false,
                  GetSysColor(more ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    int y = ItemsTop();
    for (int i = first; i < static_cast<int>(items.size()); ++i) {
        int h = Height(i);
        if (y + h > ItemsBottom())
            break;
        const PopupItem& item = items[i];
        if (item.flags & MF_SEPARATOR) {
            HLine(dc, 3, Width() - 3, y + kSeparatorHeight / 2, GetSysColor(COLOR_BTNSHADOW));
        } else {
            bool lit = i == hot;
            if (lit)
                FillSysColor(dc, RECT{1, y, Width() - 1, y + h}, COLOR_HIGHLIGHT);
            int textColor = lit                                        ? COLOR_HIGHLIGHTTEXT
                            : (item.flags & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT
                                                                       : COLOR_WINDOWTEXT;
            COLORREF color = GetSysColor(textColor);
            SetTextColor(dc, color);
            if (item.flags & MF_CHECKED)
                DrawCheck(dc, 4, y + (h - 7) / 2, color);
            RECT text{kCheckArea, y, Width() - kRightMargin / 2, y + h};
            DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
            if (item.flags & MF_POPUP) {
                // A sub-menu: a small arrow at the right.
                for (int k = 0; k < 4; ++k)
                    FillColor(dc,
                              RECT{Width() - 7 + k, y + h / 2 - 3 + k, Width() - 6 + k,
                                   y + h / 2 + 4 - k},
                              color);
            }
        }
        y += h;
    }
}

LRESULT PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        if (auto popup = Registry().Find(window))
            popup->Paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_NCDESTROY)
        Registry().Remove(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

const WCHAR kPopupClass[] = u"MenuPopup";

void RegisterPopupClass() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PopupProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kPopupClass;
        RegisterClassW(&wc);
    });
}

// A copy of the menu's items as they are when it opens.
std::vector<PopupItem> Snapshot(HMENU menu) {
    std::vector<PopupItem> items;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        PopupItem item;
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state == static_cast<UINT>(-1))
            continue;
        item.flags = state;
        item.id = GetMenuItemID(menu, i);
        if (state & MF_POPUP)
            item.sub = GetSubMenu(menu, i);
        WCHAR buffer[kMaxItemText + 1] = {};
        int len =
            GetMenuStringW(menu, static_cast<UINT>(i), buffer, kMaxItemText + 1, MF_BYPOSITION);
        item.text.assign(buffer, static_cast<size_t>(std::clamp(len, 0, kMaxItemText)));
        items.push_back(std::move(item));
    }
    return items;
}

POINT ToClient(const Popup& popup, POINT screen) {
    return POINT{screen.x - popup.screen.left, screen.y - popup.screen.top};
}

int NextSelectable(const Popup& popup, int from, int step) {
    int n = static_cast<int>(popup.items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        if (popup.Selectable(i))
            return i;
    }
    return kNoItem;
}

}  // namespace

PopupPlacement PlacePopup(UINT flags, int x, int y, int width, int height) {
    // The taskbar strip is drawn over every window, so menus stay below it.
    const int room = kScreenHeight - kTaskbarHeight;
    bool scrolls = height > room;
    if (scrolls)
        height = room;
    width = std::min(width, kScreenWidth);
    if (flags & TPM_RIGHTALIGN)
        x -= width;
    else if (flags & TPM_CENTERALIGN)
        x -= width / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= height;
    else if (flags & TPM_VCENTERALIGN)
        y -= height / 2;
    // Up and left until it fits, never off the left edge or over the strip.
    x = std::max(std::min(x, kScreenWidth - width), 0);
    y = std::max(std::min(y, kScreenHeight - height), kTaskbarHeight);
    return PopupPlacement{RECT{x, y, x + width, y + height}, scrolls};
}

namespace {

// The menu's loop; a nested menu (a sub-menu opened from an item) starts with the stylus up
// and closes with Left as well as Escape.
UINT RunMenu(HMENU menu, UINT flags, int x, int y, bool nested) {
    ModalLoopScope modal;  // hand-overs from other processes wait until it ends
    auto popup = std::make_shared<Popup>();
    popup->items = Snapshot(menu);
    if (popup->items.empty())
        return 0;

    HDC measure = GetDC(nullptr);
    popup->rowHeight = FontHeight(measure) + 4;
    int width = 40;
    int height = 2;
    for (const PopupItem& item : popup->items) {
        SIZE size{};
        GetTextExtentPoint32W(measure, item.text.c_str(), static_cast<int>(item.text.size()),
                              &size);
        width = std::max<int>(width, kCheckArea + size.cx + kRightMargin + 2);
    }
    ReleaseDC(nullptr, measure);
    for (size_t i = 0; i < popup->items.size(); ++i)
        height += popup->Height(static_cast<int>(i));
    PopupPlacement place = PlacePopup(flags, x, y, width, height);
    popup->screen = place.rect;
    popup->scrolls = place.scrolls;

    RegisterPopupClass();
    HWND window = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, kPopupClass, u"", WS_POPUP,
                                  place.rect.left, place.rect.top, popup->Width(),
                                  popup->ClientHeight(), nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return 0;
    Registry().Add(window, popup);
    ShowWindow(window, SW_SHOWNOACTIVATE);

    // The stylus is still down from the press that opened the menu, or its release is queued.
    MSG peek{};
    bool ignoreRelease =
        !nested && (GetCapture() != nullptr ||
                    PeekMessageW(&peek, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
    SetCapture(window);

    UINT chosen = 0;
    bool tracking = false;  // the stylus went down inside the menu
    bool open = true;
    auto setHot = [&](int i) {
        if (i == popup->hot)
            return;
        popup->hot = i;
        InvalidateRect(window, nullptr, FALSE);
    };
    // Chooses item i, or opens its sub-menu beside it and takes that menu's choice.
    auto activate = [&](int i) {
        const PopupItem& item = popup->items[i];
        if (!item.sub) {
            chosen = item.id;
            open = false;
            return;
        }
        UINT inner = RunMenu(item.sub, 0, popup->screen.right - 2,
                             popup->screen.top + popup->Top(i) - 1, true);
        if (!IsWindow(window))
            return;
        SetCapture(window);
        if (inner) {
            chosen = inner;
            open = false;
        }
    };
    while (open && IsWindow(window)) {
        MSG msg{};
        if (ModalGetMessage(&msg, -1) != 1)
            break;  // the quit message stays for the outer loop
        switch (msg.message) {
            case WM_LBUTTONDOWN: {
                ignoreRelease = false;
                int hit = popup->HitTest(ToClient(*popup, msg.pt));
                POINT p = ToClient(*popup, msg.pt);
                if (p.x < 0 || p.y < 0 || p.x >= popup->Width() || p.y >= popup->ClientHeight()) {
                    open = false;  // a tap outside closes the menu
                    break;
                }
                tracking = true;
                if (hit == kArrowUp || hit == kArrowDown) {
                    popup->ScrollBy(hit == kArrowUp ? -1 : 1);
                    InvalidateRect(window, nullptr, FALSE);
                    tracking = false;
                } else {
                    setHot(popup->Selectable(hit) ? hit : kNoItem);
                }
                break;
            }
            case WM_MOUSEMOVE:
                if (tracking) {
                    int hit = popup->HitTest(ToClient(*popup, msg.pt));
                    setHot(popup->Selectable(hit) ? hit : kNoItem);
                }
                break;
            case WM_LBUTTONUP: {
                if (ignoreRelease) {
                    ignoreRelease = false;
                    break;
                }
                if (!tracking)
                    break;
                tracking = false;
                int hit = popup->HitTest(ToClient(*popup, msg.pt));
                if (popup->Selectable(hit)) {
                    activate(hit);
                } else {
                    setHot(kNoItem);
                }
                break;
            }
            case WM_KEYDOWN:
                switch (msg.wParam) {
                    case VK_UP:
                    case VK_DOWN: {
                        int from = popup->hot;
                        if (from == kNoItem)
                            from = msg.wParam == VK_DOWN ? -1 : 0;
                        int next = NextSelectable(*popup, from, msg.wParam == VK_DOWN ? 1 : -1);
                        if (next != kNoItem)
                            popup->ShowItem(next);
                        popup->hot = kNoItem;  // repaint even when only the scroll changed
                        setHot(next);
                        break;
                    }
                    case VK_RETURN:
                        if (popup->Selectable(popup->hot))
                            activate(popup->hot);
                        break;
                    case VK_RIGHT:
                        if (popup->Selectable(popup->hot) && popup->items[popup->hot].sub)
                            activate(popup->hot);
                        break;
                    case VK_LEFT:
                        if (nested)
                            open = false;
                        break;
                    case VK_ESCAPE:
                        open = false;
                        break;
                    default:
                        break;
                }
                break;
            case WM_KEYUP:
            case WM_CHAR:
                break;  // keys belong to the menu while it is open
            case WM_MOUSEWHEEL:
                break;  // nothing scrolls under an open menu
            default:
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
                break;
        }
    }
    if (GetCapture() == window)
        ReleaseCapture();
    if (IsWindow(window))
        DestroyWindow(window);
    return chosen;
}

}  // namespace

UINT RunPopupMenu(HMENU menu, UINT flags, int x, int y) {
    return RunMenu(menu, flags, x, y, false);
}

}  // namespace qv

using namespace qv;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    if (GetMenuItemCount(menu) <= 0)
        return FALSE;
    UINT chosen = RunPopupMenu(menu, flags, x, y);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen == 0)
        return FALSE;
    if (owner)
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}
