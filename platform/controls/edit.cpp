// "Edit": a single-line text field. The stylus places the caret and drags a selection, a
// double-click selects a word and a triple-click the whole text (timed on the device clock);
// the keys move the caret (Shift extends; with Ctrl by words, see edit_words.h), Backspace and
// Delete remove (with Ctrl a word), Ctrl+A selects all, Ctrl+X/C/V go through the clipboard,
// Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redo (edit_history.h), and characters (also from
// an input method) arrive as WM_CHAR. An undo or redo is the user's edit (EN_CHANGE). With
// ES_AUTOHSCROLL the text scrolls to keep the caret in view; without it the field never
// scrolls, and typing or pasting stops once the text would no longer fit its width (text set
// with WM_SETTEXT is taken whole, and is merely clipped).
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "controls/control_util.h"
#include "controls/edit_history.h"
#include "controls/edit_words.h"
#include "platform/kernel.h"
#include "user/text_input.h"

namespace qv::controls {
namespace {

constexpr int kMargin = 1;  // pixels between the field's edge and its text
constexpr size_t kDefaultLimit = 0x7FFFFFFE;
// A second press within this time and distance of the last one is a double-click (a third,
// a triple-click).
constexpr DWORD kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 4;

struct EditState {
    std::u16string text;
    size_t caret = 0;
    size_t anchor = 0;  // the other end of the selection
    int scroll = 0;     // pixels of text scrolled out on the left
    bool autoScroll = false;
    size_t limit = kDefaultLimit;
    HFONT font = nullptr;
    bool focused = false;
    bool dragging = false;
    std::vector<int> advances;  // advances[i]: running advance after unit i
    EditHistory history;
    // The presses that make a double- or triple-click: how many in a row, the last one's time
    // and place (client coordinates).
    int clicks = 0;
    DWORD lastClickTime = 0;
    POINT lastClick{};
};

EditSnapshot Snapshot(const EditState& s) {
    return EditSnapshot{s.text, s.caret, s.anchor};
}

bool KeyDown(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}

int AreaWidth(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return std::max<int>(0, r.right - 2 * kMargin);
}

int XOf(const EditState& s, size_t boundary) {
    return boundary == 0 || s.advances.empty() ? 0 : s.advances[boundary - 1];
}

int TextWidth(const EditState& s) {
    return XOf(s, s.text.size());
}

std::vector<int> Measure(HWND window, HFONT font, const std::u16string& text) {
    std::vector<int> advances(text.size());
    if (text.empty())
        return advances;
    WindowDc dc(window);
    FontScope f(dc.get(), font);
    SIZE size{};
    INT fit = 0;
    if (!GetTextExtentExPointW(dc.get(), text.data(), static_cast<int>(text.size()), INT_MAX, &fit,
                               advances.data(), &size))
        std::fill(advances.begin(), advances.end(), 0);
    return advances;
}

void Remeasure(HWND window, EditState& s) {
    s.advances = Measure(window, s.font, s.text);
}

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Boundaries never split a surrogate pair.
size_t Prev(const EditState& s, size_t i) {
    if (i == 0)
        return 0;
    --i;
    if (i > 0 && IsLow(s.text[i]) && IsHigh(s.text[i - 1]))
        --i;
    return i;
}
size_t Next(const EditState& s, size_t i) {
    if (i >= s.text.size())
        return s.text.size();
    ++i;
    if (i < s.text.size() && IsLow(s.text[i]) && IsHigh(s.text[i - 1]))
        ++i;
    return i;
}

size_t SelStart(const EditState& s) {
    return std::min(s.caret, s.anchor);
}
size_t SelEnd(const EditState& s) {
    return std::max(s.caret, s.anchor);
}

void EnsureCaretVisible(HWND window, EditState& s) {
    if (!s.autoScroll) {
        s.scroll = 0;
        return;
    }
    int area = AreaWidth(window);
    int x = XOf(s, s.caret);
    // Keep room for the one-pixel caret after the last character.
    int maxScroll = std::max(0, TextWidth(s) + 1 - area);
    if (x < s.scroll)
        s.scroll = std::max(0, x - area / 4);
    if (x + 1 > s.scroll + area)
        s.scroll = std::min(maxScroll, x + 1 - area + area / 4);
    s.scroll = std::clamp(s.scroll, 0, std::max(maxScroll, 0));
    if (x < s.scroll)
        s.scroll = x;
}

// While the field has the focus, the host's input method learns where its caret is: the
// caret's column over the field's height and one pixel more, so that the candidates it shows
// below that clear the frame around the field (its own border, or the drop-down box's).
void TellCaret(HWND window, const EditState& s) {
    if (!s.focused)
        return;
    RECT client{};
    GetClientRect(window, &client);
    int x = kMargin - s.scroll + XOf(s, s.caret);
    ReportTextCaret(window, RECT{x, 0, x + 1, client.bottom + 1});
}

void Changed(HWND window, EditState& s, bool byUser) {
    Remeasure(window, s);
    EnsureCaretVisible(window, s);
    TellCaret(window, s);
    InvalidateRect(window, nullptr, FALSE);
    if (byUser) {
        NotifyParent(window, EN_UPDATE);
        NotifyParent(window, EN_CHANGE);
    }
}

void Moved(HWND window, EditState& s) {
    EnsureCaretVisible(window, s);
    TellCaret(window, s);
    InvalidateRect(window, nullptr, FALSE);
}

// A single-line field takes text up to its first line break.
std::u16string FirstLine(std::u16string text) {
    size_t cut = text.find_first_of(u"\r\n");
    if (cut != std::u16string::npos)
        text.resize(cut);
    return text;
}

// Replaces the selection with as much of `insert` as the limit (and, without automatic
// scrolling, the field's width) allows, as one step of `kind` from `before` (the state the
// user saw, whose selection may be narrower than the one replaced). Returns whether anything
// changed.
bool ReplaceSelection(HWND window, EditState& s, std::u16string insert,
                      EditHistory::Kind kind = EditHistory::Kind::Other,
                      const EditSnapshot* before = nullptr) {
    size_t start = SelStart(s);
    size_t end = SelEnd(s);
    bool wanted = !insert.empty();
    std::u16string base = s.text.substr(0, start) + s.text.substr(end);
    size_t room = base.size() < s.limit ? s.limit - base.size() : 0;
    if (insert.size() > room)
        insert.resize(room);
    if (!s.autoScroll && !insert.empty()) {
        // Stop at the field's width: keep the longest prefix whose text still fits, caret
        // column included. A glyph is at least a pixel wide, so no more units than pixels.
        int area = AreaWidth(window);
        if (insert.size() > static_cast<size_t>(area) + 1)
            insert.resize(area + 1);
        for (;;) {
            std::u16string candidate = base.substr(0, start) + insert + base.substr(start);
            std::vector<int> adv = Measure(window, s.font, candidate);
            int width = adv.empty() ? 0 : adv.back();
            if (width + 1 <= area || insert.empty())
                break;
            insert.pop_back();
            if (!insert.empty() && IsHigh(insert.back()))
                insert.pop_back();
        }
    }
    if (insert.empty() && start == end) {
        if (wanted)
            NotifyParent(window, EN_MAXTEXT);
        return false;
    }
    s.history.Record(before ? *before : Snapshot(s), kind, start + insert.size());
    s.text = base.substr(0, start) + insert + base.substr(start);
    s.caret = s.anchor = start + insert.size();
    Changed(window, s, true);
    return true;
}

// Deletes from the caret to `to` (the selection, when there is one), as one step of `kind`.
void DeleteTo(HWND window, EditState& s, size_t to, EditHistory::Kind kind) {
    EditSnapshot before = Snapshot(s);
    if (s.caret == s.anchor)
        s.anchor = to;
    else
        kind = EditHistory::Kind::Other;
    ReplaceSelection(window, s, u"", kind, &before);
}

// Shows the state an undo or redo gave back: the user's edit.
void Restore(HWND window, EditState& s, EditSnapshot state) {
    s.text = std::move(state.text);
    s.caret = std::min(state.caret, s.text.size());
    s.anchor = std::min(state.anchor, s.text.size());
    Changed(window, s, true);
}

void Undo(HWND window, EditState& s) {
    EditSnapshot current = Snapshot(s);
    if (s.history.Undo(current))
        Restore(window, s, std::move(current));
}

void Redo(HWND window, EditState& s) {
    EditSnapshot current = Snapshot(s);
    if (s.history.Redo(current))
        Restore(window, s, std::move(current));
}

void CopySelection(HWND window, const EditState& s) {
    size_t start = SelStart(s);
    size_t end = SelEnd(s);
    if (start == end)
        return;
    std::u16string text = s.text.substr(start, end - start);
    HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
    if (!block)
        return;
    std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    if (!OpenClipboard(window)) {
        LocalFree(block);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, block))
        LocalFree(block);
    CloseClipboard();
}

std::u16string ClipboardText(HWND window) {
    std::u16string text;
    if (!OpenClipboard(window))
        return text;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        // Read no further than the block: up to its first zero within its size.
        const auto* units = static_cast<const WCHAR*>(data);
        size_t max = LocalSize(data) / sizeof(WCHAR);
        size_t n = 0;
        while (n < max && units[n] != 0)
            ++n;
        text.assign(units, n);
    }
    CloseClipboard();
    return FirstLine(std::move(text));
}

