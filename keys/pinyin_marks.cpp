#include "keys/pinyin_marks.h"

#include <platform/kernel.h>

#include <cstring>

#include "keys/pinyin_line.h"

namespace {

std::u16string FromGbk(const char* bytes, size_t length) {
    if (length == 0)
        return {};
    const int units = MultiByteToWideChar(CP_GBK, 0, bytes, static_cast<int>(length), nullptr, 0);
    std::u16string out(static_cast<size_t>(units > 0 ? units : 0), u'\0');
    if (units > 0)
        MultiByteToWideChar(CP_GBK, 0, bytes, static_cast<int>(length), out.data(), units);
    return out;
}

// The marked forms of a vowel, tones 1 to 4, lower case then upper case.
struct Vowel {
    char16_t plain;
    char16_t lower[4];
    char16_t upper[4];
};
constexpr Vowel kVowels[] = {
    {u'a', {u'ā', u'á', u'ǎ', u'à'}, {u'Ā', u'Á', u'Ǎ', u'À'}},
    {u'e', {u'ē', u'é', u'ě', u'è'}, {u'Ē', u'É', u'Ě', u'È'}},
    {u'i', {u'ī', u'í', u'ǐ', u'ì'}, {u'Ī', u'Í', u'Ǐ', u'Ì'}},
    {u'o', {u'ō', u'ó', u'ǒ', u'ò'}, {u'Ō', u'Ó', u'Ǒ', u'Ò'}},
    {u'u', {u'ū', u'ú', u'ǔ', u'ù'}, {u'Ū', u'Ú', u'Ǔ', u'Ù'}},
    {u'ü', {u'ǖ', u'ǘ', u'ǚ', u'ǜ'}, {u'Ǖ', u'Ǘ', u'Ǚ', u'Ǜ'}},
};

char16_t Lower(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c - u'A' + u'a');
    return c == u'Ü' ? u'ü' : c;
}

const Vowel* VowelOf(char16_t c) {
    for (const Vowel& vowel : kVowels) {
        if (Lower(c) == vowel.plain)
            return &vowel;
    }
    return nullptr;
}

// A syllable written with a tone number ("zhong1", "Ou1", "lu:4", "lv4") in its marked form;
// any other syllable as it is. The mark goes on a or e, else on the o of "ou", else on the last
// vowel; a syllable without a vowel ("m2") keeps its number.
std::u16string Marked(std::u16string syllable) {
    if (syllable.empty() || syllable.back() < u'1' || syllable.back() > u'5')
        return syllable;
    const int tone = syllable.back() - u'0';
    syllable.pop_back();
    std::u16string letters;
    for (size_t i = 0; i < syllable.size(); ++i) {
        const char16_t c = syllable[i];
        if ((c == u'u' || c == u'U') && i + 1 < syllable.size() && syllable[i + 1] == u':') {
            letters += c == u'u' ? u'ü' : u'Ü';
            ++i;
        } else if (c == u'v' || c == u'V') {
            letters += c == u'v' ? u'ü' : u'Ü';
        } else {
            letters += c;
        }
    }
    if (tone == 5)
        return letters;
    size_t at = std::u16string::npos;
    for (size_t i = 0; i < letters.size() && at == std::u16string::npos; ++i) {
        if (Lower(letters[i]) == u'a' || Lower(letters[i]) == u'e')
            at = i;
    }
    for (size_t i = 0; i + 1 < letters.size() && at == std::u16string::npos; ++i) {
        if (Lower(letters[i]) == u'o' && Lower(letters[i + 1]) == u'u')
            at = i;
    }
    for (size_t i = letters.size(); i-- > 0 && at == std::u16string::npos;) {
        if (VowelOf(letters[i]))
            at = i;
    }
    if (at == std::u16string::npos)
        return syllable + static_cast<char16_t>(u'0' + tone);
    const Vowel* vowel = VowelOf(letters[at]);
    const bool upper = letters[at] != Lower(letters[at]);
    letters[at] = upper ? vowel->upper[tone - 1] : vowel->lower[tone - 1];
    return letters;
}

}  // namespace

std::u16string MarkedPinyinLine(const char* text, const char* end, std::vector<PinyinRun>* runs) {
    if (runs)
        runs->clear();
    std::vector<PinyinToneSpan> spans;
    if (!text || !ReadPinyinTones(text, end, spans))
        return {};
    size_t lineEnd = 0;
    while (text + lineEnd < end && text[lineEnd] && text[lineEnd] != '\r' && text[lineEnd] != '\n')
        ++lineEnd;
    std::u16string out;
    size_t at = 0;
    for (const PinyinToneSpan& span : spans) {
        out += FromGbk(text + at, span.begin - at);
        const size_t begin = out.size();
        out += Marked(FromGbk(text + span.begin, span.end - span.begin));
        if (runs)
            runs->push_back({begin, out.size(), span.tone});
        at = span.end;
    }
    out += FromGbk(text + at, lineEnd > at ? lineEnd - at : 0);
    // A line of only punctuation or letters standing for themselves is no pinyin to show.
    if (spans.empty())
        out.clear();
    return out;
}
