// Look-ups through a key index (keys/key_index.h): the range of keys that match, found by
// binary search, given back as walk numbers in the walk's order, each once, so that the hits
// come as the search walk would give them.
//
// Every part of the key file a look-up reads is checked: bytes that fail their check word
// (keys/key_index.h), a key in the range that does not match (the keys are not sorted), a
// title key naming a place twice, or a reference outside the index gives kDamaged, and the
// caller refuses the keys (keys/key_store.h) and searches without them. The places of the
// walk numbers given back have been read and checked.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "keys/key_index.h"

enum class KeyLookup { kFound, kDamaged };

// The entries whose title or an alternate headword equals the pattern (`exact`) or begins
// with it. `titles` is the dictionary's mapped title file. The pattern must not be empty.
KeyLookup FindHeadwords(const KeyIndex& keys, std::string_view titles, std::string_view pattern,
                        bool exact, std::vector<uint32_t>& walks);

// The lengths, shortest first, of the headwords (titles or alternates) that `text` begins
// with, among those that end at one of `ends` (byte counts, growing: the character
// boundaries of the text that a word may end at). Stops at the first length that no headword
// begins with. For cutting a sentence into its words.
KeyLookup FindHeadwordPrefixes(const KeyIndex& keys, std::string_view titles, std::string_view text,
                               const std::vector<size_t>& ends, std::vector<size_t>& lengths);

// The entries whose reading key begins with `letters` (PinyinQuery::Letters), or with `exact`
// is `letters`: those whose whole pinyin line is the letters.
KeyLookup FindReadings(const KeyIndex& keys, std::string_view letters, std::vector<uint32_t>& walks,
                       bool exact = false);

// The entries with an alternate headword that holds the pattern anywhere (at any byte, as the
// title test of a contains search). A scan of the alternate keys.
KeyLookup FindAlternatesContaining(const KeyIndex& keys, std::string_view pattern,
                                   std::vector<uint32_t>& walks);
