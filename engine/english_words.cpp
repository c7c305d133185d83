#include "engine/english_words.h"

namespace english {

namespace {

// The class of a double-byte character, and the trail byte of its folded form. Rows A1 to A9
// hold GBK's symbols and the letters of other scripts; every other row holds Chinese
// characters (or characters for users to define), which are letters without case.
CharKind DoubleKind(unsigned lead, unsigned trail, unsigned& foldedTrail, bool& caseless) {
    foldedTrail = trail;
    caseless = true;
    if (lead < 0xA1 || lead > 0xA9)
        return CharKind::kLetter;
    if (trail < 0xA1)
        return CharKind::kSeparator;  // the symbols of rows A8 and A9, the users' own A1-A7
    auto cased = [&](unsigned upperFirst, unsigned upperLast, unsigned lowerFirst,
                     unsigned lowerLast) {
        if (trail >= upperFirst && trail <= upperLast) {
            foldedTrail = trail - upperFirst + lowerFirst;
            caseless = false;
            return true;
        }
        if (trail >= lowerFirst && trail <= lowerLast) {
            caseless = false;
            return true;
        }
        return false;
    };
    switch (lead) {
        case 0xA3:  // full-width ASCII
            if (trail >= 0xB0 && trail <= 0xB9)
                return CharKind::kDigit;
            if (cased(0xC1, 0xDA, 0xE1, 0xFA))
                return CharKind::kLetter;
            if (trail == 0xA8)
                return CharKind::kOpen;
            if (trail == 0xA9)
                return CharKind::kClose;
            if (trail == 0xBB)
                return CharKind::kSemicolon;
            return CharKind::kSeparator;
        case 0xA4:  // hiragana
            return trail <= 0xF3 ? CharKind::kLetter : CharKind::kSeparator;
        case 0xA5:  // katakana
            return trail <= 0xF6 ? CharKind::kLetter : CharKind::kSeparator;
        case 0xA6:  // Greek
            return cased(0xA1, 0xB8, 0xC1, 0xD8) ? CharKind::kLetter : CharKind::kSeparator;
        case 0xA7:  // Cyrillic
            return cased(0xA1, 0xC1, 0xD1, 0xF1) ? CharKind::kLetter : CharKind::kSeparator;
        case 0xA8:  // pinyin letters (lower case only), bopomofo
            return (trail <= 0xC0 || (trail >= 0xC5 && trail <= 0xE9)) ? CharKind::kLetter
                                                                       : CharKind::kSeparator;
        default:  // punctuation, numbers in circles, box drawing
            return CharKind::kSeparator;
    }
}

bool IsWordChar(CharKind kind) {
    return kind == CharKind::kLetter || kind == CharKind::kDigit || kind == CharKind::kApostrophe;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

GbkChar ReadWideChar(const char* p, const char* end) {
    if (CharSize(p, end) == 2) {
        const unsigned lead = static_cast<unsigned char>(p[0]);
        const unsigned trail = static_cast<unsigned char>(p[1]);
        unsigned foldedTrail;
        bool caseless;
        CharKind kind = DoubleKind(lead, trail, foldedTrail, caseless);
        return {2, kind, {p[0], static_cast<char>(foldedTrail)}, caseless};
    }
    return {1, CharKind::kSeparator, {p[0], 0}, true};  // 0x80, 0xFF, a broken pair
}

namespace {

// What NormaliseSense needs to know of a byte, from one table: most of a sense is ASCII.
enum ByteBits : uint8_t {
    kWordByte = 1,   // an ASCII letter, digit or apostrophe
    kOpenByte = 2,   // "("
    kCloseByte = 4,  // ")"
    kWideByte = 8,   // 0x80 or more: read as GBK
};

struct ByteTable {
    uint8_t bits[256];
    char folded[256];
    constexpr ByteTable() : bits(), folded() {
        for (int c = 0; c < 256; ++c) {
            folded[c] = static_cast<char>(c);
            if (c >= 0x80) {
                bits[c] = kWideByte;
                continue;
            }
            const GbkChar ch = detail::AsciiChar(static_cast<unsigned char>(c));
            folded[c] = ch.folded[0];
            bits[c] = ch.kind == CharKind::kLetter || ch.kind == CharKind::kDigit ||
                              ch.kind == CharKind::kApostrophe
                          ? kWordByte
                      : ch.kind == CharKind::kOpen  ? kOpenByte
                      : ch.kind == CharKind::kClose ? kCloseByte
                                                    : 0;
        }
    }
};
constexpr ByteTable kBytes;

}  // namespace

void NormaliseSense(const char* begin, const char* end, SenseWords& words) {
    // The words are never longer than the sense: every space between two of them stands for
    // at least one character that is not part of a word. So both strings are written in place.
    const size_t room = static_cast<size_t>(end - begin);
    words.joined.resize(room);
    words.charStarts.resize(room);
    char* const out = words.joined.data();
    char* const starts = words.charStarts.data();
    size_t at = 0, count = 0;
    int depth = 0;
    size_t firstWordEnd = 0;       // where the first word ends in `joined`
    bool blankAfterFirst = false;  // whether the text has a blank right after the first word
    const char* p = begin;
    for (;;) {
        // Between words: passes what is no word character at depth 0, keeping the depth.
        while (p < end) {
            const unsigned char c = static_cast<unsigned char>(*p);
            const uint8_t bits = kBytes.bits[c];
            if (bits & kWordByte) {
                if (depth == 0)
                    break;
                ++p;
                continue;
            }
            CharKind kind = bits & kOpenByte    ? CharKind::kOpen
                            : bits & kCloseByte ? CharKind::kClose
                                                : CharKind::kSeparator;
            size_t size = 1;
            if (bits & kWideByte) {
                const GbkChar ch = ReadWideChar(p, end);
                if (depth == 0 && IsWordChar(ch.kind))
                    break;
                kind = ch.kind;
                size = ch.size;
            }
            if (kind == CharKind::kOpen) {
                ++depth;
            } else if (kind == CharKind::kClose && depth > 0) {
                --depth;
            }
            p += size;
        }
        if (p >= end)
            break;
        // A word, up to the first character that is none of its own; the loop above reads
        // that one.
        if (count) {
            out[at] = ' ';
            starts[at++] = 1;
        }
        ++count;
        while (p < end) {
            const unsigned char c = static_cast<unsigned char>(*p);
            const uint8_t bits = kBytes.bits[c];
            if (bits & kWordByte) {
                out[at] = kBytes.folded[c];
                starts[at++] = 1;
                ++p;
                continue;
            }
            if (!(bits & kWideByte))
                break;
            const GbkChar ch = ReadWideChar(p, end);
            if (!IsWordChar(ch.kind))
                break;
            out[at] = ch.folded[0];
            starts[at++] = 1;
            if (ch.size == 2) {
                out[at] = ch.folded[1];
                starts[at++] = 0;
            }
            p += ch.size;
        }
        if (count == 1 && p < end) {
            firstWordEnd = at;
            blankAfterFirst = IsBlank(*p);
        }
    }
    words.joined.resize(at);
    words.charStarts.resize(at);
    words.count = count;
    // "to " before another word marks a verb, as in "to run": the sense is "run".
    if (count > 1 && blankAfterFirst && firstWordEnd == 2 &&
        words.joined.compare(0, 3, "to ") == 0) {
        words.joined.erase(0, 3);
        words.charStarts.erase(0, 3);
        --words.count;
    }
}

}  // namespace english
