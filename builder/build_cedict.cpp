/*
 * Turns one UTF-8 line of the form "trad simp [pinyin] /sense/sense/" into an entry with its
 * title, text and groups. ParseCedictLine finds the separators first, giving up when one is
 * missing, and then converts the pieces to UTF-16. The pinyin goes two ways: PinyinWithMarks
 * replaces tone digits by accents for the text, one syllable at a time, while SyllableKey keeps
 * the first syllable's digit for sorting. HasGbkForm decides whether a marked syllable or a
 * traditional title can be used.
 */
#include "builder/build_cedict.h"

#include <vector>

#include "builder/build_encoding.h"

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}
char16_t AsciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
}

// The marked forms of a vowel for tones 1 to 4, or null for a letter that takes none.
const char16_t* MarkedForms(char16_t letter) {
    switch (letter) {
        case u'a':
            return u"āáǎà";
        case u'e':
            return u"ēéěè";
        case u'i':
            return u"īíǐì";
        case u'o':
            return u"ōóǒò";
        case u'u':
            return u"ūúǔù";
        case u'ü':
            return u"ǖǘǚǜ";
        case u'A':
            return u"ĀÁǍÀ";
        case u'E':
            return u"ĒÉĚÈ";
        case u'I':
            return u"ĪÍǏÌ";
        case u'O':
            return u"ŌÓǑÒ";
        case u'U':
            return u"ŪÚǓÙ";
        case u'Ü':
            return u"ǕǗǙǛ";
        default:
            return nullptr;
    }
}

// Syllables without a vowel ("m2", "n4", "ng2", "hm5") carry the mark on their m or n.
const char16_t* NasalForms(char16_t letter) {
    switch (letter) {
        case u'm':
            return u"m\u1E3Fmm";  // only the rising tone has a precomposed form
        case u'n':
            return u"nńňǹ";
        default:
            return nullptr;
    }
}

bool IsVowel(char16_t c) {
    return MarkedForms(c) != nullptr;
}

// Where the tone mark goes: on a or e, on the o of "ou", otherwise on the last vowel; in a
// syllable without vowels on its last m or n. npos when there is no place.
size_t MarkPosition(std::u16string_view body) {
    // The order of the scans is the rule: a or e wins wherever it stands, so "xiao" is marked on
    // its a.
    for (size_t i = 0; i < body.size(); ++i) {
        char16_t c = AsciiLower(body[i]);
        if (c == u'a' || c == u'e')
            return i;
    }
    for (size_t i = 0; i + 1 < body.size(); ++i) {
        if (AsciiLower(body[i]) == u'o' && AsciiLower(body[i + 1]) == u'u')
            return i;
    }
    // Reached only without a, e or "ou": "gui" takes the mark on i, "liu" on u.
    for (size_t i = body.size(); i-- > 0;) {
        if (IsVowel(body[i]))
            return i;
    }
    for (size_t i = body.size(); i-- > 0;) {
        if (NasalForms(body[i]))
            return i;
    }
    return std::u16string_view::npos;
}

// One syllable: letters (with "u:" for ü) and a tone digit 1 to 5. Anything else is kept.
std::u16string MarkSyllable(std::u16string_view token) {
    std::u16string keep(token);
    if (token.size() < 2)
        return keep;
    char16_t digit = token.back();
    if (digit < u'1' || digit > u'5')
        return keep;
    std::u16string body;
    for (size_t i = 0; i + 1 < token.size(); ++i) {
        char16_t c = token[i];
        // The colon rewrites the u already copied, so "lu:4" gives the body "lü" and then "lǜ". A
        // colon after any other letter makes the whole token stay as it was.
        if (c == u':' && !body.empty() && AsciiLower(body.back()) == u'u') {
            body.back() = body.back() == u'u' ? u'ü' : u'Ü';
        } else if (IsAsciiLetter(c)) {
            body += c;
        } else {
            return keep;
        }
    }
    int tone = digit - u'0';
    // Tone 5 has no mark, so only the digit goes: "ma5" becomes "ma".
    if (tone == 5)
        return body;
    size_t at = MarkPosition(body);
    if (at == std::u16string::npos)
        return keep;
    const char16_t* forms = IsVowel(body[at]) ? MarkedForms(body[at]) : NasalForms(body[at]);
    // NasalForms repeats the plain m where no marked form exists, so "m4" comes back with its
    // digit instead of silently losing its tone.
    if (forms[tone - 1] == body[at])
        return keep;  // no marked form for this tone
    body[at] = forms[tone - 1];
    // A syllable that fails this test falls back to the numbered spelling as a whole, so the tone
    // stays readable.
    if (!HasGbkForm(body))
        return keep;
    return body;
}

