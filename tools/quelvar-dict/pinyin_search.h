// search --pinyin: the entries of the dictionaries below a directory whose text begins with
// pinyin that starts with the query (search/pinyin_match.h), in the order of the search walk,
// printed as search prints its hits.
#pragma once

#include "search/pinyin_match.h"
#include "search/search_walk.h"

class CDictCatalog;

// Walks the selected dictionaries of `catalog` and passes each entry whose text matches the
// query to `sink`, in the order of the search walk. Returns the number of hits.
size_t SearchPinyin(CDictCatalog& catalog, const PinyinQuery& query, const HitSink& sink);

// Returns the exit status of search: 0 hits found, 1 none, 2 a bad query (with a message on
// standard error).
int RunPinyinSearch(const char* query, const char* directory, bool show);
