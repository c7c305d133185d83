// The key index of a dictionary: its headwords (every entry's title and the alternate forms a
// build records, such as a traditional form) and its pinyin readings, each sorted, each key
// with the entry's place in the search walk and the entry's four index words. An exact or
// begins-with look-up is then a binary search for a range of keys instead of a walk over every
// record, and its hits can still be given in the walk's order without loading the index. Each
// place also holds the entry's rank (frequency/entry_rank.h), made once with the keys, so
// that the ranked modes order their hits by small integers.
//
// The file (little-endian, no padding):
//   header     kHeaderBytes: magic, version, the stamps of the index, title and content files
//              the keys were made from, the counts of the sections below, the size of a
//              check block, the identity of the word frequency file the ranks came from (all
//              zero: none) and the header's own check word
//   places     kPlaceBytes per entry of the walk (groups have none), in walk order: the
//              record's titleOffset, titleLength, contentOffset and extra, and the entry's
//              rank (16 bits, then 16 zero bits)
//   headwords  8 bytes per key: the walk number, then kTitleKey for the entry's own title
//              (whose bytes are read from the title file, as the walk reads them: up to its
//              zero byte or the end of the file) or the pool offset of an alternate headword
//   pinyin     8 bytes per key: the walk number and the pool offset of the reading's letters
//   pool       zero-terminated byte strings; it ends with a zero byte
//   checks     a CRC-32 for each kCheckBlockBytes of the sections above (the last block may
//              be shorter)
// The keys of each section are sorted by their bytes (as unsigned bytes, a prefix first), then
// by walk number, then a title before an alternate.
//
// A KeyIndex owns its bytes (a read-only mapping or a buffer). Every read is checked against
// them: a reference outside its section gives "damaged" (false or nullopt), never a read past
// the bytes. Every read also checks the blocks it touches against their check words, once per
// block, so that a look-up that reads a damaged byte anywhere (a place, a key, a pool string)
// is refused even without the whole-file check; what a look-up does not read cannot change
// its answer. Whether the keys agree with the dictionary is the caller's to check (Verify).
// The check words find damage, not forgery: a file written to deceive, with check words that
// match, can still name other records of the dictionary, but never read outside its bytes.
#pragma once

#include <platform/kernel.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dict/dict.h"
#include "frequency/entry_rank.h"
#include "frequency/frequency_file.h"

// What a key index was made from: the stamps of the dictionary's three data files (a missing
// content file has none), and the identity of the word frequency file its ranks came from.
struct KeySources {
    FILE_STAMP index{};
    FILE_STAMP title{};
    FILE_STAMP content{};
    bool hasContent = false;
    FrequencyIdentity frequency;

    bool operator==(const KeySources& other) const;
};

// The stamps of the dictionary's files as it opened them, and the frequency file's identity
// now (keys/frequency_source.h); false when the index or the title file had no stamp.
bool ReadKeySources(const CDict& dict, KeySources& sources);

class KeyIndex {
  public:
    static constexpr uint32_t kVersion = 3;
    static constexpr size_t kHeaderBytes = 160;
    static constexpr size_t kCheckBlockBytes = 1024;
    static constexpr size_t kPlaceBytes = 20;
    static constexpr size_t kKeyBytes = 8;
    static constexpr uint32_t kTitleKey = 0xFFFFFFFFu;
    static constexpr const char* kNoKeyFile = "no key file";

    struct Key {
        uint32_t walk;
        uint32_t ref;  // kTitleKey or a pool offset
    };

    // Takes the bytes of a key file. Returns null, with the reason in `why`, when they are not
    // a whole key file of this version (wrong magic or version, a header that fails its check
    // word, sections and checks that do not add up to the size, a pool without its final zero
    // byte).
    static std::unique_ptr<KeyIndex> FromBytes(std::string bytes, std::string& why);
    // Maps the key file at `path` read-only and checks it as FromBytes does; null (with `why`)
    // when it cannot be opened or mapped, or is refused. `why` is kNoKeyFile when there is no
    // file at `path` (or only something that is no file, such as a FIFO).
    static std::unique_ptr<KeyIndex> FromFile(const std::u16string& path, std::string& why);
    ~KeyIndex();
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    const KeySources& Sources() const { return sources_; }
    uint32_t PlaceCount() const { return places_; }
    uint32_t HeadwordCount() const { return headwords_; }
    uint32_t PinyinCount() const { return pinyin_; }
    // Whether alternate headwords were recorded (only a build records them).
    bool HasAlternates() const { return hasAlternates_; }
    // The whole file, as written.
    std::string_view Bytes() const { return {data_, size_}; }
    // The read-only view of a mapped key file (for IsViewDamaged), or null for a buffer.
    const void* MappedView() const { return mapped_; }

