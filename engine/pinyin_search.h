// Pinyin look-up over a catalogue: the entries of the selected dictionaries whose text begins
// with a pinyin line that starts with the query (engine/pinyin_query.h), in catalogue order
// and in each dictionary in the walk's order.
//
// Through a dictionary's key index, the query's letters find the range of reading keys that
// begin with them. A query of letters alone is answered by that range (a reading key is its
// entry's line as the matcher reads it); with tone numbers the matcher tests only the texts of
// the range. Without keys every entry's text is tested, as SearchNodePinyin does.
#pragma once

#include "dict/catalog.h"
#include "engine/pinyin_query.h"
#include "engine/search_walk.h"

// With a cancel flag (read before every entry) and a pulse, as the search walk takes them, for
// the search worker. A dictionary whose views are found damaged gives no further hits, as in
// the walk.
void SearchCatalogPinyin(CDictCatalog& catalog, const PinyinQuery& query, const HitSink& sink,
                         const std::atomic<bool>& cancel, const WalkPulse& pulse = {});
// The same hits in the same order, each with its walk number.
void SearchCatalogPinyinNumbered(CDictCatalog& catalog, const PinyinQuery& query,
                                 const NumberedHitSink& sink, const std::atomic<bool>& cancel,
                                 const WalkPulse& pulse = {});
// The same hits in the same order, each with its walk number and whether the entry's whole
// pinyin line is the query (its letters no more than the query's), as read in the one test of
// the entry's text.
using PinyinHitSink =
    std::function<void(CDict& dict, const IndexEntry& entry, uint32_t walk, bool wholeLine)>;
void SearchCatalogPinyinLines(CDictCatalog& catalog, const PinyinQuery& query,
                              const PinyinHitSink& sink, const std::atomic<bool>& cancel,
                              const WalkPulse& pulse = {});

// The walk of one node and everything below it, testing every entry's text: the reference.
void SearchNodePinyin(CDict& dict, const CDictIndex& node, const PinyinQuery& query,
                      const HitSink& sink);
