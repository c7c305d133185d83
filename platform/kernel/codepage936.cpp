// Code page 936 on glibc's CP936 table. The tables are constant data generated when the
// layer is built (codepage936_gen.cpp), so no process spends time building them; conversion
// is table look-ups only.
#include "kernel/codepage936.h"

#include <algorithm>
#include <cstring>

#include "kernel/codepage936_tables.h"
#include "kernel/utf.h"
#include "platform/kernel.h"

namespace qv::gbk {

using namespace tables;

// The range check must come first, because the index is valid only inside the table. Each lead
// owns a row of 191 trails: 0x81 0x40 is entry 0, and 0x82 0x41 is 1 * 191 + 1 = 192.
char16_t DecodePair(uint8_t lead, uint8_t trail) {
    if (lead < kLeadFirst || lead > kLeadLast || trail < kTrailFirst || trail > kTrailLast)
        return 0;
    return kPairs[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)];
}

char16_t DecodeSingle(uint8_t byte) {
    if (byte == 0)
        return 0;  // the caller handles the terminator itself
    return kSingles[byte];
}

uint16_t EncodeUnit(char16_t unit) {
    return kEncode[unit];
}

std::u16string DecodeToString(std::string_view bytes) {
    std::u16string out;
    // A byte yields at most one unit, so this reservation is enough for any input.
    out.reserve(bytes.size());
    Decode(bytes, [&](char16_t unit) { out += unit; });
    return out;
}

std::string EncodeToString(std::u16string_view text, char fallback, size_t* unmappable) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        // The table holds 0 for unit 0, which also means "no code"; without this branch a zero
        // unit would be counted as unmappable.
        if (unit == 0) {
            out += '\0';
            continue;
        }
        // Surrogates skip the table and are treated as having no code.
        uint16_t code = (unit >= 0xD800 && unit <= 0xDFFF) ? 0 : EncodeUnit(unit);
        if (!code) {
            // The bound check lets a high surrogate at the very end count alone. D83D DE00 gives
            // one fallback and a count of 1, while DE00 D83D gives two.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                ++i;  // one fallback for the whole pair
            }
            out += fallback;
            if (unmappable)
                ++*unmappable;
        } else if (code < 0x100) {
            out += static_cast<char>(code);
        } else {
            // The lead byte goes out first: code 0xB0A1 becomes B0 A1.
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        }
    }
    return out;
}

}  // namespace qv::gbk

using namespace qv;

namespace {

bool IsGbkCodePage(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_GBK;
}

size_t TerminatedLength(const char* s) {
    return strlen(s);
}
size_t TerminatedLength(const WCHAR* s) {
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Copies `converted` to the caller's buffer with the sizing rules of both calls.
template <typename Unit>
int DeliverConverted(const std::basic_string<Unit>& converted, Unit* dest, int destSize) {
    // A zero size asks only for the length, so dest may be null here.
    if (destSize == 0)
        return static_cast<int>(converted.size());
    if (!dest || destSize < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // When the result does not fit, the buffer still receives the first destSize units, without an
    // added terminator, but the call returns 0.
    if (converted.size() > static_cast<size_t>(destSize)) {
        std::copy_n(converted.begin(), destSize, dest);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(converted.begin(), converted.end(), dest);
    return static_cast<int>(converted.size());
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR source, int sourceBytes, LPWSTR dest,
                        int destUnits) {
    // The only negative length accepted is -1, which means that the source is zero-terminated.
    if (!source || sourceBytes < -1 || (!IsGbkCodePage(codePage) && codePage != CP_UTF8)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The terminator counts as input for -1, so "ab" returns 3 and ends in a zero unit. With an
    // explicit length no terminator is added.
    size_t length =
        sourceBytes == -1 ? TerminatedLength(source) + 1 : static_cast<size_t>(sourceBytes);
    std::string_view bytes(source, length);
    std::u16string converted;
    if (codePage == CP_UTF8) {
        // A zero byte inside the input is kept as a zero unit, as for GBK.
        converted = Utf8ToUtf16(bytes);
    } else {
        converted.reserve(length);
        size_t start = 0;
        // Pieces between zero bytes are decoded one by one. After a final zero, start equals the
        // size, and one more pass over an empty piece ends the loop; hence <= and not <.
        while (start <= bytes.size()) {
            size_t zero = bytes.find('\0', start);
            size_t end = zero == std::string_view::npos ? bytes.size() : zero;
            gbk::Decode(bytes.substr(start, end - start), [&](char16_t u) { converted += u; });
            if (zero == std::string_view::npos)
                break;
            converted += u'\0';
            start = zero + 1;
        }
    }
    return DeliverConverted(converted, dest, destUnits);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceUnits, LPSTR dest,
                        int destBytes, LPCSTR defaultChar, BOOL* usedDefault) {
    // Cleared before the checks, so it is FALSE after a failed call too, and stays so for UTF-8.
    if (usedDefault)
        *usedDefault = FALSE;
    if (!source || sourceUnits < -1 || (!IsGbkCodePage(codePage) && codePage != CP_UTF8)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length =
        sourceUnits == -1 ? TerminatedLength(source) + 1 : static_cast<size_t>(sourceUnits);
    std::u16string_view text(source, length);
    std::string converted;
    if (codePage == CP_UTF8) {
        converted = Utf16ToUtf8(text);
    } else {
        size_t unmappable = 0;
        // Only the first byte of defaultChar is used; null or an empty string falls back to '?'.
        converted = gbk::EncodeToString(text, defaultChar && *defaultChar ? *defaultChar : '?',
                                        &unmappable);
        if (usedDefault)
            *usedDefault = unmappable ? TRUE : FALSE;
    }
    return DeliverConverted(converted, dest, destBytes);
}

// Returns the length without the terminator; a null dest only measures, and units is then ignored.
size_t mbstowcs(WCHAR* dest, const char* source, size_t units) {
    if (!source)
        return static_cast<size_t>(-1);
    std::u16string converted = gbk::DecodeToString(std::string_view(source, strlen(source)));
    if (!dest)
        return converted.size();
    size_t copied = std::min(converted.size(), units);
    std::copy_n(converted.begin(), copied, dest);
    // The terminator is written only if room is left: "abc" with units 3 gets none, with units 4
    // it does.
    if (copied < units)
        dest[copied] = 0;
    return copied;
}

size_t wcstombs(char* dest, const WCHAR* source, size_t bytes) {
    if (!source)
        return static_cast<size_t>(-1);
    std::string converted =
        gbk::EncodeToString(std::u16string_view(source, TerminatedLength(source)));
    if (!dest)
        return converted.size();
    // Cut before a double-byte character that does not fit whole.
    size_t copied = 0;
    // Walks whole characters to find the cut. For the bytes 61 B0 A1 and room for 2, the first
    // step reaches 1, the next would reach 3, so one byte is copied and dest[1] becomes 0.
    while (copied < converted.size()) {
        uint8_t b = static_cast<uint8_t>(converted[copied]);
        size_t step = (b >= 0x81 && b <= 0xFE && copied + 1 < converted.size()) ? 2 : 1;
        if (copied + step > bytes)
            break;
        copied += step;
    }
    memcpy(dest, converted.data(), copied);
    if (copied < bytes)
        dest[copied] = 0;
    return copied;
}
