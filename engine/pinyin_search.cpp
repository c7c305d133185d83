#include "engine/pinyin_search.h"

#include <memory>
#include <string>
#include <vector>

#include "keys/key_index.h"
#include "keys/key_search.h"
#include "keys/key_store.h"

namespace {

// Tests the entry's text in place in the content file when it is mapped; otherwise reads it.
bool TextMatches(CDict& dict, const IndexEntry& entry, const PinyinQuery& query,
                 std::string& text) {
    if (dict.contentView) {
        if (entry.contentOffset < 0 || static_cast<size_t>(entry.contentOffset) >= dict.contentSize)
            return false;
        return query.Matches(dict.contentView + entry.contentOffset,
                             dict.contentView + dict.contentSize);
    }
    dict.ReadContent(entry.contentOffset, text);
    return query.Matches(text.data(), text.data() + text.size());
}

// What a walk carries along: the cancel flag (may be none) and the pulse.
struct PinyinWalk {
    const std::atomic<bool>* cancel = nullptr;
    const WalkPulse* pulse = nullptr;
    int untilPulse = kPulseEntries;

    // False once cancelled; gives the pulse every kPulseEntries records.
    bool Step() {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        if (--untilPulse == 0) {
            untilPulse = kPulseEntries;
            if (pulse && *pulse)
                (*pulse)();
        }
        return true;
    }
};

bool WalkPinyin(CDict& dict, const CDictIndex& node, const PinyinQuery& query, const HitSink& sink,
                std::string& text, PinyinWalk& walk) {
    for (const IndexEntry& entry : node.entries) {
        if (!walk.Step())
            return false;
        if (entry.IsGroup()) {
            if (const CDictIndex* child = node.Child(entry))
                if (!WalkPinyin(dict, *child, query, sink, text, walk))
                    return false;
            continue;
        }
        if (TextMatches(dict, entry, query, text))
            sink(dict, entry);
    }
    return true;
}

}  // namespace

void SearchNodePinyin(CDict& dict, const CDictIndex& node, const PinyinQuery& query,
                      const HitSink& sink) {
    std::string text;
    PinyinWalk walk;
    WalkPinyin(dict, node, query, sink, text, walk);
}

void SearchCatalogPinyin(CDictCatalog& catalog, const PinyinQuery& query, const HitSink& sink,
                         const std::atomic<bool>* cancel, const WalkPulse& pulse) {
    std::string text;
    PinyinWalk walk{cancel, &pulse};
    std::vector<uint32_t> walks;
    for (const auto& dictOwned : catalog.dicts) {
        CDict& dict = *dictOwned;
        if (!dict.selected)
            continue;
        bool answered = false;
        for (int attempt = 0; attempt < 2 && dict.opened && !answered; ++attempt) {
            const std::shared_ptr<const KeyIndex> keys = KeysFor(dict);
            if (!keys)
                break;
            if (FindReadings(*keys, query.Letters(), walks) == KeyLookup::kDamaged) {
                RefuseKeys(dict);
                continue;
            }
            for (uint32_t number : walks) {
                if (!walk.Step())
                    return;
                IndexEntry entry;
                if (keys->Place(number, entry) && TextMatches(dict, entry, query, text))
                    sink(dict, entry);
            }
            answered = true;
        }
        if (!answered) {
            dict.LoadDeferredIndex();
            if (!WalkPinyin(dict, dict.root, query, sink, text, walk))
                return;
        }
        if (pulse)
            pulse();
    }
}
