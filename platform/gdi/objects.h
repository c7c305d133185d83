// The drawing objects behind HGDIOBJ handles: brushes, pens, fonts and bitmaps, kept in one
// handle table. Objects are shared: a device context holds its selected objects by shared
// pointer, so deleting a handle never frees what a context still draws with.
#pragma once

#include <atomic>
#include <memory>

#include "gdi/font_cache.h"
#include "gdi/surface.h"
#include "platform/gdi.h"

namespace qv::gdi {

enum class ObjectType { Brush, Pen, Font, Bitmap };

struct GdiObject {
    ObjectType type = ObjectType::Brush;
    bool stock = false;
    HGDIOBJ handle = nullptr;  // set once when added; stale after DeleteObject
    // Brushes and pens.
    COLORREF color = 0;
    bool null = false;  // NULL_BRUSH, or a PS_NULL pen
    int penWidth = 1;
    // Fonts: the description as given and the resolved face at its size.
    LOGFONTW logfont{};
    std::shared_ptr<FontInstance> font;
    // Bitmaps: their pixels, and whether a memory context has them selected (a bitmap can be
    // selected into one context at a time). A stock bitmap has no pixels.
    std::shared_ptr<Surface> surface;
    std::atomic<bool> selected{false};
};

// The object a handle names, or null.
std::shared_ptr<GdiObject> GetObject(HGDIOBJ handle);
// Adds a new object to the table and returns its handle (NULL when the table is full).
HGDIOBJ AddObject(std::shared_ptr<GdiObject> object);

// The handle and object of the memory contexts' initial 1 x 1 bitmap.
HGDIOBJ DefaultBitmapHandle();
// The device's default font (the Song face at 12 pixels) as a stock object.
HGDIOBJ DefaultFontHandle();

}  // namespace qv::gdi
