// Pinyin look-up's query: finds the entries whose text begins with a line of pinyin syllables
// (keys/pinyin_line.h) that starts with what the user typed, without tone marks.
//
// The query: letters, compared without case with ü, v and "u:" as one; spaces are ignored, so
// they may fall anywhere, even inside a syllable. A tone number 1 to 5 after a letter binds the
// syllable that letter ends: that syllable of the entry must end there and carry the tone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/pinyin_line.h"

class PinyinQuery {
  public:
    // Reads a query typed by the user. Returns nullopt, with a sentence for the user in
    // `error`, when it holds no letter, or anything but letters, "ü", "u:", spaces and tone
    // numbers 1 to 5 that follow a letter.
    static std::optional<PinyinQuery> Parse(std::u16string_view text, std::string& error);

    // Whether the GBK text (ending at its zero byte, or at `end`) begins with a pinyin line
    // that starts with the query; on a match `lineLetters` (when given) gets the number of
    // letters of the whole line (the query's own number when the line is the query).
    bool Matches(const char* text, const char* end, size_t* lineLetters = nullptr) const;

    // The query's letters (lower case, "v" for ü) and where its tone numbers stand.
    const std::string& Letters() const { return letters_; }
    using ToneMark = PinyinToneMark;
    const std::vector<ToneMark>& Tones() const { return tones_; }

  private:
    std::string letters_;
    std::vector<ToneMark> tones_;
};
