// Pixel surfaces and the device contexts that draw into them: the meeting point of the window
// code (which owns a surface per window and decides what may be painted) and the drawing code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace qv {

// A 32-bit surface: one 0x00RRGGBB value per pixel, row-major, `width` pixels per row.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Surface() = default;
    Surface(int w, int h, uint32_t fill = 0x00FFFFFF) { Resize(w, h, fill); }
    // Resizes to w x h, every pixel `fill` (old content is not kept).
    void Resize(int w, int h, uint32_t fill = 0x00FFFFFF);
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Creates a device context that draws into `surface`: the context's point (0, 0) is the
// surface's pixel `origin`, and nothing is drawn outside `clip` (surface coordinates, also cut
// to the surface). The context shares ownership of the surface. Released with
// DestroySurfaceDC; NULL on failure. A fresh context has the device's defaults (default font,
// black 1-pixel pen, white brush, black text on white, opaque background mode).
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip);
void DestroySurfaceDC(HDC dc);

// Writes the surface as an 8-bit RGB PNG file at a host path. False on failure.
bool SavePng(const Surface& surface, const std::string& hostPath);
// Reads a PNG written by SavePng (for golden-image tests). False on failure.
bool LoadPng(const std::string& hostPath, Surface& surface);

// COLORREF (0x00BBGGRR) to and from the surface's 0x00RRGGBB.
inline uint32_t PixelFromColor(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace qv
