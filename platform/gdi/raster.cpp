// Lines, rectangles and block transfers.
#include "gdi/raster.h"

#include "platform/user.h"  // GetSysColor, for system colour brushes

#include <algorithm>
#include <cstdlib>

namespace qv::gdi {

RECT Intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

void FillLogical(DeviceContext& dc, const RECT& limit, int64_t left, int64_t top, int64_t right,
                 int64_t bottom, uint32_t pixel) {
    if (!dc.surface)
        return;
    int64_t l = std::max<int64_t>(left + dc.origin.x, limit.left);
    int64_t t = std::max<int64_t>(top + dc.origin.y, limit.top);
    int64_t r = std::min<int64_t>(right + dc.origin.x, limit.right);
    int64_t b = std::min<int64_t>(bottom + dc.origin.y, limit.bottom);
    if (r <= l || b <= t)
        return;
    dc.surface->FillDevice(l, t, r, b, pixel);
}

namespace {

// One pen dot centred on (x, y): a single pixel for a 1-pixel pen, a square otherwise.
void PenDot(DeviceContext& dc, const RECT& limit, int64_t x, int64_t y, int width, uint32_t pixel) {
    int64_t before = (width - 1) / 2;
    FillLogical(dc, limit, x - before, y - before, x - before + width, y - before + width, pixel);
}

// The line from (x0, y0) to (x1, y1) without its end point. Only the steps whose major
// coordinate lies within the drawable band are visited, so far-away end points cost nothing.
void DrawLine(DeviceContext& dc, const GdiObject& pen, int64_t x0, int64_t y0, int64_t x1,
              int64_t y1) {
    if (pen.null || !dc.surface)
        return;
    RECT limit = DrawableRect(dc);
    if (IsEmpty(limit))
        return;
    uint32_t pixel = PixelFromColor(pen.color);
    int width = pen.penWidth;
    int64_t dx = x1 - x0;
    int64_t dy = y1 - y0;
    if (dx == 0 && dy == 0)
        return;
    if (width == 1 && dy == 0) {  // the common cases: one fill
        FillLogical(dc, limit, std::min(x0, x1 + 1), y0, std::max(x0 + 1, x1), y0 + 1, pixel);
        return;
    }
    if (width == 1 && dx == 0) {
        FillLogical(dc, limit, x0, std::min(y0, y1 + 1), x0 + 1, std::max(y0 + 1, y1), pixel);
        return;
    }
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    int64_t majorStep = xMajor ? (dx > 0 ? 1 : -1) : (dy > 0 ? 1 : -1);
    int64_t minorDelta = xMajor ? dy : dx;
    int64_t majorStart = xMajor ? x0 : y0;
    int64_t origin = xMajor ? dc.origin.x : dc.origin.y;
    int64_t bandLow = (xMajor ? limit.left : limit.top) - origin - width;
    int64_t bandHigh = (xMajor ? limit.right : limit.bottom) - origin + width;
    // Steps i in [0, major) whose major coordinate majorStart + i * majorStep is in the band.
    int64_t first = 0;
    int64_t last = major;
    if (majorStep > 0) {
        first = std::max<int64_t>(first, bandLow - majorStart);
        last = std::min<int64_t>(last, bandHigh - majorStart);
    } else {
        first = std::max<int64_t>(first, majorStart - bandHigh);
        last = std::min<int64_t>(last, majorStart - bandLow);
    }
    for (int64_t i = first; i < last; ++i) {
        // The minor offset rounded to the nearest pixel, halves away from the start.
        // 128 bits: a far-away start point makes i * delta exceed 64 bits.
        __int128 num = static_cast<__int128>(2 * i) * std::llabs(minorDelta) + major;
        int64_t offset = static_cast<int64_t>(num / (2 * major));
        if (minorDelta < 0)
            offset = -offset;
        int64_t m = majorStart + i * majorStep;
        int64_t x = xMajor ? m : x0 + offset;
        int64_t y = xMajor ? y0 + offset : m;
        PenDot(dc, limit, x, y, width, pixel);
    }
}

}  // namespace
}  // namespace qv::gdi

