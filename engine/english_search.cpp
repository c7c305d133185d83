#include "engine/english_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/folded_scan.h"

namespace {

// A look-up with many hits (a common word finds most entries) makes room for as many as the
// dictionary could still give once it has this many, rather than doubling its list again and
// again: each doubling copies every hit into fresh memory, and a fresh process pays a page
// fault for each page of it. Only the pages used are ever touched; the room asked for is
// bounded so that a huge dictionary asks for no unreasonable address space.
constexpr size_t kRoomAfterHits = 4096;
constexpr size_t kMostRoom = size_t{1} << 22;

// The records of the tree below `node`, groups included: as many hits as it can give, at most.
size_t CountRecords(const CDictIndex& node) {
    size_t count = node.entries.size();
    for (const IndexEntry& entry : node.entries) {
        if (const CDictIndex* child = entry.IsGroup() ? node.Child(entry) : nullptr)
            count += CountRecords(*child);
    }
    return count;
}

// What one dictionary's look-up carries along.
struct EnglishWalk {
    CDict& dict;
    const EnglishQuery& query;
    RecordCheck check;
    std::vector<EnglishHit>& hits;
    FoldedScanner titles;
    FoldedScanner texts;
    std::string text;  // a text read from the file, when the content is not mapped
    bool madeRoom = false;
    // The walk number of the next entry, counted when the walk starts at the root.
    uint32_t walkNumber = kNoWalkNumber;

    void Keep(const IndexEntry& entry, const EnglishMatch& match, uint32_t walk) {
        if (!madeRoom && hits.size() >= kRoomAfterHits && hits.size() == hits.capacity()) {
            madeRoom = true;
            hits.reserve(hits.size() + std::min(CountRecords(dict.root), kMostRoom));
        }
        hits.push_back({&dict, entry, match, hits.size(), walk, kNoRank});
    }

    // The entry's text, in place when the content file is mapped.
    std::string_view Text(const IndexEntry& entry) {
        bool inPlace = false;
        std::string_view view = dict.GetContentInPlace(entry.contentOffset, inPlace);
        if (inPlace)
            return view;
        dict.ReadContent(entry.contentOffset, text);
        return text;
    }

    // Whether the bulk scans leave the entry to be read; false too when cancelled, which the
    // caller sees in the flag.
    bool MayHold(const IndexEntry& entry, bool& cancelled) {
        cancelled = false;
        if (query.Anchor().empty())
            return true;
        FoldedScanner::Answer title = titles.Holds(entry.titleOffset);
        if (title == FoldedScanner::Answer::kYes)
            return true;
        cancelled = title == FoldedScanner::Answer::kCancelled;
        if (cancelled)
            return false;
        if (!dict.contentView)
            return true;  // the texts are read one by one
        FoldedScanner::Answer body = texts.Holds(entry.contentOffset);
        cancelled = body == FoldedScanner::Answer::kCancelled;
        return body == FoldedScanner::Answer::kYes;
    }

    bool Walk(const CDictIndex& node) {
        for (const IndexEntry& entry : node.entries) {
            // A dictionary found damaged ends its part; the look-up goes on.
            if (!check.Next())
                return !check.Cancelled();
            if (entry.IsGroup()) {
                if (const CDictIndex* child = node.Child(entry)) {
                    if (!Walk(*child))
                        return false;
                }
                continue;
            }
            const uint32_t number = walkNumber;
            if (walkNumber != kNoWalkNumber)
                ++walkNumber;
            bool cancelled;
            const bool candidate = MayHold(entry, cancelled);
            if (cancelled)
                return false;
            // A scan may cover megabytes: a view damaged meanwhile leaves its answer undecided.
            if (check.ViewsFailed())
                return true;
            if (!candidate)
                continue;
            std::optional<EnglishMatch> match =
                MatchEnglishEntry(query, dict.GetTitle(entry.titleOffset), Text(entry));
            if (match && !check.ViewsFailed())
                Keep(entry, *match, number);
        }
        return true;
    }
};

}  // namespace

bool CollectEnglishHits(CDict& dict, const CDictIndex& node, const EnglishQuery& query,
                        const std::atomic<bool>& cancel, std::vector<EnglishHit>& hits,
                        const WalkPulse& pulse) {
    const std::string& anchor = query.Anchor();
    const std::string_view scanFor = anchor.empty() ? std::string_view("?") : anchor;
    EnglishWalk walk{dict,
                     query,
                     RecordCheck(dict, cancel, pulse),
                     hits,
                     FoldedScanner(dict.titleView, dict.titleSize, scanFor, cancel),
                     FoldedScanner(dict.contentView, dict.contentSize, scanFor, cancel),
                     {}};
    if (&node == &dict.root)
        walk.walkNumber = 0;
    return walk.check.Damaged() || walk.Walk(node);
}

