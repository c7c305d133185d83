/*
 * Reads, checks and writes a binary key file that lists the headword and pinyin keys of a
 * dictionary in sorted order. Each key pairs a place, the entry's number in the pre-order walk of
 * the index, with a reference to its bytes: the pool of strings, or the title file for a title
 * key. A writer collects places first, then keys that name them, and Finish sorts, lays out and
 * seals the file. A reader accepts the header at once but checks the body block by block as it is
 * read, while Verify compares everything with the loaded dictionary.
 */
#include "dict/key_index.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'K', 'E', 'Y', 'I', 'D', 'X'};
constexpr uint32_t kHasAlternates = 1;
constexpr uint32_t kHasContent = 2;
// Where the header keeps its counts and checks.
constexpr size_t kCountsAt = 112;
constexpr size_t kBlockBytesAt = 128;
constexpr size_t kBlockCountAt = 132;
constexpr size_t kHeaderCheckAt = KeyIndex::kHeaderBytes - 4;

// Starts from a CRC of 0, so Seal, ReadHeader and CheckBlock agree only while all of them go
// through this function.
uint32_t Crc(const char* bytes, size_t length) {
    return static_cast<uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes), static_cast<z_size_t>(length)));
}

// Copying the bytes avoids an unaligned read: pool strings have any length, so the block checks
// after them can start at any address.
uint32_t Get32(const char* p) {
    uint32_t v;
    memcpy(&v, p, 4);  // the format is little-endian, as every host we build for
    return v;
}
uint64_t Get64(const char* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}
void Put32(std::string& out, uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), 4);
}
void Put64(std::string& out, uint64_t v) {
    out.append(reinterpret_cast<const char*>(&v), 8);
}

// A stamp as the key file keeps it: the size, the time of the last change of the bytes and the
// file's number; the time of the entry's last change is left out, since renaming a file (as a
// build does with every file it writes) changes it.
void PutStamp(std::string& out, const FILE_STAMP& stamp) {
    Put64(out, stamp.size);
    Put64(out, stamp.writeTime);
    Put64(out, 0);
    Put64(out, stamp.index);
}
// Skips bytes 16 to 23, which PutStamp fills with zero, so that field stays 0 in the result. A
// stamp takes 32 bytes in all.
FILE_STAMP GetStamp(const char* p) {
    FILE_STAMP stamp{};
    stamp.size = Get64(p);
    stamp.writeTime = Get64(p + 8);
    stamp.index = Get64(p + 24);
    return stamp;
}
// Leaves out the change time, because a stamp read back from a key file has 0 there and would
// otherwise never match a fresh one.
bool SameStamp(const FILE_STAMP& a, const FILE_STAMP& b) {
    return a.size == b.size && a.writeTime == b.writeTime && a.index == b.index;
}

// The title as the search walk reads it: up to its zero byte or the end of the file; empty
// outside the file.
std::string_view TitleIn(std::string_view titles, int32_t offset) {
    if (offset < 0 || static_cast<size_t>(offset) >= titles.size())
        return {};
    std::string_view rest = titles.substr(static_cast<size_t>(offset));
    // Without a zero byte, find gives npos and the whole rest is kept. In "ab\0cd", offset 0 gives
    // "ab" and offset 4 gives "d".
    return rest.substr(0, rest.find('\0'));
}

// Walks the loaded tree in pre-order, calling `visit` for each entry (groups are entered).
template <typename Visit>
void ForEachEntry(const CDictIndex& node, Visit& visit) {
    for (const IndexEntry& entry : node.entries) {
        if (entry.IsGroup()) {
            // A group without a child node is passed over. Groups themselves get no visit, so they
            // take no number in the walk that places are counted by.
            if (const CDictIndex* child = node.Child(entry))
                ForEachEntry(*child, visit);
        } else {
            visit(entry);
        }
    }
}

}  // namespace

bool KeySources::operator==(const KeySources& other) const {
    // The content stamps count only when both sides have content; without it they carry no
    // meaning.
    return SameStamp(index, other.index) && SameStamp(title, other.title) &&
           hasContent == other.hasContent && (!hasContent || SameStamp(content, other.content));
}

