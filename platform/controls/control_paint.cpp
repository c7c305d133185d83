// Drawing helpers of the controls.
#include "controls/control_paint.h"

#include <algorithm>

#include "gdi/device_context.h"

namespace qv {

// An empty or inverted rectangle returns before a brush is made. The brush is created and deleted
// within the call, so nothing is left for the caller to free.
void FillColor(HDC dc, const RECT& rect, COLORREF color) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FillSysColor(HDC dc, const RECT& rect, int sysColor) {
    FillColor(dc, rect, GetSysColor(sysColor));
}

// Right and bottom are exclusive, hence the - 1: for {0, 0, 10, 5} the last strips cover row 4 and
// column 9.
void FrameColor(HDC dc, const RECT& rect, COLORREF color) {
    FillColor(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, color);
    FillColor(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    FillColor(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    FillColor(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void HLine(HDC dc, int x0, int x1, int y, COLORREF color) {
    FillColor(dc, RECT{x0, y, x1, y + 1}, color);
}

void DrawImagePart(HDC dc, const QvImageResource& image, int srcX, int width, int height, int x,
                   int y, bool grayed) {
    auto ctx = gdi::GetDc(dc);
    if (!ctx || !ctx->surface || !image.pixels || image.width <= 0 || image.height <= 0)
        return;
    Surface& surface = *ctx->surface;
    RECT clip = gdi::DrawableRect(*ctx);
    // Cut the requested part to the image itself.
    int left = std::max(srcX, 0);
    // With srcX 16, width 16 and an image 24 wide, only columns 16 to 23 are drawn.
    int right = std::min(srcX + width, image.width);
    int rows = std::min(height, image.height);
    for (int sy = 0; sy < rows; ++sy) {
        int ty = ctx->origin.y + y + sy;
        if (ty < clip.top || ty >= clip.bottom)
            continue;
        for (int sx = left; sx < right; ++sx) {
            // Measured from srcX, not from left, so a cut on the left does not shift the picture:
            // with srcX -2, column 0 lands at x + 2.
            int tx = ctx->origin.x + x + (sx - srcX);
            if (tx < clip.left || tx >= clip.right)
                continue;
            uint32_t p = image.pixels[static_cast<size_t>(sy) * image.width + sx];
            if (p == kQvTransparentPixel)
                continue;
            if (grayed) {
                // A disabled image: its dark pixels in mid grey, the rest left to the face.
                uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // The weights add up to 100, so brightness is compared with 128 without dividing.
                // (200, 100, 50) gives 12450, not above 12800, and turns grey; pure green gives
                // 15045 and is skipped.
                if (r * 30 + g * 59 + b * 11 > 128 * 100)
                    continue;
                p = 0x00808080;
            }
            surface.FillDevice(tx, ty, tx + 1, ty + 1, p & 0x00FFFFFF);  // a block at any scale
        }
    }
}

int FontHeight(HDC dc) {
    TEXTMETRICW tm{};
    // A failed query or a height below 1 gives 12, so callers can divide by the result.
    if (!GetTextMetricsW(dc, &tm) || tm.tmHeight < 1)
        return 12;
    return tm.tmHeight;
}

}  // namespace qv
