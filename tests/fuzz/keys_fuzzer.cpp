// Fuzz target: a key file made untrustworthy. A valid key file of a small fixed dictionary is
// damaged as the input says and read the ways the program reads key files: taken whole and
// checked against the loaded index, and looked up in without that check. Neither may crash
// or read outside the file. Each input is tried twice:
// - as damaged: every look-up that answers (without the whole check) answers as the valid
//   file does, since what it read passed its check words;
// - with its check words written again (KeyIndex::Seal), so that the order and reference
//   checks meet the damage: a file that passes the whole check answers headword look-ups as
//   the valid one does, and gives no reading that the entry's text does not have.
//
// Input: [pattern length:1][pattern][cut:2, the file's length modulo it when non-zero]
// [damage: (offset:2, xor:1) ... the rest].
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "dict/dict.h"
#include "fuzz_support.h"
#include "keys/key_index.h"
#include "keys/key_making.h"
#include "keys/key_search.h"

namespace {

struct Fixture {
    CDict dict;
    std::string keys;
    Fixture() {
        const std::string& dir = qvfuzz::ScratchDir();
        std::string titles, texts, index;
        const char* const words[][2] = {
            {"\xD6\xD0", "zhong1"},
            {"\xD6\xD0\xB9\xFA", "zhong1 guo2"},
            {"\xB9\xFA", "guo2"},
            {"\xC8\xCB", "ren2"},
            {"\xC8\xCB\xC3\xF1", "ren2 min2"},
            {"AB", "not pinyin at all"},
        };
        auto put32 = [&index](uint32_t v) { index.append(reinterpret_cast<char*>(&v), 4); };
        for (const auto& word : words) {
            const uint32_t title = static_cast<uint32_t>(titles.size());
            const uint32_t text = static_cast<uint32_t>(texts.size());
            titles.append(word[0]).push_back('\0');
            texts.append(word[1]).push_back('\0');
            put32(title);
            index.append("\x02\x00", 2);
            put32(text);
            index.append("\x00\x00", 2);
        }
        qvfuzz::PutFile(dir + "/k_index.dat", index);
        qvfuzz::PutFile(dir + "/k_title.dat", titles);
        qvfuzz::PutFile(dir + "/k_content.dat", texts);
        dict.indexPath = qvfuzz::Device(dir + "/k_index.dat");
        dict.titlePath = qvfuzz::Device(dir + "/k_title.dat");
        dict.contentPath = qvfuzz::Device(dir + "/k_content.dat");
        dict.selected = true;
        dict.Open();
        FUZZ_CHECK(dict.opened);
        KeySources sources;
        FUZZ_CHECK(ReadKeySources(dict, sources));
        AlternateHeadwords alternates{{0, {"\xE4\xD0"}}, {3, {"ZZ", "\xD6\xD0\xB9\xFA"}}};
        keys = MakeKeyFile(dict, sources, &alternates);
        FUZZ_CHECK(!keys.empty());
    }
};

struct Answers {
    KeyLookup exact, begins, readings, alternates;
    std::vector<uint32_t> exactWalks, beginsWalks, readingWalks, alternateWalks;
};

Answers Ask(const KeyIndex& keys, std::string_view titles, std::string_view pattern) {
    Answers a;
    a.exact = FindHeadwords(keys, titles, pattern, true, a.exactWalks);
    a.begins = FindHeadwords(keys, titles, pattern, false, a.beginsWalks);
    a.readings = FindReadings(keys, pattern, a.readingWalks);
    a.alternates = FindAlternatesContaining(keys, pattern, a.alternateWalks);
    for (const auto* walks : {&a.exactWalks, &a.beginsWalks, &a.readingWalks, &a.alternateWalks}) {
        IndexEntry place;
        for (size_t i = 0; i < walks->size(); ++i) {
            FUZZ_CHECK(keys.Place((*walks)[i], place));  // walk numbers are checked
            FUZZ_CHECK(i == 0 || (*walks)[i - 1] < (*walks)[i]);
        }
    }
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    qvfuzz::ByteReader in(data, size);
    std::string_view pattern = in.Bytes(in.Byte());
    pattern = pattern.substr(0, pattern.find('\0'));
    if (pattern.empty())
        pattern = "\xD6\xD0";
    std::string bytes = fixture.keys;
    if (const uint16_t cut = in.U16())
        bytes.resize(bytes.size() % cut);
    // An alternate's reference or the pool may be changed into other strings that are still
    // a sound key file, which then answers otherwise; any other damage that passes the check
    // must leave the answers as they were.
    std::string why;
    static const std::unique_ptr<KeyIndex> good = KeyIndex::FromBytes(fixture.keys, why);
    const size_t headwordsAt = KeyIndex::kHeaderBytes + good->PlaceCount() * KeyIndex::kPlaceBytes;
    const size_t poolAt =
        headwordsAt + (good->HeadwordCount() + good->PinyinCount()) * KeyIndex::kKeyBytes;
    auto changesStrings = [&](size_t at) {
        if (at >= poolAt)
            return true;
        if (at < headwordsAt || at >= poolAt)
            return false;
        const uint32_t i = static_cast<uint32_t>((at - headwordsAt) / KeyIndex::kKeyBytes);
        return i < good->HeadwordCount() && good->Headword(i)->ref != KeyIndex::kTitleKey;
    };
    bool stringsChanged = false;
    while (!in.Empty()) {
        const size_t at = in.U16();
        const uint8_t flip = in.Byte();
        if (at < bytes.size() && flip) {
            bytes[at] = static_cast<char>(bytes[at] ^ flip);
            stringsChanged = stringsChanged || changesStrings(at);
        }
    }
    const std::string_view titles(fixture.dict.titleView, fixture.dict.titleSize);
    const Answers expected = Ask(*good, titles, pattern);
    if (std::unique_ptr<KeyIndex> keys = KeyIndex::FromBytes(bytes, why)) {
        const Answers answers = Ask(*keys, titles, pattern);
        FUZZ_CHECK(answers.exact == KeyLookup::kDamaged ||
                   answers.exactWalks == expected.exactWalks);
        FUZZ_CHECK(answers.begins == KeyLookup::kDamaged ||
                   answers.beginsWalks == expected.beginsWalks);
        FUZZ_CHECK(answers.readings == KeyLookup::kDamaged ||
                   answers.readingWalks == expected.readingWalks);
        FUZZ_CHECK(answers.alternates == KeyLookup::kDamaged ||
                   answers.alternateWalks == expected.alternateWalks);
    }
    if (!KeyIndex::Seal(bytes))
        return 0;
    std::unique_ptr<KeyIndex> keys = KeyIndex::FromBytes(bytes, why);
    if (!keys)
        return 0;
    const Answers answers = Ask(*keys, titles, pattern);
    if (!keys->Verify(fixture.dict, why) || stringsChanged)
        return 0;
    FUZZ_CHECK(answers.exact == KeyLookup::kFound && answers.begins == KeyLookup::kFound);
    FUZZ_CHECK(answers.exactWalks == expected.exactWalks);
    FUZZ_CHECK(answers.beginsWalks == expected.beginsWalks);
    // A reading key is not tied to its place by anything the check can see without reading
    // every text, so a damaged one may lose a hit; but the matcher tests each text the
    // readings give, so none may be found that the text does not begin with.
    std::string text;
    for (uint32_t walk : answers.readingWalks) {
        IndexEntry place;
        FUZZ_CHECK(keys->Place(walk, place));
        fixture.dict.ReadContent(place.contentOffset, text);
        const std::string reading = ReadingKeyOf(text.data(), text.data() + text.size());
        if (reading.compare(0, pattern.size(), pattern) == 0) {
            FUZZ_CHECK(std::find(expected.readingWalks.begin(), expected.readingWalks.end(),
                                 walk) != expected.readingWalks.end());
        }
    }
    return 0;
}
