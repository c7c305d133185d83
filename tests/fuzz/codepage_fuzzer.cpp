// Fuzz target: the code page 936 conversions in both directions, with output buffers of
// exactly the size asked for (and smaller), so that a write or read past a buffer is caught.
//
// Input: [selector:1][bytes...]. The bytes are decoded as GBK, and read as UTF-16 (pairs,
// little-endian) and encoded; the selector picks the short buffer sizes.
#include <platform.h>

#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"

namespace {

std::u16string Decode(std::string_view bytes) {
    if (bytes.empty())
        return {};
    int units =
        MultiByteToWideChar(CP_GBK, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    FUZZ_CHECK(units > 0 && static_cast<size_t>(units) <= bytes.size());
    auto out = std::make_unique<WCHAR[]>(static_cast<size_t>(units));
    int written = MultiByteToWideChar(CP_GBK, 0, bytes.data(), static_cast<int>(bytes.size()),
                                      out.get(), units);
    FUZZ_CHECK(written == units);
    return std::u16string(out.get(), static_cast<size_t>(units));
}

std::string Encode(std::u16string_view text, bool* usedDefault) {
    if (text.empty())
        return {};
    int bytes = WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
    FUZZ_CHECK(bytes > 0 && static_cast<size_t>(bytes) <= 2 * text.size());
    auto out = std::make_unique<char[]>(static_cast<size_t>(bytes));
    BOOL defaulted = FALSE;
    int written = WideCharToMultiByte(CP_GBK, 0, text.data(), static_cast<int>(text.size()),
                                      out.get(), bytes, nullptr, &defaulted);
    FUZZ_CHECK(written == bytes);
    *usedDefault = defaulted != FALSE;
    return std::string(out.get(), static_cast<size_t>(bytes));
}

// A GBK byte string with no U+FFFD in its decoding is valid: encoding its decoding gives a
// string that decodes to the same text.
void CheckGbkInput(std::string_view bytes, size_t shortBy) {
    std::u16string text = Decode(bytes);
    for (char16_t unit : text)
        FUZZ_CHECK(unit < 0xD800 || unit > 0xDFFF);  // never a surrogate
    bool defaulted = false;
    std::string again = Encode(text, &defaulted);
    if (text.find(u'\uFFFD') == std::u16string::npos) {
        FUZZ_CHECK(!defaulted);
        FUZZ_CHECK(Decode(again) == text);
    }

    // A buffer that is too small is refused, and nothing is written past it.
    if (!text.empty() && shortBy > 0 && shortBy <= text.size()) {
        size_t room = text.size() - shortBy;
        auto out = std::make_unique<WCHAR[]>(room + 1);
        int written = MultiByteToWideChar(CP_GBK, 0, bytes.data(), static_cast<int>(bytes.size()),
                                          room ? out.get() : nullptr, static_cast<int>(room));
        if (room)
            FUZZ_CHECK(written == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER);
    }

    // The zero-terminated forms: -1 converts the terminator too; mbstowcs stops at the first zero.
    std::string terminated(bytes.substr(0, bytes.find('\0')));
    int units = MultiByteToWideChar(CP_GBK, 0, terminated.c_str(), -1, nullptr, 0);
    std::u16string head = Decode(terminated);
    FUZZ_CHECK(units == static_cast<int>(head.size()) + 1);
    FUZZ_CHECK(mbstowcs(static_cast<WCHAR*>(nullptr), terminated.c_str(), 0) == head.size());
    size_t room = shortBy % (head.size() + 2);
    auto wide = std::make_unique<WCHAR[]>(room ? room : 1);
    size_t copied =
        mbstowcs(room ? wide.get() : static_cast<WCHAR*>(nullptr), terminated.c_str(), room);
    if (room) {
        FUZZ_CHECK(copied == std::min(room, head.size()));
        FUZZ_CHECK(head.compare(0, copied, wide.get(), copied) == 0);
        if (copied < room)
            FUZZ_CHECK(wide[copied] == 0);
    }
}

void CheckUtf16Input(std::string_view raw, size_t shortBy) {
    std::u16string text;
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<uint8_t>(raw[i]) |
                                      static_cast<uint8_t>(raw[i + 1]) << 8);
    }
    bool defaulted = false;
    std::string bytes = Encode(text, &defaulted);
    // Every character with a GBK form comes back; the others became "?".
    std::u16string back = Decode(bytes);
    FUZZ_CHECK(back.size() <= text.size());
    if (!defaulted)
        FUZZ_CHECK(back == text);

    std::u16string terminated(text.substr(0, text.find(u'\0')));
    std::string full = Encode(terminated, &defaulted);
    FUZZ_CHECK(wcstombs(nullptr, terminated.c_str(), 0) == full.size());
    size_t room = shortBy % (full.size() + 2);
    auto out = std::make_unique<char[]>(room ? room : 1);
    size_t copied = wcstombs(room ? out.get() : nullptr, terminated.c_str(), room);
    if (room) {
        FUZZ_CHECK(copied <= room && copied <= full.size());
        FUZZ_CHECK(full.compare(0, copied, out.get(), copied) == 0);
        if (copied < room)
            FUZZ_CHECK(out[copied] == 0);
        // Never half a character: the written prefix decodes as the start of the whole text.
        std::u16string prefix = Decode(std::string_view(out.get(), copied));
        std::u16string whole = Decode(full);
        FUZZ_CHECK(whole.compare(0, prefix.size(), prefix) == 0);
        FUZZ_CHECK(copied == full.size() || room - copied <= 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::ByteReader in(data, size);
    const size_t shortBy = in.Byte();
    const std::string_view bytes = in.Rest();
    CheckGbkInput(bytes, shortBy);
    CheckUtf16Input(bytes, shortBy);
    return 0;
}
