#include "engine/mode_search.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "engine/english_search.h"
#include "engine/hit_ranks.h"
#include "engine/pinyin_search.h"
#include "engine/sentence_search.h"
#include "keys/key_search.h"

namespace {

using HitKey = std::tuple<const CDict*, int32_t, int32_t>;

HitKey KeyOf(const CDict* dict, const IndexEntry& entry) {
    return {dict, entry.titleOffset, entry.contentOffset};
}

// The one place where a mode's hits are put in their order on their way to the sink. Hits in
// the walk's order (正常, 精确, 包含: the catalogue's order, and in each dictionary the walk's)
// and in the text's (句子: word by word) pass on as they are found. The ranked modes (自动,
// 拼音, 英文) hold their hits until their look-up has ended, then give them best first: by
// their group (an exact match, all the query's syllables, an English match rank), then by
// each entry's rank (frequency/entry_rank.h: the commoner word first, entries that only point
// at others last), then as they were found. A cancelled look-up gives those found so far,
// ranked among themselves.
class OrderedHits {
  public:
    explicit OrderedHits(const HitSink& sink) : sink_(sink) {}

    // A sink that gives each hit as it comes, in the order of the matcher that finds it.
    HitSink AsFound() {
        return [this](CDict& dict, const IndexEntry& entry) { Give(dict, entry); };
    }
    // Holds a hit of a ranked pass in `group`, with its rank read at its walk number.
    void Hold(CDict& dict, const IndexEntry& entry, uint32_t walk, uint8_t group) {
        held_.push_back({&dict, entry, group, ranks_.Of(dict, entry, walk)});
        sorted_ = false;
    }
    // Gives the held hits of `group` in their order.
    void GiveHeld(uint8_t group) {
        if (!sorted_) {
            OrderRankedHits(held_);
            sorted_ = true;
        }
        for (const RankedHit& hit : held_) {
            if (hit.group == group)
                Give(*hit.dict, hit.entry);
        }
    }
    // The entries held so far.
    std::set<HitKey> HeldKeys() const {
        std::set<HitKey> keys;
        for (const RankedHit& hit : held_)
            keys.insert(KeyOf(hit.dict, hit.entry));
        return keys;
    }
    // The hits of an English look-up, best first (RankEnglishHits' order, with each entry's
    // rank), but those `skip` holds.
    void Rank(std::vector<EnglishHit>& hits, const std::set<HitKey>& skip = {}) {
        for (EnglishHit& hit : hits)
            hit.rank = ranks_.Of(*hit.dict, hit.entry, hit.walk);
        VisitRankedEnglishHits(hits, [&](const EnglishHit& hit) {
            if (skip.empty() || !skip.count(KeyOf(hit.dict, hit.entry)))
                Give(*hit.dict, hit.entry);
        });
    }
    HitRanks& Ranks() { return ranks_; }
    size_t Given() const { return given_; }

  private:
    void Give(CDict& dict, const IndexEntry& entry) {
        ++given_;
        sink_(dict, entry);
    }

    const HitSink& sink_;
    HitRanks ranks_;
    std::vector<RankedHit> held_;
    bool sorted_ = true;
    size_t given_ = 0;
};

// The groups of the ranked passes.
constexpr uint8_t kWholeSyllables = 0;  // pinyin: no syllable past the query's
constexpr uint8_t kMoreSyllables = 1;   // pinyin: a longer word
constexpr uint8_t kSameHeadword = 0;    // characters: a title or alternate that is the query
constexpr uint8_t kLongerHeadword = 1;  // characters: the rest of begins-with

// The pinyin hits, held in their groups (PinyinLineComplete).
void HoldPinyin(CDictCatalog& catalog, const PinyinQuery& query, OrderedHits& ordered,
                const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    std::string scratch;
    SearchCatalogPinyinNumbered(
        catalog, query,
        [&](CDict& dict, const IndexEntry& entry, uint32_t walk) {
            bool inPlace = false;
            std::string_view text = dict.GetContentInPlace(entry.contentOffset, inPlace);
            if (!inPlace) {
                dict.ReadContent(entry.contentOffset, scratch);
                text = scratch;
            }
            const bool whole = PinyinLineComplete(query, text.data(), text.data() + text.size());
            ordered.Hold(dict, entry, walk, whole ? kWholeSyllables : kMoreSyllables);
        },
        cancel, pulse);
}

// 自动 on characters: the begins-with hits over titles and alternate headwords, held with
// those whose title or an alternate is the query itself first.
void HoldBeginsWith(CDictCatalog& catalog, const std::string& pattern, OrderedHits& ordered,
                    const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    CDict* exactOf = nullptr;
    std::vector<uint32_t> exact;  // in walk order
    SearchCatalogNumbered(
        catalog,
        [&](CDict& dict, const IndexEntry& entry, uint32_t walk) {
            if (&dict != exactOf) {
                // The entries an alternate headword names are found in the keys; the walk of
                // a dictionary without keys has none.
                exactOf = &dict;
                exact.clear();
                if (const KeyIndex* keys = ordered.Ranks().KeysOf(dict)) {
                    const std::string_view titles(dict.titleView, dict.titleSize);
                    if (FindHeadwords(*keys, titles, pattern, true, exact) != KeyLookup::kFound)
                        exact.clear();
                }
            }
            const bool same =
                dict.GetTitle(entry.titleOffset) == pattern ||
                (walk != kNoWalkNumber && std::binary_search(exact.begin(), exact.end(), walk));
            ordered.Hold(dict, entry, walk, same ? kSameHeadword : kLongerHeadword);
        },
        pattern, SearchType::kBegins, false, cancel, pulse);
}

// 自动 on Latin letters: the pinyin hits of the query's whole syllables, then the English
// hits ranked, then the pinyin hits of longer words, no entry twice: a query that is a whole
// word of pinyin finds it first, and one that is an English word finds what it means before
// the words whose pinyin merely begins with its letters.
void SearchLatin(CDictCatalog& catalog, const Query& query, OrderedHits& ordered,
                 const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    if (query.Pinyin())
        HoldPinyin(catalog, *query.Pinyin(), ordered, cancel, pulse);
    std::vector<EnglishHit> english;
    if (query.English() && !cancel.load(std::memory_order_relaxed))
        english = CollectCatalogEnglishHits(catalog, *query.English(), cancel, pulse);
    // Each look-up gives an entry once: only English hits that pinyin gave already are left
    // out, so the set holds the pinyin hits alone (few, against many English ones).
    const std::set<HitKey> pinyin = ordered.HeldKeys();
    ordered.GiveHeld(kWholeSyllables);
    ordered.Rank(english, pinyin);
    ordered.GiveHeld(kMoreSyllables);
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
            HoldPinyin(catalog, *query.Pinyin(), ordered, cancel, pulse);
            ordered.GiveHeld(kWholeSyllables);
            ordered.GiveHeld(kMoreSyllables);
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
                HoldBeginsWith(catalog, query.Pattern(), ordered, cancel, pulse);
                ordered.GiveHeld(kSameHeadword);
                ordered.GiveHeld(kLongerHeadword);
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
