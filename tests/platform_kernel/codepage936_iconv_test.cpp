// The code page 936 tables are generated when the layer is built; the conversions must still be
// exactly those of glibc's CP936 converter, for every byte, every two-byte code and every
// character of the Basic Multilingual Plane.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <string>

#include "kernel/codepage936.h"

namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok())
            iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The output of converting `in` whole, or nullopt when the converter refuses it.
    std::optional<std::string> Convert(std::string in) {
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char out[8];
        char* outPtr = out;
        size_t outLeft = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            inLeft != 0)
            return std::nullopt;
        return std::string(out, sizeof out - outLeft);
    }

  private:
    iconv_t cd_;
};

// The converter's decoding of a GBK sequence as one UTF-16 unit, or 0.
char16_t IconvDecode(Converter& decoder, std::string bytes) {
    std::optional<std::string> out = decoder.Convert(std::move(bytes));
    if (!out || out->size() != 2)
        return 0;
    char16_t unit;
    memcpy(&unit, out->data(), 2);
    return unit;
}

TEST(CodePage936Tables, DecodeEveryByteAndCodeAsTheConverterDoes) {
    Converter decoder("UTF-16LE", "CP936");
    ASSERT_TRUE(decoder.ok());
    for (int b = 1; b < 0x100; ++b) {
        EXPECT_EQ(qv::gbk::DecodeSingle(static_cast<uint8_t>(b)),
                  IconvDecode(decoder, std::string(1, static_cast<char>(b))))
            << std::hex << b;
    }
    int defined = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            char16_t expected = trail == 0x7F ? 0 : IconvDecode(decoder, pair);
            char16_t unit =
                qv::gbk::DecodePair(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            EXPECT_EQ(unit, expected) << std::hex << lead << " " << trail;
            defined += unit != 0;
        }
    }
    EXPECT_GT(defined, 21000);  // the tables are not empty
}

TEST(CodePage936Tables, EncodeEveryCharacterAsTheConverterDoes) {
    Converter encoder("CP936", "UTF-16LE");
    ASSERT_TRUE(encoder.ok());
    int encoded = 0;
    for (int unit = 1; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;  // surrogates are no characters of their own
        char16_t u = static_cast<char16_t>(unit);
        std::optional<std::string> out =
            encoder.Convert(std::string(reinterpret_cast<char*>(&u), 2));
        uint16_t expected = 0;
        if (out && out->size() == 1)
            expected = static_cast<uint8_t>((*out)[0]);
        if (out && out->size() == 2)
            expected = static_cast<uint16_t>(static_cast<uint8_t>((*out)[0]) << 8 |
                                             static_cast<uint8_t>((*out)[1]));
        EXPECT_EQ(qv::gbk::EncodeUnit(u), expected) << std::hex << unit;
        encoded += expected != 0;
    }
    EXPECT_GT(encoded, 21000);
    EXPECT_EQ(qv::gbk::EncodeUnit(0x20AC), 0x80);  // the euro sign, both ways
    EXPECT_EQ(qv::gbk::DecodeSingle(0x80), 0x20AC);
}

}  // namespace
