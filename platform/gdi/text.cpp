// Text drawing and measuring over the font cache.
#include <algorithm>
#include <vector>

#include "gdi/raster.h"

namespace qv::gdi {
namespace {

// Mixes each 8-bit channel separately. Adding 127 rounds to nearest: 200 under 100 at alpha 64
// gives (38200 + 6400 + 127) / 255 = 175, where plain division would give 174.
uint32_t Blend(uint32_t dst, uint32_t color, unsigned alpha) {
    if (alpha >= 255)
        return color;
    unsigned inverse = 255 - alpha;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        unsigned d = (dst >> shift) & 0xFF;
        unsigned c = (color >> shift) & 0xFF;
        out |= ((d * inverse + c * alpha + 127) / 255) << shift;
    }
    return out;
}

// Draws one glyph with its pen position at (penX, baseline) in host pixels; `limit` is in host
// pixels too.
void DrawGlyph(Surface& surface, const RECT& limit, const Glyph& glyph, int64_t penX,
               int64_t baseline, uint32_t color) {
    // glyph.top counts upwards from the baseline, while surface rows grow downwards. The glyph's
    // box is then cut to `limit`; if nothing is left, the loops don't run.
    int64_t left = penX + glyph.left;
    int64_t top = baseline - glyph.top;
    int64_t x0 = std::max<int64_t>(left, limit.left);
    int64_t x1 = std::min<int64_t>(left + glyph.width, limit.right);
    int64_t y0 = std::max<int64_t>(top, limit.top);
    int64_t y1 = std::min<int64_t>(top + glyph.rows, limit.bottom);
    const int64_t stride = surface.HostWidth();
    for (int64_t y = y0; y < y1; ++y) {
        // The row is counted from the uncut `top`, and the column below from the uncut `left`, so
        // a partly clipped glyph still shows the right part of its coverage.
        const uint8_t* in = glyph.coverage.data() + (y - top) * glyph.width;
        uint32_t* out = surface.pixels.data() + y * stride;
        for (int64_t x = x0; x < x1; ++x) {
            unsigned alpha = in[x - left];
            if (alpha)
                out[x] = Blend(out[x], color, alpha);
        }
    }
}

// The code point that starts at text[i], and how many units it takes (a valid surrogate pair
// is one code point; a lone surrogate stands for itself).
char32_t CodePointAt(const WCHAR* text, size_t count, size_t i, size_t& units) {
    char32_t unit = text[i];
    // The bound on i + 1 comes before the read, so a high surrogate in the last unit is taken
    // alone. The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
        units = 2;
        return 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    units = 1;
    return unit;
}

// Draws the glyphs of a surface whose pixels are `scale` x `scale` host pixels: each glyph
// comes from the font's outlines at `scale` times its size and stands where the device font's
// advances put it, so the text measures exactly as on the device. Call with FontLock() held.
void DrawScaledGlyphs(Surface& surface, const RECT& deviceLimit, FontInstance& font, int scale,
                      const WCHAR* text, size_t count, const INT* dx, int64_t penX,
                      int64_t baseline, uint32_t color) {
    FontInstance& scaled = ScaledFont(font, scale);
    const RECT limit{deviceLimit.left * scale, deviceLimit.top * scale, deviceLimit.right * scale,
                     deviceLimit.bottom * scale};
    for (size_t i = 0; i < count;) {
        size_t units = 1;
        const char32_t codePoint = CodePointAt(text, count, i, units);
        int64_t advance = 0;
        // `dx` has an entry per UTF-16 unit, so a pair moves the pen by the sum of both. Without
        // `dx` the device font's advance counts once, on the first unit.
        for (size_t u = 0; u < units; ++u)
            advance += dx ? dx[i + u] : (u == 0 ? font.GlyphFor(codePoint).advance : 0);
        // The pen stays in device pixels and is multiplied only here, so scaled advances can't add
        // up rounding errors. Glyphs starting at or past the right edge are skipped.
        if (penX < deviceLimit.right)
            DrawGlyph(surface, limit, scaled.GlyphFor(codePoint), penX * scale, baseline * scale,
                      color);
        penX += advance;
        i += units;
    }
}

}  // namespace
}  // namespace qv::gdi

using namespace qv::gdi;

