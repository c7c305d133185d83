#include "engine/pinyin_search.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "keys/key_index.h"
#include "keys/key_search.h"
#include "keys/key_store.h"

namespace {

// Tests the entry's text in place in the content file when it is mapped; otherwise reads it.
// On a match, `lineLetters` gets the letters of the entry's whole pinyin line.
bool TextMatches(CDict& dict, const IndexEntry& entry, const PinyinQuery& query, std::string& text,
                 size_t& lineLetters) {
    if (dict.contentView) {
        if (entry.contentOffset < 0 || static_cast<size_t>(entry.contentOffset) >= dict.contentSize)
            return false;
        return query.Matches(dict.contentView + entry.contentOffset,
                             dict.contentView + dict.contentSize, &lineLetters);
    }
    dict.ReadContent(entry.contentOffset, text);
    return query.Matches(text.data(), text.data() + text.size(), &lineLetters);
}

// Tells the sink whether the entry's line is the query's whole pinyin.
void Found(const PinyinHitSink& sink, CDict& dict, const IndexEntry& entry, uint32_t walk,
           const PinyinQuery& query, size_t lineLetters) {
    sink(dict, entry, walk, lineLetters == query.Letters().size());
}

// `walk` counts the entries visited, numbering them when the walk starts at the root (it is
// kNoWalkNumber otherwise, and stays so).
bool WalkPinyin(CDict& dict, const CDictIndex& node, const PinyinQuery& query,
                const PinyinHitSink& sink, std::string& text, RecordCheck& check, uint32_t& walk) {
    size_t lineLetters = 0;
    for (const IndexEntry& entry : node.entries) {
        if (!check.Next())
            return false;
        if (entry.IsGroup()) {
            if (const CDictIndex* child = node.Child(entry))
                if (!WalkPinyin(dict, *child, query, sink, text, check, walk))
                    return false;
            continue;
        }
        const uint32_t number = walk;
        if (walk != kNoWalkNumber)
            ++walk;
        if (TextMatches(dict, entry, query, text, lineLetters) && !check.ViewsFailed())
            Found(sink, dict, entry, number, query, lineLetters);
    }
    return true;
}

// One dictionary: the range of reading keys that begin with the query's letters, or every
// text when the dictionary has no keys. False when cancelled.
//
// A reading key is the letters of its entry's pinyin line, read by the matcher's own reader
// from the text the key file's stamps vouch for; so for letters alone the range is the answer,
// and the keys equal to the letters are the entries whose whole line they are. Tone numbers
// are not in the keys: with them, each text of the range is tested.
bool SearchDictPinyin(CDict& dict, const PinyinQuery& query, const PinyinHitSink& sink,
                      const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    std::string text;
    size_t lineLetters = 0;
    RecordCheck check(dict, cancel, pulse);
    const bool lettersOnly = query.Tones().empty();
    std::vector<uint32_t> walks, wholeLines;
    std::shared_ptr<const KeyIndex> keys;
    const KeysAnswer through = ThroughKeys(
        dict,
        [&](const KeyIndex& index, bool&) {
            const KeyLookup found = FindReadings(index, query.Letters(), walks);
            if (found != KeyLookup::kFound || !lettersOnly)
                return found;
            return FindReadings(index, query.Letters(), wholeLines, true);
        },
        &keys);
    if (through == KeysAnswer::kAnswered) {
        for (uint32_t number : walks) {
            if (!check.Next())
                return !check.Cancelled();
            IndexEntry entry;
            if (!keys->Place(number, entry))
                continue;
            if (lettersOnly) {
                if (!check.ViewsFailed())
                    sink(dict, entry, number,
                         std::binary_search(wholeLines.begin(), wholeLines.end(), number));
            } else if (TextMatches(dict, entry, query, text, lineLetters) && !check.ViewsFailed()) {
                Found(sink, dict, entry, number, query, lineLetters);
            }
        }
        return true;
    }
    dict.LoadDeferredIndex();
    uint32_t walk = 0;
    return WalkPinyin(dict, dict.root, query, sink, text, check, walk) || !check.Cancelled();
}

}  // namespace

void SearchNodePinyin(CDict& dict, const CDictIndex& node, const PinyinQuery& query,
                      const HitSink& sink) {
    std::string text;
    const std::atomic<bool> keepGoing{false};
    const WalkPulse none;
    RecordCheck check(dict, keepGoing, none);
    uint32_t walk = kNoWalkNumber;
    WalkPinyin(
        dict, node, query, [&](CDict& d, const IndexEntry& e, uint32_t, bool) { sink(d, e); }, text,
        check, walk);
}

void SearchCatalogPinyin(CDictCatalog& catalog, const PinyinQuery& query, const HitSink& sink,
                         const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    SearchCatalogPinyinNumbered(
        catalog, query, [&](CDict& dict, const IndexEntry& entry, uint32_t) { sink(dict, entry); },
        cancel, pulse);
}

void SearchCatalogPinyinNumbered(CDictCatalog& catalog, const PinyinQuery& query,
                                 const NumberedHitSink& sink, const std::atomic<bool>& cancel,
                                 const WalkPulse& pulse) {
    SearchCatalogPinyinLines(
        catalog, query,
        [&](CDict& dict, const IndexEntry& entry, uint32_t walk, bool) { sink(dict, entry, walk); },
        cancel, pulse);
}

void SearchCatalogPinyinLines(CDictCatalog& catalog, const PinyinQuery& query,
                              const PinyinHitSink& sink, const std::atomic<bool>& cancel,
                              const WalkPulse& pulse) {
    ForEachSelectedDict(catalog, cancel, pulse, [&](CDict& dict) {
        return SearchDictPinyin(dict, query, sink, cancel, pulse);
    });
}
