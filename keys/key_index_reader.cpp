/*
 * Opens a key file's bytes, held in a buffer or mapped, and answers reads of its places, keys and
 * strings. FromBytes and FromFile both end in ReadHeader, which works out where each section
 * starts and sets up the bitmap of checked blocks; a KeyIndex is handed out only when that
 * succeeds, because the other reads rely on both. Place, KeyAt and PoolString turn away a number
 * outside their section, then go through Checked, which computes a block on first use. Verify
 * checks all blocks up front, so that Checked then returns at once, and compares the keys with the
 * loaded dictionary.
 */
#include "keys/key_index.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "keys/frequency_source.h"
#include "keys/key_file_layout.h"

namespace {

// Walks the loaded tree in pre-order, calling `visit` for each entry (groups are entered).
template <typename Visit>
void ForEachEntry(const CDictIndex& node, Visit& visit) {
    // A walk number is an entry's position in this order, which has to match KeyMaking::Walk:
    // entry A, a group holding B and C, then D are numbered 0, 1, 2, 3. A group whose child is
    // null adds no numbers.
    for (const IndexEntry& entry : node.entries) {
        if (entry.IsGroup()) {
            if (const CDictIndex* child = node.Child(entry))
                ForEachEntry(*child, visit);
        } else {
            visit(entry);
        }
    }
}

}  // namespace

using namespace keyfile;

bool KeySources::operator==(const KeySources& other) const {
    return SameStamp(index, other.index) && SameStamp(title, other.title) &&
           hasContent == other.hasContent && (!hasContent || SameStamp(content, other.content)) &&
           frequency == other.frequency;
}

bool ReadKeySources(const CDict& dict, KeySources& sources) {
    sources = {};
    if (!dict.indexStamped || !dict.titleStamped)
        return false;
    sources.index = dict.indexStamp;
    sources.title = dict.titleStamp;
    sources.hasContent = dict.contentStamped;
    if (sources.hasContent)
        sources.content = dict.contentStamp;
    sources.frequency = CurrentFrequencyIdentity();
    return true;
}

std::unique_ptr<KeyIndex> KeyIndex::FromBytes(std::string bytes, std::string& why) {
    std::unique_ptr<KeyIndex> keys(new KeyIndex);
    keys->owned_ = std::move(bytes);
    // The pointer is taken after the move, from the string in its final place: a short string
    // keeps its bytes inside the object itself, so an earlier pointer would be stale.
    keys->data_ = keys->owned_.data();
    keys->size_ = keys->owned_.size();
    if (!keys->ReadHeader(why))
        return nullptr;
    return keys;
}

std::unique_ptr<KeyIndex> KeyIndex::FromFile(const std::u16string& path, std::string& why) {
    HANDLE file = OpenFixedNameFileW(path.c_str());  // never a FIFO or a device
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                  ? kNoKeyFile
                  : "the key file cannot be opened";
        return nullptr;
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    const uint64_t size = (static_cast<uint64_t>(high) << 32) | low;
    HANDLE mapping = size >= kHeaderBytes
                         ? CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)
                         : nullptr;
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (mapping)
        CloseHandle(mapping);  // the view outlives its handles
    CloseHandle(file);
    if (!view) {
        why = size < kHeaderBytes ? "the key file is shorter than its header"
                                  : "the key file cannot be mapped";
        return nullptr;
    }
    std::unique_ptr<KeyIndex> keys(new KeyIndex);
    // The view belongs to the object before the header is read, so the destructor unmaps it when
    // ReadHeader refuses.
    keys->mapped_ = static_cast<const char*>(view);
    keys->data_ = keys->mapped_;
    keys->size_ = static_cast<size_t>(size);
    if (!keys->ReadHeader(why))
        return nullptr;
    return keys;
}

KeyIndex::~KeyIndex() {
    if (mapped_)
        UnmapViewOfFile(mapped_);
}

