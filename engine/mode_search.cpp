#include "engine/mode_search.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "engine/english_search.h"
#include "engine/pinyin_search.h"
#include "engine/sentence_search.h"

namespace {

constexpr size_t kMaxQueryUnits = 256;  // the search box refuses 256 units or more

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
        if (c == u':' && i > 0 && (text[i - 1] == u'u' || text[i - 1] == u'U'))
            continue;
        return false;
    }
    return letter;
}

// The GBK form of a pattern, or false with the reason when a character has none.
bool ToPattern(std::u16string_view text, std::string& pattern, std::string& error) {
    BOOL usedDefault = FALSE;
    const int length = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_GBK, 0, text.data(), length, nullptr, 0, nullptr, &usedDefault);
    if (usedDefault || bytes <= 0) {
        error =
            "the search pattern has characters that GBK cannot write, so no dictionary holds "
            "them";
        return false;
    }
    pattern.assign(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_GBK, 0, text.data(), length, pattern.data(), bytes, nullptr, nullptr);
    return true;
}

bool TooLong(std::u16string_view text, size_t most, const char* what, std::string& error) {
    if (text.size() <= most)
        return false;
    error = std::string("the ") + what + " has " + std::to_string(text.size()) +
            " UTF-16 units; at most " + std::to_string(most) + " are searched";
    return true;
}

struct HeldHit {
    CDict* dict;
    IndexEntry entry;
};

using HitKey = std::tuple<const CDict*, int32_t, int32_t>;

HitKey KeyOf(const CDict* dict, const IndexEntry& entry) {
    return {dict, entry.titleOffset, entry.contentOffset};
}

// 自动 on Latin letters: the pinyin hits, complete ones first, then the English hits ranked.
void SearchLatin(CDictCatalog& catalog, const ModeQuery& query, const HitSink& sink,
                 const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    std::vector<HeldHit> complete, partial;
    std::string scratch;
    if (query.Pinyin()) {
        SearchCatalogPinyin(
            catalog, *query.Pinyin(),
            [&](CDict& dict, const IndexEntry& entry) {
                bool inPlace = false;
                std::string_view text = dict.GetContentInPlace(entry.contentOffset, inPlace);
                if (!inPlace) {
                    dict.ReadContent(entry.contentOffset, scratch);
                    text = scratch;
                }
                const bool whole =
                    PinyinLineComplete(*query.Pinyin(), text.data(), text.data() + text.size());
                (whole ? complete : partial).push_back(HeldHit{&dict, entry});
            },
            &cancel, pulse);
    }
    std::vector<EnglishHit> english;
    if (query.English() && !cancel.load(std::memory_order_relaxed))
        english = CollectCatalogEnglishHits(catalog, *query.English(), cancel, pulse);
    // Each look-up gives an entry once: only English hits that pinyin gave already are left
    // out, so the set holds the pinyin hits alone (few, against many English ones).
    std::set<HitKey> pinyin;
    for (const std::vector<HeldHit>* block : {&complete, &partial}) {
        for (const HeldHit& hit : *block) {
            pinyin.insert(KeyOf(hit.dict, hit.entry));
            sink(*hit.dict, hit.entry);
        }
    }
    VisitRankedEnglishHits(english, [&](const EnglishHit& hit) {
        if (pinyin.empty() || !pinyin.count(KeyOf(hit.dict, hit.entry)))
            sink(*hit.dict, hit.entry);
    });
}

}  // namespace

bool IsSearchType(int searchType) {
    return (searchType >= kSearchBegins && searchType <= kSearchContains) ||
           (searchType >= kSearchAuto && searchType <= kSearchSentence);
}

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

