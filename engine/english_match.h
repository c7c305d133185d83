// English look-up of one entry: the entry's senses, and how well the best of them holds the
// query.
//
// An entry's senses, in order: its title, then the lines of its text, leaving out the first
// line when it is a line of pinyin (ReadPinyinLine) and every line that begins with "繁体：".
// A line loses a leading number ("1. "), and is split into senses at each ";" or "；" that no
// parenthesis encloses. Each sense is compared in its normalised form (english_words.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/english_query.h"
#include "engine/english_words.h"

// How a sense holds the query's words, best first.
enum class EnglishRank : uint8_t {
    kEqual = 0,       // the sense is the query
    kBegins = 1,      // the sense begins with the query's words
    kElsewhere = 2,   // the sense holds them as whole words further on
    kInsideWords = 3  // only inside longer words: "computer" in "computerized"
};

struct EnglishMatch {
    EnglishRank rank = EnglishRank::kInsideWords;
    uint32_t otherWords = 0;  // the words of the matching sense beside the query's
    uint32_t sense = 0;       // its place among the entry's senses; 0 is the title

    // Better first: by rank, then fewer other words, then an earlier sense.
    bool operator<(const EnglishMatch& other) const {
        if (rank != other.rank)
            return rank < other.rank;
        if (otherWords != other.otherWords)
            return otherWords < other.otherWords;
        return sense < other.sense;
    }
};

// Calls `visit` with each sense of the entry, normalised, in order (the title first), with
// its place among the senses. `title` and `text` are GBK; `text` ends at its zero byte.
void ForEachSense(std::string_view title, std::string_view text,
                  const std::function<void(size_t sense, const english::SenseWords& words)>& visit);

// How the sense holds the query; nullopt when it does not hold its words at all.
std::optional<EnglishMatch> MatchSense(const EnglishQuery& query, const english::SenseWords& words,
                                       size_t sense);

// The entry's best match; nullopt when no sense holds the query.
std::optional<EnglishMatch> MatchEnglishEntry(const EnglishQuery& query, std::string_view title,
                                              std::string_view text);