bool KeyIndex::ReadHeader(std::string& why) {
    if (size_ < kHeaderBytes || memcmp(data_, kMagic, sizeof kMagic) != 0) {
        why = "not a key file";
        return false;
    }
    // Tested before the check word, so that a file of another version is reported as one even if
    // its header is laid out differently.
    if (Get32(data_ + 8) != kVersion) {
        why = "a key file of another version";
        return false;
    }
    if (Get32(data_ + kHeaderCheckAt) != Crc(data_, kHeaderCheckAt)) {
        why = "the key file's header fails its check";
        return false;
    }
    const uint32_t flags = Get32(data_ + 12);
    hasAlternates_ = flags & kHasAlternates;
    sources_.hasContent = flags & kHasContent;
    sources_.index = GetStamp(data_ + 16);
    sources_.title = GetStamp(data_ + 48);
    sources_.content = GetStamp(data_ + 80);
    sources_.frequency = {Get32(data_ + kFrequencyAt), Get32(data_ + kFrequencyAt + 4)};
    places_ = Get32(data_ + kCountsAt);
    headwords_ = Get32(data_ + kCountsAt + 4);
    pinyin_ = Get32(data_ + kCountsAt + 8);
    poolBytes_ = Get32(data_ + kCountsAt + 12);
    placesAt_ = kHeaderBytes;
    // The products are made in 64 bits, as a 32-bit count times 20 could wrap. With 3 places, 4
    // headwords, 2 readings and 10 pool bytes the sections start at 160, 220, 252 and 268 and the
    // checks at 278; one block makes the size 282.
    headwordsAt_ = placesAt_ + uint64_t{places_} * kPlaceBytes;
    pinyinAt_ = headwordsAt_ + uint64_t{headwords_} * kKeyBytes;
    poolAt_ = pinyinAt_ + uint64_t{pinyin_} * kKeyBytes;
    checksAt_ = poolAt_ + poolBytes_;
    blocks_ = (checksAt_ - kHeaderBytes + kCheckBlockBytes - 1) / kCheckBlockBytes;
    if (Get32(data_ + kBlockBytesAt) != kCheckBlockBytes ||
        Get32(data_ + kBlockCountAt) != blocks_ || checksAt_ + blocks_ * 4 != size_) {
        why = "the key file's sections do not add up to its size";
        return false;
    }
    // This byte is what stops strlen in PoolString. An empty pool passes, since PoolString then
    // refuses every offset.
    if (poolBytes_ && data_[checksAt_ - 1] != '\0') {
        why = "the key file's strings do not end";
        return false;
    }
    blockChecked_ = std::make_unique<std::atomic<uint64_t>[]>((blocks_ + 63) / 64);
    return true;
}

// Two threads may compute the same block at once; both set the same bit, and fetch_or keeps the
// bits others set in that word. A mismatch is not remembered, so the next read of the block
// computes it again.
bool KeyIndex::CheckBlock(size_t block) const {
    std::atomic<uint64_t>& word = blockChecked_[block / 64];
    const uint64_t bit = uint64_t{1} << (block % 64);
    if (word.load(std::memory_order_acquire) & bit)
        return true;
    const size_t from = kHeaderBytes + block * kCheckBlockBytes;
    const size_t to = std::min(from + kCheckBlockBytes, checksAt_);
    if (Crc(data_ + from, to - from) != Get32(data_ + checksAt_ + block * 4))
        return false;
    word.fetch_or(bit, std::memory_order_release);
    return true;
}

bool KeyIndex::Checked(size_t at, size_t length) const {
    if (allChecked_.load(std::memory_order_acquire))
        return true;
    // Blocks are counted from the end of the header, and `length` must be at least 1. Place 51
    // takes bytes 1180 to 1199, which are 1020 to 1039 after the header, so blocks 0 and 1 are
    // both checked.
    const size_t first = (at - kHeaderBytes) / kCheckBlockBytes;
    const size_t last = (at + length - 1 - kHeaderBytes) / kCheckBlockBytes;
    for (size_t block = first; block <= last; ++block) {
        if (!CheckBlock(block))
            return false;
    }
    return true;
}

bool KeyIndex::Place(uint32_t walk, IndexEntry& entry, EntryRank* rank) const {
    const size_t at = placesAt_ + size_t{walk} * kPlaceBytes;
    if (walk >= places_ || !Checked(at, kPlaceBytes))
        return false;
    const char* p = data_ + at;
    entry.titleOffset = static_cast<int32_t>(Get32(p));
    entry.titleLength = static_cast<int32_t>(Get32(p + 4));
    entry.contentOffset = static_cast<int32_t>(Get32(p + 8));
    entry.extra = Get32(p + 12);
    if (rank)
        *rank = static_cast<EntryRank>(Get32(p + kRankAt) & 0xFFFFu);
    return true;
}

std::optional<KeyIndex::Key> KeyIndex::KeyAt(size_t at, uint32_t count, uint32_t i) const {
    const size_t from = at + size_t{i} * kKeyBytes;
    if (i >= count || !Checked(from, kKeyBytes))
        return std::nullopt;
    return Key{Get32(data_ + from), Get32(data_ + from + 4)};
}

