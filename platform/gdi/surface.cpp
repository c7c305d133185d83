// The surface's own storage.
#include "gdi/surface.h"

namespace qv {

void Surface::Resize(int w, int h, uint32_t fill) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    if (width == 0 || height == 0)
        width = height = 0;
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

}  // namespace qv
