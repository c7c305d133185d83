// FreeType faces at a size, their metrics and their cached glyphs.
#include "gdi/font_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <map>
#include <tuple>

#include "gdi/font_face.h"

namespace qv::gdi {
namespace {

// Pixel sizes beyond this are clamped: nothing on a 240 x 320 screen needs more, and a huge
// request must not cost huge glyph bitmaps.
constexpr int kMaxPixelSize = 255;
constexpr int kDefaultPixelSize = 12;
// A scaled instance keeps the coverage of its most recently drawn glyphs up to about this many
// bytes, and the generation before them up to as many again.
constexpr size_t kScaledGlyphBytes = 1u << 20;

enum class Mode { Strike, Mono, Grey };

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return library;
}

// What a face offers, read once per file: enough to turn a LOGFONTW height into a size.
struct FaceInfo {
    bool loaded = false;
    int unitsPerEm = 1000;
    int ascender = 880;
    int descender = -120;
    std::vector<int> strikes;  // pixel sizes of the embedded strikes
};

const FaceInfo& InfoFor(const FaceFile& file) {
    static auto* cache = new std::map<std::pair<std::string, int>, FaceInfo>;
    auto key = std::make_pair(file.path, file.index);
    auto found = cache->find(key);
    if (found != cache->end())
        return found->second;
    FaceInfo info;
    FT_Face face = nullptr;
    if (Library() && !file.path.empty() &&
        FT_New_Face(Library(), file.path.c_str(), file.index, &face) == 0) {
        info.loaded = true;
        if (face->units_per_EM > 0 && face->ascender > face->descender) {
            info.unitsPerEm = face->units_per_EM;
            info.ascender = face->ascender;
            info.descender = face->descender;
        }
        for (int i = 0; i < face->num_fixed_sizes; ++i)
            info.strikes.push_back(static_cast<int>((face->available_sizes[i].y_ppem + 32) >> 6));
        FT_Done_Face(face);
    }
    return cache->emplace(key, info).first->second;
}

int StrikeIndex(const FaceInfo& info, int pixelSize) {
    for (size_t i = 0; i < info.strikes.size(); ++i)
        if (info.strikes[i] == pixelSize)
            return static_cast<int>(i);
    return -1;
}

int RoundDiv(int64_t num, int64_t den) {
    return static_cast<int>((num + den / 2) / den);
}

// Every instance made, by face file, index, pixel size, mode, synthetic bold and italic.
using InstanceKey = std::tuple<std::string, int, int, int, bool, bool>;
std::map<InstanceKey, std::shared_ptr<FontInstance>>& Instances() {
    static auto* instances = new std::map<InstanceKey, std::shared_ptr<FontInstance>>;
    return *instances;
}

}  // namespace

struct FontInstance::Impl {
    FT_Face primary = nullptr;
    FT_Face fallback = nullptr;
    bool fallbackTried = false;
    Mode mode = Mode::Grey;
    int strikeIndex = -1;
    int pixelSize = kDefaultPixelSize;
    int boldPixels = 0;  // synthetic emboldening, 0 when the face is bold itself or not asked
    bool oblique = false;
    std::string path;  // the face's file and index, for its scaled instances
    int faceIndex = 0;
    bool loaded = false;
    std::unordered_map<char32_t, Glyph> glyphs;  // nodes never move, so pointers stay valid
    std::vector<const Glyph*> bmp;               // code points below 0x10000, once rendered
    // A scaled instance: `glyphs` is the newer generation of a bounded cache, `older` the one
    // before it, and the instance has no flat table.
    bool bounded = false;
    std::unordered_map<char32_t, Glyph> older;
    size_t glyphBytes = 0;  // coverage held in `glyphs`
    size_t olderBytes = 0;
    // The instance that draws this one on surfaces of `scaledFor` (none: not made yet).
    std::unique_ptr<FontInstance> scaled;
    int scaledFor = 0;

    ~Impl() {
        if (fallback)
            FT_Done_Face(fallback);
        if (primary)
            FT_Done_Face(primary);
    }

