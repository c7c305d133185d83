// "COMBOBOX" (CBS_DROPDOWN): an edit field with a drop-down list of strings, kept in the order
// they were added (never sorted). Closed, the box is 20 pixels high; its list is a pop-up
// below it reaching down to the height the box was created with. Tapping the arrow, or Down
// in the field, opens the list; a tap on an item, or Enter on the highlighted one, puts the
// item's text into the field and closes the list; Escape, a second tap on the arrow or the
// field losing the focus close it. The wheel scrolls the open list three rows a notch. The box's
// window text is the field's text. The field scrolls its text sideways to keep the caret in view,
// so it holds a whole sentence (the search takes 255 characters, some 15 times what the field
// shows); while the text fits, nothing scrolls and the field looks as a field that never scrolls
// would.
#include <algorithm>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "controls/control_util.h"

namespace qv::controls {
namespace {

// Also the part of the created height that does not belong to the list: a box created 120 high
// gets a list of 100.
constexpr int kClosedHeight = 20;
constexpr int kArrowWidth = 16;
constexpr int kBarWidth = 12;  // the layer's scroll bar over the list's right edge
constexpr WORD kEditId = 1001;
constexpr const WCHAR* kListClass = u"QvComboList";

// One per box, shared by three window procedures: the box's, the field's and the list's. `current`
// is the selection the program sees, while `hot` moves freely in the open list and becomes
// `current` only through Choose. Both are -1 when there is none. `editProc` is the field's own
// procedure, which FieldProc calls for whatever it does not handle.
struct ComboState {
    HWND self = nullptr;
    HWND edit = nullptr;
    WNDPROC editProc = nullptr;
    HWND list = nullptr;
    std::vector<std::u16string> items;
    int current = -1;  // CB_GETCURSEL
    int hot = -1;      // highlighted in the open list
    int top = 0;       // first item shown in the list
    int dropHeight = kClosedHeight;
    bool dropped = false;
    bool tracking = false;  // the stylus went down on the list
    int wheelCarry = 0;     // the part of a wheel notch not yet scrolled
    HFONT font = nullptr;
};

ComboState* ComboOf(HWND combo) {
    return StateOf<ComboState>(combo);
}

// Measured anew on each call, so a change of font needs no stored height updated. The 2 extra
// pixels are one above and one below the text; PaintList uses the same sum, and the two must agree
// or taps would hit the wrong row.
int ItemHeight(const ComboState& s) {
    WindowDc dc(s.self);
    FontScope f(dc.get(), s.font);
    return FontHeight(dc.get()) + 2;
}

// Counts whole rows only: 100 pixels with rows of 15 give 6. It is at least 1, so paging always
// moves and ShowHot has a row to place the item in.
int VisibleRows(const ComboState& s) {
    RECT r{};
    GetClientRect(s.list, &r);
    return std::max(1, static_cast<int>(r.bottom) / std::max(1, ItemHeight(s)));
}

// Callers change `top` or the items first and then come here; the value UpdateListScroll gives
// back becomes the new `top`.
void UpdateListBar(ComboState& s) {
    s.top = UpdateListScroll(s.list, s.top, static_cast<int>(s.items.size()), VisibleRows(s));
}

// Scrolls by the least that brings the highlighted item into view. With 5 rows, `top` 0 and `hot`
// 7, `top` becomes 3 and rows 3 to 7 show. Without a highlight `top` stays.
void ShowHot(ComboState& s) {
    int rows = VisibleRows(s);
    if (s.hot >= 0) {
        if (s.hot < s.top)
            s.top = s.hot;
        if (s.hot >= s.top + rows)
            s.top = s.hot - rows + 1;
    }
    UpdateListBar(s);
}

void Open(ComboState& s) {
    if (s.dropped || !s.list)
        return;
    // Sent before anything is measured, so a parent that fills the list on this notification gets
    // its items counted in the scrolling below.
    NotifyParent(s.self, CBN_DROPDOWN);
    RECT box{};
    GetWindowRect(s.self, &box);
    int height = std::max(0, s.dropHeight - kClosedHeight);
    int top = static_cast<int>(box.bottom);
    height = std::min(height, kScreenHeight - top);  // never below the screen
    // The size must be set before ShowHot, which works out the visible rows from the list's client
    // area.
    SetWindowPos(s.list, HWND_TOPMOST, box.left, top, box.right - box.left, std::max(height, 0),
                 SWP_NOACTIVATE);
    s.hot = s.current;
    ShowHot(s);
    ShowWindow(s.list, SW_SHOWNA);
    s.dropped = true;
    // The field keeps the keyboard while the list is open: FieldProc handles the list's keys, and
    // the field's loss of focus is what closes the list.
    if (GetFocus() != s.edit)
        SetFocus(s.edit);
    InvalidateRect(s.self, nullptr, FALSE);
}

// `dropped` is cleared before anything else happens, so a nested call returns at once and the
// parent gets one CBN_CLOSEUP for each opening.
void Close(ComboState& s) {
    if (!s.dropped)
        return;
    s.dropped = false;
    s.tracking = false;
    ShowWindow(s.list, SW_HIDE);
    InvalidateRect(s.self, nullptr, FALSE);
    NotifyParent(s.self, CBN_CLOSEUP);
}

// An index outside the items does nothing. Otherwise the selection, the field's text and the
// closed list are all in place before CBN_SELCHANGE, so a parent reading the box in its handler
// sees the new state.
void Choose(ComboState& s, int index) {
    if (index < 0 || index >= static_cast<int>(s.items.size()))
        return;
    s.current = index;
    // Copy first: the notifications below may change the list.
    std::u16string text = s.items[static_cast<size_t>(index)];
    SendMessageW(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // 0 to -1 selects the whole text, so the next typed character replaces it.
    SendMessageW(s.edit, EM_SETSEL, 0, -1);
    Close(s);
    NotifyParent(s.self, CBN_SELCHANGE);
}

// ---- The pop-up list ----------------------------------------------------------------------

ComboState* ListOwner(HWND list) {
    // The list stores the box's handle, not a pointer to its state, so IsWindow can tell when the
    // box is gone. Before WM_CREATE has stored it the handle is null, and the answer is null too.
    auto combo = reinterpret_cast<HWND>(GetWindowLongPtrW(list, 0));
    return IsWindow(combo) ? ComboOf(combo) : nullptr;
}

int RowAt(const ComboState& s, int y) {
    // Tested before the division, which rounds toward zero: -5 / 15 would be 0 and pick the top
    // row.
    if (y < 0)
        return -1;
    // With `top` 3 and rows of 15 pixels, y = 40 gives 3 + 2 = 5. The blank space below the last
    // item gives -1.
    int row = s.top + y / std::max(1, ItemHeight(s));
    return row < static_cast<int>(s.items.size()) ? row : -1;
}

void PaintList(HWND list, ComboState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(list, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(list, &client);
    FillColor(dc, client, GetSysColor(COLOR_WINDOW));
    FontScope font(dc, s.font);
    int itemHeight = FontHeight(dc) + 2;
    int rows = VisibleRows(s);
    int right = static_cast<int>(client.right);
    // The strip is left free under the same condition that makes the list need scrolling: more
    // items than whole rows.
    if (static_cast<int>(s.items.size()) > rows)
        right -= kBarWidth;
    SetBkMode(dc, TRANSPARENT);
    // One row more than fits whole, so that the partly visible row at the bottom is painted too.
    for (int i = 0; i <= rows; ++i) {
        int index = s.top + i;
        if (index >= static_cast<int>(s.items.size()))
            break;
        RECT row{0, i * itemHeight, right, (i + 1) * itemHeight};
        bool hot = index == s.hot;
        if (hot)
            FillColor(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const std::u16string& text = s.items[static_cast<size_t>(index)];
        // Text starts at 2, and the max keeps the clip from turning inside out when the list is
        // very narrow.
        RECT clip{2, row.top, std::max(2, right - 1), row.bottom};
        ExtTextOutW(dc, 2, row.top + 1, ETO_CLIPPED, &clip, text.data(),
                    static_cast<UINT>(text.size()), nullptr);
    }
    EndPaint(list, &ps);
}

// Changes only `top`, with no check of its limits here, and leaves the rest to UpdateListBar.
// Other scroll codes return early, so the end of a drag does not move the list.
void ScrollList(ComboState& s, WPARAM wParam) {
    int rows = VisibleRows(s);
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --s.top;
            break;
        case SB_LINEDOWN:
            ++s.top;
            break;
        case SB_PAGEUP:
            s.top -= rows;
            break;
        case SB_PAGEDOWN:
            s.top += rows;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The thumb position is asked for because the message itself carries only 16 bits of
            // it.
            SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(s.list, SB_VERT, &si);
            s.top = si.nTrackPos;
            break;
        }
        default:
            return;
    }
    UpdateListBar(s);
}

LRESULT ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    // OnCreate passes the box's handle as the creation parameter; storing it here is what lets
    // ListOwner find the state for later messages.
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(list, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return 0;
    }
    ComboState* s = ListOwner(list);
    if (!s)
        return DefWindowProcW(list, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            PaintList(list, *s);
            return 0;
        case WM_ERASEBKGND:
            // Claims the background is erased: PaintList fills the whole client area itself, and
            // erasing first would flicker.
            return 1;
        case WM_VSCROLL:
            ScrollList(*s, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            // Three rows a notch; the highlighted item stays.
            if (int notches = WheelNotches(s->wheelCarry, wParam)) {
                // A positive count moves towards the first item.
                s->top -= notches * kWheelStepsPerNotch;
                UpdateListBar(*s);
            }
            return 0;
        case WM_LBUTTONDOWN:
            // Falls through so that the touched row lights up at once, without waiting for a move.
            s->tracking = true;
            [[fallthrough]];
        case WM_MOUSEMOVE: {
            if (!s->tracking)
                return 0;
            int row = RowAt(*s, static_cast<short>(HIWORD(lParam)));
            // Off the rows the last highlight stays, but that does not choose it: the release
            // looks at its own position.
            if (row >= 0 && row != s->hot) {
                s->hot = row;
                InvalidateRect(list, nullptr, FALSE);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            if (!s->tracking)
                return 0;
            s->tracking = false;
            RECT client{};
            GetClientRect(list, &client);
            int x = static_cast<short>(LOWORD(lParam));
            int y = static_cast<short>(HIWORD(lParam));
            int row = RowAt(*s, y);
            // The row under the release counts, not `hot`. Released elsewhere, nothing is chosen
            // and the list stays open. A y above the list needs no test here, since RowAt gives -1
            // for it.
            if (x >= 0 && x < client.right && y < client.bottom && row >= 0)
                Choose(*s, row);
            return 0;
        }
        default:
            return DefWindowProcW(list, message, wParam, lParam);
    }
}

// ---- The edit field inside the box --------------------------------------------------------

LRESULT FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    // Sees the field's messages before the edit control does; whatever is not answered here goes
    // on to `base`. `editProc` is still null while OnCreate is swapping the procedures, and a
    // message arriving then gets the default handling.
    HWND combo = GetParent(edit);
    ComboState* s = ComboOf(combo);
    if (!s || !s->editProc)
        return DefWindowProcW(edit, message, wParam, lParam);
    WNDPROC base = s->editProc;
    switch (message) {
        case WM_KEYDOWN:
            // F4 opens and closes the list. Alt with Up or Down only opens it; once it is open,
            // the arrows move the highlight with or without Alt.
            if (wParam == VK_F4 || ((wParam == VK_DOWN || wParam == VK_UP) && !s->dropped &&
                                    (GetKeyState(VK_MENU) & 0x8000))) {
                if (s->dropped)
                    Close(*s);
                else
                    Open(*s);
                return 0;
            }
            // With the list closed only Down is taken. Enter, Escape and the rest reach the edit
            // control as usual.
            if (!s->dropped) {
                if (wParam == VK_DOWN) {
                    Open(*s);
                    return 0;
                }
                break;
            }
            switch (wParam) {
                case VK_DOWN:
                    // From -1, no highlight, this goes to item 0. In an empty list the min gives
                    // -1, so `hot` stays off the items.
                    s->hot = std::min(static_cast<int>(s->items.size()) - 1, s->hot + 1);
                    ShowHot(*s);
                    return 0;
                case VK_UP:
                    if (s->hot > 0)
                        --s->hot;
                    ShowHot(*s);
                    return 0;
                case VK_RETURN:
                    // Without a highlight Enter closes the list and leaves the typed text alone.
                    if (s->hot >= 0)
                        Choose(*s, s->hot);
                    else
                        Close(*s);
                    return 0;
                case VK_ESCAPE:
                    Close(*s);
                    return 0;
                default:
                    break;
            }
            break;
        case WM_GETDLGCODE: {
            LRESULT code = CallWindowProcW(base, edit, message, wParam, lParam);
            // Claims all keys while the list is open, so that a dialog does not take Enter and
            // Escape for its own buttons before they get here.
            return s->dropped ? (code | DLGC_WANTALLKEYS) : code;
        }
        default:
            break;
    }
    return CallWindowProcW(base, edit, message, wParam, lParam);
}

// ---- The box ------------------------------------------------------------------------------

void PaintBox(HWND window, const ComboState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(window, &client);
    // Only this strip is painted, because the field covers the rest of the box.
    int left = std::max(0, static_cast<int>(client.right) - kArrowWidth);
    RECT arrow{left, 0, client.right, client.bottom};
    COLORREF face = GetSysColor(s.dropped ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    COLORREF ink = GetSysColor(s.dropped ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    if (!IsWindowEnabled(window))
        ink = GetSysColor(COLOR_GRAYTEXT);
    FillColor(dc, arrow, face);
    FillColor(dc, RECT{left, 0, left + 1, client.bottom}, GetSysColor(COLOR_WINDOWFRAME));
    // A downward triangle, 7 pixels wide, in the middle of the arrow box.
    int cx = left + 1 + (kArrowWidth - 1) / 2;
    int cy = static_cast<int>(client.bottom) / 2 - 2;
    // The rows are 7, 5, 3 and 1 pixels wide: i = 0 runs from cx - 3 to cx + 4, i = 3 from cx to
    // cx + 1.
    for (int i = 0; i < 4; ++i)
        FillColor(dc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, ink);
    EndPaint(window, &ps);
}

void Layout(ComboState& s) {
    RECT client{};
    GetClientRect(s.self, &client);
    MoveWindow(s.edit, 0, 0, std::max(0, static_cast<int>(client.right) - kArrowWidth),
               client.bottom, TRUE);
}

// Folds only the letters a to z; any other character must match exactly. The test for a zero in
// `b` keeps the loop from reading past its end, and the last line rejects a longer `b`: "Cat"
// matches the first three letters of "CATS" but not the whole.
bool SameIgnoringCase(const std::u16string& a, const WCHAR* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (y == 0)
            return false;
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - 32);
        if (x != y)
            return false;
    }
    return b[i] == 0;
}

LRESULT OnCreate(HWND window, const CREATESTRUCTW* cs) {
    auto* s = new ComboState;
    s->self = window;
    // Kept now because the window is shrunk just below, after which the requested height could no
    // longer be read from it.
    s->dropHeight = std::max(kClosedHeight, cs->cy);
    // Must come before the calls below: resizing and creating children send messages back to
    // ComboBoxProc, which needs the state to handle them.
    AttachState(window, s);
    // Closed, the box is only as high as its field.
    SetWindowPos(window, nullptr, 0, 0, cs->cx, kClosedHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(window, &client);
    s->edit =
        CreateWindowExW(0, kEditClass, cs->lpszName, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0,
                        std::max(0, static_cast<int>(client.right) - kArrowWidth), client.bottom,
                        window, reinterpret_cast<HMENU>(kEditId), cs->hInstance, nullptr);
    // -1 from WM_CREATE makes the creation of the whole box fail.
    if (!s->edit)
        return -1;
    s->editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(s->edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProc)));
    // Starts hidden and without height; Open places and sizes it each time. The last argument is
    // the box's handle, which ListProc stores.
    s->list =
        CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, kListClass, nullptr, WS_POPUP | WS_BORDER,
                        0, 0, cs->cx, 0, window, nullptr, cs->hInstance, window);
    return s->list ? 0 : -1;
}

LRESULT OnCommand(ComboState& s, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) != s.edit)
        return 0;  // not ours: never passed on
    switch (HIWORD(wParam)) {
        case EN_CHANGE:
            NotifyParent(s.self, CBN_EDITCHANGE);
            break;
        case EN_SETFOCUS:
            NotifyParent(s.self, CBN_SETFOCUS);
            break;
        case EN_KILLFOCUS:
            // Closes first, so the parent hears CBN_CLOSEUP before CBN_KILLFOCUS.
            Close(s);
            NotifyParent(s.self, CBN_KILLFOCUS);
            break;
        default:
            break;
    }
    return 0;
}

