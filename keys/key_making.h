// Making the key index of a dictionary from its index as loaded: the search walk's entries in
// pre-order (with the loader's limits already applied, so a damaged tree gives the keys its
// walk gives), one place and one title key each, a pinyin key for each entry whose text
// begins with a line of pinyin, and the alternate headwords a build passes in. Each place gets
// its entry's rank (frequency/entry_rank.h) from the frequency file `sources` names
// (keys/frequency_source.h); without one, or when it fails its checks, every rank is kNoRank,
// and so is every rank of a dictionary whose titles are written in traditional characters
// (TitleScripts in frequency/entry_rank.h, counted over the walk's entries).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dict/dict.h"
#include "keys/key_index.h"

// Alternate headwords (GBK) by the title offset of their entry, as a build records them.
using AlternateHeadwords = std::unordered_map<int32_t, std::vector<std::string>>;

// The reading key of a text: the letters of its first line (lower case, "v" for ü) when that
// line is pinyin by the look-up's rules (keys/pinyin_line.h); empty otherwise.
std::string ReadingKeyOf(const char* text, const char* end);

// The whole key file of an open dictionary whose index is loaded. Empty when the keys do not
// fit the format. `alternates` may be null; an alternate equal to the title, or given twice,
// gets no key of its own.
std::string MakeKeyFile(CDict& dict, const KeySources& sources,
                        const AlternateHeadwords* alternates);
