// Fuzz target: the search modes' reading of what the user typed (Query::Make), for every
// search type, and 自动's test of a pinyin line that the query matches all of.
//
// Input: [type + 2:1][query units:2, little-endian][query as UTF-16, little-endian pairs]
// [an entry's text, GBK...]. Checks that a refused query gives a reason; that a query read
// for a mode is of that mode's kind, within its length, and carries what its search needs
// (a GBK pattern, a pinyin or an English query); that 自动 sorts a query with a Chinese
// character apart from one of Latin letters; and that a line taken as all of the query is a
// pinyin line the query matches, of as many letters.
#include <string>
#include <vector>

#include "engine/mode_search.h"
#include "engine/sentence_search.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::ByteReader in(data, size);
    const SearchType type = SearchTypeOf(static_cast<int>(in.Byte()) - 2);
    std::u16string typed;
    for (size_t units = in.U16() % (kMaxSentenceUnits + 8); units > 0 && !in.Empty(); --units)
        typed += static_cast<char16_t>(in.U16());
    const std::string text(in.Rest());

    // The box's rules refuse a text only for what every mode refuses; what they take is of
    // the box's length and GBK.
    QueryError boxError;
    const std::optional<Query> boxed = Query::Make(typed, type, false, QueryRules::kBox, &boxError);
    FUZZ_CHECK(boxed || boxError.fault == QueryFault::kEmpty ||
               boxError.fault == QueryFault::kTooLong || boxError.fault == QueryFault::kNotGbk);
    FUZZ_CHECK(!boxed || (boxed->Text() == typed && typed.size() <= kMaxBoxUnits));

    QueryError error;
    const std::optional<Query> query = Query::Make(typed, type, false, QueryRules::kTool, &error);
    if (!query) {
        FUZZ_CHECK(!error.sentence.empty() && error.fault != QueryFault::kNone);
        FUZZ_CHECK(IsSearchType(type));
        return 0;
    }
    using Kind = Query::Kind;
    FUZZ_CHECK(query->Text() == typed);
    FUZZ_CHECK(typed.size() <= kMaxSentenceUnits);
    switch (query->GetKind()) {
        case Kind::kNothing:
            FUZZ_CHECK(!IsSearchType(type));
            break;
        case Kind::kPattern:
            FUZZ_CHECK(SettingOf(type) <= SettingOf(SearchType::kContains) ||
                       type == SearchType::kAuto);
            FUZZ_CHECK(!query->Pattern().empty() && typed.size() < 256);
            FUZZ_CHECK(type != SearchType::kAuto || !HasChineseCharacter(typed));
            break;
        case Kind::kPinyin:
            FUZZ_CHECK(type == SearchType::kPinyin && query->Pinyin());
            break;
        case Kind::kEnglish:
            FUZZ_CHECK(type == SearchType::kEnglish && query->English() && typed.size() < 256);
            break;
        case Kind::kSentence:
            FUZZ_CHECK(type == SearchType::kSentence);
            break;
        case Kind::kAutoChinese:
            FUZZ_CHECK(type == SearchType::kAuto && HasChineseCharacter(typed));
            break;
        case Kind::kAutoLatin:
            FUZZ_CHECK(type == SearchType::kAuto && !HasChineseCharacter(typed) &&
                       typed.size() < 256);
            break;
    }
    if (const std::optional<PinyinQuery>& pinyin = query->Pinyin()) {
        const char* begin = text.data();
        const char* end = begin + text.size();
        // The letters the match counts tell a whole line as reading the line again does.
        size_t lineLetters = 0;
        if (pinyin->Matches(begin, end, &lineLetters)) {
            FUZZ_CHECK((lineLetters == pinyin->Letters().size()) ==
                       PinyinLineComplete(*pinyin, begin, end));
        }
        if (pinyin->Matches(begin, end) && PinyinLineComplete(*pinyin, begin, end)) {
            std::vector<PinyinSyllable> syllables;
            FUZZ_CHECK(ReadPinyinLine(begin, end, syllables));
            size_t letters = 0;
            for (const PinyinSyllable& syllable : syllables)
                letters += syllable.letters.size();
            FUZZ_CHECK(letters == pinyin->Letters().size());
        }
    }
    return 0;
}
