#include "tools/quelvar-dict/pinyin_search.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "dict/catalog.h"
#include "search/pinyin_match.h"
#include "tools/quelvar-dict/build_encoding.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

struct PinyinWalk {
    const PinyinQuery& query;
    const HitSink& sink;
    size_t hits = 0;
    std::string text;

    // Tests the entry's text in place in the content file when it is mapped; otherwise reads it.
    bool Matches(CDict& dict, const IndexEntry& entry) {
        if (dict.contentView) {
            if (entry.contentOffset < 0 ||
                static_cast<size_t>(entry.contentOffset) >= dict.contentSize)
                return false;
            return query.Matches(dict.contentView + entry.contentOffset,
                                 dict.contentView + dict.contentSize);
        }
        dict.ReadContent(entry.contentOffset, text);
        return query.Matches(text.data(), text.data() + text.size());
    }

    // Pre-order, as the search walks an index tree.
    void Walk(CDict& dict, const CDictIndex& node) {
        for (const IndexEntry& entry : node.entries) {
            if (entry.IsGroup()) {
                if (const CDictIndex* child = node.Child(entry))
                    Walk(dict, *child);
                continue;
            }
            if (Matches(dict, entry)) {
                ++hits;
                sink(dict, entry);
            }
        }
    }
};

}  // namespace

int RunPinyinSearch(const char* query, const char* directory, bool show) {
    std::string error;
    std::optional<PinyinQuery> parsed = PinyinQuery::Parse(Utf16FromUtf8(query), error);
    if (!parsed) {
        fprintf(stderr, "quelvar-dict: %s\n", error.c_str());
        return 2;
    }
    CDictCatalog catalog;
    catalog.Scan(DevicePathFromHostArgument(directory));
    std::string text;
    size_t hits = SearchPinyin(catalog, *parsed, [&](CDict& dict, const IndexEntry& entry) {
        PrintHit(dict, entry, show, text);
    });
    return hits ? 0 : 1;
}

size_t SearchPinyin(CDictCatalog& catalog, const PinyinQuery& query, const HitSink& sink) {
    PinyinWalk walk{query, sink, 0, {}};
    for (const auto& dict : catalog.dicts) {
        if (dict->selected)
            walk.Walk(*dict, dict->root);
    }
    return walk.hits;
}