namespace {

constexpr size_t kSensePenalties = 512;

// The levels a sense's place takes from its entry's: 8 log2(place), rounded (the n-th sense
// is taken as 1/n of the entry's uses); the title and the first sense take none.
int SensePenalty(uint32_t sense) {
    static const std::vector<int> penalties = [] {
        std::vector<int> table(kSensePenalties);
        for (size_t place = 2; place < table.size(); ++place)
            table[place] = static_cast<int>(std::lround(8 * std::log2(static_cast<double>(place))));
        return table;
    }();
    return sense < penalties.size() ? penalties[sense] : penalties.back();
}

// Whether the entry is more than a pointer at others (frequency/entry_rank.h).
bool MoreThanAPointer(const EnglishHit& hit) {
    return (hit.rank & kMoreThanAPointer) != 0;
}

// Hits as a look-up collects them lie in the walk's order, and their numbers are small: then
// each is sorted as one 64-bit key, its rank in 2 bits, whether it only points in 1, its level
// turned over in 8, other words in 12, the sense in 9 and its place in 32, which orders as the
// rules do. Returns false (the keys then count for nothing) for hits that do not fit, which
// take the comparison.
bool SortedKeys(const std::vector<EnglishHit>& hits, std::vector<uint64_t>& keys) {
    constexpr uint64_t kOtherLimit = 1u << 12, kSenseLimit = 1u << 9, kPlaceLimit = 1ull << 32;
    keys.clear();
    bool packed = hits.size() < kPlaceLimit;
    for (size_t i = 0; packed && i < hits.size(); ++i) {
        const EnglishHit& hit = hits[i];
        packed = hit.match.otherWords < kOtherLimit && hit.match.sense < kSenseLimit &&
                 (i == 0 || hits[i - 1].order < hit.order);
        keys.push_back(static_cast<uint64_t>(hit.match.rank) << 62 |
                       static_cast<uint64_t>(MoreThanAPointer(hit) ? 0 : 1) << 61 |
                       static_cast<uint64_t>(255 - EnglishHitLevel(hit)) << 53 |
                       static_cast<uint64_t>(hit.match.otherWords) << 41 |
                       static_cast<uint64_t>(hit.match.sense) << 32 | i);
    }
    if (packed)
        std::sort(keys.begin(), keys.end());
    return packed;
}

void SortByComparison(std::vector<EnglishHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const EnglishHit& a, const EnglishHit& b) {
        if (a.match.rank != b.match.rank)
            return a.match.rank < b.match.rank;
        if (MoreThanAPointer(a) != MoreThanAPointer(b))
            return MoreThanAPointer(a);
        if (EnglishHitLevel(a) != EnglishHitLevel(b))
            return EnglishHitLevel(a) > EnglishHitLevel(b);
        if (a.match < b.match)
            return true;
        if (b.match < a.match)
            return false;
        return a.order < b.order;
    });
}

}  // namespace

int EnglishHitLevel(const EnglishHit& hit) {
    const int level = hit.rank & 0xFF;
    if (level == 0)
        return 0;
    return std::max(level - SensePenalty(hit.match.sense), 1);
}

void RankEnglishHits(std::vector<EnglishHit>& hits) {
    thread_local std::vector<uint64_t> keys;
    if (!SortedKeys(hits, keys)) {
        SortByComparison(hits);
        return;
    }
    // Ties keep the walk's order, so the hits are read in a few forward runs, which a copy
    // takes faster than an exchange in place would.
    std::vector<EnglishHit> ranked;
    ranked.reserve(hits.size());
    for (uint64_t key : keys)
        ranked.push_back(hits[static_cast<uint32_t>(key)]);
    hits.swap(ranked);
}

void VisitRankedEnglishHits(std::vector<EnglishHit>& hits,
                            const std::function<void(const EnglishHit& hit)>& visit) {
    thread_local std::vector<uint64_t> keys;
    if (!SortedKeys(hits, keys)) {
        SortByComparison(hits);
        for (const EnglishHit& hit : hits)
            visit(hit);
        return;
    }
    for (uint64_t key : keys)
        visit(hits[static_cast<uint32_t>(key)]);
}

std::vector<EnglishHit> CollectCatalogEnglishHits(CDictCatalog& catalog, const EnglishQuery& query,
                                                  const std::atomic<bool>& cancel,
                                                  const WalkPulse& pulse) {
    std::vector<EnglishHit> hits;
    ForEachSelectedDict(catalog, cancel, pulse, [&](CDict& dict) {
        dict.LoadDeferredIndex();  // the look-up walks every entry
        return CollectEnglishHits(dict, dict.root, query, cancel, hits, pulse);
    });
    return hits;
}

std::vector<EnglishHit> SearchEnglish(CDictCatalog& catalog, const EnglishQuery& query,
                                      const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    std::vector<EnglishHit> hits = CollectCatalogEnglishHits(catalog, query, cancel, pulse);
    RankEnglishHits(hits);
    return hits;
}
