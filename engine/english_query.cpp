/*
 * Turns the typed text into folded words and picks the anchor, the byte run by which texts can be
 * passed over unread. The text goes through GBK first, since the words are compared with
 * dictionary texts in that encoding. Each refusal leaves its sentence in the error string, and the
 * anchor is sought only once the words are known to hold a letter.
 */
#include "engine/english_query.h"

#include <platform/kernel.h>

namespace {

bool IsBlankQuery(std::u16string_view text) {
    for (char16_t c : text) {
        if (c != u' ' && c != u'\t' && c != u'\u3000')
            return false;
    }
    return true;
}

// The longest run of characters without case forms beyond bit 0x20, inside one word of the
// normalised query.
std::string FindAnchor(const english::SenseWords& words) {
    const std::string& joined = words.joined;
    const char* const begin = joined.data();
    const char* const end = begin + joined.size();
    size_t bestStart = 0, bestLength = 0, runStart = 0;
    // The loop runs once more at the end itself, where nothing extends, to close the last run. If
    // all letters of "ice cream" extend a run, the space closes one of 3 bytes and the end one of
    // 5, giving "cream".
    for (const char* p = begin; p <= end;) {
        bool extends = false;
        size_t size = 1;
        if (p < end) {
            const english::GbkChar ch = english::ReadChar(p, end);
            size = ch.size;
            extends = *p != ' ' && ch.caseless;
        }
        const size_t at = static_cast<size_t>(p - begin);
        if (!extends) {
            if (at - runStart > bestLength) {
                bestStart = runStart;
                bestLength = at - runStart;
            }
            runStart = at + size;
        }
        p += size;
    }
    return joined.substr(bestStart, bestLength);
}

// Steps by whole characters, so a trail byte in the ASCII letter range is not taken for a letter.
bool HasLetter(std::string_view gbk) {
    for (const char *p = gbk.data(), *end = p + gbk.size(); p < end;) {
        const english::GbkChar ch = english::ReadChar(p, end);
        if (ch.kind == english::CharKind::kLetter)
            return true;
        p += ch.size;
    }
    return false;
}

}  // namespace

std::optional<EnglishQuery> EnglishQuery::Parse(std::u16string_view text, std::string& error) {
    // An empty text counts as blank, which keeps a length of zero, an error to
    // WideCharToMultiByte, from the conversion.
    if (IsBlankQuery(text)) {
        error = "the English query is empty";
        return std::nullopt;
    }
    const int length = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    const int bytes =
        WideCharToMultiByte(CP_GBK, 0, text.data(), length, nullptr, 0, nullptr, &usedDefault);
    if (usedDefault || bytes <= 0) {
        error =
            "the English query has characters that GBK cannot write, so no dictionary holds them";
        return std::nullopt;
    }
    std::string gbk(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_GBK, 0, text.data(), length, gbk.data(), bytes, nullptr, nullptr);

    EnglishQuery query;
    english::NormaliseSense(gbk.data(), gbk.data() + gbk.size(), query.words_);
    if (!HasLetter(query.words_.joined)) {
        // For "(run)" the words are empty though the GBK text has a letter, which picks the first
        // message; "123" gets the second.
        error = query.words_.count == 0 && HasLetter(gbk)
                    ? "the English query has no word outside parentheses"
                    : "the English query has no letter";
        return std::nullopt;
    }
    query.anchor_ = FindAnchor(query.words_);
    return query;
}
