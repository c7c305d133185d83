// search --pinyin: the entries of the catalogue's dictionaries whose text begins with pinyin
// that starts with the query (search/pinyin_search.h), printed as search prints its hits.
#pragma once

#include <string>

#include "dict/catalog.h"

// Returns the exit status of search: 0 hits found, 1 none, 2 a bad query (with a sentence
// for the user in `error`).
int RunPinyinSearch(CDictCatalog& catalog, const std::u16string& query, bool show,
                    std::string& error);
