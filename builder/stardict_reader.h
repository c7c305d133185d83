// The three small files of a StarDict dictionary, parsed from their bytes: the .ifo (what the
// dictionary is), the .idx (its headwords, each with the place of its data in the .dict) and
// the .syn (further headwords, each naming a word of the .idx).
//
// .ifo: the first line "StarDict's dict ifo file", then "key=value" lines, split at the first
// "=" and ended by LF, CR LF or CR. Versions 2.4.2 and 3.0.0 are read; "idxoffsetbits" (32 or
// 64) counts only in 3.0.0. Tree dictionaries, storage files and any "dicttype" are refused.
// .idx: for each word its UTF-8 bytes and a zero byte, then the offset (32 or 64 bits) and the
// size (32 bits) of its data, big-endian. .syn: for each word its bytes and a zero byte, then
// a 32-bit big-endian index into the .idx.
//
// Every function checks what it reads and throws BuildError with a message that starts with
// `fileName`; nothing is read past the bytes given. The parsed words point into those bytes,
// which the caller keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StarDictInfo {
    std::string version;       // "2.4.2" or "3.0.0"
    std::string bookName;      // UTF-8, not empty
    uint64_t wordCount = 0;    // words of the .idx
    uint64_t idxFileSize = 0;  // bytes of the .idx (uncompressed)
    std::optional<uint64_t> synWordCount;
    std::string sameTypeSequence;  // empty when every field carries its type letter
    int offsetBits = 32;           // of the .idx offsets
};

struct StarDictWord {
    std::string_view word;  // UTF-8, not empty
    uint64_t offset = 0;    // of its data in the .dict
    uint32_t size = 0;
};

struct StarDictSynonym {
    std::string_view word;  // UTF-8, not empty
    uint32_t index = 0;     // into the .idx words, below wordCount
};

StarDictInfo ParseStarDictIfo(std::string_view text, const std::string& fileName);

// The words of an .idx of exactly `info.idxFileSize` bytes holding `info.wordCount` words.
std::vector<StarDictWord> ParseStarDictIdx(std::string_view bytes, const StarDictInfo& info,
                                           const std::string& fileName);

// The synonyms of a .syn; their number must equal `info.synWordCount` when the .ifo gives it.
std::vector<StarDictSynonym> ParseStarDictSyn(std::string_view bytes, const StarDictInfo& info,
                                              const std::string& fileName);
