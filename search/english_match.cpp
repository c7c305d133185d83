/*
 * Cuts an entry's title and text into senses and ranks how an English query fits them.
 * ForEachSense leaves out the pinyin line and the lines of traditional forms, splits the rest at
 * semicolons and hands each normalised piece on with a running number. MatchSense compares one
 * piece with the query, and MatchEnglishEntry keeps the best result. The normalised words sit in
 * one buffer per thread that the next sense overwrites, so a visitor must copy what it wants to
 * keep.
 */
#include "search/english_match.h"

#include <cstring>
#include <vector>

#include "search/pinyin_match.h"

namespace {

using english::CharKind;
using english::SenseWords;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The GBK bytes that mark the line of traditional forms our builder writes.
constexpr std::string_view kTraditionalMark = "\xB7\xB1\xCC\xE5\xA3\xBA";  // "繁体："

// Passes over a leading "1. " (digits, a full stop and a blank).
const char* SkipNumber(const char* p, const char* end) {
    const char* q = p;
    while (q < end && IsBlank(*q))
        ++q;
    const char* digits = q;
    while (q < end && *q >= '0' && *q <= '9')
        ++q;
    // The blank is required, so "1.5 litres" keeps its number, while "2. cat" goes on at "cat".
    if (q == digits || q + 1 >= end || *q != '.' || !IsBlank(q[1]))
        return p;
    return q + 2;
}

// Splits the line [p, end) into senses at semicolons outside parentheses.
template <typename Visit>
void SplitLine(const char* p, const char* end, Visit&& visit) {
    // Nesting starts afresh on each line, so an unclosed parenthesis hides semicolons only up to
    // the line's end. "cat; dog (a; b)" gives "cat" and " dog (a; b)".
    p = SkipNumber(p, end);
    int depth = 0;
    const char* start = p;
    while (p < end) {
        const english::GbkChar ch = english::ReadChar(p, end);
        if (ch.kind == CharKind::kOpen) {
            ++depth;
        } else if (ch.kind == CharKind::kClose && depth > 0) {
            --depth;
        } else if (ch.kind == CharKind::kSemicolon && depth == 0) {
            visit(start, p);
            start = p + ch.size;
        }
        p += ch.size;
    }
    // The last piece is visited even when it is empty, so it too uses up a sense number.
    visit(start, end);
}

}  // namespace

void ForEachSense(
    std::string_view title, std::string_view text,
    const std::function<void(size_t sense, const english::SenseWords& words)>& visit) {
    thread_local SenseWords words;
    thread_local std::vector<PinyinSyllable> syllables;
    size_t sense = 0;
    auto each = [&](const char* begin, const char* end) {
        english::NormaliseSense(begin, end, words);
        visit(sense++, words);
    };
    SplitLine(title.data(), title.data() + title.size(), each);

    const char* p = text.data();
    const char* const end = p + text.size();
    bool first = true;
    while (p < end) {
        const void* newline = memchr(p, '\n', static_cast<size_t>(end - p));
        const char* lineEnd = newline ? static_cast<const char*>(newline) : end;
        const char* next = newline ? lineEnd + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        const std::string_view line(p, static_cast<size_t>(lineEnd - p));
        // Only the text's first line can be pinyin; later lines are split even if they read like
        // it. An empty first line counts as pinyin and takes no sense number.
        const bool pinyin = first && ReadPinyinLine(p, lineEnd, syllables);
        if (!pinyin && line.substr(0, kTraditionalMark.size()) != kTraditionalMark)
            SplitLine(p, lineEnd, each);
        first = false;
        p = next;
    }
}

std::optional<EnglishMatch> MatchSense(const EnglishQuery& query, const SenseWords& words,
                                       size_t sense) {
    const std::string& wanted = query.Words().joined;
    const std::string& have = words.joined;
    bool inside = false;
    // A hit within a word is only remembered, as a whole-word hit may follow: for "cat" in
    // "catalogue cat", the hit at 0 sets inside and the one at 10 gives kElsewhere.
    for (size_t at = have.find(wanted); at != std::string::npos; at = have.find(wanted, at + 1)) {
        if (!words.charStarts[at])
            continue;  // a trail byte that looks like a letter
        const size_t after = at + wanted.size();
        const bool startsWord = at == 0 || have[at - 1] == ' ';
        const bool endsWord = after == have.size() || have[after] == ' ';
        if (!startsWord || !endsWord) {
            inside = true;
            continue;
        }
        EnglishMatch match;
        match.rank = at != 0                ? EnglishRank::kElsewhere
                     : after == have.size() ? EnglishRank::kEqual
                                            : EnglishRank::kBegins;
        match.otherWords = words.count - query.Words().count;
        match.sense = sense;
        return match;
    }
    if (!inside)
        return std::nullopt;
    // The query's spaces fall on the sense's, so it spans as many words as it has.
    return EnglishMatch{EnglishRank::kInsideWords, words.count - query.Words().count, sense};
}

std::optional<EnglishMatch> MatchEnglishEntry(const EnglishQuery& query, std::string_view title,
                                              std::string_view text) {
    std::optional<EnglishMatch> best;
    ForEachSense(title, text, [&](size_t sense, const SenseWords& words) {
        if (best && best->rank == EnglishRank::kEqual && best->otherWords == 0)
            return;  // nothing later can be better
        std::optional<EnglishMatch> match = MatchSense(query, words, sense);
        // The strict comparison keeps the earlier of two equally good matches.
        if (match && (!best || *match < *best))
            best = match;
    });
    return best;
}
