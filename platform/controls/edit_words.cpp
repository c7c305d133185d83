#include "controls/edit_words.h"

#include <algorithm>
#include <utility>

namespace qv::controls {
namespace {

enum class Kind { Gap, Letter, Han };

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3007;
}

// Spaces, punctuation and symbols: ASCII's, Latin-1's, the general punctuation, arrows and
// other symbol blocks, CJK punctuation, and the full-width forms' punctuation. Everything
// else of the basic plane counts as a letter, so that words of any script hold together;
// beyond it only Han characters do (the rest is emoji and other symbols).
bool IsGap(char32_t c) {
    if (c < 0x80)
        return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    if (c <= 0xBF || c == 0xD7 || c == 0xF7)
        return c != 0xAA && c != 0xB5 && c != 0xBA;
    if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x2E00 && c <= 0x2E7F) ||
        (c >= 0x3000 && c <= 0x303F && c != 0x3005 && c != 0x3007) || (c >= 0xFE10 && c <= 0xFE6F))
        return true;
    if (c >= 0xFF00 && c <= 0xFFEF)
        return !((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
                 (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFFDC));
    if (c >= 0xD800 && c <= 0xDFFF)
        return true;  // half a pair
    return c > 0xFFFF && !IsHan(c);
}

// The character that starts at `i`, and the boundary after it.
char32_t At(const std::u16string& text, size_t i, size_t* next) {
    char16_t unit = text[i];
    if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
        *next = i + 2;
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    *next = i + 1;
    return unit;
}

// The character that ends at `i` (> 0), and the boundary before it.
char32_t Before(const std::u16string& text, size_t i, size_t* start) {
    size_t from = i - 1;
    if (from > 0 && IsLow(text[from]) && IsHigh(text[from - 1]))
        --from;
    *start = from;
    size_t next = 0;
    return At(text, from, &next);
}

Kind KindOf(char32_t c) {
    if (IsHan(c))
        return Kind::Han;
    return IsGap(c) ? Kind::Gap : Kind::Letter;
}

}  // namespace

size_t PreviousWordStart(const std::u16string& text, size_t at) {
    at = std::min(at, text.size());
    size_t start = 0;
    // Over the gap before the word.
    while (at > 0 && KindOf(Before(text, at, &start)) == Kind::Gap)
        at = start;
    if (at == 0)
        return 0;
    if (KindOf(Before(text, at, &start)) == Kind::Han)
        return start;
    while (at > 0 && KindOf(Before(text, at, &start)) == Kind::Letter)
        at = start;
    return at;
}

size_t NextWordEnd(const std::u16string& text, size_t at) {
    size_t next = 0;
    while (at < text.size() && KindOf(At(text, at, &next)) == Kind::Gap)
        at = next;
    if (at >= text.size())
        return text.size();
    if (KindOf(At(text, at, &next)) == Kind::Han)
        return next;
    while (at < text.size() && KindOf(At(text, at, &next)) == Kind::Letter)
        at = next;
    return at;
}

std::pair<size_t, size_t> WordAround(const std::u16string& text, size_t at) {
    if (text.empty())
        return {0, 0};
    at = std::min(at, text.size());
    size_t first = at, last = at, step = 0;
    if (at == text.size())
        Before(text, at, &first);  // the last character
    else if (at > 0 && IsLow(text[at]) && IsHigh(text[at - 1]))
        first = at - 1;  // never inside a pair
    const Kind kind = KindOf(At(text, first, &last));
    if (kind == Kind::Han)
        return {first, last};
    while (first > 0 && KindOf(Before(text, first, &step)) == kind)
        first = step;
    while (last < text.size() && KindOf(At(text, last, &step)) == kind)
        last = step;
    return {first, last};
}

}  // namespace qv::controls
