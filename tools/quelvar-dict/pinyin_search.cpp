/*
 * Parses the query, runs it over the catalogue and prints each hit as it arrives, counting them so
 * that the exit status can tell hits from none.
 */
#include "tools/quelvar-dict/pinyin_search.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "search/pinyin_search.h"
#include "tools/quelvar-dict/text_output.h"

int RunPinyinSearch(CDictCatalog& catalog, const std::u16string& query, bool show,
                    std::string& error) {
    std::optional<PinyinQuery> parsed = PinyinQuery::Parse(query, error);
    if (!parsed)
        return 2;
    size_t hits = 0;
    std::string text;
    SearchCatalogPinyin(catalog, *parsed, [&](CDict& dict, const IndexEntry& entry) {
        ++hits;
        PrintHit(dict, entry, show, text);
    });
    return hits ? 0 : 1;
}