    // The index record at a walk number, and the entry's rank when `rank` is given; false when
    // there is no such place or its bytes fail their check.
    bool Place(uint32_t walk, IndexEntry& entry, EntryRank* rank = nullptr) const;
    // The keys of each section; nullopt when `i` is not below the section's count or the key's
    // bytes fail their check.
    std::optional<Key> Headword(uint32_t i) const { return KeyAt(headwordsAt_, headwords_, i); }
    std::optional<Key> Pinyin(uint32_t i) const { return KeyAt(pinyinAt_, pinyin_, i); }
    // The bytes of a key: for a title, the title in `titles` (the dictionary's mapped title
    // file) at the place's offset, as the search walk reads it; otherwise the pool string.
    // nullopt when the key refers outside the places or the pool, or what it reads of the key
    // file fails its check.
    std::optional<std::string_view> HeadwordBytes(Key key, std::string_view titles) const;
    std::optional<std::string_view> PinyinBytes(Key key) const { return PoolString(key.ref); }

    // Checks the whole index against the dictionary's index as loaded: every check word; one
    // place per entry of the walk, holding its record; one title key per place; at most one
    // pinyin key per place; every reference inside its section; both sections in order.
    // O(keys). False, with the reason, at the first fault.
    bool Verify(const CDict& dict, std::string& why) const;

    // Writes the check words of a key file whose header counts and sections are in place:
    // the block checks after the pool (replacing any there were) and the header's own check.
    // False, with `file` unchanged, when the header's counts do not fit its bytes. For the
    // writer, and for tests that make a file wrong in its structure rather than its bytes.
    static bool Seal(std::string& file);

  private:
    KeyIndex() = default;
    bool ReadHeader(std::string& why);
    std::optional<Key> KeyAt(size_t at, uint32_t count, uint32_t i) const;
    std::optional<std::string_view> PoolString(uint32_t offset) const;
    // Whether the blocks that bytes [at, at + length) of the sections lie in match their
    // check words; each block is computed once, then remembered (from any thread).
    bool Checked(size_t at, size_t length) const;
    bool CheckBlock(size_t block) const;

    std::string owned_;             // the bytes, when they are not mapped
    const char* mapped_ = nullptr;  // the mapped view, when they are
    const char* data_ = nullptr;
    size_t size_ = 0;
    KeySources sources_;
    uint32_t places_ = 0, headwords_ = 0, pinyin_ = 0, poolBytes_ = 0;
    bool hasAlternates_ = false;
    size_t placesAt_ = 0, headwordsAt_ = 0, pinyinAt_ = 0, poolAt_ = 0, checksAt_ = 0;
    size_t blocks_ = 0;
    std::unique_ptr<std::atomic<uint64_t>[]> blockChecked_;  // a bit per block that matched
    mutable std::atomic<bool> allChecked_{false};
};

// Orders two key byte strings as the sections are sorted: unsigned bytes, a prefix first.
// (Inline: the writer's sort compares keys millions of times.)
inline int CompareKeyBytes(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    if (int c = n ? memcmp(a.data(), b.data(), n) : 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Collects the keys of one dictionary and writes them in the file's layout.
class KeyWriter {
  public:
    // Adds the next place of the walk, with the entry's rank; returns its walk number.
    uint32_t AddPlace(const IndexEntry& entry, EntryRank rank = kNoRank);
    // Gives every place added so far kNoRank.
    void ClearRanks();
    // Adds a key of the place `walk`: the entry's title, an alternate headword, a reading.
    // The caller adds one title per place, at most one reading, and no alternate twice or
    // equal to the title.
    void AddTitle(uint32_t walk);
    void AddAlternate(uint32_t walk, std::string_view bytes);
    void AddPinyin(uint32_t walk, std::string_view letters);
    // Sorts the keys (titles are read from `titles`, as HeadwordBytes reads them) and returns
    // the whole file. Empty when the keys do not fit the format's 32-bit counts and offsets.
    std::string Finish(const KeySources& sources, bool hasAlternates, std::string_view titles);

  private:
    uint32_t PoolAdd(std::string_view bytes);

    std::vector<IndexEntry> places_;
    std::vector<EntryRank> ranks_;  // one per place
    std::vector<KeyIndex::Key> headwords_;
    std::vector<KeyIndex::Key> pinyin_;
    std::string pool_;
    std::unordered_map<std::string, uint32_t> pooled_;  // pool strings -> their offsets
    bool overflow_ = false;
};
