// The connector lines, group boxes and signs of one browse row.
#include "browse/browse_paint.h"
#include "browse/browse_state.h"
#include "dict/dict.h"

namespace {

// A one-pixel line in dark grey, both end points included, before the horizontal shift.
struct LinePainter {
    HDC dc;
    int xOffset;

    void Vertical(int x, int top, int bottom) const {
        RECT r{x - xOffset, top, x - xOffset + 1, bottom + 1};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    }
    void Horizontal(int y, int left, int right) const {
        RECT r{left - xOffset, y, right - xOffset + 1, y + 1};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    }
};

// A stroke drawn with the device context's pen from (x0, y0) up to but not including
// (x1, y1).
void PenStroke(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// The group box in column `depth` of row `rowIndex`, with a plus when collapsed or a minus when
// expanded, outlined and filled with the device context's pen and brush.
void DrawGroupBox(HDC dc, int h, int depth, int rowIndex, bool expanded, int xOffset) {
    const int g = h / 4;
    const int left = depth * h + g;
    const int right = depth * h + h - g;
    const int top = rowIndex * h + g;
    const int bottom = rowIndex * h + h - g;
    Rectangle(dc, left - xOffset, top, right - xOffset + 1, bottom + 1);
    const int cx = (h * (2 * depth + 1)) / 2;
    const int cy = (h * (2 * rowIndex + 1)) / 2;
    if (expanded) {
        PenStroke(dc, left + 2 - xOffset, cy, right - 2 - xOffset, cy);
        return;
    }
    // The pen leaves out a stroke's end point, so each stroke goes one pixel further.
    const int s = (h - 2 * g - 4) / 2;
    PenStroke(dc, cx - s - xOffset, cy, cx + s + 1 - xOffset, cy);
    PenStroke(dc, cx - xOffset, cy - s, cx - xOffset, cy + s + 1);
}

}  // namespace

int DrawRowDecoration(HDC dc, const CDBrow& browse, const VisibleRow& row, int rowIndex) {
    const int h = browse.rowHeight;
    const int depth = row.depth;
    const LinePainter line{dc, browse.xOffset};
    const int top = rowIndex * h;
    const int mid = rowIndex * h + h / 2;
    const int x = depth * h + h / 2;  // the centre of the row's column

    for (int k = 0; k < 32; ++k) {
        if (row.branchMask & (1u << k))
            line.Vertical(k * h + h / 2, top, top + h);
    }

    if (!row.IsGroup()) {
        switch (row.position) {
            case RowPosition::Only:  // the only entry of its node
                if (depth == 0) {
                    line.Horizontal(mid, 0, h - 1);
                } else {
                    line.Vertical(x, top, mid);
                    line.Horizontal(mid, x, x + h);
                }
                break;
            case RowPosition::First:  // the first of two or more
                if (depth == 0) {
                    line.Horizontal(mid, h / 2, 2 * (h / 2));
                    line.Vertical(h / 2, mid, mid + h / 2);
                } else {
                    line.Vertical(x, top, top + h);
                    line.Horizontal(mid, x, x + h / 2);
                }
                break;
            case RowPosition::Middle:  // neither first nor last
                line.Vertical(x, top, top + h);
                line.Horizontal(mid, x, x + h / 2);
                break;
            case RowPosition::Last:  // the last of two or more
                line.Vertical(x, top, mid);
                line.Horizontal(mid, x, x + h / 2);
                break;
        }
        return (depth + 1) * h;
    }

    DrawGroupBox(dc, h, depth, rowIndex, row.kind == RowKind::ExpandedGroup, browse.xOffset);
    const int columnEnd = (depth + 1) * h;
    line.Horizontal(mid, columnEnd - h / 4, columnEnd);
    const int rowEnd = (rowIndex + 1) * h - 1;
    switch (row.position) {
        case RowPosition::Only:
            break;
        case RowPosition::First:  // a line from the box down to the row's lower edge
            line.Vertical(x, rowEnd - h / 4, rowEnd);
            break;
        case RowPosition::Middle:  // that line, and one from the row's top
            line.Vertical(x, rowEnd - h / 4, rowEnd);
            line.Vertical(x, top + 1, top + h / 4);
            break;
        case RowPosition::Last:  // a line from the row's top down to the box
            line.Vertical(x, top, top + h / 4);
            break;
    }
    return (depth + 1) * h;
}
