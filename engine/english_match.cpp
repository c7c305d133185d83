#include "engine/english_match.h"

#include <cstdint>
#include <cstring>

#include "engine/folded_scan.h"
#include "keys/pinyin_line.h"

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
    if (q == digits || q + 1 >= end || *q != '.' || !IsBlank(q[1]))
        return p;
    return q + 2;
}

// The bytes that SplitLine looks at: parentheses, semicolons and every byte of 0x80 or more.
struct SplitBytes {
    bool marks[256];
    constexpr SplitBytes() : marks() {
        for (int c = 0x80; c < 256; ++c)
            marks[c] = true;
        marks[static_cast<int>('(')] = marks[static_cast<int>(')')] = marks[static_cast<int>(';')] =
            true;
    }
};
constexpr SplitBytes kSplitBytes;

// Splits the line [p, end) into senses at semicolons outside parentheses, calling
// `visit(begin, end)` with each; stops, returning false, when a visit does. Only ASCII and the
// full-width row (0xA3) hold parentheses and semicolons, so other characters are only passed.
template <typename Visit>
bool SplitLine(const char* p, const char* end, Visit&& visit) {
    p = SkipNumber(p, end);
    int depth = 0;
    const char* start = p;
    while (p < end) {
        // Most bytes are nothing to this loop: pass them in a tight one.
        while (p < end && !kSplitBytes.marks[static_cast<unsigned char>(*p)])
            ++p;
        if (p == end)
            break;
        const unsigned char c = static_cast<unsigned char>(*p);
        size_t size = 1;
        CharKind kind;
        if (c < 0x80) {
            kind = c == '(' ? CharKind::kOpen : c == ')' ? CharKind::kClose : CharKind::kSemicolon;
        } else {
            // Of the double-byte characters only the full-width row's (lead 0xA3) are
            // parentheses or semicolons; the others are only passed, a character at a time.
            size = english::CharSize(p, end);
            kind = CharKind::kSeparator;
            if (c == 0xA3 && size == 2)
                kind = english::ReadWideChar(p, end).kind;
        }
        if (kind == CharKind::kOpen) {
            ++depth;
        } else if (kind == CharKind::kClose && depth > 0) {
            --depth;
        } else if (kind == CharKind::kSemicolon && depth == 0) {
            if (!visit(start, p))
                return false;
            start = p + size;
        }
        p += size;
    }
    return visit(start, end);
}

// Calls `visit(sense, begin, end)` with the bytes of each sense of the entry, in order, until a
// visit returns false.
template <typename Visit>
void VisitSenses(std::string_view title, std::string_view text, Visit&& visit) {
    size_t sense = 0;
    auto each = [&](const char* begin, const char* end) { return visit(sense++, begin, end); };
    if (!SplitLine(title.data(), title.data() + title.size(), each))
        return;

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
        const bool pinyin = first && IsPinyinLine(p, lineEnd);
        if (!pinyin && line.substr(0, kTraditionalMark.size()) != kTraditionalMark &&
            !SplitLine(p, lineEnd, each))
            return;
        first = false;
        p = next;
    }
}

}  // namespace

void ForEachSense(
    std::string_view title, std::string_view text,
    const std::function<void(size_t sense, const english::SenseWords& words)>& visit) {
    thread_local SenseWords words;
    VisitSenses(title, text, [&](size_t sense, const char* begin, const char* end) {
        english::NormaliseSense(begin, end, words);
        visit(sense, words);
        return true;
    });
}

std::optional<EnglishMatch> MatchSense(const EnglishQuery& query, const SenseWords& words,
                                       size_t sense) {
    const std::string& wanted = query.Words().joined;
    const std::string& have = words.joined;
    bool inside = false;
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
        match.otherWords = static_cast<uint32_t>(words.count - query.Words().count);
        match.sense = static_cast<uint32_t>(sense);
        return match;
    }
    if (!inside)
        return std::nullopt;
    // The query's spaces fall on the sense's, so it spans as many words as it has.
    return EnglishMatch{EnglishRank::kInsideWords,
                        static_cast<uint32_t>(words.count - query.Words().count),
                        static_cast<uint32_t>(sense)};
}

std::optional<EnglishMatch> MatchEnglishEntry(const EnglishQuery& query, std::string_view title,
                                              std::string_view text) {
    thread_local SenseWords words;
    const std::string& anchor = query.Anchor();
    std::optional<EnglishMatch> best;
    VisitSenses(title, text, [&](size_t sense, const char* begin, const char* end) {
        // A sense without the anchor's bytes cannot hold the query's words: it is passed over
        // unread, so only the senses that may match are normalised.
        if (!anchor.empty() &&
            FindFolded(begin, static_cast<size_t>(end - begin), anchor) == std::string::npos)
            return true;
        english::NormaliseSense(begin, end, words);
        std::optional<EnglishMatch> match = MatchSense(query, words, sense);
        if (match && (!best || *match < *best))
            best = match;
        return !best || best->rank != EnglishRank::kEqual;  // nothing later can be better
    });
    return best;
}