// The first syllable of the pinyin as a sort key: its letters in lower case, ü as v, then
// the tone digit.
std::u16string SyllableKey(std::u16string_view pinyin) {
    std::u16string key;
    // Without a space, find gives npos and substr takes the whole string. "Lu:4 se4" yields "lv4":
    // the u is already lower case when the colon turns it into v.
    for (char16_t c : pinyin.substr(0, pinyin.find(u' '))) {
        if (c == u':') {
            if (!key.empty() && key.back() == u'u')
                key.back() = u'v';
        } else {
            key += AsciiLower(c);
        }
    }
    return key;
}

}  // namespace

std::u16string PinyinWithMarks(std::u16string_view numbered) {
    std::u16string out;
    size_t start = 0;
    // Splits at single spaces and puts each one back. Doubled or trailing spaces give empty
    // tokens, which MarkSyllable returns unchanged. "Zhong1 guo2" becomes "Zhōng guó".
    while (start <= numbered.size()) {
        size_t space = numbered.find(u' ', start);
        size_t end = space == std::u16string_view::npos ? numbered.size() : space;
        out += MarkSyllable(numbered.substr(start, end - start));
        if (space == std::u16string_view::npos)
            break;
        out += u' ';
        start = space + 1;
    }
    return out;
}

std::optional<SourceEntry> ParseCedictLine(std::string_view line) {
    size_t tradEnd = line.find(' ');
    // Position 0 means the line starts with a space and the first field is empty.
    if (tradEnd == 0 || tradEnd == std::string_view::npos)
        return std::nullopt;
    size_t simpEnd = line.find(' ', tradEnd + 1);
    if (simpEnd == std::string_view::npos || simpEnd == tradEnd + 1)
        return std::nullopt;
    if (simpEnd + 1 >= line.size() || line[simpEnd + 1] != '[')
        return std::nullopt;
    size_t pinyinEnd = line.find(']', simpEnd + 2);
    if (pinyinEnd == std::string_view::npos)
        return std::nullopt;
    size_t sensesStart = line.find_first_not_of(' ', pinyinEnd + 1);
    if (sensesStart == std::string_view::npos || line[sensesStart] != '/')
        return std::nullopt;
    // Trailing spaces are passed over. A lone slash would be both the opening and the closing one,
    // so it is refused.
    size_t sensesEnd = line.find_last_not_of(' ');
    if (sensesEnd <= sensesStart || line[sensesEnd] != '/')
        return std::nullopt;

    std::u16string trad = Utf16FromUtf8(line.substr(0, tradEnd));
    std::u16string simp = Utf16FromUtf8(line.substr(tradEnd + 1, simpEnd - tradEnd - 1));
    std::u16string pinyin = Utf16FromUtf8(line.substr(simpEnd + 2, pinyinEnd - simpEnd - 2));
    std::vector<std::u16string> senses;
    std::string_view rest = line.substr(sensesStart + 1, sensesEnd - sensesStart - 1);
    for (size_t at = 0; at <= rest.size();) {
        size_t slash = rest.find('/', at);
        size_t end = slash == std::string_view::npos ? rest.size() : slash;
        // Empty pieces are skipped: "/to eat//food/" gives two senses, and a line with nothing
        // between its slashes is refused below.
        if (end > at)
            senses.push_back(Utf16FromUtf8(rest.substr(at, end - at)));
        if (slash == std::string_view::npos)
            break;
        at = slash + 1;
    }
    if (senses.empty())
        return std::nullopt;

    SourceEntry entry;
    entry.title = simp;
    // An alternate must differ from the title and have a GBK form; the line added to the text
    // below depends on the difference alone.
    if (trad != simp && HasGbkForm(trad))
        entry.alternates.push_back(trad);
    entry.text = PinyinWithMarks(pinyin);
    if (trad != simp) {
        entry.text += kLineBreak;
        entry.text += u"繁体：" + trad;
    }
    for (size_t i = 0; i < senses.size(); ++i) {
        entry.text += kLineBreak;
        if (senses.size() > 1) {
            // Senses are numbered from 1, and only when there are several. The number is plain
            // ASCII, so its chars can be appended one by one as UTF-16 units.
            std::string number = std::to_string(i + 1) + ". ";
            entry.text.append(number.begin(), number.end());
        }
        entry.text += senses[i];
    }

    // The outer group is the first pinyin letter in upper case; empty pinyin, or pinyin starting
    // with anything but an ASCII letter, goes under "#".
    char16_t first = pinyin.empty() ? u'#' : pinyin[0];
    if (IsAsciiLetter(first)) {
        std::u16string letter(1, AsciiUpper(first));
        entry.groups.push_back({letter, letter});
    } else {
        entry.groups.push_back({u"#", u"~"});  // after Z
    }
    std::u16string character = FirstCharacter(simp);
    // The inner group is the title's first character, sorted by reading and then by the character
    // itself, so two characters read "zhong1" still get different keys.
    entry.groups.push_back({character, SyllableKey(pinyin) + u'\t' + character});
    return entry;
}
