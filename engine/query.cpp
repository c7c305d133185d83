/*
 * Settles what a text will search for: a GBK pattern, a parsed pinyin or English query or the
 * plain text, with a kind that tells which applies. Under the tool's rules a text the mode cannot
 * read is refused with a sentence saying why. Under the other rules length, blankness and GBK are
 * checked first; the modes from kAuto to kSentence then go through the tool's path too, but a
 * refusal there becomes a query that finds nothing. Both routes end by recording the type and the
 * full-text choice.
 */
#include "engine/query.h"

#include <platform/kernel.h>

#include <algorithm>

namespace {

// The kNone row must stay first, because InfoOf falls back to it for a fault without a row. The
// kNotOfMode row has no wording, since those sentences come from the pinyin or English parser
// through QueryError.
const QueryFaultInfo kFaults[] = {
    {QueryFault::kNone, nullptr, nullptr},
    {QueryFault::kEmpty, nullptr, "there is no word to look up"},
    {QueryFault::kTooLong, u"要搜索的字符串太长了.", nullptr},
    {QueryFault::kNotGbk, u"要搜索的字符串里有辞典无法表示的字符 (不在 GBK 中).",
     "the word has characters that GBK cannot write, so no dictionary holds them"},
    {QueryFault::kNotOfMode, nullptr, nullptr},
};

// Narrower than IsBlank, which also takes line breaks.
bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

bool IsBlank(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\r' || c == u'\n';
    });
}

// Whether 自动 reads the query as Latin letters: letters, tone numbers 1 to 5, spaces, ü,
// "u:" and apostrophes, with at least one letter.
bool IsLatinQuery(std::u16string_view text) {
    bool letter = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool isLetter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                              c == u'\u00FC' || c == u'\u00DC';
        letter |= isLetter;
        if (isLetter || (c >= u'1' && c <= u'5') || c == u' ' || c == u'\'' || c == u'\u2019')
            continue;
        // A colon counts only directly after u or U: "lu:" passes, while "a:" or "u :" makes the
        // whole text not Latin.
        if (c == u':' && i > 0 && (text[i - 1] == u'u' || text[i - 1] == u'U'))
            continue;
        return false;
    }
    return letter;
}

// The GBK form of a pattern, or false with the reason when a character has none.
bool ToPattern(std::u16string_view text, std::string& pattern, QueryError& error) {
    // The first call measures the result and reports through usedDefault whether a character had
    // to be replaced; the second writes the bytes. With an explicit length no closing zero is
    // counted, so the pattern holds exactly the text's bytes. An empty text converts to 0 bytes
    // and would be reported as kNotGbk, so callers handle it beforehand. On failure `pattern` is
    // left as it was.
    BOOL usedDefault = FALSE;
    const int length = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_GBK, 0, text.data(), length, nullptr, 0, nullptr, &usedDefault);
    if (usedDefault || bytes <= 0) {
        error.fault = QueryFault::kNotGbk;
        error.sentence =
            "the search pattern has characters that GBK cannot write, so no dictionary holds "
            "them";
        return false;
    }
    pattern.assign(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_GBK, 0, text.data(), length, pattern.data(), bytes, nullptr, nullptr);
    return true;
}

bool TooLong(std::u16string_view text, size_t most, const char* what, QueryError& error) {
    // The limit itself is still allowed. A character outside the BMP counts as two units.
    if (text.size() <= most)
        return false;
    error.fault = QueryFault::kTooLong;
    error.sentence = std::string("the ") + what + " has " + std::to_string(text.size()) +
                     " UTF-16 units; at most " + std::to_string(most) + " are searched";
    return true;
}

}  // namespace

const QueryFaultInfo& InfoOf(QueryFault fault) {
    for (const QueryFaultInfo& info : kFaults) {
        if (info.fault == fault)
            return info;
    }
    return kFaults[0];
}

// Beyond the BMP the high surrogate alone selects the planes: U+20000 is D840 DC00 and U+3FFFF is
// D8BF DFFF. A high surrogate without a low one after it does not count.
bool HasChineseCharacter(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
            (c >= 0xF900 && c <= 0xFAFF))
            return true;
        // The supplementary ideographic planes, U+20000 to U+3FFFF.
        if (c >= 0xD840 && c <= 0xD8BF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            return true;
    }
    return false;
}

