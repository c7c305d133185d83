#include "engine/mode_search.h"

#include <algorithm>
#include <initializer_list>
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
// the walk's order and in the text's pass on as they are found, unless an earlier pass's are
// held; held hits (an order that needs the pass's end, or one that follows held hits) are
// given when their pass ends, so that no later pass's hits can come before them, block after
// block: a block of a ranked order by the entries' ranks (HitRanks), then as held; the English
// block best first (RankEnglishHits' order, with each entry's rank). A block placed last
// (PlaceLast) comes after the blocks of every later pass, so it waits for the mode's end.
class OrderedHits {
  public:
    OrderedHits(const HitSink& sink, bool distinct) : sink_(sink), distinct_(distinct) {}

    // The hits that follow are of the mode's last pass: with kDistinct they are checked against
    // those of the passes before, and need not be remembered (a last pass may give many).
    void BeginLastPass() { lastPass_ = true; }

    // A sink for the hits of a pass in the walk's or the text's order.
    HitSink AsFound() {
        return [this](CDict& dict, const IndexEntry& entry) {
            if (blocks_.empty())
                Give(dict, entry, lastPass_);
            else
                Hold(dict, entry);
        };
    }
    // Opens a block of hits held until the mode ends, ranked by their entries' ranks or not;
    // Hold and HoldRanked add to the last one.
    void NewBlock(bool ranked = false) { blocks_.push_back({{}, {}, lastPass_, ranked, false}); }
    void Hold(CDict& dict, const IndexEntry& entry) {
        if (blocks_.empty() || !blocks_.back().english.empty() || blocks_.back().ranked ||
            blocks_.back().last != lastPass_)
            NewBlock();
        blocks_.back().hits.push_back({&dict, entry, 0, kNoRank});
        ++held_;
    }
    // Adds a hit with its walk number to the last block, a ranked one.
    void HoldRanked(CDict& dict, const IndexEntry& entry, uint32_t walk) {
        blocks_.back().hits.push_back({&dict, entry, 0, ranks_.Of(dict, entry, walk)});
        ++held_;
    }
    // The hits of an English pass, to be given best first.
    void HoldEnglish(std::vector<EnglishHit>&& hits) {
        for (EnglishHit& hit : hits)
            hit.rank = ranks_.Of(*hit.dict, hit.entry, hit.walk);
        held_ += hits.size();
        blocks_.push_back({{}, std::move(hits), lastPass_, true, false});
    }
    // Puts the last block after the blocks of the passes that follow.
    void PlaceLast() { blocks_.back().placedLast = true; }
    HitRanks& Ranks() { return ranks_; }
    // Hits given or held so far.
    size_t Found() const { return given_ + held_; }

    // At the end of a pass but the last: gives the blocks held so far that no later pass's
    // hits can come before (all but those placed last), so that they may be shown while the
    // next pass runs.
    void FinishPass() {
        std::vector<Block> kept;
        for (Block& block : blocks_) {
            if (block.placedLast)
                kept.push_back(std::move(block));
            else
                GiveBlock(block);
        }
        blocks_ = std::move(kept);
    }

    // At the mode's end: gives what is held, block after block.
    void Finish() {
        if (distinct_) {
            // Every entry an earlier pass holds counts as given before the last pass's, also
            // those that come after them (a block placed last).
            for (const Block& block : blocks_) {
                if (!block.last) {
                    for (const RankedHit& hit : block.hits)
                        earlier_.insert(KeyOf(hit.dict, hit.entry));
                }
            }
        }
        std::stable_partition(blocks_.begin(), blocks_.end(),
                              [](const Block& block) { return !block.placedLast; });
        for (Block& block : blocks_)
            GiveBlock(block);
        blocks_.clear();
    }

  private:
    struct Block {
        std::vector<RankedHit> hits;
        std::vector<EnglishHit> english;
        bool last;        // of the last pass
        bool ranked;      // ordered by the entries' ranks
        bool placedLast;  // after the blocks of the passes that follow
    };

