#include "engine/byte_match.h"

#include <cstring>
#include <string>

namespace {

bool Contains(std::string_view haystack, std::string_view needle) {
    if (needle.empty())
        return true;
    if (haystack.size() < needle.size())
        return false;
    return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

}  // namespace

// Titles and texts are short, so a plain scan that finds the string's end and the pattern in
// one pass beats finding the end first and then setting up memmem for every entry; a string
// still going after a few dozen bytes is handed to memmem.
bool ContainsInPlace(const char* start, const char* end, std::string_view pattern) {
    if (pattern.empty())
        return true;
    constexpr ptrdiff_t kPlainScan = 64;
    const char first = pattern[0];
    const size_t rest = pattern.size() - 1;
    const char* scanEnd = end - start > kPlainScan ? start + kPlainScan : end;
    const char* p = start;
    for (; p < scanEnd && *p; ++p) {
        // The pattern holds no zero byte, so a comparison that runs past the string's zero
        // fails there and never reports a match across two strings.
        if (*p == first && static_cast<size_t>(end - p) > rest &&
            memcmp(p + 1, pattern.data() + 1, rest) == 0)
            return true;
    }
    if (p == end || *p == '\0')
        return false;
    const void* zero = memchr(p, 0, static_cast<size_t>(end - p));
    const char* stop = zero ? static_cast<const char*>(zero) : end;
    return Contains(std::string_view(p, static_cast<size_t>(stop - p)), pattern);
}

bool ContentContains(CDict& dict, int32_t contentOffset, std::string_view pattern) {
    thread_local std::string text;
    if (dict.contentView) {
        if (contentOffset < 0 || static_cast<size_t>(contentOffset) >= dict.contentSize) {
            return pattern.empty();
        }
        return ContainsInPlace(dict.contentView + contentOffset,
                               dict.contentView + dict.contentSize, pattern);
    }
    dict.ReadContent(contentOffset, text);
    return Contains(text, pattern);
}
