// The reader of an entry's pinyin line: the first line of a text, as every CC-CEDICT entry
// our builder writes begins, read as syllables with their tones. The key index's reading keys
// are made with it (keys/key_making.h), the pinyin look-up matches queries against it
// (engine/pinyin_query.h) and the text display colours tones by it.
//
// The line: syllables separated by spaces, each with its tone as a mark ("zhōng"), as a number
// ("Ou1", "zhong1") or none (the neutral tone, 5); "u:", "ü" and "v" are one letter. Latin
// letters as CC-CEDICT writes them in a headword stand for themselves (a single letter, "O K",
// or capitals, "CP"), and tokens of punctuation ("," "·") are passed over. Any other token,
// such as a word of English or a character, means the text does not begin with pinyin.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where a tone number stands in letters typed without marks: after `end` letters, tone 1 to 5.
struct PinyinToneMark {
    size_t end;
    int tone;
};

// Whether the GBK text (ending at its zero byte, or at `end`) begins with a pinyin line whose
// letters begin with `letters` (lower case, "v" for ü), each tone mark binding the syllable
// that ends at its place to its tone; the rest of the line must be pinyin too. On a match,
// `lineLetters` (when given) gets how many letters the whole line holds, so that a caller
// tells a line that is the query from a longer one without reading it again.
bool PinyinLineBeginsWith(std::string_view letters, const std::vector<PinyinToneMark>& tones,
                          const char* text, const char* end, size_t* lineLetters = nullptr);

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