    void GiveBlock(Block& block) {
        if (block.ranked)
            OrderRankedHits(block.hits);
        for (const RankedHit& hit : block.hits)
            Give(*hit.dict, hit.entry, block.last);
        VisitRankedEnglishHits(
            block.english, [&](const EnglishHit& hit) { Give(*hit.dict, hit.entry, block.last); });
    }

    void Give(CDict& dict, const IndexEntry& entry, bool ofLastPass) {
        if (distinct_ && !(ofLastPass && earlier_.empty())) {
            const HitKey key = KeyOf(&dict, entry);
            if (ofLastPass) {
                if (earlier_.count(key))
                    return;
            } else {
                earlier_.insert(key);
                if (!givenEarlier_.insert(key).second)
                    return;
            }
        }
        ++given_;
        sink_(dict, entry);
    }

    const HitSink& sink_;
    const bool distinct_;
    bool lastPass_ = false;
    // With kDistinct, the entries of the passes before the last, and those of them given.
    std::set<HitKey> earlier_, givenEarlier_;
    std::vector<Block> blocks_;
    HitRanks ranks_;
    size_t given_ = 0;
    size_t held_ = 0;
};

// A hit with its walk number, as a ranked pass keeps it until its groups are known.
struct NumberedHit {
    CDict* dict;
    IndexEntry entry;
    uint32_t walk;
};

// Holds groups of hits, each a ranked block, in this order; an empty group holds nothing (a
// later pass's hits then pass on as found).
void HoldGroups(OrderedHits& ordered,
                std::initializer_list<const std::vector<NumberedHit>*> groups) {
    for (const std::vector<NumberedHit>* group : groups) {
        if (group->empty())
            continue;
        ordered.NewBlock(true);
        for (const NumberedHit& hit : *group)
            ordered.HoldRanked(*hit.dict, hit.entry, hit.walk);
    }
}

// The begins-with hits of 自动 on characters: those whose title or an alternate headword is the
// query, then the others.
void HoldBeginsWith(CDictCatalog& catalog, const std::string& pattern, OrderedHits& ordered,
                    const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    std::vector<NumberedHit> same, longer;
    CDict* exactOf = nullptr;
    std::vector<uint32_t> exact;  // the walk numbers of the exact headwords, in walk order
    SearchCatalogNumbered(
        catalog,
        [&](CDict& dict, const IndexEntry& entry, uint32_t walk) {
            if (&dict != exactOf) {
                // The entries an alternate headword names are found in the keys; a dictionary
                // without keys has no alternates.
                exactOf = &dict;
                exact.clear();
                if (const KeyIndex* keys = ordered.Ranks().KeysOf(dict)) {
                    const std::string_view titles(dict.titleView, dict.titleSize);
                    if (FindHeadwords(*keys, titles, pattern, true, exact) != KeyLookup::kFound)
                        exact.clear();
                }
            }
            const bool isQuery =
                dict.GetTitle(entry.titleOffset) == pattern ||
                (walk != kNoWalkNumber && std::binary_search(exact.begin(), exact.end(), walk));
            (isQuery ? same : longer).push_back({&dict, entry, walk});
        },
        pattern, SearchType::kBegins, false, cancel, pulse);
    HoldGroups(ordered, {&same, &longer});
}

