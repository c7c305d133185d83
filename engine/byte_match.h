// The per-entry contains-tests on GBK bytes, shared by the walk and the bulk scanners: a
// pattern within one zero-terminated string of a mapped file, and within an entry's text.
//
// The pattern never holds a zero byte, so a match never spans two strings.
#pragma once

#include <cstdint>
#include <string_view>

#include "dict/dict.h"

// Whether the pattern occurs in the zero-terminated string at `start`, which ends at its zero
// byte or at `end` (the end of the file). Reads nothing at or past `end`.
bool ContainsInPlace(const char* start, const char* end, std::string_view pattern);

// Whether the text at `contentOffset` holds the pattern: read in place from the content view
// when the dictionary has one, else with ReadContent. A negative offset, or one outside the
// file, is an empty text.
bool ContentContains(CDict& dict, int32_t contentOffset, std::string_view pattern);
