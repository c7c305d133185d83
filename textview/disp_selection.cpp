// Selecting text in the text display with the stylus, the tap-and-hold menu, and copying the
// selection to the clipboard.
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
        }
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
