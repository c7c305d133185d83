/*
 * Formats the hits of a lookup for a terminal or as JSON. The caller runs Begin, then Hit for each
 * entry, then End, and may repeat this on one printer, since Begin resets the count. That count
 * decides the separators and the closing line, and RunLookup reads it for --max and for its exit
 * status. Stored GBK becomes UTF-8 first and is then filtered by Utf8ForPeople or escaped by
 * JsonString.
 */
#include "tools/quelvar-dict/lookup_format.h"

#include <platform/kernel.h>

#include "config/gbk_text.h"
#include "keys/pinyin_marks.h"
#include "tools/quelvar-dict/text_output.h"

namespace {

std::u16string FromGbk(std::string_view gbk) {
    return Utf16FromGbk(gbk);
}

void AppendHex(std::string& out, const char* format, unsigned value) {
    char hex[8];
    snprintf(hex, sizeof hex, format, value);
    out += hex;
}

// Terminal sequences: bold, bold cyan for the dictionary's name, and the reset that ends either.
const char kBold[] = "\x1b[1m";
const char kName[] = "\x1b[1;36m";
const char kPlain[] = "\x1b[0m";

}  // namespace

std::string TextForPeople(std::string_view gbk) {
    return Utf8ForPeople(ToUtf8(FromGbk(gbk)));
}

std::string Utf8ForPeople(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Unsigned, because where char is signed the bytes of a Chinese character would be
        // negative and pass for control characters below 0x20.
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\r') {
            // The CR is dropped here and the LF copied on the next turn, so "a\r\nb\rc" becomes
            // three lines, not four.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                continue;  // the LF follows
            out += '\n';
        } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
            // An escape byte comes out as the four visible characters \x1B.
            AppendHex(out, "\\x%02X", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    out.reserve(utf8.size() + 2);
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Looking at single bytes is enough: in UTF-8 the bytes of a multi-byte character are all
        // 0x80 or above, so none can be mistaken for a quote or a backslash.
        auto c = static_cast<unsigned char>(utf8[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                // This break leaves the switch without output; the LF that follows writes the \n.
                if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                    break;  // CR LF is one line break
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    AppendHex(out, "\\u%04x", c);
                else
                    out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

void LookupPrinter::Begin() {
    hits_ = 0;
    if (form_ == Form::Json)
        fputc('[', out_);
}

void LookupPrinter::Hit(std::string_view dictName, std::string_view titleGbk,
                        std::string_view textGbk) {
    if (form_ == Form::Json) {
        // The comma goes in front of all hits but the first, so the array needs no knowledge of
        // which hit is last.
        std::string object = hits_ ? "," : "";
        object += "{\"dict\":" + JsonString(dictName) +
                  ",\"word\":" + JsonString(ToUtf8(FromGbk(titleGbk)));
        // The pinyin line with its tones as marks, when the text begins with one.
        const std::u16string pinyin =
            MarkedPinyinLine(textGbk.data(), textGbk.data() + textGbk.size());
        // The key is left out rather than written empty; the definition still holds the whole
        // text, pinyin line included.
        if (!pinyin.empty())
            object += ",\"pinyin\":" + JsonString(ToUtf8(pinyin));
        object += ",\"definition\":" + JsonString(ToUtf8(FromGbk(textGbk))) + "}";
        fwrite(object.data(), 1, object.size(), out_);
    } else {
        // All three strings are filtered before the colour sequences are added around them,
        // otherwise the filter would turn those into visible text too.
        std::string name = Utf8ForPeople(dictName);
        std::string title = TextForPeople(titleGbk);
        std::string text = TextForPeople(textGbk);
        if (hits_)
            fputc('\n', out_);
        if (colour_)
            fprintf(out_, "%s[%s]%s %s%s%s\n", kName, name.c_str(), kPlain, kBold, title.c_str(),
                    kPlain);
        else
            fprintf(out_, "[%s] %s\n", name.c_str(), title.c_str());
        fwrite(text.data(), 1, text.size(), out_);
        // Ensures that the next hit's separator makes a blank line instead of just ending this
        // text.
        if (text.empty() || text.back() != '\n')
            fputc('\n', out_);
    }
    ++hits_;
}

void LookupPrinter::End(std::string_view query) {
    // Without hits JSON still gives a complete, empty array, while people get a sentence; the
    // query in it is filtered like the texts.
    if (form_ == Form::Json)
        fputs("]\n", out_);
    else if (!hits_)
        fprintf(out_, "nothing found for %s\n", Utf8ForPeople(query).c_str());
}
