// Pixel surfaces and the device contexts that draw into them: the meeting point of the window
// code (which owns a surface per window and decides what may be painted) and the drawing code.
//
// A surface has the device's size (`width` x `height` device pixels, the size the program
// sees in every coordinate, clip and bound) and stores each device pixel as `scale` x `scale`
// host pixels, so that the desktop window shows the device's screen at its own resolution.
// Fills, lines and images draw whole blocks; text draws at the host resolution. The device
// scale is the layer's alone: nothing above the layer knows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace qv {

constexpr int kMaxDeviceScale = 8;

// A 32-bit surface: one 0x00RRGGBB value per host pixel, row-major, `width * scale` host
// pixels per row and `height * scale` rows.
struct Surface {
    int width = 0;  // device pixels
    int height = 0;
    int scale = 1;  // host pixels per device pixel, each way
    std::vector<uint32_t> pixels;

    Surface() = default;
    Surface(int w, int h, uint32_t fill = 0x00FFFFFF, int hostScale = 1) {
        Resize(w, h, fill, hostScale);
    }
    // Resizes to w x h device pixels at `hostScale`, every pixel `fill` (old content is not
    // kept).
    void Resize(int w, int h, uint32_t fill = 0x00FFFFFF, int hostScale = 1);
    // Host pixels per row and rows.
    int HostWidth() const { return width * scale; }
    int HostHeight() const { return height * scale; }
    // The device pixel (x, y): the top-left host pixel of its block.
    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * scale * HostWidth() +
                      static_cast<size_t>(x) * scale];
    }
    uint32_t HostAt(int x, int y) const { return pixels[static_cast<size_t>(y) * HostWidth() + x]; }
    // Fills the device rectangle left..right-1 x top..bottom-1, cut to the surface.
    void FillDevice(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t pixel);
    // Resamples the content to `hostScale` (nearest pixel, keeping device pixels' blocks
    // whole), keeping the device size.
    void Rescale(int hostScale);
};

// Copies a device rectangle `cx` x `cy` from `from` at (sx, sy) to `to` at (dx, dy), both in
// device pixels and already cut to both surfaces. Surfaces of different scales are sampled
// nearest.
void CopyDeviceRect(Surface& to, int64_t dx, int64_t dy, const Surface& from, int64_t sx,
                    int64_t sy, int64_t cx, int64_t cy);

// The scale of the device's screen on the host (1 to kMaxDeviceScale; 1 until set).
int DeviceScale();
// The scale a device surface of w x h pixels gets: the device scale, lowered for a surface so
// big that its host pixels would pass a bound (at least 1).
int SurfaceScaleFor(int width, int height);
// A surface the window system or a bitmap draws into, at SurfaceScaleFor. It is resampled
// when the device scale changes, as long as it lives.
std::shared_ptr<Surface> NewDeviceSurface(int width, int height, uint32_t fill = 0x00FFFFFF);
// Sets the device scale and resamples every device surface to it, and drops the glyphs drawn
// at the old scale. The caller makes sure that no other thread draws meanwhile (the window
// system calls it with its lock held, on the thread that takes the host's input). A scale out
// of range is brought into it.
void SetDeviceScale(int scale);

// Creates a device context that draws into `surface`: the context's point (0, 0) is the
// surface's pixel `origin`, and nothing is drawn outside `clip` (surface coordinates, also cut
// to the surface). The context shares ownership of the surface. Released with
// DestroySurfaceDC; NULL on failure. A fresh context has the device's defaults (default font,
// black 1-pixel pen, white brush, black text on white, opaque background mode).
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip);
void DestroySurfaceDC(HDC dc);

// Writes the surface's host pixels as an 8-bit RGB PNG file at a host path. False on failure.
bool SavePng(const Surface& surface, const std::string& hostPath);
// Reads a PNG (for golden-image tests) as a surface of scale 1. False on failure.
bool LoadPng(const std::string& hostPath, Surface& surface);

// COLORREF (0x00BBGGRR) to and from the surface's 0x00RRGGBB.
inline uint32_t PixelFromColor(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace qv
