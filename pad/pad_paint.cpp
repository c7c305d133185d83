/*
 * Draws the pad with GDI in two ways: a full repaint, which lays down the square with its strokes
 * and then the candidate row, and a single ink segment put straight on the window while the stylus
 * moves. Both read CPadState without changing it, and both add the square's top left corner to
 * stroke points, which are kept relative to the square. Pens and font belong to the state, so a
 * function that selects one puts the previous object back before it ends.
 */
#include "pad/pad_paint.h"

#include <string>

#include "pad/pad_layout.h"
#include "pad/pad_state.h"

namespace {

using namespace pad;

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// A stroke's points into the window: a single point is drawn as a dot, since a line leaves
// its end point out.
void DrawStroke(HDC dc, const InkStroke& stroke) {
    if (stroke.empty())
        return;
    MoveToEx(dc, kSquare.left + stroke[0].x, kSquare.top + stroke[0].y, nullptr);
    if (stroke.size() == 1) {
        LineTo(dc, kSquare.left + stroke[0].x + 1, kSquare.top + stroke[0].y);
        return;
    }
    for (size_t i = 1; i < stroke.size(); ++i)
        LineTo(dc, kSquare.left + stroke[i].x, kSquare.top + stroke[i].y);
    // The end point, which the last line left out.
    const InkPoint& last = stroke.back();
    LineTo(dc, kSquare.left + last.x + 1, kSquare.top + last.y);
}

void PaintSquare(HDC dc, const CPadState& pad) {
    HGDIOBJ oldPen = SelectObject(dc, pad.framePen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle leaves out its right and bottom edges, so the outline falls on pixels 2 and 205.
    // The square covers 4 to 203, which leaves 3 and 204 white.
    Rectangle(dc, kSquareFrame.left, kSquareFrame.top, kSquareFrame.right, kSquareFrame.bottom);
    // The return value is dropped here because it is the pad's own frame pen; oldPen already holds
    // the one to restore.
    SelectObject(dc, pad.crossPen);
    const int midX = kSquare.left + kSquareSide / 2;
    const int midY = kSquare.top + kSquareSide / 2;
    Line(dc, midX, kSquare.top, midX, kSquare.bottom);
    Line(dc, kSquare.left, midY, kSquare.right, midY);
    SelectObject(dc, pad.inkPen);
    for (const InkStroke& stroke : pad.strokes)
        DrawStroke(dc, stroke);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void PaintCandidates(HDC dc, const CPadState& pad) {
    HGDIOBJ oldPen = SelectObject(dc, pad.cellPen);
    Line(dc, kCandidateRow.left, kCandidateRow.top, kCandidateRow.right, kCandidateRow.top);
    Line(dc, kCandidateRow.left, kCandidateRow.bottom - 1, kCandidateRow.right,
         kCandidateRow.bottom - 1);
    // Starts at 1, so lines stand only between cells, at x = 24, 48 and so on to 216.
    for (int i = 1; i < kCandidateCount; ++i) {
        RECT cell = CandidateCell(i);
        Line(dc, cell.left, cell.top, cell.left, cell.bottom);
    }
    SelectObject(dc, oldPen);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    if (!pad.recogniser) {
        // One line across the row: the package that brings the model.
        std::u16string line = std::u16string(u"请安装 ") + kModelPackage;
        RECT row = kCandidateRow;
        // The fill wipes out the cell lines drawn above, so the message stands on plain white.
        FillRect(dc, &row, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &row,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    HGDIOBJ oldFont = SelectObject(dc, pad.candidateFont);
    for (size_t i = 0; i < pad.candidates.size() && i < static_cast<size_t>(kCandidateCount); ++i) {
        RECT cell = CandidateCell(static_cast<int>(i));
        if (static_cast<int>(i) == pad.pressedCell) {
            // Keeps the grid lines visible: cell 2 spans 48 to 72, and the grey covers x 49 to 71
            // and y 211 to 244.
            RECT inside{cell.left + 1, cell.top + 1, cell.right, cell.bottom - 1};
            FillRect(dc, &inside, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        }
        const std::u16string& text = pad.candidates[i];
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

}  // namespace

void PaintPad(const CPadState& pad, const PAINTSTRUCT& paint) {
    PaintSquare(paint.hdc, pad);
    PaintCandidates(paint.hdc, pad);
}

// When both points are equal, the first line is empty and the second draws one dot, which is how a
// fresh press shows.
void DrawInkSegment(const CPadState& pad, InkPoint from, InkPoint to) {
    HDC dc = GetDC(pad.window);
    if (!dc)
        return;
    HGDIOBJ oldPen = SelectObject(dc, pad.inkPen);
    MoveToEx(dc, kSquare.left + from.x, kSquare.top + from.y, nullptr);
    LineTo(dc, kSquare.left + to.x, kSquare.top + to.y);
    // The end point too: the next segment starts there, but the stroke may end there.
    LineTo(dc, kSquare.left + to.x + 1, kSquare.top + to.y);
    SelectObject(dc, oldPen);
    ReleaseDC(pad.window, dc);
}
