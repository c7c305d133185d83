// Pinyin look-up: finds the entries whose text begins with a line of pinyin syllables (the
// first line of every CC-CEDICT entry our builder writes) that starts with what the user
// typed, without tone marks.
//
// The entry's line: syllables separated by spaces, each with its tone as a mark ("zhōng"), as
// a number ("Ou1", "zhong1") or none (the neutral tone, 5); "u:", "ü" and "v" are one letter.
// Latin letters as CC-CEDICT writes them in a headword stand for themselves (a single letter,
// "O K", or capitals, "CP"), and tokens of punctuation ("," "·") are passed over. Any other
// token, such as a word of English or a character, means the text does not begin with pinyin.
//
// The query: letters, compared without case with ü, v and "u:" as one; spaces are ignored, so
// they may fall anywhere, even inside a syllable. A tone number 1 to 5 after a letter binds the
// syllable that letter ends: that syllable of the entry must end there and carry the tone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PinyinQuery {
  public:
    // Reads a query typed by the user. Returns nullopt, with a sentence for the user in
    // `error`, when it holds no letter, or anything but letters, "ü", "u:", spaces and tone
    // numbers 1 to 5 that follow a letter.
    static std::optional<PinyinQuery> Parse(std::u16string_view text, std::string& error);

    // Whether the GBK text (ending at its zero byte, or at `end`) begins with a pinyin line
    // that starts with the query.
    bool Matches(const char* text, const char* end) const;

    // The query's letters (lower case, "v" for ü) and where its tone numbers stand.
    const std::string& Letters() const { return letters_; }
    struct ToneMark {
        size_t end;  // the number of letters before the tone number
        int tone;    // 1 to 5
    };
    const std::vector<ToneMark>& Tones() const { return tones_; }

  private:
    std::string letters_;
    std::vector<ToneMark> tones_;
};

// One syllable of an entry's pinyin line, as the matcher sees it: lower-case letters with "v"
// for ü, and the tone (5 when the syllable has none).
struct PinyinSyllable {
    std::string letters;
    int tone = 5;
};

// Splits the first line of a GBK text into its syllables. False when that line is not a line
// of pinyin (see above); `syllables` then holds what came before the token that was not.
bool ReadPinyinLine(const char* text, const char* end, std::vector<PinyinSyllable>& syllables);

// Where a syllable of a pinyin line stands: bytes [begin, end) of the text, and its tone (5
// when it has none). Latin letters standing for themselves ("O K") and punctuation are none.
struct PinyinToneSpan {
    size_t begin = 0;
    size_t end = 0;
    int tone = 5;
};

// The syllables of the first line of a GBK text, when it is a line of pinyin as ReadPinyinLine
// decides; false (and no spans) otherwise.
bool ReadPinyinTones(const char* text, const char* end, std::vector<PinyinToneSpan>& spans);

// Whether the first line of a GBK text is a line of pinyin, as ReadPinyinLine decides, without
// keeping its syllables.
bool IsPinyinLine(const char* text, const char* end);
