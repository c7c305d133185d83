/*
 * Cuts a text into headwords of the selected dictionaries, taking at each place the longest piece
 * that matches one exactly. Cut does the walking and hands each word to a callback. CutSentence
 * collects the words in text order, repeats included, while SearchCatalogSentence looks up each
 * distinct word again and passes its entries to the sink.
 */
#include "search/sentence_search.h"

#include <set>

namespace {

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The GBK form of a piece of the text, or empty when a character has none (no headword holds
// such a piece).
std::string GbkOf(std::u16string_view piece) {
    // Set when a character had to be replaced by a substitute; without this test the look-up would
    // run on a different word.
    BOOL usedDefault = FALSE;
    const int length = static_cast<int>(piece.size());
    const int bytes =
        WideCharToMultiByte(CP_GBK, 0, piece.data(), length, nullptr, 0, nullptr, &usedDefault);
    if (usedDefault || bytes <= 0)
        return {};
    std::string gbk(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_GBK, 0, piece.data(), length, gbk.data(), bytes, nullptr, nullptr);
    return gbk;
}

struct Word {
    std::u16string text;
    std::string gbk;
};

// Walks the text as the cut goes, giving each word to `found` (which returns false to stop).
template <typename Found>
void Cut(CDictCatalog& catalog, std::u16string_view text, const std::atomic<bool>& cancel,
         const Found& found) {
    // SearchCatalog stops when its flag is true, so this one, always false, lets each probe
    // finish; `cancel` is read between probes.
    const std::atomic<bool> keepGoing{false};
    for (size_t at = 0; at < text.size();) {
        size_t taken = 0;
        // Longest first: with four units left and a match at three, the lengths 4 and 3 are tried
        // and the cut goes on three units later.
        for (size_t length = std::min(kMaxWordUnits, text.size() - at); length > 0 && !taken;
             --length) {
            if (cancel.load(std::memory_order_relaxed))
                return;
            const std::u16string_view piece = text.substr(at, length);
            // A piece never splits a character written as two units.
            if (IsLowSurrogate(piece.front()) || IsHighSurrogate(piece.back()))
                continue;
            std::string gbk = GbkOf(piece);
            if (gbk.empty())
                continue;
            bool any = false;
            SearchCatalog(
                catalog, [&any](CDict&, const IndexEntry&) { any = true; }, gbk, kSearchExact,
                false, keepGoing);
            if (any) {
                if (!found(Word{std::u16string(piece), std::move(gbk)}))
                    return;
                taken = length;
            }
        }
        // Without a match one unit is skipped, which may leave `at` inside a surrogate pair; every
        // piece starting there is refused, so the next round steps past it.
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
        // A repeated word is not listed twice, but the cut goes on.
        if (!listed.insert(word.gbk).second)
            return true;
        SearchCatalog(
            catalog,
            [&](CDict& dict, const IndexEntry& entry) {
                ++hits;
                sink(dict, entry);
            },
            word.gbk, kSearchExact, false, cancel, pulse);
        return !cancel.load(std::memory_order_relaxed);
    });
    return hits;
}
