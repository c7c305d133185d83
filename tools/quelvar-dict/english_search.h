// search --english: the entries of the dictionaries below a directory whose senses hold the
// query's words (search/english_search.h), best first, printed as search prints its hits.
#pragma once

// Returns the exit status of search: 0 hits found, 1 none, 2 a bad query or directory (with a
// message on standard error).
int RunEnglishSearch(const char* query, const char* directory, bool show);
