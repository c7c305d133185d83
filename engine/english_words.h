// The words of English look-up, read from GBK text: the character classes, case folding and
// the normalised form of one sense, shared by the query and the dictionaries' texts so that
// both are read by the same rules.
//
// A word is a run of letters, digits and apostrophes ("'"). Letters are the ASCII letters and
// every GBK letter: full-width Latin, kana, Greek, Cyrillic, the pinyin letters, bopomofo and
// the Chinese characters (so "卡拉OK" is one word, and "ok" only a part of it). Case is folded
// for ASCII, full-width Latin, Greek and Cyrillic; width is not. A sense drops every
// parenthesised part, "(...)" or "（...）", nested or not (an unclosed one runs to the end of
// the sense), and a leading "to " (as in "to run"); what is dropped separates words.
//
// GBK is read as the builder writes it: a byte 0x81 to 0xFE followed by one of 0x40 to 0xFE
// other than 0x7F is one character, every other byte is a character of its own. Since a trail
// byte can have the value of an ASCII letter, text is always read from a character boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace english {

enum class CharKind : uint8_t {
    kSeparator,  // spaces, punctuation, symbols, control characters
    kLetter,
    kDigit,
    kApostrophe,
    kOpen,       // "(" or "（"
    kClose,      // ")" or "）"
    kSemicolon,  // ";" or "；", which parts the senses of a line
};

struct GbkChar {
    size_t size;  // 1 or 2 bytes
    CharKind kind;
    char folded[2];  // the character's bytes with its case folded
    bool caseless;   // whether the folded bytes with bit 0x20 set in each are the only
                     // forms of the character that fold to it (see FoldedFinder)
};

// The size of the character that starts at `p` (p < end): 2 for a lead byte and a trail byte
// within the text, as above, else 1.
inline size_t CharSize(const char* p, const char* end) {
    const unsigned lead = static_cast<unsigned char>(p[0]);
    if (lead < 0x81 || lead > 0xFE || end - p < 2)
        return 1;
    const unsigned trail = static_cast<unsigned char>(p[1]);
    return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

// Reads the character that starts at `p`; `end` bounds the text (p < end). Most bytes of an
// English text are ASCII, which a table answers in line.
GbkChar ReadWideChar(const char* p, const char* end);
inline GbkChar ReadChar(const char* p, const char* end);

// The words of one sense, folded, joined by single spaces, with where each character starts.
struct SenseWords {
    std::string joined;      // "egg", "run fast"
    std::string charStarts;  // one byte per byte of `joined`: 1 where a character starts
    size_t count = 0;        // the number of words

    void Clear() {
        joined.clear();
        charStarts.clear();
        count = 0;
    }
};

// Normalises the sense held by [begin, end) into `words`: the words outside parentheses,
// folded, without a leading "to" that a blank follows and another word comes after. A ";"
// in the range is a separator here: splitting a line into senses is SplitSenses's work.
void NormaliseSense(const char* begin, const char* end, SenseWords& words);

namespace detail {

constexpr GbkChar AsciiChar(unsigned char c) {
    GbkChar ch{1, CharKind::kSeparator, {static_cast<char>(c), 0}, true};
    if (c >= 'A' && c <= 'Z') {
        ch.kind = CharKind::kLetter;
        ch.folded[0] = static_cast<char>(c | 0x20);
    } else if (c >= 'a' && c <= 'z') {
        ch.kind = CharKind::kLetter;
    } else if (c >= '0' && c <= '9') {
        ch.kind = CharKind::kDigit;
    } else if (c == '\'') {
        ch.kind = CharKind::kApostrophe;
    } else if (c == '(') {
        ch.kind = CharKind::kOpen;
    } else if (c == ')') {
        ch.kind = CharKind::kClose;
    } else if (c == ';') {
        ch.kind = CharKind::kSemicolon;
    }
    return ch;
}

struct AsciiTable {
    GbkChar chars[128];
    constexpr AsciiTable() : chars() {
        for (int c = 0; c < 128; ++c)
            chars[c] = AsciiChar(static_cast<unsigned char>(c));
    }
};
inline constexpr AsciiTable kAscii;

}  // namespace detail

inline GbkChar ReadChar(const char* p, const char* end) {
    const unsigned char c = static_cast<unsigned char>(*p);
    return c < 0x80 ? detail::kAscii.chars[c] : ReadWideChar(p, end);
}

}  // namespace english