void Cut(HWND window, EditState& s) {
    if (SelStart(s) == SelEnd(s))
        return;
    CopySelection(window, s);
    ReplaceSelection(window, s, u"");
}

void Paste(HWND window, EditState& s) {
    ReplaceSelection(window, s, ClipboardText(window));
}

size_t HitTest(const EditState& s, int clientX) {
    int x = clientX - kMargin + s.scroll;
    size_t best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i <= s.text.size(); i = Next(s, i)) {
        int d = std::abs(XOf(s, i) - x);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        if (i == s.text.size())
            break;
    }
    return best;
}

// The start of the character drawn at client x (the end of the text past the last one).
size_t CharacterAt(const EditState& s, int clientX) {
    int x = clientX - kMargin + s.scroll;
    for (size_t i = 0; i < s.text.size(); i = Next(s, i)) {
        if (x < XOf(s, Next(s, i)))
            return i;
    }
    return s.text.size();
}

void MoveCaret(HWND window, EditState& s, size_t to, bool extend) {
    s.caret = to;
    if (!extend)
        s.anchor = to;
    s.history.EndRow();
    Moved(window, s);
}

void Select(HWND window, EditState& s, size_t from, size_t to) {
    s.anchor = from;
    MoveCaret(window, s, to, true);
}

// A stylus press at client x: places the caret (Shift extends), or with the presses just
// before it makes a double-click (a word) or a triple-click (the whole text).
void OnStylusDown(HWND window, EditState& s, int x, int y) {
    DWORD now = GetTickCount();
    bool again = s.clicks > 0 && now - s.lastClickTime <= kDoubleClickMs &&
                 std::abs(x - s.lastClick.x) <= kDoubleClickDistance &&
                 std::abs(y - s.lastClick.y) <= kDoubleClickDistance;
    s.clicks = again && s.clicks < 3 ? s.clicks + 1 : 1;
    s.lastClickTime = now;
    s.lastClick = POINT{x, y};
    if (s.clicks == 2) {
        auto [first, last] = WordAround(s.text, CharacterAt(s, x));
        Select(window, s, first, last);
    } else if (s.clicks == 3) {
        Select(window, s, 0, s.text.size());
    } else {
        MoveCaret(window, s, HitTest(s, x), KeyDown(VK_SHIFT));
        s.dragging = true;
    }
}

