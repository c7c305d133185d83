// How quelvar-dict prints text: UTF-8, with backslash, tab, CR, LF and the other control
// characters escaped so that every record stays on one line.
#pragma once

#include <string>
#include <string_view>

class CDict;
struct IndexEntry;

// GBK bytes as escaped UTF-8.
std::string EscapeGbk(std::string_view gbk);
// UTF-16 text as escaped UTF-8.
std::string EscapeUtf16(std::u16string_view text);
// UTF-16 to UTF-8, through the device's conversions (the other way is Utf16FromUtf8 of
// build_encoding.h).
std::string ToUtf8(std::u16string_view text);
// A host path (relative to the current directory or absolute) as an absolute device path.
std::u16string DevicePathFromHostArgument(const std::string& hostPath);

// Prints one hit of a search as search and search --pinyin do: dictionary name, title offset,
// text offset and title on one line, with `show` the text on the next, then an empty line.
// `scratch` holds the text read (kept by the caller so that a long search reuses it).
void PrintHit(CDict& dict, const IndexEntry& entry, bool show, std::string& scratch);
