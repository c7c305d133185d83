// English look-up over the dictionaries, ranked: every selected dictionary in catalogue order,
// each index tree in pre-order (as the search walk goes), every entry whose senses hold the
// query (english_match.h), then all hits ordered best first.
//
// The titles and texts are scanned in bulk for the query (folded_scan.h); only the entries
// they point at are read and matched, so the cost is about that of one full-text search.
// Meant to run on a search worker: the cancel flag is read before every entry and between
// slices of a scan, and a cancelled look-up still returns the hits found so far, ranked among
// themselves. The pulse comes as in the search walk (engine/dict_loop.h's WalkPulse), every
// kPulseEntries records and once at the end of each dictionary, though no hit is passed on
// before the end. The look-up only reads the dictionaries; as for the search walk, the caller
// keeps them from being opened or closed meanwhile (CDictCatalog::SetSearchRunning) and opens
// again those whose files changed before it starts (CDictCatalog::ReopenChanged). A file cut
// short during the look-up ends that dictionary's part, keeping its hits found so far.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "dict/catalog.h"
#include "engine/english_match.h"
#include "engine/english_query.h"
#include "engine/search_walk.h"
#include "frequency/entry_rank.h"

struct EnglishHit {
    CDict* dict = nullptr;
    IndexEntry entry;
    EnglishMatch match;
    size_t order = 0;  // the place of the hit in the walk
    // The entry's walk number in its dictionary (kNoWalkNumber when the walk did not start at
    // its root), and its rank (frequency/entry_rank.h), which the ranked modes fill in.
    uint32_t walk = kNoWalkNumber;
    EntryRank rank = kNoRank;
};

// How common the entry of an English hit is, for its order: the level of its rank, less a
// share for the place of the matching sense, since the uses of a word are not its senses'
// alike and dictionaries list the commonest first (the n-th sense is taken as 1/n of them, as
// a character's count is split among its readings); 0 for an entry of no level.
int EnglishHitLevel(const EnglishHit& hit);

// The hits of `query` in the selected dictionaries of `catalog`, best first. Never fails; an
// entry whose text cannot be read is taken as having only its title.
std::vector<EnglishHit> SearchEnglish(CDictCatalog& catalog, const EnglishQuery& query,
                                      const std::atomic<bool>& cancel, const WalkPulse& pulse = {});

// The hits of `query` in the selected dictionaries of `catalog` as SearchEnglish finds them,
// in walk order, unranked: for VisitRankedEnglishHits.
std::vector<EnglishHit> CollectCatalogEnglishHits(CDictCatalog& catalog, const EnglishQuery& query,
                                                  const std::atomic<bool>& cancel,
                                                  const WalkPulse& pulse = {});

// The hits of one dictionary's tree below `node`, appended to `hits` in walk order, unranked
// (their `order` counts on from the size `hits` had). Returns false when cancelled; a
// dictionary whose views are damaged gives no further hits and returns true.
bool CollectEnglishHits(CDict& dict, const CDictIndex& node, const EnglishQuery& query,
                        const std::atomic<bool>& cancel, std::vector<EnglishHit>& hits,
                        const WalkPulse& pulse = {});

// Orders hits best first: by their match rank (EnglishMatch::rank), then an entry that is more
// than a pointer at others before one that is not, then the commoner entry
// (EnglishHitLevel), then the rest of EnglishMatch's order (fewer other words, an earlier
// sense), the walk's order last. Hits of rank kNoRank (no frequency) keep today's order of
// their match.
void RankEnglishHits(std::vector<EnglishHit>& hits);

// Calls `visit` with each hit in the order RankEnglishHits gives them. Hits in the walk's order
// (as the look-up collects them) are visited where they lie, without making the ranked copy
// that RankEnglishHits makes; other hits are sorted in place first.
void VisitRankedEnglishHits(std::vector<EnglishHit>& hits,
                            const std::function<void(const EnglishHit& hit)>& visit);