// Paints from back to front: the optional rectangle, the background behind the text, the glyphs,
// then underline and strikeout. A later step covers an earlier one, so the order matters.
BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
    auto dc = GetDc(handle);
    if (!dc || (count > 0 && !text))
        return FALSE;
    if (count > (1u << 24))
        return FALSE;  // more than any line could show; a bad count
    RECT limit = DrawableRect(*dc);
    if (rect) {
        int64_t ox = dc->origin.x, oy = dc->origin.y;
        // `rect` is moved into surface coordinates and clamped to `limit` while still 64-bit, so
        // the casts to LONG lose nothing. A rectangle wholly outside collapses to an empty box.
        RECT box{
            static_cast<LONG>(std::clamp<int64_t>(rect->left + ox, limit.left, limit.right)),
            static_cast<LONG>(std::clamp<int64_t>(rect->top + oy, limit.top, limit.bottom)),
            static_cast<LONG>(std::clamp<int64_t>(rect->right + ox, limit.left, limit.right)),
            static_cast<LONG>(std::clamp<int64_t>(rect->bottom + oy, limit.top, limit.bottom))};
        // Comes before the check for an empty text, so a call with count 0 can still fill a
        // rectangle. It uses the uncut logical `rect`, as FillLogical does its own cutting.
        if (options & ETO_OPAQUE)
            FillLogical(*dc, limit, rect->left, rect->top, rect->right, rect->bottom,
                        qv::PixelFromColor(dc->bkColor));
        // Narrows `limit` for everything that follows, including the text background and the
        // lines, but not the fill above.
        if (options & ETO_CLIPPED)
            limit = Intersect(limit, box);
    }
    // Having nothing to draw counts as success.
    if (count == 0 || !dc->surface || IsEmpty(limit))
        return TRUE;

    // This reference keeps the font object alive for the whole call, as `font` points into it. The
    // lock is held from measuring to the last glyph, which DrawScaledGlyphs requires.
    std::shared_ptr<GdiObject> fontObject = dc->font;
    FontInstance& font = *fontObject->font;
    std::lock_guard<std::mutex> lock(FontLock());
    // Measured in a pass of its own because the background must be filled to its full width before
    // the first glyph; filling as glyphs are drawn could wipe parts of earlier ones.
    int64_t width = 0;
    ForEachGlyph(font, text, count, [&](size_t i, const Glyph* glyph) {
        width += dx ? dx[i] : (glyph ? glyph->advance : 0);
    });
    int height = font.height();
    if (dc->bkMode == OPAQUE)
        FillLogical(*dc, limit, x, y, x + width, int64_t{y} + height,
                    qv::PixelFromColor(dc->bkColor));
    uint32_t color = qv::PixelFromColor(dc->textColor);
    // Glyphs are drawn in surface coordinates, so the origin is added here. The FillLogical calls
    // around this take plain logical x and y.
    int64_t penX = int64_t{x} + dc->origin.x;
    int64_t baseline = int64_t{y} + dc->origin.y + font.ascent;
    if (dc->surface->scale > 1) {
        DrawScaledGlyphs(*dc->surface, limit, font, dc->surface->scale, text, count, dx, penX,
                         baseline, color);
    } else {
        ForEachGlyph(font, text, count, [&](size_t i, const Glyph* glyph) {
            if (glyph && penX < limit.right)
                DrawGlyph(*dc->surface, limit, *glyph, penX, baseline, color);
            penX += dx ? dx[i] : (glyph ? glyph->advance : 0);
        });
    }
    const LOGFONTW& lf = fontObject->logfont;
    // About a sixteenth of the font size, rounded, and at least 1: size 12 gives 1, size 24 gives
    // 2.
    int thickness = std::max(1, (font.pixelSize + 8) / 16);
    if (lf.lfUnderline) {
        // Centred in the descent: with descent 5 and thickness 1 the line starts 2 pixels below
        // the baseline. The inner max keeps it from rising above the baseline when the descent is
        // thinner than the line.
        int64_t top = int64_t{y} + font.ascent + std::max(0, (font.descent - thickness) / 2);
        FillLogical(*dc, limit, x, top, x + width, top + thickness, color);
    }
    if (lf.lfStrikeOut) {
        // Three tenths of the font size above the baseline, rounded: size 12 gives (36 + 5) / 10 =
        // 4 pixels.
        int64_t top = int64_t{y} + font.ascent - (font.pixelSize * 3 + 5) / 10;
        FillLogical(*dc, limit, x, top, x + width, top + thickness, color);
    }
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    // Must be refused before the cast, which would turn a negative count into a huge unsigned one.
    if (count < 0)
        return FALSE;
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

