/*
 * Cuts one word's data block into typed fields and turns those that hold text into a single UTF-8
 * string. SplitStarDictFields calls TakeField repeatedly, each call shortening the same view, so
 * the fields come out in block order without their bytes being copied. StarDictText asks
 * KindOfField what to do with each field, sends markup through TextWithoutMarkup and converts the
 * line breaks last, over the joined result. No state outlives a call, but the fields are views, so
 * the block's bytes must stay in place while they are used.
 */
#include "builder/stardict_fields.h"

#include <cstring>

#include "builder/build_encoding.h"
#include "builder/build_entry.h"

namespace {

bool IsUpper(char type) {
    return type >= 'A' && type <= 'Z';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The bytes are read as unsigned because a plain char may be signed, and a byte of 0x80 or more
// would then spread its sign over the higher bits. Bytes 00 00 01 02 give 258.
uint32_t BigEndian32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | b[3];
}

// For a field that ends where the data ends: a missing zero byte is no error here, and whatever
// follows a zero byte is dropped.
std::string_view UpToZero(std::string_view data) {
    size_t zero = data.find('\0');
    return zero == std::string_view::npos ? data : data.substr(0, zero);
}

// Takes one field of `type` off the front of `rest`; `last` marks a sametypesequence's last
// field, which runs to the end of the data.
StarDictField TakeField(char type, std::string_view& rest, bool last) {
    StarDictField field{type, {}};
    if (last) {
        field.data = IsUpper(type) ? rest : UpToZero(rest);
        rest = {};
        return field;
    }
    if (IsUpper(type)) {
        // Must come before the subtraction below: with fewer than four bytes left, rest.size() - 4
        // would wrap to a huge number and the length would be read past the data.
        if (rest.size() < 4) {
            throw BuildError("the length of a field of type " + std::string(1, type) +
                             " is cut off");
        }
        uint32_t length = BigEndian32(rest.data());
        // Compared with what remains after the length itself: with 10 bytes left, a length of 6
        // fits and 7 throws. A length of 0 gives an empty field.
        if (length > rest.size() - 4) {
            throw BuildError("a field of type " + std::string(1, type) + " of " +
                             std::to_string(length) + " bytes runs past the word's data");
        }
        field.data = rest.substr(4, length);
        rest.remove_prefix(4 + length);
        return field;
    }
    // The zero byte is taken off with the field but is not part of its data: "ab\0c" yields "ab"
    // and leaves "c".
    size_t zero = rest.find('\0');
    if (zero == std::string_view::npos) {
        throw BuildError("a field of type " + std::string(1, type) +
                         " has no zero byte before the end of the word's data");
    }
    field.data = rest.substr(0, zero);
    rest.remove_prefix(zero + 1);
    return field;
}

// Writes one to four bytes: the lead byte carries the top bits, each following byte six more.
// 0x4E2D becomes E4 B8 AD. Surrogates and values above 0x10FFFF are not tested here;
// DecodeReference turns them away first.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the reference at `text[at]` ("&"); returns its length, or 0 when it is none.
size_t DecodeReference(std::string_view text, size_t at, std::string& out) {
    constexpr size_t kLongest = 12;  // "&#x10FFFF;" and the names fit
    size_t semicolon = text.find(';', at + 1);
    if (semicolon == std::string_view::npos || semicolon - at > kLongest)
        return 0;
    std::string_view name = text.substr(at + 1, semicolon - at - 1);
    static const struct {
        std::string_view name;
        const char* text;
    } kNamed[] = {{"lt", "<"},    {"gt", ">"},   {"amp", "&"},
                  {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};  // GBK has no no-break space
    for (const auto& named : kNamed) {
        // Names are compared case for case, so "&LT;" stays as written. The returned length adds
        // the "&" and the ";" to the name, which makes 4 for "&lt;".
        if (name == named.name) {
            out += named.text;
            return name.size() + 2;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    bool hex = name[1] == 'x' || name[1] == 'X';
    std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    uint32_t code = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f')
            digit = LowerAscii(c) - 'a' + 10;
        else
            return 0;
        // The limit is tested after every digit, so code is at most 0x10FFFF before the
        // multiplication and the result fits in 32 bits however many digits follow. "&#65;" goes
        // through 6 to 65 and gives "A".
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        if (code > 0x10FFFF)
            return 0;
    }
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        return 0;  // no character: the reference stays as written
    AppendUtf8(out, code);
    return name.size() + 2;
}

// The end of the tag that starts at `text[at]` ("<"), just past its ">", or 0 when the "<"
// starts no tag (as in "a < b"). Quoted attribute values may hold ">".
size_t TagEnd(std::string_view text, size_t at) {
    if (at + 1 >= text.size())
        return 0;
    char next = text[at + 1];
    if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '<' || next == '=')
        return 0;
    // Holds the quote character that is open, or 0. Outside quotes a second "<" shows that the
    // first one opened no tag; running into the end of the text, perhaps inside an unclosed quote,
    // means the same.
    char quote = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        } else if (c == '<') {
            return 0;
        }
    }
    return 0;
}

