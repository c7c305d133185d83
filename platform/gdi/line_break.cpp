// The device's line breaking: classes of characters and where a line may end between them.
#include "platform/gdi.h"

namespace {

enum class Kind {
    Space,   // a space or an ideographic space: a line may end after spaces
    Word,    // letters, digits, apostrophes and the narrow symbols that hold to them
    Mark,    // a combining mark: part of the character before it
    Hyphen,  // '-' or '/': a line may end after it
    Close,   // closing punctuation: never begins a line
    Open,    // opening punctuation: never ends a line
    Ideo,    // Chinese and every other character: a line may end on either side
};

struct Class {
    Kind kind;
    bool wide;  // full-width punctuation, which lets a line end on its other side
};

bool IsLetter(char32_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||       // accented Latin
           (c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x52F) ||  // Greek, Cyrillic
           (c >= 0x1E00 && c <= 0x1EFF);                                // more Latin
}

Class ClassOf(char32_t c) {
    switch (c) {
        case u' ':
        case 0x3000:
            return {Kind::Space, false};
        case u'\'':
        case 0x2019:  // ’ in "don’t"; after a word it closes the quotation with it
            return {Kind::Word, false};
        case u'-':
        case u'/':
            return {Kind::Hyphen, false};
        case u',':
        case u'.':
        case u':':
        case u';':
        case u'?':
        case u'!':
        case u')':
        case u']':
        case u'}':
            return {Kind::Close, false};
        case u'(':
        case u'[':
        case u'{':
            return {Kind::Open, false};
        case u'、':
        case u'。':
        case u'，':
        case u'．':
        case u'：':
        case u'；':
        case u'？':
        case u'！':
        case u'）':
        case u'」':
        case u'』':
        case u'】':
        case u'〕':
        case u'”':
            return {Kind::Close, true};
        case u'（':
        case u'「':
        case u'『':
        case u'【':
        case u'〔':
        case u'“':
        case u'‘':
            return {Kind::Open, true};
        default:
            break;
    }
    if (c >= 0x300 && c <= 0x36F)
        return {Kind::Mark, false};
    if (IsLetter(c))
        return {Kind::Word, false};
    // The rest of ASCII and Latin-1 (quotes, signs, symbols) holds to its neighbours, as in
    // "50%" or "a+b"; everything beyond, Chinese above all, breaks on either side.
    if (c < 0x250)
        return {Kind::Word, false};
    return {Kind::Ideo, false};
}

// Whether a line may end between a character of class `a` and the next, of class `b`.
bool BreakBetween(Class a, Class b) {
    if (b.kind == Kind::Space || b.kind == Kind::Close || b.kind == Kind::Mark)
        return false;
    if (a.kind == Kind::Open)
        return false;
    if (a.kind == Kind::Space || a.kind == Kind::Hyphen)
        return true;
    if (a.kind == Kind::Ideo || (a.kind == Kind::Close && a.wide))
        return true;
    return b.kind == Kind::Ideo || (b.kind == Kind::Open && b.wide);
}

bool IsHighSurrogate(WCHAR u) {
    return u >= 0xD800 && u < 0xDC00;
}
bool IsLowSurrogate(WCHAR u) {
    return u >= 0xDC00 && u < 0xE000;
}

// The code point that ends at text[end - 1] and where it starts.
char32_t CodePointBefore(LPCWSTR text, int end, int* start) {
    WCHAR last = text[end - 1];
    if (IsLowSurrogate(last) && end >= 2 && IsHighSurrogate(text[end - 2])) {
        *start = end - 2;
        return 0x10000 + ((char32_t{text[end - 2]} - 0xD800) << 10) + (last - 0xDC00);
    }
    *start = end - 1;
    return last;
}

char32_t CodePointAt(LPCWSTR text, int count, int at) {
    WCHAR first = text[at];
    if (IsHighSurrogate(first) && at + 1 < count && IsLowSurrogate(text[at + 1]))
        return 0x10000 + ((char32_t{first} - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    return first;
}

}  // namespace

int QvLineBreak(LPCWSTR text, int count, int fit, BOOL mayBeEmpty) {
    if (!text || count <= 0 || fit < 0 || fit >= count)
        return 0;
    // The line may take the spaces that follow its fitting units, since they count for
    // nothing; when only spaces follow, it takes them all.
    int last = fit;
    while (last < count && ClassOf(text[last]).kind == Kind::Space)
        ++last;
    if (last == count)
        return count;
    // The last place, up to there, where a line may end: text[at] would begin the next line.
    for (int at = last; at > 0; --at) {
        if (IsLowSurrogate(text[at]) && IsHighSurrogate(text[at - 1]))
            continue;  // never inside a pair
        int start = 0;
        Class before = ClassOf(CodePointBefore(text, at, &start));
        if (before.kind == Kind::Space) {
            // After spaces, as after what comes before them: an opening mark still holds on.
            while (start > 0 && ClassOf(text[start - 1]).kind == Kind::Space)
                --start;
            if (start > 0) {
                int ignored = 0;
                if (ClassOf(CodePointBefore(text, start, &ignored)).kind == Kind::Open)
                    continue;
            }
        }
        if (BreakBetween(before, ClassOf(CodePointAt(text, count, at))))
            return at;
    }
    if (mayBeEmpty)
        return 0;
    int take = fit > 0 ? fit : 1;
    if (take < count && IsLowSurrogate(text[take]) && IsHighSurrogate(text[take - 1]))
        take = take > 1 ? take - 1 : 2;
    return take;
}
