/*
 * Converts text between the device's UTF-16 and the host's UTF-8. Line ends are rewritten on the
 * UTF-16 side both ways, before encoding or after decoding.
 */
#include "backend/sdl/sdl_text.h"

#include "kernel/utf.h"

namespace qv {

std::string HostTextFromDevice(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    std::u16string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        lines.push_back(text[i]);
    }
    return Utf16ToUtf8(lines);
}

std::u16string DeviceTextFromHost(std::string_view text) {
    std::u16string units = Utf8ToUtf16(text);
    std::u16string lines;
    lines.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        // The i == 0 test comes first, since units[i - 1] would wrap there.
        if (units[i] == u'\n' && (i == 0 || units[i - 1] != u'\r'))
            lines.push_back(u'\r');
        lines.push_back(units[i]);
    }
    return lines;
}

}  // namespace qv
