// Where the handwriting pad puts its parts, in its own client pixels (the view area below the
// search bar, 240 x 248): the writing square at the top left with a frame around it, the two
// buttons in a column to its right, and the row of candidate cells below.
#pragma once

#include <platform.h>

namespace pad {

constexpr int kSquareSide = 200;
constexpr RECT kSquare{4, 4, 4 + kSquareSide, 4 + kSquareSide};  // where ink may go
constexpr RECT kSquareFrame{2, 2, 206, 206};  // outlined, one white pixel off the square

constexpr int kButtonLeft = 209;
constexpr int kButtonWidth = 29;
constexpr int kButtonHeight = 24;
constexpr int kBackButtonTop = 4;
constexpr int kClearButtonTop = 32;

constexpr int kCandidateCount = 10;
constexpr int kCellWidth = 24;
constexpr RECT kCandidateRow{0, 210, kCandidateCount* kCellWidth, 246};

// The candidate cell `index` (0 to kCandidateCount - 1).
constexpr RECT CandidateCell(int index) {
    return RECT{kCandidateRow.left + index * kCellWidth, kCandidateRow.top,
                kCandidateRow.left + (index + 1) * kCellWidth, kCandidateRow.bottom};
}

constexpr COLORREF kInkColor = RGB(0, 0, 0);
constexpr int kInkWidth = 3;
constexpr COLORREF kFrameColor = RGB(128, 128, 128);
constexpr COLORREF kCrossColor = RGB(216, 216, 216);
constexpr COLORREF kCellLineColor = RGB(192, 192, 192);

}  // namespace pad
