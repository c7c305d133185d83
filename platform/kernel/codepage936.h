// GBK (code page 936): the decoding and encoding loops on the tables generated at build time
// from glibc's CP936 converter. Shared by the Windows-style calls and by the layer itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::gbk {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes GBK bytes to UTF-16 (see MultiByteToWideChar for the rules on invalid bytes).
// Calls sink(unit) for each unit. Returns nothing; never reads past `bytes`.
template <typename Sink>
void Decode(std::string_view bytes, Sink&& sink);

// The UTF-16 unit for a two-byte code (lead 0x81-0xFE, trail 0x40-0xFE), or 0 when the table
// defines none; for a single byte, the unit or 0 when it cannot stand alone.
char16_t DecodePair(uint8_t lead, uint8_t trail);
char16_t DecodeSingle(uint8_t byte);

// The GBK code of a BMP character: 0 when it has none, below 0x100 for one byte, otherwise
// lead << 8 | trail.
uint16_t EncodeUnit(char16_t unit);

std::u16string DecodeToString(std::string_view bytes);
// Encodes UTF-16 to GBK; characters without a GBK form (and surrogate pairs, and lone
// surrogates) become `fallback`. `unmappable`, when given, counts them.
std::string EncodeToString(std::u16string_view text, char fallback = '?',
                           size_t* unmappable = nullptr);

template <typename Sink>
void Decode(std::string_view bytes, Sink&& sink) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        uint8_t b = p[i];
        if (b < 0x80) {
            sink(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        if (b >= 0x81 && b <= 0xFE && i + 1 < n) {
            char16_t unit = DecodePair(b, p[i + 1]);
            if (unit) {
                sink(unit);
                i += 2;
                continue;
            }
        }
        char16_t single = DecodeSingle(b);
        sink(single ? single : kReplacement);
        ++i;
    }
}

}  // namespace qv::gbk
