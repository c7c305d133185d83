// Text conversions of the dictionary builder: UTF-8 input to UTF-16, UTF-16 to GBK.
//
// Nothing here fails: invalid UTF-8 becomes U+FFFD, and a character without a GBK form
// becomes "?" and is counted. Text longer than the conversions take (INT_MAX units) throws
// BuildError.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::u16string Utf16FromUtf8(std::string_view utf8);

// Whether the bytes are well-formed UTF-8: no overlong form, surrogate or value past U+10FFFF,
// nothing cut off. A zero byte is a character like any other.
bool IsUtf8(std::string_view bytes);

// GBK bytes of `text`. Adds to `unmappable` the number of characters (a surrogate pair counts
// once) that have no GBK form and were written as "?".
std::string EncodeGbk(std::u16string_view text, size_t& unmappable);

// True when every character of `text` has a GBK form.
bool HasGbkForm(std::u16string_view text);

// The first character of `text`: one UTF-16 unit, or two for a surrogate pair; empty for an
// empty text.
std::u16string FirstCharacter(std::u16string_view text);
