// GBK (code page 936) text as UTF-16, by the device layer's conversion: every byte is decoded
// and nothing is cut (a caller that shows only part of a text cuts it itself, before or
// after); a byte that starts no character, or a lead byte whose next byte completes none,
// gives one U+FFFD. Empty text gives empty text.
#pragma once

#include <string>
#include <string_view>

std::u16string Utf16FromGbk(std::string_view gbk);

// The same into `out`, whose room is kept from call to call (for the text requests of a list
// that paints often).
void Utf16FromGbk(std::string_view gbk, std::u16string& out);
