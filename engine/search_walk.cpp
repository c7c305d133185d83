#include "engine/search_walk.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/byte_match.h"
#include "engine/content_scan.h"
#include "keys/key_index.h"
#include "keys/key_search.h"
#include "keys/key_store.h"

namespace {

bool TitleContains(const CDict& dict, int32_t offset, std::string_view pattern) {
    if (!dict.titleView || offset < 0 || static_cast<size_t>(offset) >= dict.titleSize) {
        return pattern.empty();
    }
    return ContainsInPlace(dict.titleView + offset, dict.titleView + dict.titleSize, pattern);
}

// Title tests read the mapped title file in place; beginning and exact tests look at no more
// bytes than the pattern has, plus one.
bool TitleBegins(const CDict& dict, int32_t offset, std::string_view pattern) {
    if (!dict.titleView || offset < 0 || static_cast<size_t>(offset) >= dict.titleSize) {
        return pattern.empty();
    }
    size_t available = dict.titleSize - static_cast<size_t>(offset);
    if (available < pattern.size())
        return false;
    // The pattern holds no zero byte, so equal bytes also mean the title is not shorter.
    return memcmp(dict.titleView + offset, pattern.data(), pattern.size()) == 0;
}

bool TitleEquals(const CDict& dict, int32_t offset, std::string_view pattern) {
    if (!TitleBegins(dict, offset, pattern))
        return false;
    if (!dict.titleView || offset < 0 || static_cast<size_t>(offset) >= dict.titleSize)
        return true;
    size_t end = static_cast<size_t>(offset) + pattern.size();
    return end == dict.titleSize || dict.titleView[end] == '\0';
}

}  // namespace

bool MatchEntry(CDict& dict, const IndexEntry& entry, std::string_view pattern,
                SearchType searchType, bool fullText) {
    switch (searchType) {
        case SearchType::kBegins:
            return TitleBegins(dict, entry.titleOffset, pattern);
        case SearchType::kExact:
            return TitleEquals(dict, entry.titleOffset, pattern);
        case SearchType::kContains:
            if (TitleContains(dict, entry.titleOffset, pattern))
                return true;
            return fullText && ContentContains(dict, entry.contentOffset, pattern);
        default:
            return false;
    }
}

namespace {

// Title tests of one dictionary during a walk. The titles of a dictionary are mostly visited
// in the order they lie in the title file, so instead of testing each title on its own, the
// scanner keeps the first occurrence of the pattern at or after the titles seen so far, found
// by memmem over the file itself, and moves it on only when a title starts past it. Those
// scans never overlap, so a whole walk reads the file about once. A title contains the pattern
// exactly when that first occurrence at or after its start ends before the title does; it
// begins with the pattern when that occurrence is at its start, and equals it when a zero
// byte (or the end of the file) follows as well. A title that starts behind the scanned part,
// or outside the file, is tested on its own.
class TitleScanner {
  public:
    TitleScanner(const CDict& dict, std::string_view pattern) : dict_(dict), pattern_(pattern) {}

    bool Contains(const IndexEntry& entry) {
        const int32_t offset = entry.titleOffset;
        if (!InFile(offset) || !ScanTo(static_cast<size_t>(offset)))
            return TitleContains(dict_, offset, pattern_);
        const size_t start = static_cast<size_t>(offset);
        if (next_ == kNone)
            return false;  // no occurrence at or after `base_` <= start
        const size_t end = next_ + pattern_.size();
        // The record's length, when a zero byte stands where it says the title ends, bounds
        // the title, so most titles are decided without reading them.
        const int64_t length = entry.titleLength;
        if (length >= 0 && start + static_cast<size_t>(length) < dict_.titleSize &&
            dict_.titleView[start + static_cast<size_t>(length)] == '\0' &&
            end > start + static_cast<size_t>(length)) {
            return false;
        }
        // The occurrence lies in the title when no zero byte comes before its end.
        return memchr(dict_.titleView + start, 0, end - start) == nullptr;
    }

    bool Begins(const IndexEntry& entry) {
        const int32_t offset = entry.titleOffset;
        if (!InFile(offset) || !ScanTo(static_cast<size_t>(offset)))
            return TitleBegins(dict_, offset, pattern_);
        return next_ == static_cast<size_t>(offset);
    }