bool ReadKeySources(const CDict& dict, KeySources& sources) {
    sources = {};
    // The index and title stamps are required, and on failure the sources stay cleared. Content is
    // optional and only sets a flag.
    if (!dict.indexStamped || !dict.titleStamped)
        return false;
    sources.index = dict.indexStamp;
    sources.title = dict.titleStamp;
    sources.hasContent = dict.contentStamped;
    if (sources.hasContent)
        sources.content = dict.contentStamp;
    return true;
}

// Orders by unsigned byte value, then by length, so "ab" comes before "abc" and a byte of 0x80 or
// more comes after ASCII. Finish sorts with this and Verify checks with it, so a change here makes
// existing key files unsorted.
int CompareKeyBytes(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    // An empty view may hold a null pointer, which memcmp must not be given even for a length of
    // 0.
    if (int c = n ? memcmp(a.data(), b.data(), n) : 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::unique_ptr<KeyIndex> KeyIndex::FromBytes(std::string bytes, std::string& why) {
    std::unique_ptr<KeyIndex> keys(new KeyIndex);
    keys->owned_ = std::move(bytes);
    // Taken after the move, since a short string keeps its bytes inside the object and they change
    // address when moved.
    keys->data_ = keys->owned_.data();
    keys->size_ = keys->owned_.size();
    if (!keys->ReadHeader(why))
        return nullptr;
    return keys;
}

std::unique_ptr<KeyIndex> KeyIndex::FromFile(const std::u16string& path, std::string& why) {
    HANDLE file = OpenFixedNameFileW(path.c_str());  // never a FIFO or a device
    if (file == INVALID_HANDLE_VALUE) {
        // Read before any other system call can replace it. A missing file gets its own reason,
        // kNoKeyFile, so a caller can tell it from a file that exists but fails to open.
        const DWORD error = GetLastError();
        why = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                  ? kNoKeyFile
                  : "the key file cannot be opened";
        return nullptr;
    }
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    const uint64_t size = (static_cast<uint64_t>(high) << 32) | low;
    // A file shorter than the header is never mapped; this also covers the empty file, for which a
    // mapping cannot be made.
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
    // From here the object owns the view, so its destructor unmaps it when ReadHeader refuses the
    // file.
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

// Works from the outside in: size and magic, version, header check, and only then the counts.
// Later reads rely on the section bounds set here, so no other method may run on an index that
// failed this.
bool KeyIndex::ReadHeader(std::string& why) {
    if (size_ < kHeaderBytes || memcmp(data_, kMagic, sizeof kMagic) != 0) {
        why = "not a key file";
        return false;
    }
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
    places_ = Get32(data_ + kCountsAt);
    headwords_ = Get32(data_ + kCountsAt + 4);
    pinyin_ = Get32(data_ + kCountsAt + 8);
    poolBytes_ = Get32(data_ + kCountsAt + 12);
    placesAt_ = kHeaderBytes;
    // The counts are widened before they are multiplied, since large ones would wrap in 32 bits
    // and could then seem to fit the file.
    headwordsAt_ = placesAt_ + uint64_t{places_} * kPlaceBytes;
    pinyinAt_ = headwordsAt_ + uint64_t{headwords_} * kKeyBytes;
    poolAt_ = pinyinAt_ + uint64_t{pinyin_} * kKeyBytes;
    checksAt_ = poolAt_ + poolBytes_;
    // Rounds up, so a body one byte longer than a block has two blocks, the second of one byte. An
    // empty body has none.
    blocks_ = (checksAt_ - kHeaderBytes + kCheckBlockBytes - 1) / kCheckBlockBytes;
    // The size must match exactly, not just be large enough. This is what keeps every place, key
    // and block check within the data.
    if (Get32(data_ + kBlockBytesAt) != kCheckBlockBytes ||
        Get32(data_ + kBlockCountAt) != blocks_ || checksAt_ + blocks_ * 4 != size_) {
        why = "the key file's sections do not add up to its size";
        return false;
    }
    // PoolString looks for a string's end with strlen, which this last zero byte stops. It is read
    // only after the sizes are known to fit.
    if (poolBytes_ && data_[checksAt_ - 1] != '\0') {
        why = "the key file's strings do not end";
        return false;
    }
    blockChecked_ = std::make_unique<std::atomic<uint64_t>[]>((blocks_ + 63) / 64);
    return true;
}

// Each block has one bit: block 70 is bit 6 of word 1. The bit is set only after the block passes,
// so a failing block is computed and refused again on each call. Two threads may check the same
// block at once; both reach the same answer and set the same bit.
bool KeyIndex::CheckBlock(size_t block) const {
    std::atomic<uint64_t>& word = blockChecked_[block / 64];
    const uint64_t bit = uint64_t{1} << (block % 64);
    if (word.load(std::memory_order_acquire) & bit)
        return true;
    const size_t from = kHeaderBytes + block * kCheckBlockBytes;
    // The last block may be short and ends where the checks begin.
    const size_t to = std::min(from + kCheckBlockBytes, checksAt_);
    if (Crc(data_ + from, to - from) != Get32(data_ + checksAt_ + block * 4))
        return false;
    word.fetch_or(bit, std::memory_order_release);
    return true;
}

// Covers each block that the range touches, as a string can cross from one into the next. The
// length must be at least 1 and the range must lie in the body, which callers test first.
bool KeyIndex::Checked(size_t at, size_t length) const {
    if (allChecked_.load(std::memory_order_acquire))
        return true;
    const size_t first = (at - kHeaderBytes) / kCheckBlockBytes;
    const size_t last = (at + length - 1 - kHeaderBytes) / kCheckBlockBytes;
    for (size_t block = first; block <= last; ++block) {
        if (!CheckBlock(block))
            return false;
    }
    return true;
}

// Expects a header with its counts filled in and the sections after it. Anything beyond the
// sections is cut off, so a file that was sealed before can be changed and sealed again. On
// failure the file is left as it was.
bool KeyIndex::Seal(std::string& file) {
    if (file.size() < kHeaderBytes)
        return false;
    const char* header = file.data();
    const uint64_t end =
        kHeaderBytes + uint64_t{Get32(header + kCountsAt)} * kPlaceBytes +
        (uint64_t{Get32(header + kCountsAt + 4)} + Get32(header + kCountsAt + 8)) * kKeyBytes +
        Get32(header + kCountsAt + 12);
    const uint64_t blocks = (end - kHeaderBytes + kCheckBlockBytes - 1) / kCheckBlockBytes;
    if (end > file.size() || blocks > UINT32_MAX)
        return false;
    file.resize(static_cast<size_t>(end));
    std::string checks;
    checks.reserve(static_cast<size_t>(blocks) * 4);
    for (size_t from = kHeaderBytes; from < file.size(); from += kCheckBlockBytes)
        Put32(checks, Crc(file.data() + from, std::min(kCheckBlockBytes, file.size() - from)));
    file += checks;
    const uint32_t words[] = {static_cast<uint32_t>(kCheckBlockBytes),
                              static_cast<uint32_t>(blocks), 0};
    memcpy(file.data() + kBlockBytesAt, words, sizeof words);
    // Comes last because the header check also covers the block size and block count just written.
    const uint32_t check = Crc(file.data(), kHeaderCheckAt);
    memcpy(file.data() + kHeaderCheckAt, &check, 4);
    return true;
}

bool KeyIndex::Place(uint32_t walk, IndexEntry& entry) const {
    const size_t at = placesAt_ + size_t{walk} * kPlaceBytes;
    // The range is tested before Checked, which would otherwise look up a block that may not
    // exist.
    if (walk >= places_ || !Checked(at, kPlaceBytes))
        return false;
    const char* p = data_ + at;
    entry.titleOffset = static_cast<int32_t>(Get32(p));
    entry.titleLength = static_cast<int32_t>(Get32(p + 4));
    entry.contentOffset = static_cast<int32_t>(Get32(p + 8));
    entry.extra = Get32(p + 12);
    return true;
}

// Serves both key sections: `at` is the start of the section and `count` its number of keys.
// Nothing is returned for an index past the end or a block that fails.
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
    const size_t length = strlen(start);
    // The length is found first, so the check can cover the whole string with its zero byte. The
    // view points into this index's data and must not outlive it.
    if (!Checked(poolAt_ + offset, length + 1))
        return std::nullopt;
    return std::string_view(start, length);
}

std::optional<std::string_view> KeyIndex::HeadwordBytes(Key key, std::string_view titles) const {
    // A title key stores no bytes of its own; they come from the title file through the place, so
    // `titles` must be the file the keys were sorted by.
    if (key.ref != kTitleKey)
        return PoolString(key.ref);
    IndexEntry entry;
    if (!Place(key.walk, entry))
        return std::nullopt;
    return TitleIn(titles, entry.titleOffset);
}

// Reads the whole file: block checks, then places against the loaded tree, then both key sections.
// Each place must have exactly one title key and at most one pinyin key, while alternates may be
// many or none.
bool KeyIndex::Verify(const CDict& dict, std::string& why) const {
    for (size_t block = 0; block < blocks_; ++block) {
        if (!CheckBlock(block)) {
            why = "the key file's bytes fail their check";
            return false;
        }
    }
    // Once every block has passed, later reads skip the per-block lookup, including those made
    // below.
    allChecked_.store(true, std::memory_order_release);
    const std::string_view titles(dict.titleView ? dict.titleView : "", dict.titleSize);
    uint32_t walk = 0;
    bool placesMatch = true;
    auto visit = [&](const IndexEntry& entry) {
        IndexEntry place;
        // After the first mismatch the walk number stops advancing, which does no harm since the
        // result is already settled. Extra places in the file are caught by the count after the
        // walk.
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
        // The place number of an alternate has not been tested yet, and it is about to index
        // `titled`.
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
            const bool titleFirst = previousKey.ref == kTitleKey && key.ref != kTitleKey;
            // Equal bytes are ordered by place, and within one place the title key goes before an
            // alternate. With "ab" as title and alternate of place 3, the title key is first; the
            // same alternate twice for one place is refused.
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
    if (std::find(titled.begin(), titled.end(), false) != titled.end()) {
        why = "a place has no title key";
        return false;
    }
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
        if (i > 0) {
            const int order = CompareKeyBytes(previous, *bytes);
            // With one reading per place, equal letters need strictly rising place numbers.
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

// Returns the number that the other Add methods take. Places must be added in the order of the
// index walk, or Verify will not match them. Too many set a lasting flag that makes Finish return
// an empty string.
uint32_t KeyWriter::AddPlace(const IndexEntry& entry) {
    if (places_.size() >= UINT32_MAX - 1)
        overflow_ = true;
    places_.push_back(entry);
    return static_cast<uint32_t>(places_.size() - 1);
}

void KeyWriter::AddTitle(uint32_t walk) {
    headwords_.push_back({walk, KeyIndex::kTitleKey});
}

void KeyWriter::AddAlternate(uint32_t walk, std::string_view bytes) {
    headwords_.push_back({walk, PoolAdd(bytes)});
}

void KeyWriter::AddPinyin(uint32_t walk, std::string_view letters) {
    pinyin_.push_back({walk, PoolAdd(letters)});
}

// The bytes must hold no zero byte, since the string is read back only up to the first one.
// Offsets are kept instead of pointers because the pool can move as it grows. The 0 returned on
// overflow is only a filler, as Finish then gives up.
uint32_t KeyWriter::PoolAdd(std::string_view bytes) {
    // Keys repeat (readings most of all), so each string is kept once.
    if (pooled_.empty())
        pooled_.reserve(1024);
    auto found = pooled_.find(std::string(bytes));
    if (found != pooled_.end())
        return found->second;
    if (pool_.size() + bytes.size() + 1 >= UINT32_MAX) {
        overflow_ = true;
        return 0;
    }
    const auto offset = static_cast<uint32_t>(pool_.size());
    pool_.append(bytes);
    pool_ += '\0';
    pooled_.emplace(std::string(bytes), offset);
    return offset;
}

// Returns an empty string when a count or the pool grew too large or sealing fails. Title keys are
// sorted by their text in `titles`, so each title key's number must come from AddPlace.
std::string KeyWriter::Finish(const KeySources& sources, bool hasAlternates,
                              std::string_view titles) {
    if (overflow_ || headwords_.size() >= UINT32_MAX || pinyin_.size() >= UINT32_MAX)
        return {};
    // Ends at the string's zero byte. These views stay valid because the pool is not changed while
    // Finish runs.
    auto poolBytes = [this](uint32_t offset) { return std::string_view(pool_.data() + offset); };
    // Each key's bytes are found once, then the keys are sorted by them.
    struct Sortable {
        std::string_view bytes;
        KeyIndex::Key key;
    };
    auto sortSection = [](std::vector<Sortable>& keys) {
        std::sort(keys.begin(), keys.end(), [](const Sortable& a, const Sortable& b) {
            if (int order = CompareKeyBytes(a.bytes, b.bytes))
                return order < 0;
            // Breaks ties just as Verify expects; both must change together.
            if (a.key.walk != b.key.walk)
                return a.key.walk < b.key.walk;
            return a.key.ref == KeyIndex::kTitleKey && b.key.ref != KeyIndex::kTitleKey;
        });
    };
    std::vector<Sortable> headwords;
    headwords.reserve(headwords_.size());
    for (const KeyIndex::Key& key : headwords_) {
        headwords.push_back({key.ref == KeyIndex::kTitleKey
                                 ? TitleIn(titles, places_[key.walk].titleOffset)
                                 : poolBytes(key.ref),
                             key});
    }
    sortSection(headwords);
    std::vector<Sortable> readings;
    readings.reserve(pinyin_.size());
    for (const KeyIndex::Key& key : pinyin_)
        readings.push_back({poolBytes(key.ref), key});
    sortSection(readings);

    std::string out;
    const size_t body = places_.size() * KeyIndex::kPlaceBytes +
                        (headwords.size() + readings.size()) * KeyIndex::kKeyBytes + pool_.size();
    out.reserve(KeyIndex::kHeaderBytes + body + (body / KeyIndex::kCheckBlockBytes + 1) * 4);
    out.append(kMagic, sizeof kMagic);
    Put32(out, KeyIndex::kVersion);
    Put32(out, (hasAlternates ? kHasAlternates : 0) | (sources.hasContent ? kHasContent : 0));
    PutStamp(out, sources.index);
    PutStamp(out, sources.title);
    PutStamp(out, sources.hasContent ? sources.content : FILE_STAMP{});
    // The fields before this take 8 + 4 + 4 + 3 x 32 = 112 bytes, which is kCountsAt. Adding or
    // reordering a field shifts what ReadHeader reads.
    Put32(out, static_cast<uint32_t>(places_.size()));
    Put32(out, static_cast<uint32_t>(headwords.size()));
    Put32(out, static_cast<uint32_t>(readings.size()));
    Put32(out, static_cast<uint32_t>(pool_.size()));
    // Fills the rest of the header with zeros; Seal later writes the block words and the header
    // check over them.
    out.resize(KeyIndex::kHeaderBytes, '\0');
    for (const IndexEntry& place : places_) {
        Put32(out, static_cast<uint32_t>(place.titleOffset));
        Put32(out, static_cast<uint32_t>(place.titleLength));
        Put32(out, static_cast<uint32_t>(place.contentOffset));
        Put32(out, place.extra);
    }
    for (const std::vector<Sortable>* section : {&headwords, &readings}) {
        for (const Sortable& key : *section) {
            Put32(out, key.key.walk);
            Put32(out, key.key.ref);
        }
    }
    out += pool_;
    if (!KeyIndex::Seal(out))
        return {};
    return out;
}
