// Pixel-level helpers shared by the drawing calls. Coordinates are logical (the context's own)
// as 64-bit values so that no input can overflow; everything is cut to `limit`, a rectangle in
// surface coordinates within the surface (normally DrawableRect).
#pragma once

#include <cstdint>

#include "gdi/device_context.h"

namespace qv::gdi {

// Fills left..right-1 x top..bottom-1 (logical) with a 0x00RRGGBB pixel.
void FillLogical(DeviceContext& dc, const RECT& limit, int64_t left, int64_t top, int64_t right,
                 int64_t bottom, uint32_t pixel);

// Intersects two rectangles; the result may be empty (right <= left or bottom <= top).
RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& r);

}  // namespace qv::gdi
