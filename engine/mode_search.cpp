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
// the walk's order and in the text's pass on as they are found, unless an earlier pass's are
// held; held hits (an order that needs the pass's end, or one that follows held hits) are
// given when the mode ends, block after block, ranked ones best first. A ranking of its own
// (by a word's frequency, say) is a step of Finish.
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
                Hold({&dict, entry});
        };
    }
    // Opens a block of hits held until the mode ends; Hold adds to the last one.
    void NewBlock() { blocks_.push_back({{}, {}, lastPass_}); }
    void Hold(const HeldHit& hit) {
        if (blocks_.empty() || !blocks_.back().ranked.empty() || blocks_.back().last != lastPass_)
            NewBlock();
        blocks_.back().hits.push_back(hit);
        ++held_;
    }
    // The hits of a ranked pass, to be given best first (RankEnglishHits' order).
    void HoldRanked(std::vector<EnglishHit>&& hits) {
        held_ += hits.size();
        blocks_.push_back({{}, std::move(hits), lastPass_});
    }
    // Hits given or held so far.
    size_t Found() const { return given_ + held_; }

    // Gives what is held, block after block.
    void Finish() {
        for (Block& block : blocks_) {
            for (const HeldHit& hit : block.hits)
                Give(*hit.dict, hit.entry, block.last);
            VisitRankedEnglishHits(block.ranked, [&](const EnglishHit& hit) {
                Give(*hit.dict, hit.entry, block.last);
            });
        }
        blocks_.clear();
    }

  private:
    struct Block {
        std::vector<HeldHit> hits;
        std::vector<EnglishHit> ranked;
        bool last;  // of the last pass
    };

    void Give(CDict& dict, const IndexEntry& entry, bool ofLastPass) {
        if (distinct_ && !(ofLastPass && earlier_.empty())) {
            const HitKey key = KeyOf(&dict, entry);
            if (ofLastPass ? earlier_.count(key) != 0 : !earlier_.insert(key).second)
                return;
        }
        ++given_;
        sink_(dict, entry);
    }

    const HitSink& sink_;
    const bool distinct_;
    bool lastPass_ = false;
    std::set<HitKey> earlier_;  // with kDistinct, the entries the passes before the last gave
    std::vector<Block> blocks_;
    size_t given_ = 0;
    size_t held_ = 0;
};

// Runs one pass over the selected dictionaries.
void RunPass(CDictCatalog& catalog, const Query& query, const MatcherPass& pass,
             OrderedHits& ordered, const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    using Matcher = MatcherPass::Matcher;
    switch (pass.matcher) {
        case Matcher::kTitles:
            SearchCatalog(catalog, ordered.AsFound(), query.Pattern(), pass.type, pass.fullText,
                          cancel, pulse);
            return;
        case Matcher::kSentence:
            SearchCatalogSentence(catalog, query.Text(), ordered.AsFound(), cancel, pulse);
            return;
        case Matcher::kEnglish:
            ordered.HoldRanked(CollectCatalogEnglishHits(catalog, *query.English(), cancel, pulse));
            return;
        case Matcher::kPinyin:
            break;
    }
    if (pass.order != MatcherPass::Order::kCompleteLinesFirst) {
        SearchCatalogPinyin(catalog, *query.Pinyin(), ordered.AsFound(), cancel, pulse);
        return;
    }
    std::vector<HeldHit> complete, partial;
    std::string scratch;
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
    for (const std::vector<HeldHit>* block : {&complete, &partial}) {
        ordered.NewBlock();
        for (const HeldHit& hit : *block)
            ordered.Hold(hit);
    }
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
            plan.passes.push_back({Matcher::kPinyin, Order::kWalk});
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
                plan.passes.push_back({Matcher::kTitles, Order::kWalk, SearchType::kBegins, false});
            if (query.Text().size() >= 2)
                plan.passes.push_back({Matcher::kSentence, Order::kText});
            break;
        case Kind::kAutoLatin:
            // The pinyin hits, complete lines first, then the English hits ranked, no entry
            // twice.
            plan.merge = PassMerge::kDistinct;
            if (query.Pinyin())
                plan.passes.push_back({Matcher::kPinyin, Order::kCompleteLinesFirst});
            if (query.English())
                plan.passes.push_back({Matcher::kEnglish, Order::kRanked});
            break;
    }
    return plan;
}

void SearchCatalogMode(CDictCatalog& catalog, const Query& query, const HitSink& sink,
                       const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    const ModePlan plan = PlanOf(query);
    OrderedHits ordered(sink, plan.merge == PassMerge::kDistinct);
    for (size_t i = 0; i < plan.passes.size(); ++i) {
        if (i > 0 && cancel.load(std::memory_order_relaxed))
            break;
        if (i > 0 && plan.merge == PassMerge::kFirstThatFinds && ordered.Found() > 0)
            break;
        if (i + 1 == plan.passes.size())
            ordered.BeginLastPass();
        RunPass(catalog, query, plan.passes[i], ordered, cancel, pulse);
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
