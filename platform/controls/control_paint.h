// Small drawing helpers shared by the list view, the menu bar and pop-up menus. They draw
// through a device context and so stay inside its clip; they own nothing after they return.
#pragma once

#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/user.h"

namespace qv {

// Fills a rectangle with one system colour (COLOR_...) or a plain colour.
void FillSysColor(HDC dc, const RECT& rect, int sysColor);
void FillColor(HDC dc, const RECT& rect, COLORREF color);
// A one-pixel outline just inside `rect`.
void FrameColor(HDC dc, const RECT& rect, COLORREF color);
// A horizontal line from x0 to x1 - 1 at y.
void HLine(HDC dc, int x0, int x1, int y, COLORREF color);

// Draws the part (srcX, 0)-(srcX + width, height) of an image at (x, y) of the context,
// leaving transparent pixels alone; `grayed` draws every other pixel in grey tones (a disabled
// button). Clipped to the context and to the image.
void DrawImagePart(HDC dc, const QvImageResource& image, int srcX, int width, int height, int x,
                   int y, bool grayed);

// The text height of the context's font (tmHeight), at least 1.
int FontHeight(HDC dc);

}  // namespace qv
