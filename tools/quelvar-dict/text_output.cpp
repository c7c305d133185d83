/*
 * Converts between the tool's host side, with UTF-8 text and slash paths, and the device side,
 * with UTF-16 or GBK text and backslash paths. Escaping works on UTF-16 units and ends in ToUtf8,
 * and PrintHit builds its records from these pieces.
 */
#include "tools/quelvar-dict/text_output.h"

#include <platform/kernel.h>
#include <unistd.h>

#include <cinttypes>
#include <climits>
#include <cstdio>

#include "dict/dict.h"

#include "builder/build_encoding.h"
#include "config/gbk_text.h"

std::string ToUtf8(std::u16string_view text) {
    if (text.empty())
        return {};
    // The first call only measures, the second fills. The length is passed explicitly, so no
    // terminator is counted in the result.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, nullptr);
    return out;
}

std::string EscapeUtf16(std::u16string_view text) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (char16_t unit : text) {
        switch (unit) {
            // Doubled so that a backslash followed by n in the text stays distinct from an escaped
            // line feed.
            case u'\\':
                escaped += u"\\\\";
                break;
            case u'\t':
                escaped += u"\\t";
                break;
            case u'\r':
                escaped += u"\\r";
                break;
            case u'\n':
                escaped += u"\\n";
                break;
            default:
                if (unit < 0x20 || unit == 0x7F) {
                    char hex[8];
                    // An escape character, 0x1B, becomes the four characters \x1B, which fit in
                    // hex with their terminator.
                    snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(unit));
                    for (const char* p = hex; *p; ++p)
                        escaped += static_cast<char16_t>(*p);
                } else {
                    escaped += unit;
                }
        }
    }
    return ToUtf8(escaped);
}

std::string EscapeGbk(std::string_view gbk) {
    if (gbk.empty())
        return {};
    // Decoded before escaping because the second byte of a GBK character can be 0x5C, the value of
    // a backslash; escaping raw bytes would break such characters.
    return EscapeUtf16(Utf16FromGbk(gbk));
}

std::u16string DevicePathFromHostArgument(const std::string& hostPath) {
    std::string absolute = hostPath;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd))
            absolute = std::string(cwd) + "/" + hostPath;
    }
    std::u16string device = Utf16FromUtf8(absolute);
    // /home/a/dict becomes \home\a\dict.
    for (char16_t& unit : device) {
        if (unit == u'/')
            unit = u'\\';
    }
    return device;
}

void PrintHit(CDict& dict, const IndexEntry& entry, bool show, std::string& scratch) {
    printf("%s\t%" PRId32 "\t%" PRId32 "\t%s\n", EscapeUtf16(dict.name).c_str(), entry.titleOffset,
           entry.contentOffset, EscapeGbk(dict.GetTitle(entry.titleOffset)).c_str());
    // The text is read only on request, so a plain listing does not pay for it.
    if (show) {
        dict.ReadContent(entry.contentOffset, scratch);
        printf("%s\n\n", EscapeGbk(scratch).c_str());
    }
}
