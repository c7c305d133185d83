// Fuzz target: English look-up's reading of what it is given, the query the user typed and an
// entry's title and text, and the match between them.
//
// Input: [query units:1][query as UTF-16, little-endian pairs][title length:1][title GBK]
// [text GBK...]. Checks that a query that is read has words of word characters joined by
// single spaces and an anchor inside one of them; that the bulk scan's anchor is in the title
// or the text of every entry that matches (so the scan never passes over a hit); that a match
// names a sense the entry has; that a title made of the query's own words equals it; and that
// the pinyin line is told as the pinyin look-up tells it.
#include <cstring>
#include <string>
#include <vector>

#include "engine/english_match.h"
#include "engine/english_query.h"
#include "engine/folded_scan.h"
#include "fuzz_support.h"
#include "keys/pinyin_line.h"

namespace {

using english::CharKind;

void CheckWords(const english::SenseWords& words) {
    const std::string& joined = words.joined;
    FUZZ_CHECK(words.charStarts.size() == joined.size());
    FUZZ_CHECK(words.count > 0);
    FUZZ_CHECK(joined.front() != ' ' && joined.back() != ' ');
    FUZZ_CHECK(joined.find("  ") == std::string::npos);
    size_t count = 1;
    for (size_t at = 0; at < joined.size();) {
        FUZZ_CHECK(words.charStarts[at] == 1);
        if (joined[at] == ' ') {
            ++count;
            ++at;
            continue;
        }
        const english::GbkChar ch =
            english::ReadChar(joined.data() + at, joined.data() + joined.size());
        FUZZ_CHECK(ch.kind == CharKind::kLetter || ch.kind == CharKind::kDigit ||
                   ch.kind == CharKind::kApostrophe);
        // Folded already: folding again changes nothing.
        FUZZ_CHECK(memcmp(ch.folded, joined.data() + at, ch.size) == 0);
        if (ch.size == 2)
            FUZZ_CHECK(words.charStarts[at + 1] == 0);
        at += ch.size;
    }
    FUZZ_CHECK(count == words.count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::ByteReader in(data, size);
    std::u16string typed;
    for (size_t units = in.Byte(); units > 0; --units)
        typed += static_cast<char16_t>(in.U16());
    const std::string title(in.Bytes(in.Byte()));
    const std::string text(in.Rest());

    // The look-up asks whether a text begins with pinyin as the pinyin look-up decides it.
    std::vector<PinyinSyllable> syllables;
    FUZZ_CHECK(IsPinyinLine(text.data(), text.data() + text.size()) ==
               ReadPinyinLine(text.data(), text.data() + text.size(), syllables));

    std::string error;
    std::optional<EnglishQuery> query = EnglishQuery::Parse(typed, error);
    if (!query) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const english::SenseWords& words = query->Words();
    CheckWords(words);
    const std::string& anchor = query->Anchor();
    FUZZ_CHECK(anchor.find(' ') == std::string::npos);
    FUZZ_CHECK(anchor.empty() || words.joined.find(anchor) != std::string::npos);

    size_t senses = 0;
    ForEachSense(title, text, [&](size_t sense, const english::SenseWords& sensed) {
        FUZZ_CHECK(sense == senses++);
        if (sensed.count)
            CheckWords(sensed);
    });
    std::optional<EnglishMatch> match = MatchEnglishEntry(*query, title, text);
    if (match) {
        FUZZ_CHECK(match->sense < senses);
        FUZZ_CHECK(match->rank >= EnglishRank::kEqual && match->rank <= EnglishRank::kInsideWords);
        FUZZ_CHECK(match->rank != EnglishRank::kEqual || match->otherWords == 0);
        if (!anchor.empty()) {
            FUZZ_CHECK(FindFolded(title.data(), title.size(), anchor) != std::string::npos ||
                       FindFolded(text.data(), text.size(), anchor) != std::string::npos);
        }
    }
    // A title of the query's words is that query, unless it reads as "to " and a verb.
    if (words.joined.rfind("to ", 0) != 0) {
        std::optional<EnglishMatch> self = MatchEnglishEntry(*query, words.joined, text);
        FUZZ_CHECK(self && self->rank == EnglishRank::kEqual && self->sense == 0);
    }
    return 0;
}
