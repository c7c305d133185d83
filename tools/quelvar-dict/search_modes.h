// How quelvar-dict reads its search options and answers one query in any of the search modes
// (engine/mode_search.h), printing the hits as search prints them. Kept apart from the search
// command so that every command that looks words up reads the same flags the same way.
#pragma once

#include <string>
#include <string_view>

#include "dict/catalog.h"
#include "engine/search_type.h"

struct SearchOptions {
    SearchType searchType =
        SearchType::kBegins;  // the type searched (engine/mode_search.h), once checked
    SearchType patternType = SearchType::kBegins;  // --exact or --contains, or begins-with
    bool fullText = false;
    bool show = false;
    bool modeClash = false;  // two of --pinyin, --english, --sentence and --auto
};

// The catalogue the look-up commands search: the dictionaries below `folder` (a host path),
// or without one those the installed program finds (its own folder, ../lib/quelvar beside the
// tool's in an install or the tool's own in the build tree, then the user's). The dictionaries
// open with their indexes deferred: a look-up that the key index answers needs none. The
// catalogue is left to the end of the process, as the program leaves it (taking index trees
// apart one node at a time would only add to the time a look-up takes). Null, having said
// why on standard error, when `folder` is not a folder.
CDictCatalog* OpenCatalog(const char* folder);

// Takes one option into `options`. False when it is not a search option.
bool ReadSearchOption(const char* option, SearchOptions& options);

// Whether the options go together, settling `searchType`; false with a sentence for the user
// in `error` when two modes were asked for, or a mode of its own with --exact, --contains or
// --full-text.
bool CheckSearchOptions(SearchOptions& options, std::string& error);

// Answers one query (UTF-8): prints its hits and returns 0 (hits) or 1 (none); or returns 2
// with the reason in `error`, having printed nothing.
int AnswerQuery(CDictCatalog& catalog, std::string_view query, const SearchOptions& options,
                std::string& error);
