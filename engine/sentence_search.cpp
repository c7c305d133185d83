#include "engine/sentence_search.h"

#include <algorithm>
#include <memory>
#include <set>

#include "engine/dict_loop.h"
#include "keys/key_search.h"

namespace {

// The text in GBK, one character at a time: where each unit's bytes start and how many it has
// (none for a unit GBK cannot write, which no headword holds).
struct GbkText {
    std::string bytes;
    std::vector<size_t> starts;
    std::vector<uint8_t> sizes;

    explicit GbkText(std::u16string_view text) {
        starts.reserve(text.size());
        sizes.reserve(text.size());
        for (char16_t unit : text) {
            char out[4];
            BOOL usedDefault = FALSE;
            int size =
                WideCharToMultiByte(CP_GBK, 0, &unit, 1, out, sizeof out, nullptr, &usedDefault);
            if (usedDefault || size <= 0 || unit == 0)
                size = 0;
            starts.push_back(bytes.size());
            sizes.push_back(static_cast<uint8_t>(size));
            bytes.append(out, static_cast<size_t>(size));
        }
    }
};

struct Word {
    std::u16string text;
    std::string gbk;
};

// How many units from `at`, at most `most`, make the longest headword of the dictionary that
// the text goes on with; 0 for none. Through the key index, or by exact look-ups of every
// length when the dictionary has none.
size_t LongestIn(CDict& dict, const GbkText& gbk, size_t at, size_t most,
                 const std::atomic<bool>& cancel) {
    const std::string_view window(
        gbk.bytes.data() + gbk.starts[at],
        gbk.starts[at + most - 1] + gbk.sizes[at + most - 1] - gbk.starts[at]);
    std::vector<size_t> ends;
    for (size_t k = 0; k < most; ++k)
        ends.push_back(gbk.starts[at + k] + gbk.sizes[at + k] - gbk.starts[at]);
    std::vector<size_t> lengths;
    const KeysAnswer through = ThroughKeys(dict, [&](const KeyIndex& keys, bool&) {
        const std::string_view titles(dict.titleView, dict.titleSize);
        return FindHeadwordPrefixes(keys, titles, window, ends, lengths);
    });
    if (through == KeysAnswer::kAnswered) {
        if (lengths.empty())
            return 0;
        return static_cast<size_t>(std::find(ends.begin(), ends.end(), lengths.back()) -
                                   ends.begin()) +
               1;
    }
    if (!dict.opened)
        return 0;
    dict.LoadDeferredIndex();
    for (size_t units = most; units > 0; --units) {
        bool any = false;
        const std::atomic<bool> keepGoing{false};
        SearchIndexNode(
            dict, dict.root, [&any](CDict&, const IndexEntry&) { any = true; },
            window.substr(0, ends[units - 1]), SearchType::kExact, false, keepGoing);
        if (any || cancel.load(std::memory_order_relaxed))
            return any ? units : 0;
    }
    return 0;
}

// Walks the text as the cut goes, giving each word to `found` (which returns false to stop).
template <typename Found>
void Cut(CDictCatalog& catalog, std::u16string_view text, const std::atomic<bool>& cancel,
         const Found& found) {
    const GbkText gbk(text);
    for (size_t at = 0; at < text.size();) {
        if (cancel.load(std::memory_order_relaxed))
            return;
        // The characters a word from here may hold: up to kMaxWordUnits that GBK can write.
        size_t most = 0;
        while (most < kMaxWordUnits && at + most < text.size() && gbk.sizes[at + most])
            ++most;
        size_t taken = 0;
        if (most) {
            ForEachSelectedDict(catalog, cancel, {}, [&](CDict& dict) {
                taken = std::max(taken, LongestIn(dict, gbk, at, most, cancel));
                return true;
            });
            if (cancel.load(std::memory_order_relaxed))
                return;  // some dictionary was not asked: the word may be longer
        }
        if (taken) {
            const size_t bytes =
                gbk.starts[at + taken - 1] + gbk.sizes[at + taken - 1] - gbk.starts[at];
            if (!found(Word{std::u16string(text.substr(at, taken)),
                            gbk.bytes.substr(gbk.starts[at], bytes)}))
                return;
        }
        at += taken ? taken : 1;
    }
}

}  // namespace

std::vector<std::u16string> CutSentence(CDictCatalog& catalog, std::u16string_view text,
                                        const std::atomic<bool>& cancel) {
    std::vector<std::u16string> words;
    Cut(catalog, text, cancel, [&words](Word&& word) {
        words.push_back(std::move(word.text));
        return true;
    });
    return words;
}

size_t SearchCatalogSentence(CDictCatalog& catalog, std::u16string_view text, const HitSink& sink,
                             const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    std::set<std::string> listed;
    size_t hits = 0;
    Cut(catalog, text, cancel, [&](Word&& word) {
        if (!listed.insert(word.gbk).second)
            return true;
        SearchCatalog(
            catalog,
            [&](CDict& dict, const IndexEntry& entry) {
                ++hits;
                sink(dict, entry);
            },
            word.gbk, SearchType::kExact, false, cancel, pulse);
        return !cancel.load(std::memory_order_relaxed);
    });
    return hits;
}
