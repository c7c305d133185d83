#include "engine/mode_search.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "engine/english_search.h"
#include "engine/pinyin_search.h"
#include "engine/sentence_search.h"

namespace {

struct HeldHit {
    CDict* dict;
    IndexEntry entry;
};

using HitKey = std::tuple<const CDict*, int32_t, int32_t>;

HitKey KeyOf(const CDict* dict, const IndexEntry& entry) {
    return {dict, entry.titleOffset, entry.contentOffset};
}

// 自动 on Latin letters: the pinyin hits, complete ones first, then the English hits ranked.
void SearchLatin(CDictCatalog& catalog, const Query& query, const HitSink& sink,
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

void SearchCatalogMode(CDictCatalog& catalog, const Query& query, const HitSink& sink,
                       const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    using Kind = Query::Kind;
    switch (query.GetKind()) {
        case Kind::kNothing:
            return;
        case Kind::kPattern:
            // 自动's "anything else" is begins-with over titles, whatever 全文检索 says.
            SearchCatalog(catalog, sink, query.Pattern(), query.PatternType(),
                          query.FullText() && !query.TitlesOnly(), cancel, pulse);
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
                    query.Pattern(), SearchType::kBegins, false, cancel, pulse);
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
