// Selecting text in the text display with the stylus, the tap-and-hold menu, copying the
// selection to the clipboard and looking it up.
#include <cstring>

#include "textview/disp_text.h"
#include "ui/program_ids.h"

namespace {

constexpr DWORD kGestureInfoSize = 20;

bool SamePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

void CDispText::OrderPoints(POINT a, POINT b) {
    if (a.y < b.y || (a.y == b.y && a.x < b.x)) {
        selStart = a;
        selEnd = b;
    } else {
        selStart = b;
        selEnd = a;
    }
}

void CDispText::OnStylusDown(int x, int y) {
    anchor = {x, y + scrollY};
    dragging = 1;

    SHRGINFO gesture{};
    gesture.cbSize = kGestureInfoSize;
    gesture.hwndClient = hwnd;
    gesture.ptDown = {x, y};
    gesture.dwFlags = SHRG_RETURNCMD;
    if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) {
        // A hold keeps the selection, so that "复制" copies what was selected before it.
        if (!popupMenu) {
            popupMenu = CreatePopupMenu();
            AppendMenuW(popupMenu, MF_STRING, IDM_SELECT_ALL, u"全选");
            AppendMenuW(popupMenu, MF_STRING, IDM_COPY, u"复制");
            AppendMenuW(popupMenu, MF_STRING, IDM_LOOK_UP, u"查词");
        }
        // Nothing selected, nothing to look up.
        EnableMenuItem(popupMenu, IDM_LOOK_UP,
                       MF_BYCOMMAND | (SelectedSearchText().empty() ? MF_GRAYED : MF_ENABLED));
        POINT screen{x, y};
        ClientToScreen(hwnd, &screen);
        TrackPopupMenuEx(popupMenu, 0, screen.x, screen.y, hwnd, nullptr);
        return;
    }
    selStart = {0, 0};
    selEnd = {0, 0};
    InvalidateRect(hwnd, &paintArea, FALSE);
}

void CDispText::OnStylusMove(int x, int y) {
    const POINT point{x, y + scrollY};
    if (!dragging || SamePoint(point, anchor))
        return;
    OrderPoints(anchor, point);
    InvalidateRect(hwnd, &paintArea, FALSE);
}

void CDispText::OnStylusUp() {
    dragging = 0;
}

void CDispText::SelectAll() {
    // Every run then lies strictly between the two points.
    selStart = {0, -1};
    selEnd = {layoutWidth, docHeight + 1};
    InvalidateRect(hwnd, &paintArea, FALSE);
}

void CDispText::CollectSelectedText(std::u16string& out) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    MakeOffscreen(dc);
    for (const auto& paragraph : paragraphs)
        paragraph->CollectSelection(memoryDC, selStart, selEnd, out);
    EndPaint(hwnd, &ps);
}

std::u16string CDispText::SelectedSearchText() {
    std::u16string text;
    if (SamePoint(selStart, selEnd))
        return text;
    CollectSelectedText(text);
    // Collecting paints nothing but validates the window, as a paint would: whatever waited
    // to be painted is painted still.
    InvalidateRect(hwnd, &paintArea, FALSE);
    auto blank = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000';
    };
    size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    size_t end = text.find_first_of(u"\r\n", first);
    if (end == std::u16string::npos)
        end = text.size();
    while (end > first && blank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

void CDispText::LookUpSelection() {
    std::u16string text = SelectedSearchText();
    HWND parent = GetParent(hwnd);
    if (text.empty() || !parent)
        return;
    NMLOOKUPTEXT request{};
    request.hdr.hwndFrom = hwnd;
    request.hdr.code = QVN_LOOKUPTEXT;
    request.text = text.c_str();
    SendMessageW(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
}

void CDispText::CopySelection() {
    std::u16string text;
    CollectSelectedText(text);
    if (OpenClipboard(nullptr)) {
        const size_t bytes = (text.size() + 1) * sizeof(WCHAR);
        HLOCAL block = LocalAlloc(LMEM_ZEROINIT, bytes);
        if (block && LocalSize(block) < bytes) {
            LocalFree(block);
            block = nullptr;
        }
        if (block) {
            std::memcpy(block, text.c_str(), bytes);
            EmptyClipboard();
            // The clipboard owns the block from here; it stays ours only if it was refused.
            if (!SetClipboardData(CF_UNICODETEXT, block))
                LocalFree(block);
        }
        CloseClipboard();
    }
    InvalidateRect(hwnd, &paintArea, FALSE);
}
