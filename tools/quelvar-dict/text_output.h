// How quelvar-dict prints text: UTF-8, with backslash, tab, CR, LF and the other control
// characters escaped so that every record stays on one line.
#pragma once

#include <string>
#include <string_view>

#include "dict/dict.h"

// GBK bytes as escaped UTF-8.
std::string EscapeGbk(std::string_view gbk);
// UTF-16 text as escaped UTF-8.
std::string EscapeUtf16(std::u16string_view text);
// UTF-8 to UTF-16 and back, through the device's conversions.
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);
// A host path (relative to the current directory or absolute) as an absolute device path.
std::u16string DevicePathFromHostArgument(const std::string& hostPath);

// Prints a search hit as search prints it: the dictionary's name, the title and content
// offsets and the title, tab-separated; with `show`, then the text and an empty line. `text`
// is a buffer for reading the text.
void PrintHit(CDict& dict, const IndexEntry& entry, bool show, std::string& text);