    bool Equals(const IndexEntry& entry) {
        const int32_t offset = entry.titleOffset;
        if (!InFile(offset) || !ScanTo(static_cast<size_t>(offset)))
            return TitleEquals(dict_, offset, pattern_);
        if (next_ != static_cast<size_t>(offset))
            return false;
        const size_t end = next_ + pattern_.size();
        return end == dict_.titleSize || dict_.titleView[end] == '\0';
    }

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    bool InFile(int32_t offset) const {
        return !pattern_.empty() && dict_.titleView && offset >= 0 &&
               static_cast<size_t>(offset) < dict_.titleSize;
    }

    // Moves the scan on so that `next_` is the first occurrence at or after `start`; false
    // when `start` lies behind the scanned part.
    bool ScanTo(size_t start) {
        if (scanned_ && start < base_)
            return false;
        if (!scanned_ || (next_ != kNone && next_ < start)) {
            base_ = start;
            next_ = FindFrom(start);
            scanned_ = true;
        }
        return true;
    }

    size_t FindFrom(size_t start) const {
        const void* found = memmem(dict_.titleView + start, dict_.titleSize - start,
                                   pattern_.data(), pattern_.size());
        return found ? static_cast<size_t>(static_cast<const char*>(found) - dict_.titleView)
                     : kNone;
    }

    const CDict& dict_;
    std::string_view pattern_;
    bool scanned_ = false;
    size_t base_ = 0;      // where the last scan started
    size_t next_ = kNone;  // the first occurrence at or after base_, or kNone
};

// What one walk of a dictionary carries along.
struct Walk {
    CDict& dict;
    const NumberedHitSink& sink;
    std::string_view pattern;
    SearchType searchType;
    bool fullText;
    RecordCheck check;
    TitleScanner titles;
    ContentScanner texts;
    // For a contains search over titles: the walk numbers of the entries that an alternate
    // headword matches, in walk order. The entry count so far numbers the entries of a walk
    // from the dictionary's root; a walk of a node below it numbers none.
    const std::vector<uint32_t>* alternates = nullptr;
    size_t nextAlternate = 0;
    uint32_t walkNumber = 0;
    bool numbered = false;

