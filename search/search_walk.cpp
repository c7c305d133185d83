#include "search/search_walk.h"

#include <cstring>

namespace {

bool Contains(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    if (haystack.size() < needle.size()) return false;
    return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

// Whether the zero-terminated string at `start` (ending at its zero byte or at `end`) holds
// the pattern. Titles and texts are short, so a plain scan that finds the string's end and
// the pattern in one pass beats finding the end first and then setting up memmem for every
// entry; a string still going after a few dozen bytes is handed to memmem.
bool ContainsInPlace(const char* start, const char* end, std::string_view pattern) {
    if (pattern.empty()) return true;
    constexpr ptrdiff_t kPlainScan = 64;
    const char first = pattern[0];
    const size_t rest = pattern.size() - 1;
    const char* scanEnd = end - start > kPlainScan ? start + kPlainScan : end;
    const char* p = start;
    for (; p < scanEnd && *p; ++p) {
        // The pattern holds no zero byte, so a comparison that runs past the string's zero
        // fails there and never reports a match across two strings.
        if (*p == first && static_cast<size_t>(end - p) > rest && memcmp(p + 1, pattern.data() + 1, rest) == 0)
            return true;
    }
    if (p == end || *p == '\0') return false;
    const void* zero = memchr(p, 0, static_cast<size_t>(end - p));
    const char* stop = zero ? static_cast<const char*>(zero) : end;
    return Contains(std::string_view(p, static_cast<size_t>(stop - p)), pattern);
}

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
    if (available < pattern.size()) return false;
    // The pattern holds no zero byte, so equal bytes also mean the title is not shorter.
    return memcmp(dict.titleView + offset, pattern.data(), pattern.size()) == 0;
}

bool TitleEquals(const CDict& dict, int32_t offset, std::string_view pattern) {
    if (!TitleBegins(dict, offset, pattern)) return false;
    if (!dict.titleView || offset < 0 || static_cast<size_t>(offset) >= dict.titleSize) return true;
    size_t end = static_cast<size_t>(offset) + pattern.size();
    return end == dict.titleSize || dict.titleView[end] == '\0';
}

bool ContentContains(CDict& dict, int32_t contentOffset, std::string_view pattern) {
    thread_local std::string text;
    if (dict.contentView) {
        if (contentOffset < 0 || static_cast<size_t>(contentOffset) >= dict.contentSize) {
            return pattern.empty();
        }
        return ContainsInPlace(dict.contentView + contentOffset, dict.contentView + dict.contentSize,
                               pattern);
    }
    dict.ReadContent(contentOffset, text);
    return Contains(text, pattern);
}

}  // namespace

bool MatchEntry(CDict& dict, const IndexEntry& entry, std::string_view pattern, int searchType,
                bool fullText) {
    switch (searchType) {
        case kSearchBegins:
            return TitleBegins(dict, entry.titleOffset, pattern);
        case kSearchExact:
            return TitleEquals(dict, entry.titleOffset, pattern);
        case kSearchContains:
            if (TitleContains(dict, entry.titleOffset, pattern)) return true;
            return fullText && ContentContains(dict, entry.contentOffset, pattern);
        default:
            return false;
    }
}

void SearchIndexNode(CDict& dict, const CDictIndex& node, const HitSink& sink,
                     std::string_view pattern, int searchType, bool fullText,
                     const std::atomic<bool>& cancel) {
    for (const IndexEntry& entry : node.entries) {
        if (cancel.load(std::memory_order_relaxed)) return;
        if (entry.IsGroup()) {
            if (entry.child) {
                SearchIndexNode(dict, *entry.child, sink, pattern, searchType, fullText, cancel);
            }
        } else if (MatchEntry(dict, entry, pattern, searchType, fullText)) {
            sink(dict, entry);
        }
    }
}

void SearchCatalog(CDictCatalog& catalog, const HitSink& sink, std::string_view pattern,
                   int searchType, bool fullText, const std::atomic<bool>& cancel) {
    const int effectiveType = fullText ? kSearchContains : searchType;
    for (const auto& dict : catalog.dicts) {
        if (dict->selected) {
            SearchIndexNode(*dict, dict->root, sink, pattern, effectiveType, fullText, cancel);
        }
    }
}
