/*
 * Hands the sink the entries whose text begins with the queried pinyin. SearchNodePinyin walks one
 * node and its groups and tests the entries one by one. SearchCatalogPinyin goes through the
 * selected dictionaries, asks the key index for candidates first and walks the whole tree only
 * where the index gives no answer. Either way TextMatches decides on the entry's own text.
 */
#include "search/pinyin_search.h"

#include <memory>
#include <string>
#include <vector>

#include "dict/key_index.h"
#include "search/key_search.h"
#include "search/key_store.h"

namespace {

// Tests the entry's text in place in the content file when it is mapped; otherwise reads it.
bool TextMatches(CDict& dict, const IndexEntry& entry, const PinyinQuery& query,
                 std::string& text) {
    if (dict.contentView) {
        if (entry.contentOffset < 0 || static_cast<size_t>(entry.contentOffset) >= dict.contentSize)
            return false;
        // The end passed is that of the whole file; Matches stops by itself at the text's line end
        // or zero byte.
        return query.Matches(dict.contentView + entry.contentOffset,
                             dict.contentView + dict.contentSize);
    }
    dict.ReadContent(entry.contentOffset, text);
    return query.Matches(text.data(), text.data() + text.size());
}

void WalkPinyin(CDict& dict, const CDictIndex& node, const PinyinQuery& query, const HitSink& sink,
                std::string& text) {
    for (const IndexEntry& entry : node.entries) {
        if (entry.IsGroup()) {
            if (const CDictIndex* child = node.Child(entry))
                WalkPinyin(dict, *child, query, sink, text);
            continue;
        }
        if (TextMatches(dict, entry, query, text))
            sink(dict, entry);
    }
}

}  // namespace

void SearchNodePinyin(CDict& dict, const CDictIndex& node, const PinyinQuery& query,
                      const HitSink& sink) {
    std::string text;
    WalkPinyin(dict, node, query, sink, text);
}

void SearchCatalogPinyin(CDictCatalog& catalog, const PinyinQuery& query, const HitSink& sink) {
    std::string text;
    std::vector<uint32_t> walks;
    for (const auto& dictOwned : catalog.dicts) {
        CDict& dict = *dictOwned;
        if (!dict.selected)
            continue;
        bool answered = false;
        // Damaged keys are refused and asked for once more; if that brings none, or damaged ones
        // again, the walk below answers.
        for (int attempt = 0; attempt < 2 && dict.opened && !answered; ++attempt) {
            const std::shared_ptr<const KeyIndex> keys = KeysFor(dict);
            if (!keys)
                break;
            if (FindReadings(*keys, query.Letters(), walks) == KeyLookup::kDamaged) {
                RefuseKeys(dict);
                continue;
            }
            for (uint32_t walk : walks) {
                IndexEntry entry;
                // The lookup was given only the letters, so tones are checked here. Nothing
                // reaches the sink before the damage test, so a later walk repeats no hit.
                if (keys->Place(walk, entry) && TextMatches(dict, entry, query, text))
                    sink(dict, entry);
            }
            answered = true;
        }
        if (!answered) {
            dict.LoadDeferredIndex();
            WalkPinyin(dict, dict.root, query, sink, text);
        }
    }
}