LRESULT ItemMessage(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken before any change, so for CB_ADDSTRING it is the new item's index, and after a
    // deletion count - 1 is what remains.
    int count = static_cast<int>(s.items.size());
    auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const auto* text = reinterpret_cast<const WCHAR*>(lParam);
    switch (message) {
        case CB_ADDSTRING:
            if (!text)
                return CB_ERR;
            s.items.emplace_back(text);
            // A closed list needs no update, since Open works out the scrolling afresh.
            if (s.dropped)
                UpdateListBar(s);
            return count;
        case CB_INSERTSTRING:
            if (!text || index < -1 || index > count)
                return CB_ERR;
            if (index == -1)
                index = count;
            s.items.insert(s.items.begin() + index, text);
            // Keeps the selection on the same string: with `current` 2, an insertion at 1 makes it
            // 3. No selection, -1, is below every index and stays.
            if (s.current >= index)
                ++s.current;
            if (s.hot >= index)
                ++s.hot;
            if (s.dropped)
                UpdateListBar(s);
            return index;
        case CB_DELETESTRING:
            if (index < 0 || index >= count)
                return CB_ERR;
            s.items.erase(s.items.begin() + index);
            // Deleting the selected item leaves no selection but does not touch the field's text;
            // a selection further down moves up with its string.
            if (s.current == index)
                s.current = -1;
            else if (s.current > index)
                --s.current;
            if (s.hot >= static_cast<int>(s.items.size()))
                s.hot = static_cast<int>(s.items.size()) - 1;
            if (s.dropped)
                UpdateListBar(s);
            return count - 1;
        case CB_RESETCONTENT:
            s.items.clear();
            s.current = s.hot = -1;
            s.top = 0;
            if (s.dropped)
                UpdateListBar(s);
            return CB_OKAY;
        case CB_GETCOUNT:
            return count;
        case CB_GETLBTEXTLEN:
            if (index < 0 || index >= count)
                return CB_ERR;
            return static_cast<LRESULT>(s.items[static_cast<size_t>(index)].size());
        case CB_GETLBTEXT: {
            auto* out = reinterpret_cast<WCHAR*>(lParam);
            if (index < 0 || index >= count || !out)
                return CB_ERR;
            const std::u16string& item = s.items[static_cast<size_t>(index)];
            // No buffer size comes with the message: the caller must have room for the length from
            // CB_GETLBTEXTLEN plus the closing zero.
            std::copy(item.begin(), item.end(), out);
            out[item.size()] = 0;
            return static_cast<LRESULT>(item.size());
        }
        case CB_GETCURSEL:
            return s.current;
        case CB_SETCURSEL:
            // Index -1 is the way to clear the selection, and any other bad index does the same.
            // The field is emptied and CB_ERR returned in both cases.
            if (index < 0 || index >= count) {
                s.current = -1;
                SendMessageW(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
                return CB_ERR;
            }
            s.current = index;
            SendMessageW(s.edit, WM_SETTEXT, 0,
                         reinterpret_cast<LPARAM>(s.items[static_cast<size_t>(index)].c_str()));
            return index;
        case CB_FINDSTRINGEXACT: {
            if (!text || count == 0)
                return CB_ERR;
            // The search starts after this item, wraps round and ends with the item itself: with 4
            // items and 2 it tries 3, 0, 1, 2. With -1, also used for a bad index, it goes from 0
            // to the end.
            int start = (index < -1 || index >= count) ? -1 : index;
            for (int k = 1; k <= count; ++k) {
                int i = (start + k) % count;
                if (SameIgnoringCase(s.items[static_cast<size_t>(i)], text))
                    return i;
            }
            return CB_ERR;
        }
        default:
            return CB_ERR;
    }
}

}  // namespace

LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    ComboState* s = ComboOf(window);
    if (!s)
        return DefWindowProcW(window, message, wParam, lParam);
    if (LRESULT result = 0; HandleStateMessage<ComboState>(window, message, result))
        return result;
    switch (message) {
        case WM_DESTROY:
            // The list is a pop-up, not a child, so the box destroys it itself. With `list` null
            // and `dropped` false, a late Open or Close, such as from the field losing the focus,
            // does nothing.
            if (s->list)
                DestroyWindow(s->list);
            s->list = nullptr;
            s->dropped = false;
            return 0;
        case WM_PAINT:
            PaintBox(window, *s);
            return 0;
        case WM_SIZE:
            // The first WM_SIZE can come from OnCreate's own resizing, when there is no field yet.
            if (s->edit)
                Layout(*s);
            return 0;
        case WM_SETFOCUS:
            // The box never keeps the focus for itself; the field takes it and reports it back
            // through OnCommand.
            if (s->edit)
                SetFocus(s->edit);
            return 0;
        case WM_ENABLE:
            EnableWindow(s->edit, static_cast<BOOL>(wParam));
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            // Kept here as well as in the field, because the list's rows are measured and drawn
            // with it.
            s->font = reinterpret_cast<HFONT>(wParam);
            SendMessageW(s->edit, WM_SETFONT, wParam, lParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            // The text lives in the field alone, so there is no second copy to keep in step.
            return SendMessageW(s->edit, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            // The box's own client area outside the field is the arrow.
            if (s->dropped) {
                Close(*s);
            } else {
                Open(*s);
            }
            return 0;
        case WM_COMMAND:
            return OnCommand(*s, wParam, lParam);
        case CB_SHOWDROPDOWN:
            if (wParam)
                Open(*s);
            else
                Close(*s);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return s->dropped ? TRUE : FALSE;
        case CB_LIMITTEXT:
            return SendMessageW(s->edit, EM_LIMITTEXT, wParam, 0);
        case CB_GETEDITSEL:
            return SendMessageW(s->edit, EM_GETSEL, wParam, lParam);
        case CB_SETEDITSEL:
            // The halves are widened with their sign: an end of 0xFFFF must reach EM_SETSEL as -1,
            // meaning the end of the text.
            return SendMessageW(s->edit, EM_SETSEL,
                                static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                                static_cast<short>(HIWORD(lParam)));
        case CB_ADDSTRING:
        case CB_INSERTSTRING:
        case CB_DELETESTRING:
        case CB_RESETCONTENT:
        case CB_GETCOUNT:
        case CB_GETLBTEXTLEN:
        case CB_GETLBTEXT:
        case CB_GETCURSEL:
        case CB_SETCURSEL:
        case CB_FINDSTRINGEXACT:
            return ItemMessage(*s, message, wParam, lParam);
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Must run before the first box is made: without this class the list cannot be created and
// OnCreate fails. The extra bytes hold the box's handle.
void RegisterComboListClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ListProc;
    wc.cbWndExtra = kStateBytes;
    wc.lpszClassName = kListClass;
    RegisterClassW(&wc);
}

}  // namespace qv::controls