// The lower-case name of a tag ("<br/>" gives "br", "</P >" gives "p"), and whether it closes.
std::string TagName(std::string_view tag, bool& closing) {
    // Index 0 is the "<". The name stops at the first character that is no ASCII letter or digit,
    // so a doctype gives an empty name, and TextWithoutMarkup removes it like other tags it has no
    // rule for.
    size_t i = 1;
    closing = i < tag.size() && tag[i] == '/';
    if (closing)
        ++i;
    std::string name;
    while (i < tag.size() && (IsAsciiLetter(tag[i]) || (tag[i] >= '0' && tag[i] <= '9')))
        name += LowerAscii(tag[i++]);
    return name;
}

// Expects the lower-case form that TagName returns. TextWithoutMarkup asks for opening and closing
// tags alike, so text in front of an opening "p" is set apart too.
bool EndsALine(const std::string& name) {
    static const char* const kBlocks[] = {"p",  "div", "li", "tr", "h1", "h2",
                                          "h3", "h4",  "h5", "h6", "dd", "dt"};
    for (const char* block : kBlocks) {
        if (name == block)
            return true;
    }
    return false;
}

// MediaWiki's own markup: runs of two or more apostrophes (bold, italics) go, "[[target]]"
// becomes "target" and "[[target|label]]" becomes "label".
std::string WithoutWikiMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // A single apostrophe is left alone, so "don't" survives, while a run of five goes as a
        // whole.
        if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
            while (i < text.size() && text[i] == '\'')
                ++i;
            continue;
        }
        if (text.substr(i, 2) == "[[") {
            size_t close = text.find("]]", i + 2);
            // Without a closing "]]" the brackets are ordinary text and are copied below.
            if (close != std::string_view::npos) {
                std::string_view link = text.substr(i + 2, close - i - 2);
                // The last bar decides, so "[[a|b|c]]" gives "c".
                size_t bar = link.rfind('|');
                out += bar == std::string_view::npos ? link : link.substr(bar + 1);
                i = close + 2;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // The LF of a CR LF pair is stepped over, or one break would become two. "a\r\n\nb"
            // still keeps its empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<StarDictField> SplitStarDictFields(std::string_view block,
                                               std::string_view sameTypeSequence) {
    std::vector<StarDictField> fields;
    std::string_view rest = block;
    if (!sameTypeSequence.empty()) {
        // Runs once per letter even when the block is used up: a missing last field comes out
        // empty, a missing earlier one throws. The sequence "tm" over "a\0b" gives "a" for t and
        // "b" for m.
        for (size_t i = 0; i < sameTypeSequence.size(); ++i) {
            bool last = i + 1 == sameTypeSequence.size();
            fields.push_back(TakeField(sameTypeSequence[i], rest, last));
        }
        return fields;
    }
    // No field counts as last here, so even the final one needs its zero byte or its length. An
    // empty block gives no fields.
    while (!rest.empty()) {
        char type = rest[0];
        rest.remove_prefix(1);
        fields.push_back(TakeField(type, rest, false));
    }
    return fields;
}

StarDictFieldKind KindOfField(const StarDictField& field) {
    switch (field.type) {
        case 'm':
        case 't':
        case 'y':
            return StarDictFieldKind::kText;
        case 'l':
            // The one type whose data decides its kind: the result is meant to be UTF-8, so bytes
            // in another encoding cannot be passed on.
            return IsUtf8(field.data) ? StarDictFieldKind::kText : StarDictFieldKind::kSkipped;
        case 'g':
        case 'x':
        case 'h':
        case 'k':
        case 'w':
            return StarDictFieldKind::kMarkup;
        default:
            return StarDictFieldKind::kSkipped;
    }
}

std::string StarDictText(const std::vector<StarDictField>& fields, size_t& skipped) {
    std::string text;
    for (const StarDictField& field : fields) {
        StarDictFieldKind kind = KindOfField(field);
        if (kind == StarDictFieldKind::kSkipped) {
            ++skipped;
            continue;
        }
        std::string part = kind == StarDictFieldKind::kText
                               ? std::string(field.data)
                               : TextWithoutMarkup(field.data, field.type);
        // A field's own line break at its end would leave an empty line before the next field.
        while (!part.empty() && (part.back() == '\n' || part.back() == '\r'))
            part.pop_back();
        // A field of nothing but line breaks is empty by now. It adds no separator, and it does
        // not count as skipped.
        if (part.empty())
            continue;
        if (!text.empty())
            text += '\n';
        text += part;
    }
    // Converted once, after joining, because the separator is a bare LF and the fields may bring
    // LF, CR or both.
    return WithCrLf(text);
}

// Works in one pass and does not look at its output again as markup: "&amp;lt;" becomes "&lt;" and
// no further, and a decoded "<" cannot open a tag.
std::string TextWithoutMarkup(std::string_view markup, char type) {
    std::string wiki;
    if (type == 'w') {
        wiki = WithoutWikiMarkup(markup);
        // The view now points into wiki, which is declared outside this block so that it lives as
        // long as the view.
        markup = wiki;
    }
    std::string out;
    out.reserve(markup.size());
    // A block's end asks for a line break before whatever text follows, never a blank line
    // of its own and none at the very end.
    bool breakPending = false;
    auto beforeText = [&](char next) {
        // Two requests in a row still give one break: an end of one paragraph and the start of the
        // next between "a" and "b" give "a\nb". Nothing is added when the text brings its own
        // break.
        if (breakPending && !out.empty() && out.back() != '\n' && next != '\n' && next != '\r')
            out += '\n';
        breakPending = false;
    };
    for (size_t i = 0; i < markup.size();) {
        char c = markup[i];
        if (c == '<') {
            if (markup.substr(i, 4) == "<!--") {
                size_t end = markup.find("-->", i + 4);
                // A comment that is not closed hides the rest of the markup.
                i = end == std::string_view::npos ? markup.size() : end + 3;
                continue;
            }
            if (markup.substr(i, 9) == "<![CDATA[") {
                size_t end = markup.find("]]>", i + 9);
                size_t stop = end == std::string_view::npos ? markup.size() : end;
                // An empty section is no text, so a pending break stays pending for what follows.
                // The content is copied as it stands, with its "<" and "&" unread.
                if (stop > i + 9)
                    beforeText(markup[i + 9]);
                out.append(markup.substr(i + 9, stop - i - 9));
                i = end == std::string_view::npos ? markup.size() : end + 3;
                continue;
            }
            size_t end = TagEnd(markup, i);
            if (end) {
                bool closing = false;
                std::string name = TagName(markup.substr(i, end - i), closing);
                i = end;
                if (name == "br") {
                    // Written at once, so two in a row leave an empty line. It also meets a
                    // pending block break, so a paragraph end just before it does not add a second
                    // one.
                    out += '\n';
                    breakPending = false;
                } else if (EndsALine(name)) {
                    breakPending = true;
                } else if (!closing && (name == "script" || name == "style")) {
                    // Their content is code, not text.
                    size_t close = markup.find("</", i);
                    // Only a closing tag of the same name ends the search, so other closing tags
                    // inside a script's strings are passed over. The main loop resumes at that tag
                    // and removes it; if there is none, the rest is dropped.
                    while (close != std::string_view::npos) {
                        bool closes = false;
                        size_t tagEnd = TagEnd(markup, close);
                        if (tagEnd &&
                            TagName(markup.substr(close, tagEnd - close), closes) == name &&
                            closes) {
                            break;
                        }
                        close = markup.find("</", close + 2);
                    }
                    i = close == std::string_view::npos ? markup.size() : close;
                }
                continue;
            }
        }
        // Reached by ordinary characters and by a "<" that starts no tag, which is kept as text.
        beforeText(c);
        if (c == '&') {
            if (size_t length = DecodeReference(markup, i, out)) {
                i += length;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}
