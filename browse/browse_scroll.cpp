/*
 * Moves the browse window's rows by driving its two scroll bars. A bar message or a wheel turn
 * picks a target, SetVScroll or SetHScroll hands it to the bar, and the position read back becomes
 * topRow or xOffset, so the bar does the clamping. Keys take a detour: they are posted as scroll
 * messages and come back through the window procedure. The two message handlers end by
 * invalidating the paint area, and the paint that follows sets both bars again.
 */
#include "browse/browse_scroll.h"

#include "browse/browse_state.h"
#include "dict/dict.h"

namespace {

int PaintAreaWidth(const CDBrow& browse) {
    return browse.paintArea.right - browse.paintArea.left;
}

// Sets a bar and returns the position it accepted.
int SetBar(HWND window, int bar, int maximum, int page, int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    info.nTrackPos = position;
    SetScrollInfo(window, bar, &info, TRUE);
    // The bar holds a position to at most nMax - nPage + 1, so the result is read back, not
    // assumed. With 100 visible rows and a page of 10, nMax is 101 and the last position 92,
    // showing rows 92 to 99 and two empty ones.
    info.fMask = SIF_POS;
    GetScrollInfo(window, bar, &info);
    return info.nPos;
}

}  // namespace

void SetVScroll(HWND window, CDBrow& browse, int position) {
    // Counted on every call, because opening or closing a group changes the number of visible
    // rows.
    int rows = browse.dict ? browse.dict->root.CountVisible() : 0;
    browse.topRow = SetBar(window, SB_VERT, rows + 1, BrowsePageRows(browse), position);
}

void SetHScroll(HWND window, CDBrow& browse, int position) {
    browse.xOffset = SetBar(window, SB_HORZ, browse.widestRow, PaintAreaWidth(browse), position);
}

void OnBrowseVScroll(HWND window, CDBrow& browse, int code, int thumbPosition) {
    if (!BrowseActive(browse))
        return;
    const int rows = browse.dict->root.CountVisible();
    const int page = BrowsePageRows(browse);
    const int top = browse.topRow;
    switch (code) {
        case SB_LINEUP:
            if (top > 0)
                SetVScroll(window, browse, top - 1);
            break;
        case SB_LINEDOWN:
            if (top < rows - page + 2)
                SetVScroll(window, browse, top + 1);
            break;
        case SB_PAGEUP:
            // A page step is page - 1 rows, so one row of the old page stays in view. The bar
            // raises a target below 0 to 0.
            if (top > 0)
                SetVScroll(window, browse, top - page + 1);
            break;
        case SB_PAGEDOWN:
            if (top < rows - page + 2)
                SetVScroll(window, browse, top + page - 1);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            SetVScroll(window, browse, thumbPosition);
            break;
        case SB_TOP:
            if (top > 0)
                SetVScroll(window, browse, 0);
            break;
        // Stops one short of the bar's last position: 91, not 92, for 100 rows and a page of 10. A
        // window already at 92 is not pulled back.
        case SB_BOTTOM:
            if (top < rows - page + 1)
                SetVScroll(window, browse, rows - page + 1);
            break;
        default:
            break;
    }
    InvalidateBrowse(window, browse);
}

void OnBrowseHScroll(HWND window, CDBrow& browse, int code, int thumbPosition) {
    if (!BrowseActive(browse))
        return;
    // Only decides whether a move right is tried; the bar stops 5 pixels earlier. With widestRow
    // 500 and a width of 240 the limit is 266, but the bar accepts 261 at most.
    const int limit = browse.widestRow - PaintAreaWidth(browse) + 6;
    const int x = browse.xOffset;
    switch (code) {
        case SB_LINELEFT:
            if (x > 0)
                SetHScroll(window, browse, x - 1);
            break;
        case SB_LINERIGHT:
            if (x < limit)
                SetHScroll(window, browse, x + 1);
            break;
        case SB_PAGELEFT:
            if (x > 0)
                SetHScroll(window, browse, x - 10);
            break;
        case SB_PAGERIGHT:
            if (x < limit)
                SetHScroll(window, browse, x + 10);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            SetHScroll(window, browse, thumbPosition);
            break;
        case SB_LEFT:
            if (x > 0)
                SetHScroll(window, browse, 0);
            break;
        case SB_RIGHT:
            if (x < limit)
                SetHScroll(window, browse, limit);
            break;
        default:
            break;
    }
    InvalidateBrowse(window, browse);
}

void OnBrowseKey(HWND window, const CDBrow& browse, WPARAM key) {
    if (!BrowseActive(browse))
        return;
    struct KeyScroll {
        WPARAM key;
        UINT message;
        int code;
    };
    static const KeyScroll kKeys[] = {
        {VK_PRIOR, WM_VSCROLL, SB_PAGEUP},    {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN},
        {VK_END, WM_VSCROLL, SB_BOTTOM},      {VK_HOME, WM_VSCROLL, SB_TOP},
        {VK_LEFT, WM_HSCROLL, SB_LINELEFT},   {VK_UP, WM_VSCROLL, SB_LINEUP},
        {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
    };
    for (const KeyScroll& entry : kKeys) {
        if (entry.key == key) {
            PostMessageW(window, entry.message, static_cast<WPARAM>(entry.code), 0);
            return;
        }
    }
}

void OnBrowseWheel(HWND window, CDBrow& browse, WPARAM wParam) {
    if (!BrowseActive(browse))
        return;
    const int notches = WheelNotches(browse.wheelCarry, wParam);
    // Zero notches also select SB_LINEDOWN, but the loop then runs no steps.
    const int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int step = 0; step < (notches < 0 ? -notches : notches) * kWheelStepsPerNotch; ++step)
        OnBrowseVScroll(window, browse, code, 0);
}
