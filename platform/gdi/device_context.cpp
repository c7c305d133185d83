// Device contexts: window contexts over a surface, memory contexts over a selected bitmap,
// object selection and the text and background state.
#include "gdi/device_context.h"

#include <algorithm>

#include "kernel/handle_table.h"

namespace qv::gdi {
namespace {

// Keeps contexts as shared records in one handle table, which is never freed and so outlasts other
// statics. Window contexts are made over a given surface, while memory contexts draw into
// whichever bitmap is selected; each kind has its own destroy call, which refuses the other.
// Drawing state is read and changed by looking the handle up first, and an unknown handle yields
// null, zero or CLR_INVALID. A non-stock bitmap's selected flag, shared by all contexts, limits it
// to one at a time.
HandleTable<DeviceContext>& Table() {
    static HandleTable<DeviceContext>* table =
        new HandleTable<DeviceContext>(HandleKind::DeviceContext);
    return *table;
}

void SetDefaults(DeviceContext& dc) {
    dc.pen = GetObject(GetStockObject(BLACK_PEN));
    dc.brush = GetObject(GetStockObject(WHITE_BRUSH));
    dc.font = GetObject(DefaultFontHandle());
}

HDC AddDc(std::shared_ptr<DeviceContext> dc) {
    return reinterpret_cast<HDC>(Table().Add(std::move(dc)));
}

// Points a memory context at its bitmap's pixels, the whole bitmap being drawable.
void TargetBitmap(DeviceContext& dc) {
    dc.surface = dc.bitmap ? dc.bitmap->surface : nullptr;
    dc.origin = {0, 0};
    // A bitmap without a surface gets an empty clip, so nothing of the previous bitmap's size
    // carries over.
    dc.clip = dc.surface ? RECT{0, 0, dc.surface->width, dc.surface->height} : RECT{0, 0, 0, 0};
}

}  // namespace

// The caller shares ownership, so the record outlives removal of its handle for as long as the
// pointer is held.
std::shared_ptr<DeviceContext> GetDc(HDC dc) {
    return Table().Get(reinterpret_cast<uintptr_t>(dc));
}

RECT DrawableRect(const DeviceContext& dc) {
    if (!dc.surface)
        return {0, 0, 0, 0};
    RECT r;
    r.left = std::max<LONG>(dc.clip.left, 0);
    r.top = std::max<LONG>(dc.clip.top, 0);
    r.right = std::min<LONG>(dc.clip.right, dc.surface->width);
    r.bottom = std::min<LONG>(dc.clip.bottom, dc.surface->height);
    // A clip wholly outside the surface would come out inverted: left 250 and right 300 on a width
    // of 240 give right 240, which is raised to 250 so that the width is zero and not negative.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

}  // namespace qv::gdi

using namespace qv::gdi;

namespace qv {

// The clip is stored as given, even if larger than the surface; DrawableRect cuts it at each use,
// so it follows a change in the surface's size.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip) {
    if (!surface)
        return nullptr;
    auto dc = std::make_shared<DeviceContext>();
    dc->surface = std::move(surface);
    dc->origin = origin;
    dc->clip = clip;
    SetDefaults(*dc);
    return AddDc(std::move(dc));
}

void DestroySurfaceDC(HDC handle) {
    std::shared_ptr<DeviceContext> dc = GetDc(handle);
    // Memory contexts must go through DeleteDC, which also releases their bitmap; removed here,
    // the bitmap would stay marked as selected.
    if (!dc || dc->memory)
        return;
    Table().Remove(reinterpret_cast<uintptr_t>(handle));
}

}  // namespace qv

// The argument is ignored: the new context is the same whatever it is asked to match.
HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_shared<DeviceContext>();
    dc->memory = true;
    dc->bitmap = GetObject(DefaultBitmapHandle());
    TargetBitmap(*dc);
    SetDefaults(*dc);
    return AddDc(std::move(dc));
}

BOOL DeleteDC(HDC handle) {
    std::shared_ptr<DeviceContext> dc = GetDc(handle);
    if (!dc || !dc->memory)
        return FALSE;
    // If the handle has already been removed, stop before touching the flag, since the bitmap may
    // by now be selected in another context.
    if (!Table().Remove(reinterpret_cast<uintptr_t>(handle)))
        return FALSE;
    if (dc->bitmap && !dc->bitmap->stock)
        dc->bitmap->selected = false;
    return TRUE;
}

// Every refusal comes before the slot is changed, so a failed call leaves the context as it was.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
    std::shared_ptr<DeviceContext> dc = GetDc(handle);
    std::shared_ptr<GdiObject> object = GetObject(objectHandle);
    if (!dc || !object)
        return nullptr;
    std::shared_ptr<GdiObject>* slot = nullptr;
    switch (object->type) {
        case ObjectType::Brush:
            slot = &dc->brush;
            break;
        case ObjectType::Pen:
            slot = &dc->pen;
            break;
        case ObjectType::Font:
            slot = &dc->font;
            break;
        case ObjectType::Bitmap:
            slot = &dc->bitmap;
            break;
    }
    if (object->type == ObjectType::Bitmap) {
        if (!dc->memory)
            return nullptr;
        // Must precede the exchange below: this bitmap's flag is already set by this very context
        // and would be taken for another's.
        if (object == dc->bitmap)
            return objectHandle;
        // Testing and setting in one atomic step means that of two threads selecting the same
        // bitmap, only one succeeds. Stock bitmaps skip this and can be in several contexts.
        if (!object->stock && object->selected.exchange(true))
            return nullptr;  // in another DC
    }
    std::shared_ptr<GdiObject> previous = std::move(*slot);
    *slot = std::move(object);
    if ((*slot)->type == ObjectType::Bitmap) {
        // Frees the outgoing bitmap for selection elsewhere.
        if (previous && !previous->stock)
            previous->selected = false;
        TargetBitmap(*dc);
    }
    // A deleted object's handle is stale: selecting it back fails, as it should.
    return previous ? previous->handle : nullptr;
}

int GetDeviceCaps(HDC handle, int index) {
    if (!GetDc(handle))
        return 0;
    // The answers are fixed and do not depend on the context, so a memory context reports 240 x
    // 320 whatever its bitmap's size.
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return 96;
        case HORZRES:
            return 240;
        case VERTRES:
            return 320;
        case BITSPIXEL:
            return 32;
        default:
            return 0;
    }
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    auto dc = GetDc(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->bkColor;
    // Dropping the top byte turns 0xFF102030 into 0x00102030, and keeps a stored colour from ever
    // equalling CLR_INVALID, which callers take as failure.
    dc->bkColor = color & 0x00FFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC handle) {
    auto dc = GetDc(handle);
    return dc ? dc->bkColor : CLR_INVALID;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    auto dc = GetDc(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->textColor;
    dc->textColor = color & 0x00FFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC handle) {
    auto dc = GetDc(handle);
    return dc ? dc->textColor : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
    auto dc = GetDc(handle);
    // Neither mode is 0, so a return of 0 can only mean failure; an unknown mode leaves the
    // current one in place.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int GetBkMode(HDC handle) {
    auto dc = GetDc(handle);
    return dc ? dc->bkMode : 0;
}
