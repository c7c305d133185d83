// Code page 936: the table comes from the host's CP936 converter; the rules for bytes that do
// not form a character are the device's own.
#include <gtest/gtest.h>
#include <platform.h>

#include <string>

#include "kernel/codepage936.h"

namespace {

// Sizes first, then converts: the call with a null buffer returns the unit count, and the second
// must return the same count once it has a buffer of that size. The byte length is explicit, so no
// terminator is converted and zero bytes could be part of the input.
std::u16string Decode(const std::string& bytes) {
    int units =
        MultiByteToWideChar(CP_GBK, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(units), u'\0');
    EXPECT_EQ(units, MultiByteToWideChar(CP_GBK, 0, bytes.data(), static_cast<int>(bytes.size()),
                                         out.data(), units));
    return out;
}

// Same two-step pattern as Decode, but through CP_ACP, which the tests expect to give GBK bytes.
// Both calls receive the flag, so the caller sees what the converting call left there.
std::string Encode(const std::u16string& text, BOOL* usedDefault = nullptr) {
    int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, usedDefault);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, usedDefault);
    return out;
}

TEST(CodePage936, DecodesCharactersAndReplacesWhatIsNotOne) {
    struct Case {
        const char* name;
        // Hex escapes swallow every hex digit that follows, hence the split literals: "\xFFb"
        // would be read as a single escape. In "\xD6 x" the space (0x20) is below the first trail
        // byte 0x40, so only 0xD6 becomes U+FFFD and the space survives.
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"ascii", "Abc 1", u"Abc 1"},
        {"two characters", "\xD6\xD0\xCE\xC4", u"中文"},
        {"euro sign", "\x80", u"\u20AC"},
        {"byte that cannot start a character",
         "a\xFF"
         "b",
         u"a\uFFFD"
         "b"},
        {"lead byte at the end", "a\xD6", u"a\uFFFD"},
        {"lead byte before a byte that cannot follow it: the next byte is read again", "\xD6 x",
         u"\uFFFD x"},
        {"lead byte before 0x7F", "\x81\x7F", u"\uFFFD\x7F"},
        {"lead byte before a lead byte that does start a character", "\xFF\xD6\xD0", u"\uFFFD中"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.text) << c.name;
    }
}

TEST(CodePage936, EncodesAndMarksCharactersWithoutGbkForm) {
    // Starts as TRUE so that the EXPECT_FALSE below proves the conversion cleared it.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(Encode(u"中文 ab\u20AC", &usedDefault), "\xD6\xD0\xCE\xC4 ab\x80");
    EXPECT_FALSE(usedDefault);
    // A Thai letter has no GBK form; a surrogate pair is one character and one "?".
    EXPECT_EQ(Encode(u"a\u0E01b\U0001F600c", &usedDefault), "a?b?c");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(Encode(u"\xD800x"), "?x");  // a lone surrogate
}

TEST(CodePage936, EveryDefinedCodeRoundTrips) {
    int defined = 0, mismatched = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            char16_t unit =
                qv::gbk::DecodePair(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            // Zero marks an undefined pair, which includes gaps inside the scanned 126 x 191 grid.
            if (!unit)
                continue;
            ++defined;
            // The code is lead byte first: 0xD6 and 0xD0 make 0xD6D0.
            if (qv::gbk::EncodeUnit(unit) != (lead << 8 | trail))
                ++mismatched;
        }
    }
    // Without this lower bound a decoder that returned 0 for everything would pass, since nothing
    // would be compared.
    EXPECT_GT(defined, 21000);   // GBK defines about 21,900 two-byte codes
    EXPECT_LT(mismatched, 100);  // only codes that share a character with another may differ
}

TEST(CodePage936, SizesAndTerminators) {
    // -1: the terminator is converted and counted.
    EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "\xD6\xD0x", -1, nullptr, 0), 3);
    WCHAR small[2];
    // Cleared so that the error read below must come from the failing call: three units are needed
    // and two fit.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_GBK, 0, "\xD6\xD0x", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", -1, nullptr, 0), 0);  // not a code page we have

    WCHAR wide[8];
    EXPECT_EQ(mbstowcs(wide, "\xD6\xD0\xCE\xC4", 8), 2u);
    EXPECT_EQ(std::u16string(wide), u"中文");
    // A null destination only measures: the count of 0 is ignored and the terminator is left out
    // of the result.
    EXPECT_EQ(mbstowcs(static_cast<WCHAR*>(nullptr), "\xD6\xD0\xCE\xC4", 0), 2u);
    WCHAR cut[1] = {u'#'};
    EXPECT_EQ(mbstowcs(cut, "\xD6\xD0\xCE\xC4", 1), 1u);  // full: no terminator written
    EXPECT_EQ(cut[0], u'中');

    char narrow[8];
    EXPECT_EQ(wcstombs(narrow, u"中文", 8), 4u);
    EXPECT_EQ(std::string(narrow), "\xD6\xD0\xCE\xC4");
    // The first character takes two bytes and leaves one, too few for the second, so that byte
    // gets the terminator. The '#' filling shows that it was really written.
    char three[3] = {'#', '#', '#'};
    EXPECT_EQ(wcstombs(three, u"中文", 3), 2u);  // never half a character
    EXPECT_EQ(std::string(three, 3), std::string("\xD6\xD0\0", 3));
    EXPECT_EQ(wcstombs(nullptr, static_cast<const WCHAR*>(u"中a"), 0), 3u);
}

TEST(CodePage936, Utf8ForTheTools) {
    const char* utf8 = "中文";
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    // Two characters and the terminator; this must hold because the buffer below has exactly three
    // units.
    ASSERT_EQ(units, 3);
    WCHAR wide[3];
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 3);
    EXPECT_EQ(std::u16string(wide), u"中文");
}

}  // namespace
