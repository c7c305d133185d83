/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Utf8ToUtf16 and IsValidUtf8 share
 * one decoder, so text that passes the check converts without replacements. The conversions report
 * no errors: what is malformed becomes U+FFFD.
 */
#include "kernel/utf.h"

#include <cstdint>

namespace qv {
namespace {

// Decodes one UTF-8 sequence at `i`; returns the code point or -1 for an invalid sequence,
// advancing `i` past what was consumed (one byte for an invalid one).
int32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length;
    int32_t cp;
    int32_t minimum;
    // The lead byte gives the length, and minimum is the smallest code point that needs it. This
    // catches overlong forms: C0 80 decodes to 0, below 0x80.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return -1;
    }
    if (i + length > s.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so in E2 41 42 the "A" and "B" are still decoded.
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogates are no code points: ED A0 80 would give D800 and is refused.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += length;
    return cp;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Three bytes per unit is the most needed, as a surrogate pair takes four for two units.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        int32_t cp = DecodeUtf8(text, i);
        if (cp < 0)
            cp = 0xFFFD;
        if (cp >= 0x10000) {
            // The reverse split: 0x1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower
            // ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    // Empty text counts as valid.
    while (i < text.size()) {
        if (DecodeUtf8(text, i) < 0)
            return false;
    }
    return true;
}

}  // namespace qv
