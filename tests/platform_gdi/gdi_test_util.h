// Helpers for drawing tests: a window-like context over a fresh surface, and pixel dumps that
// make a failed comparison readable.
#pragma once

#include <memory>
#include <string>

#include "gdi/surface.h"
#include "platform.h"

namespace qv::test {

// A context over a white w x h surface, origin (0, 0), clipped to the whole surface.
struct Canvas {
    std::shared_ptr<Surface> surface;
    HDC dc = nullptr;
    Canvas(int w, int h, POINT origin = {0, 0}, RECT clip = {0, 0, 1 << 20, 1 << 20})
        : surface(std::make_shared<Surface>(w, h, 0x00FFFFFF)),
          dc(CreateSurfaceDC(surface, origin, clip)) {}
    ~Canvas() { DestroySurfaceDC(dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    uint32_t At(int x, int y) const { return surface->At(x, y); }
    // The surface as rows of characters: '.' for white, '#' for black, '+' for anything else.
    std::string Picture() const {
        std::string out;
        for (int y = 0; y < surface->height; ++y) {
            for (int x = 0; x < surface->width; ++x) {
                uint32_t p = At(x, y);
                out += p == 0x00FFFFFF ? '.' : (p == 0 ? '#' : '+');
            }
            out += '\n';
        }
        return out;
    }
};

}  // namespace qv::test
