// Laying the text display out, painting it through the off-screen bitmap, and scrolling.
#include "textview/disp_text.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr UINT kScrollInfoSize = 28;

int32_t Width(const RECT& r) {
    return r.right - r.left;
}
int32_t Height(const RECT& r) {
    return r.bottom - r.top;
}

}  // namespace

void CDispText::SetVerticalScroll(HWND window, int32_t page) {
    SCROLLINFO info{};
    info.cbSize = kScrollInfoSize;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = docHeight;
    // nPage is unsigned: a negative page, from a window lower than the margin, would turn into a
    // huge one.
    info.nPage = static_cast<UINT>(page > 0 ? page : 0);
    info.nPos = scrollY;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// Lays out in one pass or two, with the pen carrying the position from paragraph to paragraph.
// BeginPaint serves only to get a device context here, but it also validates the window, so the
// new layout needs an InvalidateRect afterwards to be seen.
void CDispText::Relayout(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    docHeight = 0;
    viewHeight = Height(client);
    layoutWidth = viewWidth = Width(client);

    // The first pass stops as soon as a line starts below the window: the document then needs
    // the scroll bar, which lies over the rightmost 12 pixels, and is laid out again beside it.
    LayoutPen pen;
    for (const auto& paragraph : paragraphs) {
        paragraph->Layout(dc, pen, layoutWidth);
        if (pen.y > viewHeight)
            break;
    }
    if (pen.y > viewHeight) {
        viewWidth = layoutWidth = viewWidth - kScrollBarWidth;
        // The first pass broke off partway and used the full width, so a fresh pen starts again
        // from the first paragraph: a 240 pixel client is now laid out at 228.
        pen = LayoutPen{};
        for (const auto& paragraph : paragraphs)
            paragraph->Layout(dc, pen, layoutWidth);
    }
    docHeight = pen.y + pen.SlotValue();

    scrollY = 0;
    SetVerticalScroll(window, viewHeight - kFirstPageMargin);
    EndPaint(window, &ps);
}

// Later calls return at once, so the bitmap keeps the size paintArea had at the first call, be it
// from Paint or from collecting the selection.
void CDispText::MakeOffscreen(HDC compatible) {
    if (memoryDC)
        return;
    const RECT& area = paintArea;
    memoryDC = CreateCompatibleDC(compatible);
    // Made from the window's device context, not memoryDC: a new memory context holds a monochrome
    // bitmap, and one compatible with it would lose the colours.
    memoryBitmap = CreateCompatibleBitmap(compatible, area.right, area.bottom);
    backgroundBrush = CreateSolidBrush(kWhite);
    SelectObject(memoryDC, memoryBitmap);
}

void CDispText::Paint(HWND window) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    MakeOffscreen(dc);
    const RECT& area = paintArea;
    // The bitmap still holds the previous picture, so it is wiped before the paragraphs are drawn
    // at the current scroll position.
    FillRect(memoryDC, &area, backgroundBrush);
    for (const auto& paragraph : paragraphs)
        paragraph->Draw(memoryDC, scrollY, viewHeight, selStart, selEnd);
    // One copy of the whole picture, so that text and highlight never show half drawn.
    BitBlt(dc, 0, 0, Width(area), Height(area), memoryDC, 0, 0, SRCCOPY);
    EndPaint(window, &ps);
}

void CDispText::Scroll(HWND window, int code, int position) {
    // With docHeight 1000 and viewHeight 300, steps down are taken up to scrollY 680, a page is
    // 280 and the furthest position is 720. A document of 100 gives -220 here, so line and page
    // down return at once from the top.
    const int32_t lastStepFrom = docHeight - viewHeight - kPageMargin;
    const int32_t page = viewHeight - kPageMargin;
    switch (code) {
        case SB_LINEUP:
            if (scrollY == 0)
                return;
            scrollY -= kLineStep;
            break;
        case SB_LINEDOWN:
            if (scrollY > lastStepFrom)
                return;
            scrollY += kLineStep;
            break;
        case SB_PAGEUP:
            if (scrollY == 0)
                return;
            // May go below zero, as from 100 with a page of 280; the check after the switch brings
            // it back to 0.
            scrollY -= page;
            break;
        case SB_PAGEDOWN:
            if (scrollY > lastStepFrom)
                return;
            scrollY += page;
            break;
        case SB_TOP:
            if (scrollY == 0)
                return;
            scrollY = 0;
            break;
        case SB_BOTTOM:
            if (scrollY >= docHeight - viewHeight + kScrollPastEnd)
                return;
            scrollY = docHeight - viewHeight + kScrollPastEnd;
            break;
        case SB_THUMBPOSITION:
            // This request carries just 16 bits, so it reaches 65535 at most; tracking reads the
            // full 32-bit position from the scroll bar instead.
            scrollY = static_cast<uint16_t>(position);
            break;
        case SB_THUMBTRACK: {
            SCROLLINFO info{};
            info.cbSize = kScrollInfoSize;
            info.fMask = SIF_ALL;
            GetScrollInfo(window, SB_VERT, &info);
            scrollY = info.nTrackPos;
            break;
        }
        default:
            break;
    }
    // The document can be scrolled 20 pixels past its end.
    if (scrollY < 0)
        scrollY = 0;
    if (scrollY > docHeight - viewHeight + kScrollPastEnd)
        scrollY = docHeight - viewHeight + kScrollPastEnd;
    // Runs for thumb requests too, since the bar does not keep a dragged thumb's place until its
    // position is set.
    SetVerticalScroll(window, page);
    InvalidateRect(window, &paintArea, TRUE);
}