    // Whether the entry now visited is one an alternate headword matches.
    bool AlternateMatches() {
        const uint32_t walk = walkNumber++;
        if (!alternates)
            return false;
        while (nextAlternate < alternates->size() && (*alternates)[nextAlternate] < walk)
            ++nextAlternate;
        return nextAlternate < alternates->size() && (*alternates)[nextAlternate] == walk;
    }
};

void WalkNode(Walk& walk, const CDictIndex& node) {
    CDict& dict = walk.dict;
    const SearchType searchType = walk.searchType;
    const bool fullText = walk.fullText;
    for (const IndexEntry& entry : node.entries) {
        if (!walk.check.Next())
            return;
        if (entry.IsGroup()) {
            if (const CDictIndex* child = node.Child(entry))
                WalkNode(walk, *child);
            continue;
        }
        const bool alternate = walk.AlternateMatches();
        bool matches;
        if (searchType == SearchType::kContains) {
            matches = walk.titles.Contains(entry) || alternate;
            if (!matches && fullText) {
                ContentScanner::Answer text = walk.texts.Contains(entry.contentOffset);
                if (text == ContentScanner::Answer::kCancelled)
                    return;  // the entry stays undecided; every level sees the flag next
                // A look through the texts may cover megabytes; a view damaged meanwhile
                // leaves this answer undecided too.
                if (walk.check.ViewsFailed())
                    return;
                matches = text == ContentScanner::Answer::kYes;
            }
        } else if (searchType == SearchType::kBegins) {
            matches = walk.titles.Begins(entry);
        } else if (searchType == SearchType::kExact) {
            matches = walk.titles.Equals(entry);
        } else {
            matches = false;  // no other type matches anything
        }
        if (matches && !walk.check.ViewsFailed())
            walk.sink(dict, entry, walk.numbered ? walk.walkNumber - 1 : kNoWalkNumber);
    }
}

void WalkDict(CDict& dict, const CDictIndex& node, const NumberedHitSink& sink,
              std::string_view pattern, SearchType searchType, bool fullText,
              const std::atomic<bool>& cancel, const WalkPulse& pulse,
              const std::vector<uint32_t>* alternates) {
    Walk walk{dict,
              sink,
              pattern,
              searchType,
              fullText,
              RecordCheck(dict, cancel, pulse),
              TitleScanner(dict, pattern),
              ContentScanner(dict, pattern, cancel)};
    walk.alternates = alternates;
    walk.numbered = &node == &dict.root;
    WalkNode(walk, node);
}

// Gives the places of `walks` as hits, in order, with the walk's checks between them.
void GiveHits(CDict& dict, const KeyIndex& keys, const std::vector<uint32_t>& walks,
              const NumberedHitSink& sink, RecordCheck& check) {
    for (uint32_t walk : walks) {
        if (!check.Next())
            break;
        IndexEntry entry;
        if (keys.Place(walk, entry))  // the look-up has checked every walk number
            sink(dict, entry, walk);
    }
}

// One selected dictionary. Exact and begins-with look-ups go through the key index; a contains
// search over titles walks the index and takes in the alternate headwords of the keys; a
// full-text search walks. Keys found damaged are refused and the look-up is made again.
void SearchDict(CDict& dict, const NumberedHitSink& sink, std::string_view pattern,
                SearchType searchType, bool fullText, const std::atomic<bool>& cancel,
                const WalkPulse& pulse) {
    const bool keyed = !fullText && !pattern.empty() &&
                       (searchType == SearchType::kExact || searchType == SearchType::kBegins);
    const bool titlesOnly = !fullText && !pattern.empty() && searchType == SearchType::kContains;
    std::vector<uint32_t> walks;
    const std::vector<uint32_t>* alternates = nullptr;
    if ((keyed || titlesOnly) && !cancel.load(std::memory_order_relaxed)) {
        std::shared_ptr<const KeyIndex> answered;
        const auto lookUp = [&](const KeyIndex& keys, bool& giveUp) {
            walks.clear();
            const DWORD repairs = GetViewRepairCount();
            KeyLookup answer = KeyLookup::kFound;
            if (keyed) {
                const std::string_view titles(dict.titleView, dict.titleSize);
                answer =
                    FindHeadwords(keys, titles, pattern, searchType == SearchType::kExact, walks);
                // A dictionary whose own files were cut short under their views gives no hits,
                // as the walk gives none (the next search opens it again).
                giveUp = GetViewRepairCount() != repairs && dict.ViewsDamaged();
            } else if (keys.HasAlternates()) {
                answer = FindAlternatesContaining(keys, pattern, walks);
            } else {
                walks.clear();  // no alternate headwords to take in
            }
            return answer;
        };
        const KeysAnswer through = ThroughKeys(dict, lookUp, &answered);
        if (through == KeysAnswer::kGiveUp)
            return;
        if (through == KeysAnswer::kAnswered && keyed) {
            RecordCheck check(dict, cancel, pulse);
            GiveHits(dict, *answered, walks, sink, check);
            return;
        }
        if (through == KeysAnswer::kAnswered && !walks.empty())
            alternates = &walks;
    }
    dict.LoadDeferredIndex();
    WalkDict(dict, dict.root, sink, pattern, searchType, fullText, cancel, pulse, alternates);
}

}  // namespace

void SearchIndexNode(CDict& dict, const CDictIndex& node, const HitSink& sink,
                     std::string_view pattern, SearchType searchType, bool fullText,
                     const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    const NumberedHitSink numbered = [&](CDict& d, const IndexEntry& e, uint32_t) { sink(d, e); };
    WalkDict(dict, node, numbered, pattern, searchType, fullText, cancel, pulse, nullptr);
    if (pulse)
        pulse();
}

void SearchCatalog(CDictCatalog& catalog, const HitSink& sink, std::string_view pattern,
                   SearchType searchType, bool fullText, const std::atomic<bool>& cancel,
                   const WalkPulse& pulse) {
    SearchCatalogNumbered(
        catalog, [&](CDict& dict, const IndexEntry& entry, uint32_t) { sink(dict, entry); },
        pattern, searchType, fullText, cancel, pulse);
}

void SearchCatalogNumbered(CDictCatalog& catalog, const NumberedHitSink& sink,
                           std::string_view pattern, SearchType searchType, bool fullText,
                           const std::atomic<bool>& cancel, const WalkPulse& pulse) {
    const SearchType effectiveType = fullText ? SearchType::kContains : searchType;
    ForEachSelectedDict(catalog, cancel, pulse, [&](CDict& dict) {
        SearchDict(dict, sink, pattern, effectiveType, fullText, cancel, pulse);
        return true;
    });
}
