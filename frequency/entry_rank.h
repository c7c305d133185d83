// An entry's rank: how early it comes among the hits of one group (an exact match, a match of
// all the query's syllables, an English match rank ...), computed once when the dictionary's
// keys are made and kept with the entry's place in the key file, so that ordering hits costs
// a sort by small integers and no look-up.
//
// The rank holds, from the most significant bit: whether the entry is more than a pointer to
// others (its senses are not all of the kinds "surname X", "variant of X", "old variant of X",
// "see X", "used in X" or "abbr. for X"), then the level of its title in the frequency file
// (0 when the file does not list it). A single character read in several ways, each reading an
// entry of its own, has its level lowered by the share of its uses the entry's reading has
// (its kHanyuPinlu share), so that a rare reading of a common character (给 jǐ, 省 xǐng) does
// not come first; a reading the file does not list is taken as half a use of the uses its
// shares were counted from.
// Without a frequency file every entry's rank is kNoRank: the hits keep the walk's order. So
// is every rank of a dictionary titled in traditional characters (TitleScripts below): the
// word list is simplified only, and would rank only the titles both scripts write alike.
// kNoRank is also the rank of an entry whose keys cannot be had: that of a word the file does
// not list, so that such hits neither lead nor trail for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class FrequencyFile;

using EntryRank = uint16_t;
constexpr EntryRank kMoreThanAPointer = 0x100;  // above every level
constexpr EntryRank kNoRank = kMoreThanAPointer;

// The syllable of an entry whose pinyin line has one: its letters (lower case, "v" for ü) and
// tone 1 to 5, as the pinyin line reader gives them.
struct EntryReading {
    std::string_view letters;
    int tone = 5;
};

// The rank of an entry titled `title` (GBK). `reading` is its one syllable, or null when its
// pinyin line has none or several (or it has no pinyin line); `senses` its text after the
// pinyin line (the whole text when it has none).
EntryRank RankEntry(const FrequencyFile& frequency, std::string_view title,
                    const EntryReading* reading, std::string_view senses);

// Whether every sense of `senses` (GBK: one a line, a line split at each ";" outside
// parentheses, a leading "1. " and the "繁体：" line passed over) is of the kinds that only
// point at other entries; false for text without a sense.
bool SensesOnlyPoint(std::string_view senses);

// Tells a dictionary titled in traditional characters, from its titles as its keys are made:
// each character of a title that only traditional script writes counts for traditional, each
// one only simplified script writes for simplified, as the frequency file lists them; the
// others (most, and every letter or digit) for neither. More for traditional than for
// simplified is a dictionary titled in traditional characters; a tie, or none of either (an
// English word list), is not.
class TitleScripts {
  public:
    explicit TitleScripts(const FrequencyFile& frequency) : frequency_(frequency) {}

    // Counts the characters of a title given in GBK. A lead byte without its trail byte at the
    // title's end counts for neither.
    void Add(std::string_view title);

    bool Traditional() const { return traditional_ > simplified_; }
    size_t TraditionalCount() const { return traditional_; }
    size_t SimplifiedCount() const { return simplified_; }

  private:
    const FrequencyFile& frequency_;
    size_t traditional_ = 0, simplified_ = 0;
};
