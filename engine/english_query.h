// An English query as the user typed it, read into the words it looks for (english_words.h):
// folded, outside parentheses, without a leading "to " (so "to run" looks for "run").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/english_words.h"

class EnglishQuery {
  public:
    // Reads a query typed by the user. Returns nullopt, with a sentence for the user in
    // `error`, when it is empty or blank, has a character that GBK cannot write (no text of
    // a dictionary holds one), holds no letter, or has no word outside parentheses.
    static std::optional<EnglishQuery> Parse(std::u16string_view text, std::string& error);

    // The words, folded, joined by single spaces ("ice cream").
    const english::SenseWords& Words() const { return words_; }

    // Bytes that every text holding the query holds too, when each byte of both is compared
    // with bit 0x20 set (so ASCII case does not count): the longest run of characters within
    // one word whose case forms differ at most in that bit. Empty when no word has one (a
    // query of Greek letters alone), and then no text can be passed over unread.
    const std::string& Anchor() const { return anchor_; }

  private:
    english::SenseWords words_;
    std::string anchor_;
};
