/*
 * Swaps separators and leaves the encoding to the UTF converters, so "\a\b" becomes "/a/b" and
 * back, while "/" in a device path passes through.
 */
#include "kernel/path.h"

#include "kernel/utf.h"

namespace qv {

std::string HostPathFromDevice(std::u16string_view devicePath) {
    std::u16string converted(devicePath);
    for (char16_t& unit : converted) {
        if (unit == u'\\')
            unit = u'/';
    }
    return Utf16ToUtf8(converted);
}

std::u16string DevicePathFromHost(std::string_view hostPath) {
    std::u16string converted = Utf8ToUtf16(hostPath);
    for (char16_t& unit : converted) {
        if (unit == u'/')
            unit = u'\\';
    }
    return converted;
}

}  // namespace qv
