// Drawing the handwriting pad: the whole of it in WM_PAINT, and the one segment a stylus move
// adds while a stroke is written (so that ink follows the stylus without a repaint).
#pragma once

#include <platform.h>

struct CPadState;
struct InkPoint;

// Paints what `paint` (from BeginPaint) asks for: the frame and the light centre cross of the
// writing square, the strokes, the candidate cells, and the line saying which package to
// install when the pad has no recogniser.
void PaintPad(const CPadState& pad, const PAINTSTRUCT& paint);
// Draws the ink from `from` to `to` (square pixels) at once, through the window's own DC.
void DrawInkSegment(const CPadState& pad, InkPoint from, InkPoint to);
