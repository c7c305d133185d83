// The search walk: every selected dictionary in catalogue order, each index tree in pre-order,
// every entry tested against a GBK pattern. Shared by the program's search worker and the
// command-line look-up.
//
// Hits go to a sink as they are found. The cancel flag is read before every entry, so setting
// it ends the walk within one entry's test. The walk only reads the dictionaries; the caller
// keeps them from being opened or closed meanwhile (CDictCatalog::SetSearchRunning), and opens
// again those whose files changed before it starts (CDictCatalog::ReopenChanged). A file cut
// short during the walk ends that dictionary's part of it, within a few hundred entries, and
// the walk goes on with the next dictionary.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dict/catalog.h"
#include "engine/dict_loop.h"
#include "engine/search_type.h"

// Receives a hit: the dictionary and the matching index record.
using HitSink = std::function<void(CDict& dict, const IndexEntry& entry)>;

// Receives a hit with its walk number: its place among the entries of its dictionary's walk
// in pre-order (groups have none), as the key index numbers its places, so that the hit's
// rank can be read there; kNoWalkNumber when the matcher does not know it.
constexpr uint32_t kNoWalkNumber = 0xFFFFFFFFu;
using NumberedHitSink = std::function<void(CDict& dict, const IndexEntry& entry, uint32_t walk)>;

// Hits come in catalogue order, and in each dictionary in the walk's order. Exact and
// begins-with look-ups are answered by the dictionary's key index (keys/key_store.h) when it
// has one, with the same hits in the same order as the walk; a contains search over titles
// also finds the alternate headwords the keys hold; a full-text search walks.
void SearchCatalog(CDictCatalog& catalog, const HitSink& sink, std::string_view pattern,
                   SearchType searchType, bool fullText, const std::atomic<bool>& cancel,
                   const WalkPulse& pulse = {});
// The same hits in the same order, each with its walk number.
void SearchCatalogNumbered(CDictCatalog& catalog, const NumberedHitSink& sink,
                           std::string_view pattern, SearchType searchType, bool fullText,
                           const std::atomic<bool>& cancel, const WalkPulse& pulse = {});

// The walk of one node and everything below it, testing titles (and texts) alone: the
// reference that the key look-ups give the same hits as.
void SearchIndexNode(CDict& dict, const CDictIndex& node, const HitSink& sink,
                     std::string_view pattern, SearchType searchType, bool fullText,
                     const std::atomic<bool>& cancel, const WalkPulse& pulse = {});

// True when the entry's title (and, for a full-text search, its text) matches. All tests
// compare GBK bytes: a contains-match may start at any byte, a trail byte included.
bool MatchEntry(CDict& dict, const IndexEntry& entry, std::string_view pattern,
                SearchType searchType, bool fullText);
