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

struct EnglishHit {
    CDict* dict = nullptr;
    IndexEntry entry;
    EnglishMatch match;
    size_t order = 0;  // the place of the hit in the walk
};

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

// Orders hits best first: by their match (EnglishMatch's order), the walk's order last.
void RankEnglishHits(std::vector<EnglishHit>& hits);

// Calls `visit` with each hit in the order RankEnglishHits gives them. Hits in the walk's order
// (as the look-up collects them) are visited where they lie, without making the ranked copy
// that RankEnglishHits makes; other hits are sorted in place first.
void VisitRankedEnglishHits(std::vector<EnglishHit>& hits,
                            const std::function<void(const EnglishHit& hit)>& visit);
