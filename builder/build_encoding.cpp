/*
 * Converts UTF-8 to UTF-16 and UTF-16 to GBK through the platform's calls, and checks UTF-8 by its
 * own decoding. Each conversion runs twice, first to learn the output size and then to fill a
 * string of exactly that size. HasGbkForm is a trial EncodeGbk whose bytes are dropped.
 */
#include "builder/build_encoding.h"

#include <platform/kernel.h>

#include <algorithm>
#include <climits>

#include "builder/build_entry.h"

namespace {

// The conversion calls count in int, so a larger size is refused here before the cast could change
// it.
int CheckedLength(size_t size) {
    if (size > static_cast<size_t>(INT_MAX))
        throw BuildError("a line is too long to convert");
    return static_cast<int>(size);
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
    if (utf8.empty())
        return {};
    int bytes = CheckedLength(utf8.size());
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
    std::u16string out(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, out.data(), units);
    return out;
}

std::string EncodeGbk(std::u16string_view text, size_t& unmappable) {
    if (text.empty())
        return {};
    int units = CheckedLength(text.size());
    BOOL usedDefault = FALSE;
    int bytes = WideCharToMultiByte(CP_GBK, 0, text.data(), units, nullptr, 0, "?", nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_GBK, 0, text.data(), units, out.data(), bytes, "?", &usedDefault);
    // Counting bytes works because the second byte of a GBK pair is 0x40 or above, never "?"
    // (0x3F). For "?" followed by one unmappable character, written is 2 and present 1, so 1 is
    // added.
    if (usedDefault) {
        // Every character without a GBK form became exactly one "?", and a "?" of the text
        // stays one, so the difference of the two counts is the number replaced.
        auto written = std::count(out.begin(), out.end(), '?');
        auto present = std::count(text.begin(), text.end(), u'?');
        unmappable += static_cast<size_t>(written - present);
    }
    return out;
}

bool HasGbkForm(std::u16string_view text) {
    size_t unmappable = 0;
    EncodeGbk(text, unmappable);
    return unmappable == 0;
}

// A surrogate without its partner comes back alone, as one unit.
std::u16string FirstCharacter(std::u16string_view text) {
    bool pair = text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 &&
                text[1] <= 0xDFFF;
    return std::u16string(text.substr(0, pair ? 2 : 1));
}

bool IsUtf8(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t code;
        // 0xC0 and 0xC1 could only begin overlong forms, so two-byte sequences need no overlong
        // test below.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (n - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                return false;
            // Each further byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
            code = code << 6 | (b[i + k] & 0x3F);
        }
        // The lead byte alone does not settle these cases: E0 80 80 decodes to 0 and F4 90 80 80
        // to 0x110000, and both are refused.
        bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}
