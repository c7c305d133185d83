// Selecting text in the text display with the stylus, the tap-and-hold menu, and copying the
// selection to the clipboard.
#include <cstring>

#include "app/app_state.h"
#include "app/resource_ids.h"
#include "textview/disp_text.h"

namespace {

constexpr DWORD kGestureInfoSize = 20;

void Repaint() {
    AppState& app = App();
    InvalidateRect(app.hwndText, &app.clientArea, FALSE);
}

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
    AppState& app = App();
    anchor = {x, y + scrollY};
    dragging = 1;

    SHRGINFO gesture{};
    gesture.cbSize = kGestureInfoSize;
    gesture.hwndClient = app.hwndText;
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
        ClientToScreen(app.hwndText, &screen);
        TrackPopupMenuEx(popupMenu, 0, screen.x, screen.y, app.hwndText, nullptr);
        return;
    }
    selStart = {0, 0};
    selEnd = {0, 0};
    Repaint();
}

void CDispText::OnStylusMove(int x, int y) {
    const POINT point{x, y + scrollY};
    if (!dragging || SamePoint(point, anchor))
        return;
    OrderPoints(anchor, point);
    Repaint();
}

void CDispText::OnStylusUp() {
    dragging = 0;
}

void CDispText::SelectAll() {
    // Every run then lies strictly between the two points.
    selStart = {0, -1};
    selEnd = {layoutWidth, docHeight + 1};
    Repaint();
}

void CDispText::CollectSelectedText(std::u16string& out) {
    HWND window = App().hwndText;
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    MakeOffscreen(dc);
    for (const auto& paragraph : paragraphs)
        paragraph->CollectSelection(memoryDC, selStart, selEnd, out);
    EndPaint(window, &ps);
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
    Repaint();
}
