// Fonts at a size, through FreeType, and their glyphs. A FontInstance is one face at one pixel
// size in one rendering mode (embedded 1-bit strike, 1-bit outline or grey outline), with
// synthetic bold and italic as needed; instances are shared by every font handle that asks for
// the same, and live as long as the process. Their glyphs are rendered once and cached, and
// glyph references stay valid for the instance's lifetime.
//
// A surface whose device pixels are N x N host pixels draws a font's text with the font's
// scaled instance (ScaledFont): the same face from its outlines at N times the size, grey and
// lightly hinted, whose glyphs are kept in a cache of bounded size. Scaled instances live until
// the device scale changes (DropScaledFonts), and a reference to one of their glyphs only until
// the next GlyphFor on that instance.
//
// All glyph access happens under FontLock(): FreeType faces are not thread-safe, and the
// caches change while text is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"

namespace qv::gdi {

struct Glyph {
    int advance = 0;  // pixels to the next glyph
    int left = 0;     // bitmap's left edge relative to the pen position
    int top = 0;      // bitmap's top row above the baseline
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // width * rows, 0 (none) to 255 (full)
};

class FontInstance {
  public:
    struct Impl;
    explicit FontInstance(std::unique_ptr<Impl> impl);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    int pixelSize = 12;  // em size in pixels
    int ascent = 0;
    int descent = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    std::string family;
    bool usesStrike = false;
    bool greyscale = false;

    int height() const { return ascent + descent; }
    // The glyph drawn for a code point. Call with FontLock() held.
    const Glyph& GlyphFor(char32_t codePoint);
    // Bytes of glyph coverage the instance holds now (for tests of the bounded cache).
    size_t GlyphBytes() const;

  private:
    friend FontInstance& ScaledFont(FontInstance& font, int scale);
    friend void DropScaledFonts();
    std::unique_ptr<Impl> impl_;
};

std::mutex& FontLock();

// The instance that draws `font` on a surface of `scale` (2 or more): the face's outlines at
// `scale` times the size, synthetic bold `scale` times as wide. Made at its first use. Call
// with FontLock() held; the reference is good until DropScaledFonts.
FontInstance& ScaledFont(FontInstance& font, int scale);
// Frees every scaled instance and its glyphs (the device scale changed). Takes FontLock().
void DropScaledFonts();

// The instance a font description asks for; never null (a face that cannot be loaded at all
// gives an instance whose glyphs are blank, half an em wide).
std::shared_ptr<FontInstance> AcquireFont(const LOGFONTW& logfont);

// Calls fn(index, glyph) for each UTF-16 unit: a valid surrogate pair is drawn as one glyph
// on its first unit and its second unit gets none (null: advance 0). Call with FontLock() held.
template <typename Fn>
void ForEachGlyph(FontInstance& font, const WCHAR* text, size_t count, Fn fn) {
    for (size_t i = 0; i < count; ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            fn(i, &font.GlyphFor(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            ++i;
            fn(i, static_cast<const Glyph*>(nullptr));
        } else {
            fn(i, &font.GlyphFor(unit));
        }
    }
}

}  // namespace qv::gdi
