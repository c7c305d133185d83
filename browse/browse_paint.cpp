#include "browse/browse_paint.h"

#include "browse/browse_scroll.h"
#include "browse/browse_state.h"
#include "dict/dict.h"

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr int kTitleMargin = 15;  // room right of the widest title in the horizontal range

// Draws one row's title at `x` (before the horizontal shift) opaque over exactly its width,
// in the highlight colours when `selected`; returns its width.
int DrawTitle(HDC dc, const std::u16string& title, int x, int y, int h, bool selected,
              int xOffset) {
    if (selected) {
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    SIZE size{};
    const int units = static_cast<int>(title.size());
    GetTextExtentPoint32W(dc, title.c_str(), units, &size);
    const int left = x - xOffset;
    RECT background{left, y, left + size.cx, y + h};
    ExtTextOutW(dc, left, y, ETO_OPAQUE, &background, title.c_str(), static_cast<UINT>(units),
                nullptr);
    if (selected) {
        SetBkColor(dc, kWhite);
        SetTextColor(dc, kBlack);
    }
    return size.cx;
}

}  // namespace

void PaintBrowse(HWND window, CDBrow& browse) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    FillRect(dc, &browse.paintArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!browse.dict) {
        EndPaint(window, &paint);
        return;
    }
    if (browse.rowHeight == 0) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        browse.rowHeight = metrics.tmHeight;
    }
    const int h = browse.rowHeight;
    browse.widestRow = 0;
    // The page and one row more, found once at topRow and then stepped through.
    const int page = BrowsePageRows(browse);
    browse.dict->VisitVisibleRows(browse.topRow, page + 1, [&](int n, const VisibleRow& row) {
        const int i = n - browse.topRow;
        const int x = DrawRowDecoration(dc, browse, row, i);
        const bool selected = n == browse.selectedRow;
        const int width = DrawTitle(dc, row.title, x, i * h, h, selected, browse.xOffset);
        if (width + x + kTitleMargin > browse.widestRow)
            browse.widestRow = width + x + kTitleMargin;
    });
    const int paintedTop = browse.topRow;
    const int paintedX = browse.xOffset;
    SetHScroll(window, browse, browse.xOffset);
    SetVScroll(window, browse, browse.topRow);
    EndPaint(window, &paint);
    // When the bars moved the rows (a shorter dictionary picked while scrolled far down, or a
    // narrower one while scrolled right), what was painted is not what the bars say: paint the
    // rows the bars now point at.
    if (browse.topRow != paintedTop || browse.xOffset != paintedX)
        InvalidateBrowse(window, browse);
}
