// Checks of a screen drawn at N host pixels per device pixel: whether the device pixels of an
// area are flat N x N blocks (as fills and bitmaps draw them) or carry detail inside their
// blocks (as text drawn at the host's resolution does).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/surface.h"

namespace qv::testing {

// The device pixels of `area` (device coordinates, cut to the surface) whose block of host
// pixels is not all one colour.
inline int MixedBlocks(const Surface& s, RECT area) {
    const int k = s.scale;
    int mixed = 0;
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, s.height); ++y)
        for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, s.width); ++x) {
            const uint32_t first = s.HostAt(x * k, y * k);
            bool flat = true;
            for (int dy = 0; dy < k && flat; ++dy)
                for (int dx = 0; dx < k && flat; ++dx)
                    flat = s.HostAt(x * k + dx, y * k + dy) == first;
            mixed += flat ? 0 : 1;
        }
    return mixed;
}

// A surface of `scale` holding host pixels captured from a window `scale` times the screen.
inline Surface FromHostPixels(const std::vector<uint32_t>& pixels, int width, int height,
                              int scale) {
    Surface s(width / scale, height / scale, 0, scale);
    if (pixels.size() == s.pixels.size())
        s.pixels = pixels;
    return s;
}

}  // namespace qv::testing
