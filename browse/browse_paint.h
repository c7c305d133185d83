// Painting the browse window: one row per visible entry, from topRow down, each with its
// connector lines or group box in the column of its depth and its title after it.
#pragma once

#include <platform.h>

#include <cstdint>

struct CDBrow;
struct VisibleRow;

// Paints the window (BeginPaint to EndPaint). Without a dictionary it only clears paintArea.
// Measures rowHeight from the paint's font the first time a dictionary is painted, and sets
// both scroll bars from what it painted.
void PaintBrowse(HWND window, CDBrow& browse);

// Draws the lines of `row` at `rowIndex` (0 at the top of the window): the vertical lines of
// its branch mask, then by its kind and position the entry's connector or the group's box with
// its plus or minus, its stub and its lines to the rows above and below. Every x is shifted
// left by xOffset. Returns the x where the row's title starts, before that shift.
int DrawRowDecoration(HDC dc, const CDBrow& browse, const VisibleRow& row, int rowIndex);
