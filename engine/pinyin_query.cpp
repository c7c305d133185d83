/*
 * Reduces typed text to lower-case letters and a list of tone positions, which the match hands
 * unchanged to the reader of pinyin lines.
 */
#include "engine/pinyin_query.h"

std::optional<PinyinQuery> PinyinQuery::Parse(std::u16string_view text, std::string& error) {
    PinyinQuery query;
    bool afterLetter = false;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            query.letters_ += static_cast<char>(c | 0x20);
        } else if (c == u'ü' || c == u'Ü') {
            query.letters_ += 'v';
        } else if (c == u':' && afterLetter && query.letters_.back() == 'u') {
            // Spaces leave afterLetter set, so "u :" becomes v as "u:" does; a second colon is
            // refused, since the last letter is then v.
            query.letters_.back() = 'v';
        } else if (c >= u'1' && c <= u'5' && afterLetter) {
            // The mark holds the count of letters before it: "zhong1guo2" gives 5 with tone 1 and
            // 8 with tone 2. Clearing afterLetter makes "ma12" fail at the 2.
            query.tones_.push_back({query.letters_.size(), c - u'0'});
            afterLetter = false;
            continue;
        } else {
            error =
                "the pinyin may hold only letters, ü or u:, spaces, and tone numbers 1 to 5 "
                "after a syllable";
            return std::nullopt;
        }
        afterLetter = true;
    }
    if (query.letters_.empty()) {
        error = "the pinyin is empty";
        return std::nullopt;
    }
    return query;
}

bool PinyinQuery::Matches(const char* text, const char* end, size_t* lineLetters) const {
    return PinyinLineBeginsWith(letters_, tones_, text, end, lineLetters);
}
