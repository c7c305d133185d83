// The state behind an HDC: where it draws (a window's surface at an origin, or a memory
// context's selected bitmap), its clip rectangle, the selected objects and the text state.
// A context is used by one thread at a time, the thread that draws with it.
#pragma once

#include <memory>

#include "gdi/objects.h"
#include "gdi/surface.h"

namespace qv::gdi {

struct DeviceContext {
    bool memory = false;
    std::shared_ptr<Surface> surface;  // null: nothing to draw into (a memory context's 1 x 1)
    POINT origin{0, 0};                // surface pixel of the context's (0, 0)
    RECT clip{0, 0, 0, 0};             // surface coordinates
    std::shared_ptr<GdiObject> pen;
    std::shared_ptr<GdiObject> brush;
    std::shared_ptr<GdiObject> font;
    std::shared_ptr<GdiObject> bitmap;  // memory contexts only
    COLORREF bkColor = 0x00FFFFFF;
    COLORREF textColor = 0;
    int bkMode = OPAQUE;
    POINT position{0, 0};
};

// The context a handle names, or null.
std::shared_ptr<DeviceContext> GetDc(HDC dc);

// The rectangle a context may draw into, in surface coordinates: its clip cut to the
// surface's current size. Empty when there is no surface.
RECT DrawableRect(const DeviceContext& dc);

}  // namespace qv::gdi