std::optional<Query> Query::Make(std::u16string_view text, SearchType type, bool fullText,
                                 QueryRules rules, QueryError* error) {
    QueryError fault;
    std::optional<Query> query;
    if (rules == QueryRules::kTool) {
        query = MakeByTool(text, type, fault);
    } else if (text.size() > kMaxBoxUnits) {
        fault.fault = QueryFault::kTooLong;
    } else if (std::all_of(text.begin(), text.end(), IsSpace)) {
        // Only spaces find nothing anyone wants, and in the history they would read back as
        // an empty item, which ends the history there at the next start.
        fault.fault = QueryFault::kEmpty;
    } else {
        // A character GBK cannot write would be searched as "?", which matches every "?".
        Query walk;
        if (!ToPattern(text, walk.pattern_, fault)) {
            query.reset();
        } else if (type >= SearchType::kAuto && type <= SearchType::kSentence) {
            // The parser's complaint stays in this local and never reaches the caller: pinyin
            // "ni!" gives a query that keeps its text but has the default kind. The range test
            // above relies on the order of the SearchType values.
            QueryError notOfMode;
            query = MakeByTool(text, type, notOfMode);
            if (!query) {
                query = Query();  // searched all the same: it finds nothing
                query->text_ = text;
            }
        } else {
            // The walk's three, and a number that names no type, which the walk knows.
            walk.text_ = text;
            walk.kind_ = Kind::kPattern;
            walk.patternType_ = type;
            query = std::move(walk);
        }
    }
    if (!query) {
        if (error)
            *error = std::move(fault);
        return std::nullopt;
    }
    // Set here for both rules, since MakeByTool leaves the two fields alone, even in a query that
    // finds nothing.
    query->type_ = type;
    query->fullText_ = fullText;
    return query;
}

// Cases that return inside the switch have set their own kind; those that break share the pattern
// conversion at the end.
std::optional<Query> Query::MakeByTool(std::u16string_view text, SearchType searchType,
                                       QueryError& error) {
    Query query;
    query.text_ = text;
    if (!IsSearchType(searchType))
        return query;  // finds nothing
    // Pinyin and English name an empty query in their own words.
    if (searchType != SearchType::kPinyin && searchType != SearchType::kEnglish &&
        (text.empty() || (searchType == SearchType::kAuto && IsBlank(text)))) {
        // Blank text is refused here only for kAuto. A sentence of spaces is caught in its own
        // case, and for the walk's types spaces are a valid pattern.
        error = {QueryFault::kEmpty, "the search pattern is empty"};
        return std::nullopt;
    }
    switch (searchType) {
        case SearchType::kPinyin:
            query.pinyin_ = PinyinQuery::Parse(text, error.sentence);
            if (!query.pinyin_) {
                error.fault = QueryFault::kNotOfMode;
                return std::nullopt;
            }
            query.kind_ = Kind::kPinyin;
            return query;
        case SearchType::kEnglish:
            if (TooLong(text, kMaxBoxUnits, "English query", error))
                return std::nullopt;
            query.english_ = EnglishQuery::Parse(text, error.sentence);
            if (!query.english_) {
                error.fault = QueryFault::kNotOfMode;
                return std::nullopt;
            }
            query.kind_ = Kind::kEnglish;
            return query;
        case SearchType::kSentence:
            if (TooLong(text, kMaxSentenceUnits, "text", error))
                return std::nullopt;
            if (IsBlank(text)) {
                error = {QueryFault::kEmpty, "the text is empty"};
                return std::nullopt;
            }
            query.kind_ = Kind::kSentence;
            return query;
        case SearchType::kAuto:
            if (TooLong(text, kMaxSentenceUnits, "text", error))
                return std::nullopt;
            if (HasChineseCharacter(text)) {
                // Begins-with needs a pattern GBK can write and the box's length; the
                // sentence takes what it can.
                QueryError ignored;
                // A failure is dropped on purpose: pattern_ then stays empty, as it does for a
                // text longer than the box allows, and the query is still made for the sentence
                // search.
                if (text.size() <= kMaxBoxUnits)
                    ToPattern(text, query.pattern_, ignored);
                query.kind_ = Kind::kAutoChinese;
                return query;
            }
            if (IsLatinQuery(text)) {
                if (TooLong(text, kMaxBoxUnits, "search pattern", error))
                    return std::nullopt;
                // PinyinQuery::Parse refuses apostrophes, so "xi'an" is given to it as "xian"; the
                // English parser gets the text as typed.
                std::u16string letters;
                for (char16_t c : text)
                    if (c != u'\'' && c != u'\u2019')
                        letters += c;
                std::string ignored;
                // Either parse may fail without refusing the query: "ni33" passes IsLatinQuery,
                // but its second tone number leaves pinyin_ empty. Code that reads a kAutoLatin
                // query must check each part before using it.
                query.pinyin_ = PinyinQuery::Parse(letters, ignored);
                query.english_ = EnglishQuery::Parse(text, ignored);
                query.kind_ = Kind::kAutoLatin;
                return query;
            }
            // Neither Chinese nor Latin, such as "3.14": patternType_ keeps its default and the
            // text goes on to the pattern conversion below.
            query.titlesOnly_ = true;
            break;
        default:
            query.patternType_ = searchType;
            break;
    }
    if (TooLong(text, kMaxBoxUnits, "search pattern", error) ||
        !ToPattern(text, query.pattern_, error))
        return std::nullopt;
    query.kind_ = Kind::kPattern;
    return query;
}
