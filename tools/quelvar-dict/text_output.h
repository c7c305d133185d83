// How quelvar-dict prints text: UTF-8, with backslash, tab, CR, LF and the other control
// characters escaped so that every record stays on one line.
#pragma once

#include <string>
#include <string_view>

// GBK bytes as escaped UTF-8.
std::string EscapeGbk(std::string_view gbk);
// UTF-16 text as escaped UTF-8.
std::string EscapeUtf16(std::u16string_view text);
// UTF-8 to UTF-16 and back, through the device's conversions.
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);
// A host path (relative to the current directory or absolute) as an absolute device path.
std::u16string DevicePathFromHostArgument(const std::string& hostPath);
