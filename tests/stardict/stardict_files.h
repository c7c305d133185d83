// A small StarDict writer for the tests: the bytes of NAME.ifo, .idx, .syn and .dict for given
// words, with gzip and dictzip compression, so that a test can build a dictionary, damage any
// of its bytes and write it out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdtest {

std::string BigEndian32(uint32_t value);
std::string BigEndian64(uint64_t value);

// One field with its type letter: "m" + text + zero, or "W" + 4-byte length + data.
std::string Field(char type, const std::string& data);
// The fields of a word under a sametypesequence: no letters, the last without terminator or
// length.
std::string SameTypeFields(const std::string& sequence, const std::vector<std::string>& data);

struct Word {
    std::string word;
    size_t block;  // index into StarDict::blocks; words may share a block
};

struct Synonym {
    std::string word;
    uint32_t index;  // into StarDict::words
};

// The dictionary as its files' bytes. Make() fills them from the fields above; a test may then
// change any of them before Write().
struct StarDict {
    std::string version = "2.4.2";
    std::string bookName = "Test book";
    std::string sameTypeSequence;  // empty: none
    int offsetBits = 32;           // 64 writes idxoffsetbits=64 (version 3.0.0)
    std::vector<std::string> blocks;
    std::vector<Word> words;
    std::vector<Synonym> synonyms;  // none: no .syn file
    std::vector<std::string> extraIfoLines;
    std::string lineEnd = "\n";

    std::string ifo, idx, syn, dict;
    void Make();
};

struct WriteOptions {
    bool gzipIdx = false;     // NAME.idx.gz instead of NAME.idx
    bool dictzip = false;     // NAME.dict.dz instead of NAME.dict
    size_t chunkLength = 64;  // of the dictzip chunks
};

// Writes folder/NAME.ifo and the other files; returns the .ifo's path.
std::string Write(const StarDict& dict, const std::string& folder, const std::string& name,
                  const WriteOptions& options = {});

// A gzip file of `data`; with `chunkLength` > 0 a dictzip file: compressed in chunks of that
// many bytes, flushed fully between them, with the chunk table in the header's extra field.
std::string Gzip(const std::string& data, size_t chunkLength = 0);

}  // namespace sdtest