// Runs one pass over the selected dictionaries.
void RunPass(CDictCatalog& catalog, const Query& query, const MatcherPass& pass,
             OrderedHits& ordered, const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    using Matcher = MatcherPass::Matcher;
    using Order = MatcherPass::Order;
    switch (pass.matcher) {
        case Matcher::kTitles:
            if (pass.order == Order::kSameHeadwordFirst) {
                HoldBeginsWith(catalog, query.Pattern(), ordered, cancel, pulse);
                return;
            }
            SearchCatalog(catalog, ordered.AsFound(), query.Pattern(), pass.type, pass.fullText,
                          cancel, pulse);
            return;
        case Matcher::kSentence:
            SearchCatalogSentence(catalog, query.Text(), ordered.AsFound(), cancel, pulse);
            return;
        case Matcher::kEnglish:
            // The keys before the look-up loads the indexes it walks.
            ordered.Ranks().Prepare(catalog);
            ordered.HoldEnglish(
                CollectCatalogEnglishHits(catalog, *query.English(), cancel, pulse));
            return;
        case Matcher::kPinyin:
            break;
    }
    if (pass.order != Order::kCompleteLinesFirst) {
        SearchCatalogPinyin(catalog, *query.Pinyin(), ordered.AsFound(), cancel, pulse);
        return;
    }
    std::vector<NumberedHit> complete, partial;
    SearchCatalogPinyinLines(
        catalog, *query.Pinyin(),
        [&](CDict& dict, const IndexEntry& entry, uint32_t walk, bool wholeLine) {
            (wholeLine ? complete : partial).push_back({&dict, entry, walk});
        },
        cancel, pulse);
    HoldGroups(ordered, {&complete, &partial});
    if (pass.longerLinesLast && !partial.empty())
        ordered.PlaceLast();
}

}  // namespace

ModePlan PlanOf(const Query& query) {
    using Kind = Query::Kind;
    using Matcher = MatcherPass::Matcher;
    using Order = MatcherPass::Order;
    ModePlan plan;
    switch (query.GetKind()) {
        case Kind::kNothing:
            break;
        case Kind::kPattern:
            // 自动's "anything else" is begins-with over titles, whatever 全文检索 says.
            plan.passes.push_back({Matcher::kTitles, Order::kWalk, query.PatternType(),
                                   query.FullText() && !query.TitlesOnly()});
            break;
        case Kind::kPinyin:
            plan.passes.push_back({Matcher::kPinyin, Order::kCompleteLinesFirst});
            break;
        case Kind::kEnglish:
            plan.passes.push_back({Matcher::kEnglish, Order::kRanked});
            break;
        case Kind::kSentence:
            plan.passes.push_back({Matcher::kSentence, Order::kText});
            break;
        case Kind::kAutoChinese:
            // Begins-with; when nothing begins with a query of two or more characters, its
            // words as a sentence.
            plan.merge = PassMerge::kFirstThatFinds;
            if (!query.Pattern().empty())
                plan.passes.push_back(
                    {Matcher::kTitles, Order::kSameHeadwordFirst, SearchType::kBegins, false});
            if (query.Text().size() >= 2)
                plan.passes.push_back({Matcher::kSentence, Order::kText});
            break;
        case Kind::kAutoLatin:
            // The pinyin hits of complete lines, then the English hits ranked, then the pinyin
            // hits of longer lines, no entry twice.
            plan.merge = PassMerge::kDistinct;
            if (query.Pinyin()) {
                MatcherPass pinyin{Matcher::kPinyin, Order::kCompleteLinesFirst};
                pinyin.longerLinesLast = true;
                plan.passes.push_back(pinyin);
            }
            if (query.English())
                plan.passes.push_back({Matcher::kEnglish, Order::kRanked});
            break;
    }
    return plan;
}

void SearchCatalogMode(CDictCatalog& catalog, const Query& query, const HitSink& sink,
                       const std::atomic<bool>& cancel, const WalkPulse& pulse,
                       const PassEnd& passEnd) {
    const ModePlan plan = PlanOf(query);
    OrderedHits ordered(sink, plan.merge == PassMerge::kDistinct);
    for (size_t i = 0; i < plan.passes.size(); ++i) {
        if (i > 0 && cancel.load(std::memory_order_relaxed))
            break;
        if (i > 0 && plan.merge == PassMerge::kFirstThatFinds && ordered.Found() > 0)
            break;
        const bool last = i + 1 == plan.passes.size();
        if (last)
            ordered.BeginLastPass();
        RunPass(catalog, query, plan.passes[i], ordered, cancel, pulse);
        if (!last) {
            // A later pass's hits come after this one's (but for a block placed last), so
            // those are final now.
            ordered.FinishPass();
            if (passEnd)
                passEnd();
        }
    }
    ordered.Finish();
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
