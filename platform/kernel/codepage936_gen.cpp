// Build-time generator of the code page 936 tables: asks glibc's CP936 converter for every
// single byte and every two-byte code, and writes the decoding and encoding tables as a C++
// source of constant arrays, so that the program builds no table when it runs.
//
// usage: codepage936_gen OUTPUT.cpp
// Exit status 0 when the file was written; 1 (with a message) when iconv has no CP936 or the
// file cannot be written, so that the build stops rather than ship empty tables.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/codepage936_tables.h"

namespace {

using namespace qv::gbk::tables;

// Converts one GBK sequence; returns the single UTF-16 unit or 0.
char16_t IconvDecode(iconv_t cd, const char* bytes, size_t length) {
    char in[2];
    memcpy(in, bytes, length);
    char* inPtr = in;
    size_t inLeft = length;
    char16_t out[4];
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return 0;
    if (inLeft != 0 || sizeof out - outLeft != 2)
        return 0;
    return out[0];
}

// The converter's own GBK code for a unit: below 0x100 for one byte, lead << 8 | trail for
// two, 0 for none.
uint16_t IconvEncode(iconv_t cd, char16_t unit) {
    char* inPtr = reinterpret_cast<char*>(&unit);
    size_t inLeft = 2;
    unsigned char out[4];
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return 0;
    size_t written = sizeof out - outLeft;
    if (written == 1)
        return out[0];
    if (written == 2)
        return static_cast<uint16_t>(out[0] << 8 | out[1]);
    return 0;
}

struct Tables {
    std::vector<char16_t> pairs = std::vector<char16_t>(kLeadCount * kTrailCount);
    std::vector<char16_t> singles = std::vector<char16_t>(256);
    std::vector<uint16_t> encode = std::vector<uint16_t>(65536);
};

// Decoding takes what the converter gives for each code. Encoding gives each character the
// code that decodes to it; where several codes decode to one character, the converter's own
// choice wins.
Tables Build(iconv_t decoder, iconv_t encoder) {
    Tables tables;
    for (int b = 0; b < 0x80; ++b)
        tables.singles[b] = static_cast<char16_t>(b);
    for (int b = 0x80; b < 0x100; ++b) {
        char byte = static_cast<char>(b);
        tables.singles[b] = IconvDecode(decoder, &byte, 1);
    }
    std::vector<uint8_t> seen(65536, 0);
    for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
        for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
            if (trail == 0x7F)
                continue;
            char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char16_t unit = IconvDecode(decoder, pair, 2);
            tables.pairs[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)] = unit;
            if (unit && seen[unit] < 2)
                ++seen[unit];
            if (unit && !tables.encode[unit])
                tables.encode[unit] = static_cast<uint16_t>(lead << 8 | trail);
        }
    }
    for (int b = 0x80; b < 0x100; ++b) {
        char16_t unit = tables.singles[b];
        if (unit && seen[unit] < 2)
            ++seen[unit];
        if (unit && !tables.encode[unit])
            tables.encode[unit] = static_cast<uint16_t>(b);
    }
    for (int b = 1; b < 0x80; ++b)
        tables.encode[b] = static_cast<uint16_t>(b);
    for (int unit = 0x80; unit < 65536; ++unit) {
        if (seen[unit] > 1)
            tables.encode[unit] = IconvEncode(encoder, static_cast<char16_t>(unit));
    }
    return tables;
}

template <typename Unit>
void WriteArray(FILE* out, const char* declaration, const std::vector<Unit>& values) {
    fprintf(out, "%s = {", declaration);
    for (size_t i = 0; i < values.size(); ++i) {
        fputs(i % 12 == 0 ? "\n   " : "", out);
        fprintf(out, " 0x%04X,", static_cast<unsigned>(values[i]));
    }
    fputs("\n};\n\n", out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: codepage936_gen OUTPUT.cpp\n", stderr);
        return 1;
    }
    iconv_t decoder = iconv_open("UTF-16LE", "CP936");
    iconv_t encoder = iconv_open("CP936", "UTF-16LE");
    if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1)) {
        fputs("codepage936_gen: iconv has no CP936 converter\n", stderr);
        return 1;
    }
    Tables tables = Build(decoder, encoder);
    iconv_close(decoder);
    iconv_close(encoder);

    FILE* out = fopen(argv[1], "w");
    if (!out) {
        perror(argv[1]);
        return 1;
    }
    fputs(
        "// Generated at build time by codepage936_gen from glibc's CP936 converter; do not "
        "edit.\n"
        "#include \"kernel/codepage936_tables.h\"\n\n"
        "namespace qv::gbk::tables {\n\n",
        out);
    WriteArray(out, "const char16_t kPairs[kLeadCount * kTrailCount]", tables.pairs);
    WriteArray(out, "const char16_t kSingles[256]", tables.singles);
    WriteArray(out, "const uint16_t kEncode[65536]", tables.encode);
    fputs("}  // namespace qv::gbk::tables\n", out);
    if (fclose(out) != 0) {
        perror(argv[1]);
        return 1;
    }
    return 0;
}