std::optional<std::string_view> KeyIndex::PoolString(uint32_t offset) const {
    if (offset >= poolBytes_)
        return std::nullopt;
    // The pool ends with a zero byte, so the search for one stays inside it.
    const char* start = data_ + poolAt_ + offset;
    // The length decides which blocks to check, so it is measured on bytes not yet checked. A zero
    // byte that damage made or removed lies within the measured range, so its block is among those
    // checked. Counting the terminator also keeps the length above 0 for an empty string.
    const size_t length = strlen(start);
    if (!Checked(poolAt_ + offset, length + 1))
        return std::nullopt;
    return std::string_view(start, length);
}

std::optional<std::string_view> KeyIndex::HeadwordBytes(Key key, std::string_view titles) const {
    if (key.ref != kTitleKey)
        return PoolString(key.ref);
    IndexEntry entry;
    if (!Place(key.walk, entry))
        return std::nullopt;
    return TitleIn(titles, entry.titleOffset);
}

bool KeyIndex::Verify(const CDict& dict, std::string& why) const {
    for (size_t block = 0; block < blocks_; ++block) {
        if (!CheckBlock(block)) {
            why = "the key file's bytes fail their check";
            return false;
        }
    }
    allChecked_.store(true, std::memory_order_release);
    const std::string_view titles(dict.titleView ? dict.titleView : "", dict.titleSize);
    uint32_t walk = 0;
    bool placesMatch = true;
    auto visit = [&](const IndexEntry& entry) {
        IndexEntry place;
        // After the first mismatch `walk` stops counting and placesMatch alone decides. When all
        // entries match, the count below still catches a key file with more places than the walk.
        if (!placesMatch || !Place(walk++, place) || place.titleOffset != entry.titleOffset ||
            place.titleLength != entry.titleLength || place.contentOffset != entry.contentOffset ||
            place.extra != entry.extra) {
            placesMatch = false;
        }
    };
    ForEachEntry(dict.root, visit);
    if (!placesMatch || walk != places_) {
        why = "the key file's places are not the walk of the index";
        return false;
    }
    std::vector<bool> titled(places_, false);
    std::string_view previous;
    Key previousKey{0, 0};
    for (uint32_t i = 0; i < headwords_; ++i) {
        const std::optional<Key> found = Headword(i);
        const Key key = found.value_or(Key{0, 0});
        const std::optional<std::string_view> bytes =
            found ? HeadwordBytes(key, titles) : std::nullopt;
        // HeadwordBytes does not look at the walk number of a pool key, so it is tested here,
        // before it indexes `titled`.
        if (!bytes || key.walk >= places_) {
            why = "a headword key refers outside the key file";
            return false;
        }
        if (key.ref == kTitleKey) {
            if (titled[key.walk]) {
                why = "a place has two title keys";
                return false;
            }
            titled[key.walk] = true;
        }
        if (i > 0) {
            const int order = CompareKeyBytes(previous, *bytes);
            // The order must be strict: with equal bytes, walks 3 then 5 pass and 5 then 3 fail,
            // and within one walk only a title followed by an alternate passes. The same alternate
            // twice for a place is therefore refused.
            const bool titleFirst = previousKey.ref == kTitleKey && key.ref != kTitleKey;
            const bool before =
                order < 0 || (order == 0 && (previousKey.walk < key.walk ||
                                             (previousKey.walk == key.walk && titleFirst)));
            if (!before) {
                why = "the headword keys are not sorted";
                return false;
            }
        }
        previous = *bytes;
        previousKey = key;
    }
    // With repeats refused above, this leaves exactly one title key per place.
    if (std::find(titled.begin(), titled.end(), false) != titled.end()) {
        why = "a place has no title key";
        return false;
    }
    // A place may have no reading, so this is not searched for gaps afterwards as `titled` is.
    std::vector<bool> read(places_, false);
    for (uint32_t i = 0; i < pinyin_; ++i) {
        const std::optional<Key> found = Pinyin(i);
        const Key key = found.value_or(Key{0, 0});
        const std::optional<std::string_view> bytes = found ? PinyinBytes(key) : std::nullopt;
        if (!bytes || key.walk >= places_) {
            why = "a pinyin key refers outside the key file";
            return false;
        }
        if (read[key.walk]) {
            why = "a place has two pinyin keys";
            return false;
        }
        read[key.walk] = true;
        // For the first reading `previous` still holds the last headword, so there is nothing to
        // compare it with.
        if (i > 0) {
            const int order = CompareKeyBytes(previous, *bytes);
            if (order > 0 || (order == 0 && previousKey.walk >= key.walk)) {
                why = "the pinyin keys are not sorted";
                return false;
            }
        }
        previous = *bytes;
        previousKey = key;
    }
    return true;
}
