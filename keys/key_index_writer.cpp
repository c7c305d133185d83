/*
 * Gathers places and keys in memory, then sorts them and writes them as one file. AddPlace comes
 * first for each entry, because the other Add calls take the walk number it returns; Finish comes
 * last. Alternates and readings go through PoolAdd, so their keys hold offsets rather than text.
 * Finish lays out the header and the sections and leaves the check words to Seal. Running out of
 * 32-bit room while adding only sets a flag, on which Finish returns an empty string.
 */
#include "keys/key_index.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "keys/key_file_layout.h"

using namespace keyfile;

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
    // Cuts off anything after the pool, such as earlier check words, so sealing a file again does
    // not add a second set.
    file.resize(static_cast<size_t>(end));
    std::string checks;
    checks.reserve(static_cast<size_t>(blocks) * 4);
    for (size_t from = kHeaderBytes; from < file.size(); from += kCheckBlockBytes)
        Put32(checks, Crc(file.data() + from, std::min(kCheckBlockBytes, file.size() - from)));
    file += checks;
    const uint32_t words[] = {static_cast<uint32_t>(kCheckBlockBytes),
                              static_cast<uint32_t>(blocks)};
    // These two words go in before the header's check is computed, since it covers them. The data
    // pointer is fetched again because appending the checks may have moved the bytes.
    memcpy(file.data() + kBlockBytesAt, words, sizeof words);
    const uint32_t check = Crc(file.data(), kHeaderCheckAt);
    memcpy(file.data() + kHeaderCheckAt, &check, 4);
    return true;
}

uint32_t KeyWriter::AddPlace(const IndexEntry& entry, EntryRank rank) {
    if (places_.size() >= UINT32_MAX - 1)
        overflow_ = true;
    places_.push_back(entry);
    ranks_.push_back(rank);
    return static_cast<uint32_t>(places_.size() - 1);
}

void KeyWriter::ClearRanks() {
    std::fill(ranks_.begin(), ranks_.end(), kNoRank);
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

uint32_t KeyWriter::PoolAdd(std::string_view bytes) {
    // Keys repeat (readings most of all), so each string is kept once.
    if (pooled_.empty())
        pooled_.reserve(1024);
    auto found = pooled_.find(std::string(bytes));
    if (found != pooled_.end())
        return found->second;
    // The 1 is for the terminator. The limit also keeps each offset below kTitleKey, so a pool key
    // cannot be taken for a title. The 0 returned on overflow is never written out.
    if (pool_.size() + bytes.size() + 1 >= UINT32_MAX) {
        overflow_ = true;
        return 0;
    }
    // From an empty pool, "ni" gets offset 0 and "hao" offset 3, and a second "ni" gets 0 again.
    const auto offset = static_cast<uint32_t>(pool_.size());
    pool_.append(bytes);
    pool_ += '\0';
    pooled_.emplace(std::string(bytes), offset);
    return offset;
}

std::string KeyWriter::Finish(const KeySources& sources, bool hasAlternates,
                              std::string_view titles) {
    if (overflow_ || headwords_.size() >= UINT32_MAX || pinyin_.size() >= UINT32_MAX)
        return {};
    // These views point into the pool, so nothing may be added to it until the sorting is done.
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
            if (a.key.walk != b.key.walk)
                return a.key.walk < b.key.walk;
            return a.key.ref == KeyIndex::kTitleKey && b.key.ref != KeyIndex::kTitleKey;
        });
    };
    std::vector<Sortable> headwords;
    headwords.reserve(headwords_.size());
    for (const KeyIndex::Key& key : headwords_) {
        // The titles must be the ones the reader will be given, since the file stores no title
        // text and its order would otherwise be wrong. The walk number is used as an index
        // untested, so it must come from AddPlace.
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
    // ReadHeader finds these fields by fixed offsets (version at 8, flags at 12, stamps at 16, 48
    // and 80), so the order of the appends is part of the format.
    out.append(kMagic, sizeof kMagic);
    Put32(out, KeyIndex::kVersion);
    Put32(out, (hasAlternates ? kHasAlternates : 0) | (sources.hasContent ? kHasContent : 0));
    PutStamp(out, sources.index);
    PutStamp(out, sources.title);
    PutStamp(out, sources.hasContent ? sources.content : FILE_STAMP{});
    Put32(out, static_cast<uint32_t>(places_.size()));
    Put32(out, static_cast<uint32_t>(headwords.size()));
    Put32(out, static_cast<uint32_t>(readings.size()));
    Put32(out, static_cast<uint32_t>(pool_.size()));
    out.resize(kFrequencyAt, '\0');  // the check block's size and count: Seal writes them
    Put32(out, sources.frequency.check);
    Put32(out, sources.frequency.size);
    out.resize(KeyIndex::kHeaderBytes, '\0');
    // Places are not sorted: a place's position is its walk number, which the keys refer to. Five
    // 4-byte words make the 20 bytes of kPlaceBytes.
    for (size_t i = 0; i < places_.size(); ++i) {
        const IndexEntry& place = places_[i];
        Put32(out, static_cast<uint32_t>(place.titleOffset));
        Put32(out, static_cast<uint32_t>(place.titleLength));
        Put32(out, static_cast<uint32_t>(place.contentOffset));
        Put32(out, place.extra);
        Put32(out, ranks_[i]);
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
