// UTF-8 <-> UTF-16 conversion for the layer's own use (host paths, host text). Invalid
// sequences and unpaired surrogates become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace qv {

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace qv
