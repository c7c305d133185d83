// The ranking step of the modes that order their hits (自动, 拼音, 英文): each hit's rank as the
// key index of its dictionary holds it with the entry's place (keys/key_index.h), read with
// the hit's walk number, and the order of held hits by their group, their rank and the order
// they were found in. The ranks were made with the keys (frequency/entry_rank.h), so ranking
// reads one place per hit and sorts small integers.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "dict/catalog.h"
#include "dict/dict.h"
#include "frequency/entry_rank.h"
#include "keys/key_index.h"

class HitRanks {
  public:
    // Takes the keys of the catalogue's selected dictionaries now, before a look-up that loads
    // a deferred index (English): taken on their files' stamps then, they need no check
    // against the whole index, which a rank read at the hit's own place does not need.
    void Prepare(CDictCatalog& catalog);
    // The rank of a hit: the one its dictionary's keys hold at `walk`, when that place is the
    // hit's entry; kNoRank when the dictionary has no keys, the walk number is not known
    // (kNoWalkNumber) or the place is another entry's.
    EntryRank Of(CDict& dict, const IndexEntry& entry, uint32_t walk);
    // The key index the ranks of `dict` are read from; null when it has none.
    const KeyIndex* KeysOf(CDict& dict);

  private:
    // The keys of each dictionary met, and of the last one met.
    std::unordered_map<const CDict*, std::shared_ptr<const KeyIndex>> keys_;
    const CDict* last_ = nullptr;
    const KeyIndex* lastKeys_ = nullptr;
};

// Hits held by a ranked pass: each in a group (0 first), with its rank.
struct RankedHit {
    CDict* dict = nullptr;
    IndexEntry entry;
    uint8_t group = 0;
    EntryRank rank = kNoRank;
};

// Orders hits by group, then the higher rank first, then as they were held.
void OrderRankedHits(std::vector<RankedHit>& hits);