    FT_Face Fallback() {
        if (!fallbackTried) {
            fallbackTried = true;
            FaceFile file = FallbackFace();
            if (Library() && !file.path.empty() &&
                FT_New_Face(Library(), file.path.c_str(), file.index, &fallback) == 0) {
                if (FT_Set_Pixel_Sizes(fallback, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
                    FT_Done_Face(fallback);
                    fallback = nullptr;
                }
            } else {
                fallback = nullptr;
            }
        }
        return fallback;
    }

    Glyph Blank() const {
        Glyph glyph;
        glyph.advance = (pixelSize + 1) / 2;
        return glyph;
    }

    Glyph Render(FT_Face face, FT_UInt index, bool isFallback);
};

// Turns FreeType's bitmap into 0..255 coverage, rows top to bottom.
static void CopyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    if (!bitmap.buffer) {
        glyph.width = glyph.rows = 0;
        glyph.coverage.clear();
        return;
    }
    int pitch = bitmap.pitch;
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row =
            pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * pitch
                       : bitmap.buffer + static_cast<ptrdiff_t>(glyph.rows - 1 - y) * -pitch;
        uint8_t* out = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
                out[x] = static_cast<uint8_t>(std::min(255, row[x] * 255 / levels));
            }
        }
    }
}

// Smears a bitmap `pixels` to the right: the classic bold of a 1-bit face.
static void EmboldenBitmap(Glyph& glyph, int pixels) {
    if (glyph.width == 0 || glyph.rows == 0)
        return;
    int width = glyph.width + pixels;
    std::vector<uint8_t> out(static_cast<size_t>(width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t v = 0;
            for (int k = 0; k <= pixels; ++k) {
                int sx = x - k;
                if (sx >= 0 && sx < glyph.width)
                    v = std::max(v, glyph.coverage[static_cast<size_t>(y) * glyph.width + sx]);
            }
            out[static_cast<size_t>(y) * width + x] = v;
        }
    glyph.width = width;
    glyph.coverage = std::move(out);
}

// Slants a bitmap glyph: each row moves right by a fifth of its height above the baseline
// (rows below it move left), the same slope as the outline obliquing.
static void ShearBitmap(Glyph& glyph) {
    if (glyph.width == 0 || glyph.rows == 0)
        return;
    auto shiftOf = [&](int row) {
        int above = glyph.top - row - 1;  // 0 for the row just above the baseline
        return above >= 0 ? above / 5 : -((-above + 4) / 5);
    };
    int low = std::min(shiftOf(glyph.rows - 1), 0);
    int high = std::max(shiftOf(0), 0);
    int width = glyph.width + high - low;
    std::vector<uint8_t> out(static_cast<size_t>(width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        int offset = shiftOf(y) - low;
        for (int x = 0; x < glyph.width; ++x)
            out[static_cast<size_t>(y) * width + x + offset] =
                glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
    }
    glyph.left += low;
    glyph.width = width;
    glyph.coverage = std::move(out);
}

Glyph FontInstance::Impl::Render(FT_Face face, FT_UInt index, bool isFallback) {
    Mode m = mode;
    if (isFallback && m == Mode::Strike)
        m = Mode::Mono;  // the fall-back face has no strikes
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (m == Mode::Strike)
        flags |= FT_LOAD_TARGET_MONO;
    if (m == Mode::Mono)
        flags |= FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
    if (m == Mode::Grey)
        flags |= FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(face, index, flags) != 0)
        return Blank();
    FT_GlyphSlot slot = face->glyph;
    bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    if (outline && oblique)
        FT_GlyphSlot_Oblique(slot);
    if (outline && boldPixels > 0)
        FT_Outline_Embolden(&slot->outline, boldPixels * 64);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, m == Mode::Grey ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return Blank();
    Glyph glyph;
    CopyBitmap(slot->bitmap, glyph);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = std::max(0, static_cast<int>((slot->advance.x + 32) >> 6));
    if (boldPixels > 0) {
        if (!outline)
            EmboldenBitmap(glyph, boldPixels);
        glyph.advance += boldPixels;
    }
    if (!outline && oblique)
        ShearBitmap(glyph);
    return glyph;
}

FontInstance::FontInstance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontInstance::~FontInstance() = default;

// A glyph of a scaled instance: from the newer generation, else moved up from the older one,
// else rendered; when the newer generation is full it becomes the older one, and what was
// older is freed.
static const Glyph& BoundedGlyph(FontInstance::Impl& impl, char32_t codePoint) {
    auto found = impl.glyphs.find(codePoint);
    if (found != impl.glyphs.end())
        return found->second;
    std::unordered_map<char32_t, Glyph>::node_type node;
    if (auto old = impl.older.find(codePoint); old != impl.older.end()) {
        node = impl.older.extract(old);
        impl.olderBytes -= node.mapped().coverage.size();
    }
    if (impl.glyphBytes > kScaledGlyphBytes) {
        impl.older.clear();
        impl.older.swap(impl.glyphs);
        impl.olderBytes = impl.glyphBytes;
        impl.glyphBytes = 0;
    }
    if (node.empty()) {
        Glyph glyph;
        FT_UInt index = impl.primary ? FT_Get_Char_Index(impl.primary, codePoint) : 0;
        if (index != 0) {
            glyph = impl.Render(impl.primary, index, false);
        } else {
            FT_Face fallback = impl.Fallback();
            FT_UInt other = fallback ? FT_Get_Char_Index(fallback, codePoint) : 0;
            if (other != 0)
                glyph = impl.Render(fallback, other, true);
            else
                glyph = impl.primary ? impl.Render(impl.primary, 0, false) : impl.Blank();
        }
        impl.glyphBytes += glyph.coverage.size();
        return impl.glyphs.emplace(codePoint, std::move(glyph)).first->second;
    }
    impl.glyphBytes += node.mapped().coverage.size();
    return impl.glyphs.insert(std::move(node)).position->second;
}

size_t FontInstance::GlyphBytes() const {
    size_t bytes = impl_->glyphBytes + impl_->olderBytes;
    if (!impl_->bounded) {
        bytes = 0;
        for (const auto& [codePoint, glyph] : impl_->glyphs)
            bytes += glyph.coverage.size();
    }
    return bytes;
}

const Glyph& FontInstance::GlyphFor(char32_t codePoint) {
    if (impl_->bounded)
        return BoundedGlyph(*impl_, codePoint);
    // Measuring long paragraphs looks up every unit: a flat table makes the common case cheap.
    std::vector<const Glyph*>& bmp = impl_->bmp;
    if (codePoint < 0x10000) {
        if (bmp.empty())
            bmp.assign(0x10000, nullptr);
        if (const Glyph* known = bmp[codePoint])
            return *known;
    }
    auto found = impl_->glyphs.find(codePoint);
    if (found != impl_->glyphs.end())
        return found->second;
    Glyph glyph;
    FT_Face primary = impl_->primary;
    FT_UInt index = primary ? FT_Get_Char_Index(primary, codePoint) : 0;
    if (index != 0) {
        glyph = impl_->Render(primary, index, false);
    } else {
        FT_Face fallback = impl_->Fallback();
        FT_UInt other = fallback ? FT_Get_Char_Index(fallback, codePoint) : 0;
        if (other != 0)
            glyph = impl_->Render(fallback, other, true);
        else  // neither face has it: the face's own "missing" glyph
            glyph = primary ? impl_->Render(primary, 0, false) : impl_->Blank();
    }
    const Glyph& stored = impl_->glyphs.emplace(codePoint, std::move(glyph)).first->second;
    if (codePoint < 0x10000)
        bmp[codePoint] = &stored;
    return stored;
}

std::mutex& FontLock() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::shared_ptr<FontInstance> AcquireFont(const LOGFONTW& logfont) {
    std::u16string name;
    for (int i = 0; i < LF_FACESIZE && logfont.lfFaceName[i] != 0; ++i)
        name.push_back(logfont.lfFaceName[i]);
    bool bold = logfont.lfWeight >= 600;
    bool italic = logfont.lfItalic != 0;
    FaceFile file = ResolveFace(name, bold, italic);

    std::lock_guard<std::mutex> lock(FontLock());
    const FaceInfo& info = InfoFor(file);
    int64_t height = logfont.lfHeight;
    int64_t pixels = kDefaultPixelSize;
    if (height < 0) {
        pixels = -height;
    } else if (height > 0) {  // a cell height: scale by the em's share of the cell
        int64_t cell = info.ascender - info.descender;
        pixels = (std::min<int64_t>(height, 100000) * info.unitsPerEm + cell / 2) / cell;
    }
    int pixelSize = static_cast<int>(std::clamp<int64_t>(pixels, 1, kMaxPixelSize));

    bool synthBold = bold && !file.bold;
    bool synthItalic = italic && !file.italic;
    int quality = logfont.lfQuality;
    bool smooth = quality == ANTIALIASED_QUALITY || quality == CLEARTYPE_QUALITY ||
                  quality == CLEARTYPE_COMPAT_QUALITY;
    int strike = StrikeIndex(info, pixelSize);
    Mode mode = Mode::Grey;
    if (!smooth) {
        if (strike >= 0)
            mode = Mode::Strike;
        else if (quality == NONANTIALIASED_QUALITY)
            mode = Mode::Mono;
    }

    auto& instances = Instances();
    InstanceKey key{file.path, file.index, pixelSize, static_cast<int>(mode),
                    synthBold, synthItalic};
    auto found = instances.find(key);
    if (found != instances.end())
        return found->second;

    auto impl = std::make_unique<FontInstance::Impl>();
    impl->mode = mode;
    impl->pixelSize = pixelSize;
    impl->oblique = synthItalic;
    impl->boldPixels = synthBold ? std::max(1, RoundDiv(pixelSize, 24)) : 0;
    impl->path = file.path;
    impl->faceIndex = file.index;
    impl->loaded = info.loaded;
    FT_Face face = nullptr;
    if (info.loaded && FT_New_Face(Library(), file.path.c_str(), file.index, &face) == 0) {
        FT_Error error = mode == Mode::Strike
                             ? FT_Select_Size(face, strike)
                             : FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        if (error != 0) {
            FT_Done_Face(face);
            face = nullptr;
        }
    }
    impl->primary = face;
    FT_Face metricsFace = face;
    int boldPixels = impl->boldPixels;
    auto font = std::make_shared<FontInstance>(std::move(impl));
    font->pixelSize = pixelSize;
    if (mode == Mode::Strike && metricsFace) {
        font->ascent = static_cast<int>((metricsFace->size->metrics.ascender + 32) >> 6);
        font->descent = static_cast<int>((-metricsFace->size->metrics.descender + 32) >> 6);
    } else {
        int cell = RoundDiv(int64_t{info.ascender - info.descender} * pixelSize, info.unitsPerEm);
        font->ascent = RoundDiv(int64_t{info.ascender} * pixelSize, info.unitsPerEm);
        font->descent = std::max(0, cell - font->ascent);
    }
    font->usesStrike = mode == Mode::Strike;
    font->greyscale = mode == Mode::Grey;
    font->italic = italic;
    font->weight = bold ? FW_BOLD : FW_NORMAL;
    font->family = file.family;
    font->aveCharWidth = font->GlyphFor(U'x').advance;
    int maxAdvance =
        metricsFace ? RoundDiv(int64_t{metricsFace->max_advance_width} * pixelSize, info.unitsPerEm)
                    : pixelSize;
    font->maxCharWidth = std::max(maxAdvance + boldPixels, font->GlyphFor(U'中').advance);
    instances.emplace(key, font);
    return font;
}

FontInstance& ScaledFont(FontInstance& font, int scale) {
    FontInstance::Impl& base = *font.impl_;
    if (base.scaled && base.scaledFor == scale)
        return *base.scaled;
    auto impl = std::make_unique<FontInstance::Impl>();
    impl->mode = Mode::Grey;
    impl->bounded = true;
    impl->pixelSize = font.pixelSize * scale;
    impl->oblique = base.oblique;
    impl->boldPixels = base.boldPixels * scale;
    impl->path = base.path;
    impl->faceIndex = base.faceIndex;
    FT_Face face = nullptr;
    if (base.loaded && FT_New_Face(Library(), base.path.c_str(), base.faceIndex, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(impl->pixelSize)) != 0) {
        FT_Done_Face(face);
        face = nullptr;
    }
    impl->primary = face;
    auto scaled = std::make_unique<FontInstance>(std::move(impl));
    scaled->pixelSize = font.pixelSize * scale;
    scaled->ascent = font.ascent * scale;
    scaled->descent = font.descent * scale;
    scaled->weight = font.weight;
    scaled->italic = font.italic;
    scaled->family = font.family;
    scaled->greyscale = true;
    base.scaled = std::move(scaled);
    base.scaledFor = scale;
    return *base.scaled;
}

void DropScaledFonts() {
    std::lock_guard<std::mutex> lock(FontLock());
    for (auto& [key, font] : Instances()) {
        font->impl_->scaled.reset();
        font->impl_->scaledFor = 0;
    }
}

}  // namespace qv::gdi
