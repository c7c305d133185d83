#include "keys/key_search.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// How a key's bytes stand to the pattern: below the range, in it, or above it.
enum class Side { kBelow, kIn, kAbove };

Side SideOf(std::string_view bytes, std::string_view pattern, bool exact) {
    if (!exact && bytes.size() >= pattern.size() &&
        memcmp(bytes.data(), pattern.data(), pattern.size()) == 0) {
        return Side::kIn;
    }
    const int order = CompareKeyBytes(bytes, pattern);
    if (order == 0)
        return Side::kIn;
    return order < 0 ? Side::kBelow : Side::kAbove;
}

// Finds the range of a sorted section: [first key not below, first key above). `bytesAt`
// gives a key's bytes, or nullopt for a damaged key.
template <typename BytesAt>
KeyLookup FindRange(uint32_t count, const BytesAt& bytesAt, std::string_view pattern, bool exact,
                    uint32_t& first, uint32_t& end) {
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const std::optional<std::string_view> bytes = bytesAt(middle);
        if (!bytes)
            return KeyLookup::kDamaged;
        if (SideOf(*bytes, pattern, exact) == Side::kBelow) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    first = low;
    high = count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const std::optional<std::string_view> bytes = bytesAt(middle);
        if (!bytes)
            return KeyLookup::kDamaged;
        if (SideOf(*bytes, pattern, exact) != Side::kAbove) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    end = low;
    // A key index is checked as a whole only against a loaded index (KeyIndex::Verify); a
    // look-up without one checks the order of the keys around both ends of its range, where
    // a key out of place would have moved the range.
    for (uint32_t edge : {first, end}) {
        const uint32_t from = edge >= 2 ? edge - 2 : 0;
        const uint32_t to = std::min<uint32_t>(count, edge + 2);
        std::optional<std::string_view> previous;
        for (uint32_t i = from; i < to; ++i) {
            const std::optional<std::string_view> bytes = bytesAt(i);
            if (!bytes || (previous && CompareKeyBytes(*previous, *bytes) > 0))
                return KeyLookup::kDamaged;
            previous = bytes;
        }
    }
    return KeyLookup::kFound;
}

struct Found {
    uint32_t walk;
    bool title;
};

// Puts the range's places in walk order, each once; a place with two title keys is damage, and
// so is a place that cannot be read (the hits are read from there next).
KeyLookup InWalkOrder(const KeyIndex& keys, std::vector<Found>& found,
                      std::vector<uint32_t>& walks) {
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.walk != b.walk ? a.walk < b.walk : a.title > b.title;
    });
    walks.clear();
    for (size_t i = 0; i < found.size(); ++i) {
        IndexEntry place;
        if (!keys.Place(found[i].walk, place))
            return KeyLookup::kDamaged;
        if (i > 0 && found[i].walk == found[i - 1].walk) {
            if (found[i].title)
                return KeyLookup::kDamaged;
            continue;
        }
        walks.push_back(found[i].walk);
    }
    return KeyLookup::kFound;
}

}  // namespace

KeyLookup FindHeadwords(const KeyIndex& keys, std::string_view titles, std::string_view pattern,
                        bool exact, std::vector<uint32_t>& walks) {
    walks.clear();
    auto bytesAt = [&](uint32_t i) -> std::optional<std::string_view> {
        const std::optional<KeyIndex::Key> key = keys.Headword(i);
        return key ? keys.HeadwordBytes(*key, titles) : std::nullopt;
    };
    uint32_t first = 0, end = 0;
    if (FindRange(keys.HeadwordCount(), bytesAt, pattern, exact, first, end) == KeyLookup::kDamaged)
        return KeyLookup::kDamaged;
    std::vector<Found> found;
    found.reserve(end - first);
    for (uint32_t i = first; i < end; ++i) {
        const std::optional<KeyIndex::Key> key = keys.Headword(i);
        const std::optional<std::string_view> bytes =
            key ? keys.HeadwordBytes(*key, titles) : std::nullopt;
        if (!bytes || SideOf(*bytes, pattern, exact) != Side::kIn)
            return KeyLookup::kDamaged;
        found.push_back({key->walk, key->ref == KeyIndex::kTitleKey});
    }
    return InWalkOrder(keys, found, walks);
}

KeyLookup FindHeadwordPrefixes(const KeyIndex& keys, std::string_view titles, std::string_view text,
                               const std::vector<size_t>& ends, std::vector<size_t>& lengths) {
    lengths.clear();
    auto bytesAt = [&](uint32_t i) -> std::optional<std::string_view> {
        const std::optional<KeyIndex::Key> key = keys.Headword(i);
        return key ? keys.HeadwordBytes(*key, titles) : std::nullopt;
    };
    for (size_t length : ends) {
        const std::string_view prefix = text.substr(0, length);
        uint32_t first = 0, end = 0;
        if (FindRange(keys.HeadwordCount(), bytesAt, prefix, false, first, end) ==
            KeyLookup::kDamaged)
            return KeyLookup::kDamaged;
        if (first == end)
            break;  // nothing longer begins so either
        // The range's first key is the prefix itself when one is.
        const std::optional<std::string_view> bytes = bytesAt(first);
        if (!bytes)
            return KeyLookup::kDamaged;
        if (SideOf(*bytes, prefix, true) == Side::kIn)
            lengths.push_back(length);
    }
    return KeyLookup::kFound;
}

KeyLookup FindReadings(const KeyIndex& keys, std::string_view letters, std::vector<uint32_t>& walks,
                       bool exact) {
    walks.clear();
    auto bytesAt = [&](uint32_t i) -> std::optional<std::string_view> {
        const std::optional<KeyIndex::Key> key = keys.Pinyin(i);
        return key ? keys.PinyinBytes(*key) : std::nullopt;
    };
    uint32_t first = 0, end = 0;
    if (FindRange(keys.PinyinCount(), bytesAt, letters, exact, first, end) == KeyLookup::kDamaged)
        return KeyLookup::kDamaged;
    std::vector<Found> found;
    found.reserve(end - first);
    for (uint32_t i = first; i < end; ++i) {
        const std::optional<KeyIndex::Key> key = keys.Pinyin(i);
        const std::optional<std::string_view> bytes = key ? keys.PinyinBytes(*key) : std::nullopt;
        if (!bytes || SideOf(*bytes, letters, exact) != Side::kIn)
            return KeyLookup::kDamaged;
        found.push_back({key->walk, true});  // one reading per place: a second is damage
    }
    return InWalkOrder(keys, found, walks);
}

KeyLookup FindAlternatesContaining(const KeyIndex& keys, std::string_view pattern,
                                   std::vector<uint32_t>& walks) {
    walks.clear();
    std::vector<Found> found;
    for (uint32_t i = 0; i < keys.HeadwordCount(); ++i) {
        const std::optional<KeyIndex::Key> key = keys.Headword(i);
        if (!key)
            return KeyLookup::kDamaged;
        if (key->ref == KeyIndex::kTitleKey)
            continue;
        const std::optional<std::string_view> bytes = keys.HeadwordBytes(*key, {});
        if (!bytes)
            return KeyLookup::kDamaged;
        if (memmem(bytes->data(), bytes->size(), pattern.data(), pattern.size()))
            found.push_back({key->walk, false});
    }
    return InWalkOrder(keys, found, walks);
}