void OnKeyDown(HWND window, EditState& s, WPARAM vk) {
    bool shift = KeyDown(VK_SHIFT);
    bool ctrl = KeyDown(VK_CONTROL);
    bool hasSelection = s.caret != s.anchor;
    switch (vk) {
        case VK_LEFT:
            if (ctrl)
                MoveCaret(window, s, PreviousWordStart(s.text, s.caret), shift);
            else if (hasSelection && !shift)
                MoveCaret(window, s, SelStart(s), false);
            else
                MoveCaret(window, s, Prev(s, s.caret), shift);
            break;
        case VK_RIGHT:
            if (ctrl)
                MoveCaret(window, s, NextWordEnd(s.text, s.caret), shift);
            else if (hasSelection && !shift)
                MoveCaret(window, s, SelEnd(s), false);
            else
                MoveCaret(window, s, Next(s, s.caret), shift);
            break;
        case VK_HOME:
            MoveCaret(window, s, 0, shift);
            break;
        case VK_END:
            MoveCaret(window, s, s.text.size(), shift);
            break;
        case VK_DELETE:
            if (shift && !ctrl)
                Cut(window, s);
            else if (ctrl)
                DeleteTo(window, s, NextWordEnd(s.text, s.caret), EditHistory::Kind::Other);
            else
                DeleteTo(window, s, Next(s, s.caret), EditHistory::Kind::DeletingForward);
            break;
        case VK_BACK:
            if (ctrl)
                DeleteTo(window, s, PreviousWordStart(s.text, s.caret), EditHistory::Kind::Other);
            else
                DeleteTo(window, s, Prev(s, s.caret), EditHistory::Kind::DeletingBack);
            break;
        case VK_INSERT:
            if (shift)
                Paste(window, s);
            else if (ctrl)
                CopySelection(window, s);
            break;
        default:
            if (!ctrl || KeyDown(VK_MENU))
                break;
            switch (vk) {
                case 'A':
                    Select(window, s, 0, s.text.size());
                    break;
                case 'X':
                    Cut(window, s);
                    break;
                case 'C':
                    CopySelection(window, s);
                    break;
                case 'V':
                    Paste(window, s);
                    break;
                case 'Z':
                    if (shift)
                        Redo(window, s);
                    else
                        Undo(window, s);
                    break;
                case 'Y':
                    Redo(window, s);
                    break;
                default:
                    break;
            }
            break;
    }
}