// One pass yields all three results, each optional. With advances 5, 5, 5 and maxExtent 12, `fit`
// is 2, `partial` is 5, 10, 15 and the width is 15; the limit doesn't shorten the measuring.
// `partial` needs room for `count` entries.
BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, INT* fit,
                           INT* partial, SIZE* size) {
    auto dc = GetDc(handle);
    if (!dc || count < 0 || (count > 0 && !text) || count > (1 << 24))
        return FALSE;
    std::shared_ptr<GdiObject> fontObject = dc->font;
    FontInstance& font = *fontObject->font;
    std::lock_guard<std::mutex> lock(FontLock());
    int64_t width = 0;
    int fitting = 0;
    ForEachGlyph(font, text, static_cast<size_t>(count), [&](size_t i, const Glyph* glyph) {
        width += glyph ? glyph->advance : 0;
        // Advances are never negative, so the units that fit are a prefix.
        if (width <= maxExtent)
            fitting = static_cast<int>(i) + 1;
        if (partial)
            partial[i] = static_cast<INT>(std::min<int64_t>(width, INT32_MAX));
    });
    if (fit)
        *fit = fitting;
    if (size)
        *size = {static_cast<LONG>(std::min<int64_t>(width, INT32_MAX)), font.height()};
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
    // The extent of 0 has no effect, as no `fit` is asked for.
    return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* metrics) {
    auto dc = GetDc(handle);
    if (!dc || !metrics)
        return FALSE;
    std::shared_ptr<GdiObject> fontObject = dc->font;
    const FontInstance& font = *fontObject->font;
    const LOGFONTW& lf = fontObject->logfont;
    // Built in a local record and copied at the end, so the caller's record is untouched on
    // failure.
    TEXTMETRICW tm{};
    tm.tmHeight = font.height();
    tm.tmAscent = font.ascent;
    tm.tmDescent = font.descent;
    // The part of the line height beyond the font size: height 15 at size 12 gives 3.
    tm.tmInternalLeading = std::max(0, font.height() - font.pixelSize);
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = font.aveCharWidth;
    tm.tmMaxCharWidth = font.maxCharWidth;
    tm.tmWeight = font.weight;
    tm.tmOverhang = 0;  // synthetic bold is in the advances already
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFF;
    tm.tmDefaultChar = 0x20;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font.italic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily = 0;
    tm.tmCharSet = lf.lfCharSet;
    *metrics = tm;
    return TRUE;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
    if (!rect || (count != 0 && !text))
        return 0;
    // A negative count means the text ends at a zero unit. The search stops at 1 << 24, the
    // largest count that measuring and drawing accept.
    if (count < 0) {
        count = 0;
        while (count < (1 << 24) && text[count] != 0)
            ++count;
    }
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, text, count, &size))
        return 0;
    // Measuring only: the right and bottom edges move to fit the text from the given top left
    // corner, and nothing is drawn.
    if (format & DT_CALCRECT) {
        rect->right =
            static_cast<LONG>(std::min<int64_t>(int64_t{rect->left} + size.cx, INT32_MAX));
        rect->bottom =
            static_cast<LONG>(std::min<int64_t>(int64_t{rect->top} + size.cy, INT32_MAX));
        return size.cy;
    }
    int64_t x = rect->left;
    // Centring wins if both flags are set. Text wider than the rectangle sticks out equally on
    // both sides: width 140 in 0..100 starts at -20.
    if (format & DT_CENTER)
        x = (int64_t{rect->left} + rect->right - size.cx) / 2;
    else if (format & DT_RIGHT)
        x = int64_t{rect->right} - size.cx;
    int64_t y = rect->top;
    // Vertical placement applies only with DT_SINGLELINE; otherwise the text stays at the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = (int64_t{rect->top} + rect->bottom - size.cy) / 2;
        else if (format & DT_BOTTOM)
            y = int64_t{rect->bottom} - size.cy;
    }
    // ETO_OPAQUE is never passed, so `rect` only clips here; any background comes from the
    // context's mode and covers just the text.
    UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    ExtTextOutW(dc, static_cast<int>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                static_cast<int>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)), options, rect, text,
                static_cast<UINT>(count), nullptr);
    // The distance from the rectangle's top to the text's bottom, not just the text height: 20
    // pixels centred in 10..50 start at 20 and return 30.
    return static_cast<int>(std::clamp<int64_t>(y - rect->top + size.cy, 0, INT32_MAX));
}
