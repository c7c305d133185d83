/*
 * Reads each hit's rank from its dictionary's key index and sorts held hits by it. Of gets the
 * index through KeysOf, which fetches it on first use and keeps it; Prepare makes that fetch
 * early. OrderRankedHits uses none of this state, only the group and rank already in each hit.
 */
#include "engine/hit_ranks.h"

#include <algorithm>

#include "engine/search_walk.h"
#include "keys/key_store.h"

void HitRanks::Prepare(CDictCatalog& catalog) {
    for (const auto& dict : catalog.dicts) {
        if (dict->selected)
            KeysOf(*dict);
    }
}

const KeyIndex* HitRanks::KeysOf(CDict& dict) {
    if (&dict == last_)
        return lastKeys_;
    auto found = keys_.find(&dict);
    if (found == keys_.end())
        found = keys_.emplace(&dict, KeysFor(dict)).first;
    // The map shares ownership of the index, so the raw pointer stays valid; a null result is kept
    // too and not fetched again.
    last_ = &dict;
    lastKeys_ = found->second.get();
    return lastKeys_;
}

EntryRank HitRanks::Of(CDict& dict, const IndexEntry& entry, uint32_t walk) {
    const KeyIndex* keys = walk == kNoWalkNumber ? nullptr : KeysOf(dict);
    IndexEntry place;
    EntryRank rank = kNoRank;
    if (!keys || !keys->Place(walk, place, &rank) || place.titleOffset != entry.titleOffset ||
        place.contentOffset != entry.contentOffset)
        return kNoRank;
    return rank;
}

void OrderRankedHits(std::vector<RankedHit>& hits) {
    // One 64-bit key a hit: its group, its rank turned over and its place, then one sort;
    // the hits are copied once into their order.
    constexpr uint64_t kPlaces = uint64_t{1} << 40;
    if (hits.size() >= kPlaces) {
        std::stable_sort(hits.begin(), hits.end(), [](const RankedHit& a, const RankedHit& b) {
            return a.group != b.group ? a.group < b.group : a.rank > b.rank;
        });
        return;
    }
    thread_local std::vector<uint64_t> keys;
    keys.clear();
    keys.reserve(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        // Group 1, rank 5, place 2 gives 0x01FFFA0000000002. Places differ, so no two keys are
        // equal and the unstable sort still keeps ties in held order.
        keys.push_back(static_cast<uint64_t>(hits[i].group) << 56 |
                       static_cast<uint64_t>(0xFFFFu - hits[i].rank) << 40 |
                       static_cast<uint64_t>(i));
    }
    std::sort(keys.begin(), keys.end());
    std::vector<RankedHit> ordered;
    ordered.reserve(hits.size());
    for (uint64_t key : keys)
        ordered.push_back(hits[static_cast<size_t>(key & (kPlaces - 1))]);
    hits.swap(ordered);
}