using namespace qv::gdi;

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
    auto dc = GetDc(handle);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->position;
    dc->position = {x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    auto dc = GetDc(handle);
    if (!dc)
        return FALSE;
    DrawLine(*dc, *dc->pen, dc->position.x, dc->position.y, x, y);
    dc->position = {x, y};
    return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    auto dc = GetDc(handle);
    if (!dc || !rect)
        return 0;
    // A system colour index + 1 in place of a brush (as class brushes are often given) fills
    // with that colour; real handles are far above these values.
    auto value = reinterpret_cast<uintptr_t>(brushHandle);
    if (value >= 1 && value <= 32) {
        FillLogical(*dc, DrawableRect(*dc), rect->left, rect->top, rect->right, rect->bottom,
                    qv::PixelFromColor(GetSysColor(static_cast<int>(value - 1))));
        return 1;
    }
    auto brush = GetObject(brushHandle);
    if (!brush || brush->type != ObjectType::Brush)
        return 0;
    if (!brush->null)
        FillLogical(*dc, DrawableRect(*dc), rect->left, rect->top, rect->right, rect->bottom,
                    qv::PixelFromColor(brush->color));
    return 1;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    auto dc = GetDc(handle);
    if (!dc)
        return FALSE;
    int64_t l = std::min(left, right), r = std::max(left, right);
    int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    RECT limit = DrawableRect(*dc);
    const GdiObject& pen = *dc->pen;
    const GdiObject& brush = *dc->brush;
    if (pen.null) {
        // Without an outline the filled area is one pixel smaller each way, as on the device.
        if (!brush.null)
            FillLogical(*dc, limit, l, t, r - 1, b - 1, qv::PixelFromColor(brush.color));
        return TRUE;
    }
    int64_t w = pen.penWidth;
    if (!brush.null)
        FillLogical(*dc, limit, l + w, t + w, r - w, b - w, qv::PixelFromColor(brush.color));
    // The outline lies inside left..right-1 x top..bottom-1.
    uint32_t pixel = qv::PixelFromColor(pen.color);
    FillLogical(*dc, limit, l, t, r, std::min(t + w, b), pixel);
    FillLogical(*dc, limit, l, std::max(b - w, t), r, b, pixel);
    FillLogical(*dc, limit, l, t, std::min(l + w, r), b, pixel);
    FillLogical(*dc, limit, std::max(r - w, l), t, r, b, pixel);
    return TRUE;
}

BOOL BitBlt(HDC dstHandle, int x, int y, int cx, int cy, HDC srcHandle, int sx, int sy, DWORD rop) {
    auto dst = GetDc(dstHandle);
    if (!dst)
        return FALSE;
    RECT limit = DrawableRect(*dst);
    if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY) {
        uint32_t pixel = rop == BLACKNESS ? 0 : 0x00FFFFFF;
        if (rop == PATCOPY) {
            if (dst->brush->null)
                return TRUE;
            pixel = qv::PixelFromColor(dst->brush->color);
        }
        FillLogical(*dst, limit, x, y, int64_t{x} + std::max(cx, 0), int64_t{y} + std::max(cy, 0),
                    pixel);
        return TRUE;
    }
    if (rop != SRCCOPY)
        return FALSE;
    auto src = GetDc(srcHandle);
    if (!src)
        return FALSE;
    if (cx <= 0 || cy <= 0 || !dst->surface || !src->surface)
        return TRUE;
    // Work in destination surface coordinates, then cut by the source surface's bounds.
    int64_t dl = int64_t{x} + dst->origin.x, dt = int64_t{y} + dst->origin.y;
    int64_t shiftX = int64_t{sx} + src->origin.x - dl;  // source = destination + shift
    int64_t shiftY = int64_t{sy} + src->origin.y - dt;
    int64_t l = std::max<int64_t>(dl, limit.left);
    int64_t t = std::max<int64_t>(dt, limit.top);
    int64_t r = std::min<int64_t>(dl + cx, limit.right);
    int64_t b = std::min<int64_t>(dt + cy, limit.bottom);
    const qv::Surface& from = *src->surface;
    l = std::max<int64_t>(l, -shiftX);
    t = std::max<int64_t>(t, -shiftY);
    r = std::min<int64_t>(r, from.width - shiftX);
    b = std::min<int64_t>(b, from.height - shiftY);
    if (r <= l || b <= t)
        return TRUE;
    qv::Surface& to = *dst->surface;
    if (&from == &to) {  // overlapping copy within one surface: take the source first
        qv::Surface copy(static_cast<int>(r - l), static_cast<int>(b - t), 0, from.scale);
        qv::CopyDeviceRect(copy, 0, 0, from, l + shiftX, t + shiftY, r - l, b - t);
        qv::CopyDeviceRect(to, l, t, copy, 0, 0, r - l, b - t);
    } else {
        qv::CopyDeviceRect(to, l, t, from, l + shiftX, t + shiftY, r - l, b - t);
    }
    return TRUE;
}