void OnChar(HWND window, EditState& s, WPARAM ch) {
    // Control characters (Enter, Escape, Tab, Backspace and the Ctrl letters) are keys, not
    // text; a character typed with Ctrl held belongs to a shortcut.
    if (ch < 0x20 || ch == 0x7F || ch > 0xFFFF || KeyDown(VK_CONTROL))
        return;
    // Typing over a selection starts a step of its own (the history never continues a row
    // over a selection); typing on from there joins it.
    ReplaceSelection(window, s, std::u16string(1, static_cast<char16_t>(ch)),
                     EditHistory::Kind::Typing);
}

void Paint(HWND window, EditState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(window, &client);
    bool enabled = IsWindowEnabled(window) != FALSE;
    FillColor(dc, client, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    FontScope font(dc, s.font);
    int height = FontHeight(dc);
    int y = std::max(0, (static_cast<int>(client.bottom) - height) / 2);
    RECT area{kMargin, 0, std::max<LONG>(kMargin, client.right - kMargin), client.bottom};
    int x0 = kMargin - s.scroll;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    if (!s.text.empty())
        ExtTextOutW(dc, x0, y, ETO_CLIPPED, &area, s.text.data(), static_cast<UINT>(s.text.size()),
                    nullptr);
    if (s.focused) {
        size_t start = SelStart(s);
        size_t end = SelEnd(s);
        if (start != end) {
            RECT band{std::max<LONG>(area.left, x0 + XOf(s, start)), y,
                      std::min<LONG>(area.right, x0 + XOf(s, end)), y + height};
            if (band.right > band.left) {
                FillColor(dc, band, GetSysColor(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                ExtTextOutW(dc, x0 + XOf(s, start), y, ETO_CLIPPED, &band, s.text.data() + start,
                            static_cast<UINT>(end - start), nullptr);
            }
        } else {
            int cx = x0 + XOf(s, s.caret);
            if (cx >= 0 && cx < client.right)
                FillColor(dc, RECT{cx, y, cx + 1, y + height}, GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    EndPaint(window, &ps);
}

}  // namespace

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* s = MakeCaptionedState<EditState>(window, cs);
        s->autoScroll = (static_cast<DWORD>(cs->style) & ES_AUTOHSCROLL) != 0;
        Remeasure(window, *s);
        return 0;
    }
    EditState* s = StateOf<EditState>(window);
    if (!s)
        return DefWindowProcW(window, message, wParam, lParam);
    if (LRESULT result = 0; HandleStateMessage<EditState>(window, message, result, ForgetTextCaret))
        return result;
    switch (message) {
        case WM_PAINT:
            Paint(window, *s);
            return 0;
        case WM_SIZE:
            Moved(window, *s);
            return 0;
        case WM_SETFOCUS:
            s->focused = true;
            TellCaret(window, *s);
            InvalidateRect(window, nullptr, FALSE);
            NotifyParent(window, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            s->dragging = false;
            s->clicks = 0;
            ForgetTextCaret(window);
            InvalidateRect(window, nullptr, FALSE);
            NotifyParent(window, EN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            Remeasure(window, *s);
            EnsureCaretVisible(window, *s);
            TellCaret(window, *s);
            if (LOWORD(lParam))
                InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_SETTEXT: {
            const auto* text = reinterpret_cast<const WCHAR*>(lParam);
            s->text = text ? text : u"";
            s->caret = s->anchor = 0;
            s->scroll = 0;
            s->history.Clear();
            Changed(window, *s, false);
            return TRUE;
        }
        case WM_GETTEXT:
            return CopyTextToBuffer(s->text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(s->text.size());
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_KEYDOWN:
            s->clicks = 0;  // presses with a key between them make no double-click
            OnKeyDown(window, *s, wParam);
            return 0;
        case WM_CHAR:
            s->clicks = 0;
            OnChar(window, *s, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            if (!s->focused)
                SetFocus(window);
            OnStylusDown(window, *s, static_cast<short>(LOWORD(lParam)),
                         static_cast<short>(HIWORD(lParam)));
            return 0;
        case WM_MOUSEMOVE: {
            int x = static_cast<short>(LOWORD(lParam));
            int y = static_cast<short>(HIWORD(lParam));
            // A drag is no click: the next press starts a count of its own.
            if (std::abs(x - s->lastClick.x) > kDoubleClickDistance ||
                std::abs(y - s->lastClick.y) > kDoubleClickDistance)
                s->clicks = 0;
            if (s->dragging)
                MoveCaret(window, *s, HitTest(*s, x), true);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            s->dragging = false;
            return 0;
        case EM_GETSEL: {
            auto start = static_cast<DWORD>(SelStart(*s));
            auto end = static_cast<DWORD>(SelEnd(*s));
            if (auto* p = reinterpret_cast<DWORD*>(wParam))
                *p = start;
            if (auto* p = reinterpret_cast<DWORD*>(lParam))
                *p = end;
            return MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
        }
        case EM_SETSEL: {
            auto start = static_cast<LONG>(wParam);
            auto end = static_cast<LONG>(lParam);
            size_t n = s->text.size();
            if (start < 0) {
                s->anchor = s->caret;  // deselect, the caret stays
            } else {
                s->anchor = std::min<size_t>(static_cast<size_t>(start), n);
                s->caret = end < 0 ? n : std::min<size_t>(static_cast<size_t>(end), n);
            }
            s->history.EndRow();
            Moved(window, *s);
            return TRUE;
        }
        case EM_REPLACESEL: {
            const auto* text = reinterpret_cast<const WCHAR*>(lParam);
            ReplaceSelection(window, *s, FirstLine(text ? text : u""));
            return 0;
        }
        case EM_LIMITTEXT:
            s->limit = wParam == 0 ? kDefaultLimit : static_cast<size_t>(wParam);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(s->limit);
        case WM_CUT:
            Cut(window, *s);
            return 0;
        case WM_COPY:
            CopySelection(window, *s);
            return 0;
        case WM_PASTE:
            Paste(window, *s);
            return 0;
        case WM_CLEAR:
            ReplaceSelection(window, *s, u"");
            return 0;
        default:
            // Commands and anything else a field does not know end here (never at the parent).
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace qv::controls
