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

// The one place where a mode's hits are put in their order on their way to the sink. Hits in
// the walk's order (正常, 精确, 包含, 拼音: the catalogue's order, and in each dictionary the
// walk's) and in the text's (句子: word by word) pass on as they are found; ranked hits (英文,
// and 自动's on letters) are held until their look-up has ended, then given best first. A
// ranking of its own (by a word's frequency, say) is a step of Rank.
class OrderedHits {
  public:
    explicit OrderedHits(const HitSink& sink) : sink_(sink) {}

    // A sink that gives each hit as it comes, in the order of the matcher that finds it.
    HitSink AsFound() {
        return [this](CDict& dict, const IndexEntry& entry) { Give(dict, entry); };
    }
    // Hits held by a pass, in the order they were held.
    void GiveHeld(const std::vector<HeldHit>& hits) {
        for (const HeldHit& hit : hits)
            Give(*hit.dict, hit.entry);
    }
    // Hits of a ranked look-up, best first (RankEnglishHits' order), but those `skip` holds.
    void Rank(std::vector<EnglishHit>& hits, const std::set<HitKey>& skip = {}) {
        VisitRankedEnglishHits(hits, [&](const EnglishHit& hit) {
            if (skip.empty() || !skip.count(KeyOf(hit.dict, hit.entry)))
                Give(*hit.dict, hit.entry);
        });
    }
    size_t Given() const { return given_; }

  private:
    void Give(CDict& dict, const IndexEntry& entry) {
        ++given_;
        sink_(dict, entry);
    }

    const HitSink& sink_;
    size_t given_ = 0;
};

// 自动 on Latin letters: the pinyin hits, those whose pinyin line has no syllable past the
// query first, then the English hits ranked, no entry twice.
void SearchLatin(CDictCatalog& catalog, const Query& query, OrderedHits& ordered,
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
            cancel, pulse);
    }
    std::vector<EnglishHit> english;
    if (query.English() && !cancel.load(std::memory_order_relaxed))
        english = CollectCatalogEnglishHits(catalog, *query.English(), cancel, pulse);
    // Each look-up gives an entry once: only English hits that pinyin gave already are left
    // out, so the set holds the pinyin hits alone (few, against many English ones).
    std::set<HitKey> pinyin;
    for (const std::vector<HeldHit>* block : {&complete, &partial}) {
        for (const HeldHit& hit : *block)
            pinyin.insert(KeyOf(hit.dict, hit.entry));
        ordered.GiveHeld(*block);
    }
    ordered.Rank(english, pinyin);
}

}  // namespace

void SearchCatalogMode(CDictCatalog& catalog, const Query& query, const HitSink& sink,
                       const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    using Kind = Query::Kind;
    OrderedHits ordered(sink);
    switch (query.GetKind()) {
        case Kind::kNothing:
            return;
        case Kind::kPattern:
            // 自动's "anything else" is begins-with over titles, whatever 全文检索 says.
            SearchCatalog(catalog, ordered.AsFound(), query.Pattern(), query.PatternType(),
                          query.FullText() && !query.TitlesOnly(), cancel, pulse);
            return;
        case Kind::kPinyin:
            SearchCatalogPinyin(catalog, *query.Pinyin(), ordered.AsFound(), cancel, pulse);
            return;
        case Kind::kEnglish: {
            std::vector<EnglishHit> hits =
                CollectCatalogEnglishHits(catalog, *query.English(), cancel, pulse);
            ordered.Rank(hits);
            return;
        }
        case Kind::kSentence:
            SearchCatalogSentence(catalog, query.Text(), ordered.AsFound(), cancel, pulse);
            return;
        case Kind::kAutoChinese:
            if (!query.Pattern().empty()) {
                SearchCatalog(catalog, ordered.AsFound(), query.Pattern(), SearchType::kBegins,
                              false, cancel, pulse);
            }
            // When nothing begins with a query of two or more characters, its words.
            if (ordered.Given() == 0 && query.Text().size() >= 2 &&
                !cancel.load(std::memory_order_relaxed))
                SearchCatalogSentence(catalog, query.Text(), ordered.AsFound(), cancel, pulse);
            return;
        case Kind::kAutoLatin:
            SearchLatin(catalog, query, ordered, cancel, pulse);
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