std::optional<ModeQuery> ModeQuery::Parse(std::u16string_view text, int searchType,
                                          std::string& error) {
    ModeQuery query;
    query.text_ = text;
    if (!IsSearchType(searchType))
        return query;  // finds nothing
    // Pinyin and English name an empty query in their own words.
    if (searchType != kSearchPinyin && searchType != kSearchEnglish &&
        (text.empty() || (searchType == kSearchAuto && IsBlank(text)))) {
        error = "the search pattern is empty";
        return std::nullopt;
    }
    switch (searchType) {
        case kSearchPinyin:
            query.pinyin_ = PinyinQuery::Parse(text, error);
            if (!query.pinyin_)
                return std::nullopt;
            query.kind_ = Kind::kPinyin;
            return query;
        case kSearchEnglish:
            if (TooLong(text, kMaxQueryUnits - 1, "English query", error))
                return std::nullopt;
            query.english_ = EnglishQuery::Parse(text, error);
            if (!query.english_)
                return std::nullopt;
            query.kind_ = Kind::kEnglish;
            return query;
        case kSearchSentence:
            if (TooLong(text, kMaxSentenceUnits, "text", error))
                return std::nullopt;
            if (IsBlank(text)) {
                error = "the text is empty";
                return std::nullopt;
            }
            query.kind_ = Kind::kSentence;
            return query;
        case kSearchAuto:
            if (TooLong(text, kMaxSentenceUnits, "text", error))
                return std::nullopt;
            if (HasChineseCharacter(text)) {
                // Begins-with needs a pattern GBK can write and the box's length; the
                // sentence takes what it can.
                std::string ignored;
                if (text.size() < kMaxQueryUnits)
                    ToPattern(text, query.pattern_, ignored);
                query.kind_ = Kind::kAutoChinese;
                return query;
            }
            if (IsLatinQuery(text)) {
                if (TooLong(text, kMaxQueryUnits - 1, "search pattern", error))
                    return std::nullopt;
                std::u16string letters;
                for (char16_t c : text)
                    if (c != u'\'' && c != u'\u2019')
                        letters += c;
                std::string ignored;
                query.pinyin_ = PinyinQuery::Parse(letters, ignored);
                query.english_ = EnglishQuery::Parse(text, ignored);
                query.kind_ = Kind::kAutoLatin;
                return query;
            }
            query.titlesOnly_ = true;
            break;
        default:
            query.patternType_ = searchType;
            break;
    }
    if (TooLong(text, kMaxQueryUnits - 1, "search pattern", error) ||
        !ToPattern(text, query.pattern_, error))
        return std::nullopt;
    query.kind_ = Kind::kPattern;
    return query;
}

void SearchCatalogMode(CDictCatalog& catalog, const ModeQuery& query, const HitSink& sink,
                       bool fullText, const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    using Kind = ModeQuery::Kind;
    switch (query.GetKind()) {
        case Kind::kNothing:
            return;
        case Kind::kPattern:
            // 自动's "anything else" is begins-with over titles, whatever 全文检索 says.
            SearchCatalog(catalog, sink, query.Pattern(), query.PatternType(),
                          fullText && !query.TitlesOnly(), cancel, pulse);
            return;
        case Kind::kPinyin:
            SearchCatalogPinyin(catalog, *query.Pinyin(), sink, &cancel, pulse);
            return;
        case Kind::kEnglish: {
            std::vector<EnglishHit> hits =
                CollectCatalogEnglishHits(catalog, *query.English(), cancel, pulse);
            VisitRankedEnglishHits(hits,
                                   [&](const EnglishHit& hit) { sink(*hit.dict, hit.entry); });
            return;
        }
        case Kind::kSentence:
            SearchCatalogSentence(catalog, query.Text(), sink, cancel, pulse);
            return;
        case Kind::kAutoChinese: {
            size_t hits = 0;
            if (!query.Pattern().empty()) {
                SearchCatalog(
                    catalog,
                    [&](CDict& dict, const IndexEntry& entry) {
                        ++hits;
                        sink(dict, entry);
                    },
                    query.Pattern(), kSearchBegins, false, cancel, pulse);
            }
            if (hits == 0 && query.Text().size() >= 2 && !cancel.load(std::memory_order_relaxed))
                SearchCatalogSentence(catalog, query.Text(), sink, cancel, pulse);
            return;
        }
        case Kind::kAutoLatin:
            SearchLatin(catalog, query, sink, cancel, pulse);
            return;
    }
}

bool PinyinLineComplete(const PinyinQuery& query, const char* text, const char* end) {
    std::vector<PinyinSyllable> syllables;
    if (!ReadPinyinLine(text, end, syllables))
        return false;
    size_t letters = 0;
    for (const PinyinSyllable& syllable : syllables)
        letters += syllable.letters.size();
    return letters == query.Letters().size();
}
