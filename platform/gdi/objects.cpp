// The object table, stock objects and the calls that create and delete objects.
#include "gdi/objects.h"

#include <iterator>
#include <mutex>

#include "kernel/handle_table.h"

namespace qv::gdi {
namespace {

// Made at first use and never deleted, so no destructor tears the table down at exit while other
// code may still hold handles.
HandleTable<GdiObject>& Table() {
    static HandleTable<GdiObject>* table = new HandleTable<GdiObject>(HandleKind::GdiObject);
    return *table;
}

HGDIOBJ ToHandle(uintptr_t value) {
    return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<GdiObject> MakeBrush(COLORREF color, bool null) {
    auto object = std::make_shared<GdiObject>();
    object->type = ObjectType::Brush;
    // Only the low 24 bits, the colour itself, are kept: 0x02FF0000 is stored as 0x00FF0000.
    object->color = color & 0x00FFFFFF;
    object->null = null;
    return object;
}

// The style only decides whether the pen draws at all; it isn't stored, so anything but PS_NULL
// draws as a solid pen. Width 0 or below becomes 1, and 100 becomes 64.
std::shared_ptr<GdiObject> MakePen(int style, int width, COLORREF color) {
    auto object = std::make_shared<GdiObject>();
    object->type = ObjectType::Pen;
    object->color = color & 0x00FFFFFF;
    object->null = style == PS_NULL;
    // Wider pens are rare on the device; a bound keeps a silly width from costing seconds.
    object->penWidth = width < 1 ? 1 : (width > 64 ? 64 : width);
    return object;
}

// The face is resolved here, once, so drawing uses the instance without another lookup. The
// description is stored beside it exactly as given.
std::shared_ptr<GdiObject> MakeFont(const LOGFONTW& logfont) {
    auto object = std::make_shared<GdiObject>();
    object->type = ObjectType::Font;
    object->logfont = logfont;
    object->font = AcquireFont(logfont);
    return object;
}

LOGFONTW DeviceFontDescription() {
    LOGFONTW logfont{};
    logfont.lfHeight = -12;
    logfont.lfCharSet = GB2312_CHARSET;
    const char16_t face[] = u"宋体";
    // Copies the two characters without their terminator; the zeroed logfont supplies it.
    for (size_t i = 0; i + 1 < sizeof face / sizeof face[0]; ++i)
        logfont.lfFaceName[i] = face[i];
    return logfont;
}

// Stock objects by GetStockObject index, plus the default bitmap; made once, never freed.
struct StockObjects {
    HGDIOBJ byIndex[18] = {};
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ font = nullptr;
};

// The handle is known only after Add, so it is written back into the object afterwards; that is
// why Add gets a copy of the pointer and not a move.
HGDIOBJ AddToTable(std::shared_ptr<GdiObject> object) {
    HGDIOBJ handle = ToHandle(Table().Add(object));
    object->handle = handle;
    return handle;
}

// The stock mark is set before the object has a handle, so DeleteObject can't find it unmarked.
HGDIOBJ AddStock(std::shared_ptr<GdiObject> object) {
    object->stock = true;
    return AddToTable(std::move(object));
}

// The static initialiser runs once, even when several threads arrive together. It must add through
// AddStock and never through AddObject, which calls Stock() and would re-enter this unfinished
// initialisation.
const StockObjects& Stock() {
    static const StockObjects* stock = [] {
        auto* s = new StockObjects;
        s->byIndex[WHITE_BRUSH] = AddStock(MakeBrush(RGB(255, 255, 255), false));
        s->byIndex[LTGRAY_BRUSH] = AddStock(MakeBrush(RGB(0xC0, 0xC0, 0xC0), false));
        s->byIndex[GRAY_BRUSH] = AddStock(MakeBrush(RGB(0x80, 0x80, 0x80), false));
        s->byIndex[DKGRAY_BRUSH] = AddStock(MakeBrush(RGB(0x40, 0x40, 0x40), false));
        s->byIndex[BLACK_BRUSH] = AddStock(MakeBrush(RGB(0, 0, 0), false));
        s->byIndex[NULL_BRUSH] = AddStock(MakeBrush(0, true));
        s->byIndex[WHITE_PEN] = AddStock(MakePen(PS_SOLID, 1, RGB(255, 255, 255)));
        s->byIndex[BLACK_PEN] = AddStock(MakePen(PS_SOLID, 1, RGB(0, 0, 0)));
        s->byIndex[NULL_PEN] = AddStock(MakePen(PS_NULL, 1, 0));
        s->font = AddStock(MakeFont(DeviceFontDescription()));
        // Both indices share one font object, so they give the same handle as DefaultFontHandle.
        s->byIndex[SYSTEM_FONT] = s->font;
        s->byIndex[DEFAULT_GUI_FONT] = s->font;
        auto bitmap = std::make_shared<GdiObject>();
        bitmap->type = ObjectType::Bitmap;
        // The surface stays null here, so code that draws must check for it.
        s->bitmap = AddStock(std::move(bitmap));
        return s;
    }();
    return *stock;
}

}  // namespace

// The returned shared pointer keeps the object alive for the caller even if the handle is deleted
// meanwhile.
std::shared_ptr<GdiObject> GetObject(HGDIOBJ handle) {
    Stock();  // so that the stock handles are the first ones of the table
    return Table().Get(reinterpret_cast<uintptr_t>(handle));
}

HGDIOBJ AddObject(std::shared_ptr<GdiObject> object) {
    Stock();
    return AddToTable(std::move(object));
}

HGDIOBJ DefaultBitmapHandle() {
    return Stock().bitmap;
}
HGDIOBJ DefaultFontHandle() {
    return Stock().font;
}

}  // namespace qv::gdi

using namespace qv::gdi;

HGDIOBJ GetStockObject(int index) {
    // Valid indices are 0 to 17; one that Stock() leaves unfilled passes this check and still
    // gives null.
    if (index < 0 || index >= static_cast<int>(std::size(Stock().byIndex)))
        return nullptr;
    return Stock().byIndex[index];
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(AddObject(MakeBrush(color, false)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    return static_cast<HPEN>(AddObject(MakePen(style, width, color)));
}

HFONT CreateFontIndirectW(const LOGFONTW* logfont) {
    if (!logfont)
        return nullptr;
    return static_cast<HFONT>(AddObject(MakeFont(*logfont)));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    // A bound on the pixel count keeps a bad size from exhausting memory; the device's own
    // bitmaps are screen-sized.
    constexpr long long kMaxPixels = 16ll * 1024 * 1024;
    if (width < 0 || height < 0 || width > 16384 || height > 16384)
        return nullptr;
    // Sides within the limit can still be too large together: 16384 x 1024 is exactly the bound
    // and passes, 16384 x 1025 is refused.
    if (static_cast<long long>(width) * height > kMaxPixels)
        return nullptr;
    // One zero side collapses both, so 0 x 50 gives a 1 x 1 bitmap, not 1 x 50.
    if (width == 0 || height == 0)
        width = height = 1;
    auto object = std::make_shared<GdiObject>();
    object->type = ObjectType::Bitmap;
    object->surface = qv::NewDeviceSurface(width, height, 0);
    return static_cast<HBITMAP>(AddObject(std::move(object)));
}

// Deleting a stock object reports success but leaves it in the table, so its handle stays valid
// for everyone sharing it.
BOOL DeleteObject(HGDIOBJ handle) {
    std::shared_ptr<GdiObject> object = GetObject(handle);
    if (!object)
        return FALSE;
    if (object->stock)
        return TRUE;
    // A context that still has the object selected keeps its own reference to it.
    return Table().Remove(reinterpret_cast<uintptr_t>(handle)) ? TRUE : FALSE;
}
