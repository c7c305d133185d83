// The key index against the reference walk: the same hits in the same order for exact,
// begins-with, contains (with alternate headwords) and pinyin, on random dictionaries and on
// the CC-CEDICT sample; key files that are damaged, stale or in an unwritable cache are
// refused and made again, never trusted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "engine/pinyin_search.h"
#include "engine/search_walk.h"
#include "frequency/frequency_format.h"
#include "frequency/frequency_writer.h"
#include "keys/frequency_source.h"
#include "keys/key_index.h"
#include "keys/key_making.h"
#include "keys/key_store.h"
#include "test_files.h"

namespace {

using qvtest::GbkFromUtf8;
using qvtest::Int32Bytes;
using qvtest::TempDir;
namespace ff = frequency_format;

void Set32(std::string& bytes, size_t at, uint32_t v) {
    memcpy(bytes.data() + at, &v, 4);
}

struct Hit {
    int dict;
    int32_t titleOffset, titleLength, contentOffset;
    uint32_t extra;
    bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Hit& hit) {
    return out << "{" << hit.dict << " " << hit.titleOffset << " " << hit.contentOffset << "}";
}

Hit HitOf(const CDict& dict, const IndexEntry& entry) {
    return {dict.id, entry.titleOffset, entry.titleLength, entry.contentOffset, entry.extra};
}

// The reference: every selected dictionary's walk, each entry's title and its alternate forms
// tested as the search walk's title test does.
std::vector<Hit> ReferenceSearch(CDictCatalog& catalog, std::string_view pattern, SearchType type,
                                 const std::map<int, AlternateHeadwords>& alternates) {
    std::vector<Hit> hits;
    for (const auto& dict : catalog.dicts) {
        if (!dict->selected)
            continue;
        dict->LoadDeferredIndex();
        auto found = alternates.find(dict->id);
        std::function<void(const CDictIndex&)> walk = [&](const CDictIndex& node) {
            for (const IndexEntry& entry : node.entries) {
                if (entry.IsGroup()) {
                    if (const CDictIndex* child = node.Child(entry))
                        walk(*child);
                    continue;
                }
                std::vector<std::string_view> forms{dict->GetTitle(entry.titleOffset)};
                if (found != alternates.end()) {
                    auto forEntry = found->second.find(entry.titleOffset);
                    if (forEntry != found->second.end())
                        forms.insert(forms.end(), forEntry->second.begin(), forEntry->second.end());
                }
                bool match = false;
                for (std::string_view form : forms) {
                    match = match || (type == SearchType::kExact && form == pattern) ||
                            (type == SearchType::kBegins &&
                             form.substr(0, pattern.size()) == pattern) ||
                            (type == SearchType::kContains && form.find(pattern) != form.npos);
                }
                if (match)
                    hits.push_back(HitOf(*dict, entry));
            }
        };
        walk(dict->root);
    }
    return hits;
}

std::vector<Hit> KeyedSearch(CDictCatalog& catalog, std::string_view pattern, SearchType type) {
    std::vector<Hit> hits;
    const std::atomic<bool> cancel{false};
    SearchCatalog(
        catalog, [&](CDict& dict, const IndexEntry& entry) { hits.push_back(HitOf(dict, entry)); },
        pattern, type, false, cancel);
    return hits;
}

std::vector<Hit> PinyinReference(CDictCatalog& catalog, const PinyinQuery& query) {
    std::vector<Hit> hits;
    for (const auto& dict : catalog.dicts) {
        if (!dict->selected)
            continue;
        dict->LoadDeferredIndex();
        SearchNodePinyin(*dict, dict->root, query, [&](CDict& d, const IndexEntry& entry) {
            hits.push_back(HitOf(d, entry));
        });
    }
    return hits;
}

std::vector<Hit> PinyinKeyed(CDictCatalog& catalog, const PinyinQuery& query) {
    std::vector<Hit> hits;
    const std::atomic<bool> cancel{false};
    SearchCatalogPinyin(
        catalog, query,
        [&](CDict& dict, const IndexEntry& entry) { hits.push_back(HitOf(dict, entry)); }, cancel);
    return hits;
}

// A random dictionary over few characters, so that titles share prefixes and repeat: flat or
// tree (groups nested, one shared child), with titles outside the file, an unterminated last
// title, texts of numbered pinyin, English, or none.
struct RandomDict {
    std::string index, titles, contents;
    AlternateHeadwords alternates;
    std::vector<std::string> words;  // titles and alternates, as patterns to try

    RandomDict(std::mt19937& random, bool tree) {
        const char* const pieces[] = {"中", "国", "人", "A", "a", "後", "后"};
        const char* const syllables[] = {"zhong1", "guo2", "ren2", "a5", "lu:4", "hou4", "Zhong"};
        qvtest::StringFile titleFile, textFile;
        auto word = [&] {
            std::string w;
            for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
                w += GbkFromUtf8(pieces[random() % std::size(pieces)]);
            return w;
        };
        std::vector<int32_t> titleOffsets, textOffsets{-1};
        for (int i = 0; i < 30; ++i) {
            std::string w = word();
            words.push_back(w);
            titleOffsets.push_back(titleFile.Add(w));
            if (random() % 3 == 0) {
                std::string other = word();
                alternates[titleOffsets.back()].push_back(other);
                words.push_back(other);
            }
            std::string text;
            if (random() % 4 != 0) {
                for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
                    text += std::string(syllables[random() % std::size(syllables)]) + " ";
                text += "\r\nsense";
            } else {
                text = "plain English";
            }
            textOffsets.push_back(textFile.Add(text));
        }
        titleOffsets.push_back(-7);
        titleOffsets.push_back(1 << 30);
        titles = titleFile.bytes() + GbkFromUtf8("中国");  // the last title has no zero byte
        titleOffsets.push_back(static_cast<int32_t>(titleFile.bytes().size()));
        contents = textFile.bytes();
        auto pick = [&](const std::vector<int32_t>& from) { return from[random() % from.size()]; };
        if (!tree) {
            std::vector<qvtest::FlatRecord> records;
            for (int i = 0; i < 60; ++i) {
                records.push_back({pick(titleOffsets), 4, pick(textOffsets),
                                   static_cast<uint16_t>(random() % 7)});
            }
            index = qvtest::FlatIndex(records);
            return;
        }
        // Root: groups and entries; each group's child a node of entries (one shared by two).
        std::vector<qvtest::TreeRecord> root;
        std::vector<std::vector<qvtest::TreeRecord>> children(4);
        for (auto& child : children) {
            for (int i = 0; i < 8; ++i)
                child.push_back({2, pick(titleOffsets), 4, pick(textOffsets), i});
        }
        int32_t at = 4 + 4 + 10 * 17;
        std::vector<int32_t> childAt;
        for (const auto& child : children) {
            childAt.push_back(at);
            at += 4 + 17 * static_cast<int32_t>(child.size());
        }
        for (int i = 0; i < 10; ++i) {
            if (i % 2 == 1) {
                root.push_back({1, pick(titleOffsets), 0, -1, childAt[(i / 2) % 4]});
            } else {
                root.push_back({2, pick(titleOffsets), 4, pick(textOffsets), i});
            }
        }
        index = Int32Bytes(-1) + qvtest::TreeNode(10, root);
        for (const auto& child : children)
            index += qvtest::TreeNode(static_cast<int32_t>(child.size()), child);
    }
};

// Writes a dictionary's files and descriptor into `folder` (made when missing).
void WriteDict(const std::string& folder, const std::string& index, const std::string& titles,
               const std::string& contents) {
    std::filesystem::create_directories(folder);
    qvtest::WriteFile(folder + "/d_index.dat", index);
    qvtest::WriteFile(folder + "/d_title.dat", titles);
    qvtest::WriteFile(folder + "/d_content.dat", contents);
    qvtest::WriteDescriptor(folder + "/d.ini", "D", "d_index.dat", "d_title.dat", "d_content.dat");
}

// Writes each dictionary's key file beside it, as a build would, with its alternates.
void WriteKeysBeside(CDictCatalog& catalog, const std::map<int, AlternateHeadwords>& alternates) {
    for (const auto& dict : catalog.dicts) {
        KeySources sources;
        ASSERT_TRUE(ReadKeySources(*dict, sources));
        const std::string bytes = MakeKeyFile(*dict, sources, &alternates.at(dict->id));
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(WriteKeyFile(KeyFileBeside(*dict), bytes));
    }
}

std::vector<std::string> PatternsOf(const std::vector<std::string>& words) {
    std::vector<std::string> patterns{"x", "\xD6", std::string("\xFF\xFF")};
    for (const std::string& w : words) {
        for (size_t n = 1; n <= w.size(); ++n)
            patterns.push_back(w.substr(0, n));
        patterns.push_back(w + "A");
    }
    std::sort(patterns.begin(), patterns.end());
    patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
    return patterns;
}

// Compares the keyed search of `catalog` with the reference walk over `reference`, a
// catalogue of the same folder. Exact and begins-with first: contains loads deferred indexes.
void ExpectSameAsReference(CDictCatalog& catalog, CDictCatalog& reference,
                           const std::vector<std::string>& patterns,
                           const std::map<int, AlternateHeadwords>& alternates) {
    for (SearchType type : {SearchType::kExact, SearchType::kBegins, SearchType::kContains}) {
        for (const std::string& pattern : patterns) {
            const std::vector<Hit> keyed = KeyedSearch(catalog, pattern, type);
            ASSERT_EQ(keyed, ReferenceSearch(reference, pattern, type, alternates))
                << "type " << SettingOf(type) << " pattern " << pattern;
        }
    }
}

std::u16string DeviceFolder(const std::string& host) {
    std::u16string device = qvtest::Utf16FromUtf8(host);
    std::replace(device.begin(), device.end(), u'/', u'\\');
    return device;
}

class KeyIndexTest : public ::testing::Test {
  protected:
    TempDir cache;
    qvtest::ScopedVariable cacheHome{"XDG_CACHE_HOME", cache.host()};
};

TEST_F(KeyIndexTest, RandomDictionariesGiveTheWalksHitsInItsOrder) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        TempDir dir;
        std::vector<std::string> words;
        std::map<int, AlternateHeadwords> alternates;
        for (int d = 0; d < 2; ++d) {
            RandomDict made(random, (seed + d) % 2 == 0);
            WriteDict(dir.Host("d" + std::to_string(d)), made.index, made.titles, made.contents);
            alternates[d] = made.alternates;
            words.insert(words.end(), made.words.begin(), made.words.end());
        }
        const std::vector<std::string> patterns = PatternsOf(words);
        CDictCatalog reference;
        reference.Scan(dir.device());
        ASSERT_EQ(reference.dicts.size(), 2u);
        WriteKeysBeside(reference, alternates);
        {
            CDictCatalog catalog;  // keys checked against the loaded index
            catalog.Scan(dir.device());
            ExpectSameAsReference(catalog, reference, patterns, alternates);
        }
        CDictCatalog deferred(true);  // keys taken on their stamps
        deferred.Scan(dir.device());
        ExpectSameAsReference(deferred, reference, patterns, alternates);

        std::string error;
        for (const char* query : {"zhong", "zhong1", "zhongguo", "guo2ren", "lv", "lu:4", "a",
                                  "hou", "zhongzhong", "ren2a5"}) {
            const std::optional<PinyinQuery> parsed =
                PinyinQuery::Parse(qvtest::Utf16FromUtf8(query), error);
            ASSERT_TRUE(parsed);
            CDictCatalog fresh(true);
            fresh.Scan(dir.device());
            const std::vector<Hit> keyed = PinyinKeyed(fresh, *parsed);
            EXPECT_TRUE(fresh.dicts[0]->indexDeferred);
            EXPECT_EQ(keyed, PinyinReference(reference, *parsed)) << query;
        }
    }
}

TEST_F(KeyIndexTest, FirstUseMakesKeysInTheCacheWithoutAlternates) {
    std::mt19937 random(99);
    TempDir dir;
    RandomDict made(random, true);
    WriteDict(dir.Host("d"), made.index, made.titles, made.contents);
    const std::map<int, AlternateHeadwords> none{{0, {}}};
    CDictCatalog reference;
    reference.Scan(dir.device());
    {
        CDictCatalog catalog(true);
        catalog.Scan(dir.device());
        ExpectSameAsReference(catalog, reference, PatternsOf(made.words), none);
        const std::u16string cached = KeyFileInCache(*catalog.dicts[0]);
        ASSERT_FALSE(cached.empty());
        EXPECT_NE(GetFileAttributesW(cached.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Host("d/d_keys.dat")));
    // The next process takes the cached keys on their stamps, without loading the index.
    CDictCatalog again(true);
    again.Scan(dir.device());
    ASSERT_TRUE(KeysFor(*again.dicts[0]));
    EXPECT_TRUE(again.dicts[0]->indexDeferred);
    EXPECT_TRUE(again.dicts[0]->root.entries.empty());
}

TEST_F(KeyIndexTest, AnUnwritableCacheKeepsTheKeysInMemory) {
    std::mt19937 random(5);
    TempDir dir;
    RandomDict made(random, false);
    WriteDict(dir.Host("d"), made.index, made.titles, made.contents);
    qvtest::WriteFile(dir.Host("file"), "not a folder");
    qvtest::ScopedVariable blocked("XDG_CACHE_HOME", dir.Host("file"));
    CDictCatalog reference;
    reference.Scan(dir.device());
    CDictCatalog catalog(true);
    catalog.Scan(dir.device());
    EXPECT_TRUE(KeysFor(*catalog.dicts[0]));
    ExpectSameAsReference(catalog, reference, PatternsOf(made.words), {{0, {}}});
}

// Each damage to a valid key file, written beside the dictionary: a process that loads the
// index refuses it on the whole-file check; one that defers the index refuses it when the
// look-up reads the damage (each case damages what the pattern's look-up reads). Both then
// give the walk's hits. Damaged bytes fail their check words; the sealed cases write the check
// words again after the damage, as a file made wrong by its writer would have them, so that
// the look-ups' own checks of order and references are what meets them.
TEST_F(KeyIndexTest, DamagedKeyFilesAreRefusedAndMadeAgain) {
    TempDir dir;
    qvtest::StringFile titles, texts;
    std::vector<qvtest::FlatRecord> records;
    const char* const words[] = {"中", "中国", "中国人", "国", "国家", "人", "人民"};
    for (const char* w : words) {
        records.push_back({titles.Add(GbkFromUtf8(w)), 2, texts.Add("zhong1 guo2"), 0});
    }
    WriteDict(dir.Host("d"), qvtest::FlatIndex(records), titles.bytes(), texts.bytes());
    std::map<int, AlternateHeadwords> alternates{{0, {{records[1].titleOffset, {"ZG"}}}}};
    std::string good;
    {
        CDictCatalog catalog;
        catalog.Scan(dir.device());
        KeySources sources;
        ASSERT_TRUE(ReadKeySources(*catalog.dicts[0], sources));
        good = MakeKeyFile(*catalog.dicts[0], sources, &alternates[0]);
    }
    std::string why;
    std::unique_ptr<KeyIndex> parsed = KeyIndex::FromBytes(good, why);
    ASSERT_TRUE(parsed) << why;
    const size_t headwords = KeyIndex::kHeaderBytes + parsed->PlaceCount() * KeyIndex::kPlaceBytes;
    auto keyAt = [&](uint32_t i) { return headwords + i * KeyIndex::kKeyBytes; };
    const size_t pool =
        headwords + (parsed->HeadwordCount() + parsed->PinyinCount()) * KeyIndex::kKeyBytes;
    // The sorted headwords (GBK order): ZG (the alternate), 国, 国家, 人, 人民, 中, 中国, 中国人.
    auto put32 = [](std::string& bytes, size_t at, uint32_t value) {
        memcpy(bytes.data() + at, &value, 4);
    };
    const std::string zhong = GbkFromUtf8("中");
    const std::string zhongguo = GbkFromUtf8("中国");
    const uint32_t zhongWalk = parsed->Headword(5)->walk;
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        std::string pattern;  // what the look-up that meets the damage asks for
        bool sealed = false;
        bool seenWithoutIndex = true;
    } cases[] = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 1); }, zhong},
        {"header only", [](std::string& b) { b.resize(KeyIndex::kHeaderBytes); }, zhong},
        {"another version", [](std::string& b) { b[8] = 1; }, zhong},
        {"a header flag changed", [](std::string& b) { b[12] ^= 1; }, "ZG"},
        // A place, a key and a pool string changed to other values that are each in bounds and
        // in order: only their check words tell them from sound ones.
        {"a place's text offset changed",
         [&](std::string& b) { put32(b, KeyIndex::kHeaderBytes + 8, records[3].contentOffset); },
         zhong},
        {"an alternate naming another place",
         [&](std::string& b) { put32(b, keyAt(0), zhongWalk); }, "ZG"},
        {"an alternate's letters changed",
         [&](std::string& b) { b[pool + parsed->Headword(0)->ref + 1] = 'H'; }, "ZG"},
        {"a check word changed", [](std::string& b) { b[b.size() - 1] ^= 0x40; }, zhong},
        {"a walk number past the places", [&](std::string& b) { put32(b, keyAt(6), 1000); },
         zhongguo, true},
        {"an alternate outside the pool", [&](std::string& b) { put32(b, keyAt(0) + 4, 1 << 20); },
         "ZG", true},
        {"two keys swapped out of order",
         [&](std::string& b) {
             std::string first = b.substr(keyAt(2), 8), last = b.substr(keyAt(6), 8);
             b.replace(keyAt(2), 8, last);
             b.replace(keyAt(6), 8, first);
         },
         zhongguo, true},
        {"a walk number named twice by title keys",
         [&](std::string& b) { put32(b, keyAt(7), parsed->Headword(6)->walk); }, zhong, true},
        // A sealed place that is not the index's record is a forgery, which only the whole-file
        // check against the loaded index can see.
        {"a sealed place that is not the index's record",
         [&](std::string& b) {
             put32(b, KeyIndex::kHeaderBytes + zhongWalk * KeyIndex::kPlaceBytes + 8, 12345);
         },
         zhong, true, false},
    };
    CDictCatalog reference;
    reference.Scan(dir.device());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        c.damage(bad);
        ASSERT_NE(bad, good);
        if (c.sealed) {
            ASSERT_TRUE(KeyIndex::Seal(bad));
        }
        qvtest::WriteFile(dir.Host("d/d_keys.dat"), bad);
        std::filesystem::remove_all(cache.host());
        {
            CDictCatalog loaded;
            loaded.Scan(dir.device());
            std::string reason;
            std::unique_ptr<KeyIndex> keys = KeyIndex::FromBytes(bad, reason);
            EXPECT_TRUE(!keys || !keys->Verify(*loaded.dicts[0], reason));
            ExpectSameAsReference(loaded, reference, {c.pattern, zhong, "ZG"}, {{0, {}}});
        }
        if (!c.seenWithoutIndex)
            continue;
        std::filesystem::remove_all(cache.host());
        CDictCatalog deferred(true);
        deferred.Scan(dir.device());
        const std::vector<Hit> keyed = KeyedSearch(deferred, c.pattern, SearchType::kBegins);
        EXPECT_FALSE(deferred.dicts[0]->indexDeferred) << "the damage went unseen";
        EXPECT_EQ(keyed, ReferenceSearch(reference, c.pattern, SearchType::kBegins, {{0, {}}}));
    }
}

// A dictionary changed after its keys were made, to the same size, is caught by its stamps:
// rewritten in place (another change time), or replaced by a file given the old change time
// (another file number).
TEST_F(KeyIndexTest, AChangedDictionaryOfTheSameSizeIsNotAnsweredFromOldKeys) {
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "rewritten");
        TempDir dir;
        qvtest::StringFile titles;
        std::vector<qvtest::FlatRecord> records{{titles.Add(GbkFromUtf8("中国")), 4, -1, 0}};
        WriteDict(dir.Host("d"), qvtest::FlatIndex(records), titles.bytes(), "");
        const std::string titlePath = dir.Host("d/d_title.dat");
        struct stat before;
        ASSERT_EQ(stat(titlePath.c_str(), &before), 0);
        {
            CDictCatalog catalog(true);
            catalog.Scan(dir.device());
            EXPECT_EQ(KeyedSearch(catalog, GbkFromUtf8("中国"), SearchType::kExact).size(), 1u);
        }
        const std::string other = GbkFromUtf8("人民") + std::string(1, '\0');
        if (replaced) {
            qvtest::WriteFile(titlePath + ".new", other);
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, (titlePath + ".new").c_str(), times, 0), 0);
            std::filesystem::rename(titlePath + ".new", titlePath);
        } else {
            qvtest::WriteFile(titlePath, other);
            struct timespec times[2] = {before.st_atim, before.st_mtim};
            times[1].tv_nsec = (times[1].tv_nsec + 1000) % 1000000000;  // a microsecond later
            ASSERT_EQ(utimensat(AT_FDCWD, titlePath.c_str(), times, 0), 0);
        }
        CDictCatalog catalog(true);
        catalog.Scan(dir.device());
        EXPECT_TRUE(KeyedSearch(catalog, GbkFromUtf8("中国"), SearchType::kExact).empty());
        EXPECT_EQ(KeyedSearch(catalog, GbkFromUtf8("人民"), SearchType::kExact).size(), 1u);
    }
}

// On the CC-CEDICT sample (with its build's key file and traditional forms): the keyed
// look-ups give the walk's hits for a spread of its own headwords and readings.
// Each place holds its entry's rank, made from the frequency file the keys name; another
// frequency file makes the keys again, and without one (or with one that fails its checks)
// every rank is kNoRank and the keys are still made once.
TEST_F(KeyIndexTest, RanksComeFromTheFrequencyFileTheKeysName) {
    TempDir dir, folder;
    qvtest::StringFile titles, texts;
    std::vector<qvtest::FlatRecord> records;
    const char* const entries[][2] = {
        {"嚆", "hāo\r\nto call"},       {"好", "hǎo\r\ngood"},
        {"好", "hào\r\nto be fond of"}, {"张", "Zhāng\r\nsurname Zhang"},
        {"张", "zhāng\r\nto open up"},
    };
    for (const auto& entry : entries) {
        const std::string title = GbkFromUtf8(entry[0]);
        records.push_back({titles.Add(title), static_cast<uint16_t>(title.size()),
                           texts.Add(GbkFromUtf8(entry[1])), 0});
    }
    WriteDict(dir.Host("d"), qvtest::FlatIndex(records), titles.bytes(), texts.bytes());
    auto writeFrequency = [&](uint64_t haoCount) {
        FrequencyWriter writer;
        writer.AddWord(GbkFromUtf8("好"), haoCount);
        writer.AddWord(GbkFromUtf8("张"), 23973);
        writer.AddReading(GbkFromUtf8("好"), "hao", 3, 6060);
        writer.AddReading(GbkFromUtf8("好"), "hao", 4, 115);
        const std::string bytes = writer.Finish("test");
        // Renamed into place, as the set-up does: a new file, whatever the clock's grain.
        qvtest::WriteFile(folder.Host("new.dat"), bytes);
        std::filesystem::rename(folder.Host("new.dat"), folder.Host("frequency.dat"));
        return bytes;
    };
    auto ranksNow = [&](FrequencyIdentity& named) {
        CDictCatalog catalog(true);
        catalog.Scan(dir.device());
        std::shared_ptr<const KeyIndex> keys = KeysFor(*catalog.dicts[0]);
        std::vector<EntryRank> ranks;
        for (uint32_t walk = 0; keys && walk < keys->PlaceCount(); ++walk) {
            IndexEntry entry;
            EntryRank rank = 0;
            EXPECT_TRUE(keys->Place(walk, entry, &rank));
            ranks.push_back(rank);
        }
        named = keys ? keys->Sources().frequency : FrequencyIdentity{};
        return ranks;
    };

    int complaints = 0;
    SetFrequencyComplaint([&](const std::u16string&, const std::string&) { ++complaints; });
    writeFrequency(92543);
    SetFrequencyFolder(folder.device());
    FrequencyIdentity named;
    std::vector<EntryRank> ranks = ranksNow(named);
    ASSERT_EQ(ranks.size(), 5u);
    EXPECT_EQ(named, CurrentFrequencyIdentity());
    EXPECT_FALSE(named.None());
    EXPECT_EQ(ranks[0], kMoreThanAPointer);  // not in the list
    EXPECT_GT(ranks[1], ranks[2]);           // hǎo's share before hào's
    EXPECT_GT(ranks[2], ranks[0]);
    EXPECT_LT(ranks[3], ranks[0]);  // the surname entry after every other
    EXPECT_GT(ranks[4], ranks[0]);

    // Another list: the cached keys no longer count, and are made again from it.
    writeFrequency(3);
    std::vector<EntryRank> again = ranksNow(named);
    EXPECT_EQ(named, CurrentFrequencyIdentity());
    EXPECT_LT(again[1], ranks[1]);
    EXPECT_EQ(again[4], ranks[4]);

    // A file whose bytes fail their check: no ranks, but keys that name it, so that they are
    // not made again at every look-up; said once.
    std::string spoilt = writeFrequency(92543);
    spoilt[spoilt.size() - 2] ^= 1;
    qvtest::WriteFile(folder.Host("new.dat"), spoilt);
    std::filesystem::rename(folder.Host("new.dat"), folder.Host("frequency.dat"));
    EXPECT_EQ(complaints, 0);
    std::vector<EntryRank> none = ranksNow(named);
    EXPECT_EQ(named, CurrentFrequencyIdentity());
    EXPECT_EQ(none, std::vector<EntryRank>(5, kNoRank));
    EXPECT_EQ(complaints, 1);
    CDictCatalog later(true);
    later.Scan(dir.device());
    ASSERT_TRUE(KeysFor(*later.dicts[0]));
    EXPECT_TRUE(later.dicts[0]->indexDeferred);  // taken as they were, not made again
    EXPECT_EQ(complaints, 1);

    // No frequency file at all.
    SetFrequencyFolder(u"");
    none = ranksNow(named);
    EXPECT_TRUE(named.None());
    EXPECT_EQ(none, std::vector<EntryRank>(5, kNoRank));
    SetFrequencyComplaint(nullptr);
}

// A dictionary titled in traditional characters (more of its titles' characters only
// traditional script writes than only simplified script writes) keeps no rank at all: every
// place kNoRank, as without a frequency file, though its titles that both scripts write (好,
// 水) are in the list. Titled in simplified characters, the same words are ranked.
TEST_F(KeyIndexTest, ADictionaryTitledInTraditionalCharactersKeepsNoRank) {
    TempDir folder;
    FrequencyWriter writer;
    constexpr std::string_view kListed[] = {"好", "水", "学习", "国家", "说话"};
    for (std::string_view word : kListed)
        writer.AddWord(GbkFromUtf8(std::string(word)), 1000);
    for (const char* character : {"學", "習", "國", "說", "話"})
        writer.SetScript(GbkFromUtf8(character), CharacterScript::kTraditionalOnly);
    for (const char* character : {"学", "习", "国", "说", "话"})
        writer.SetScript(GbkFromUtf8(character), CharacterScript::kSimplifiedOnly);
    const std::string bytes = writer.Finish("test");
    qvtest::WriteFile(folder.Host("frequency.dat"), bytes);
    SetFrequencyFolder(folder.device());
    auto writeWords = [&](const std::vector<const char*>& words, const TempDir& dir) {
        qvtest::StringFile titles, texts;
        std::vector<qvtest::FlatRecord> records;
        for (const char* word : words) {
            const std::string title = GbkFromUtf8(word);
            records.push_back(
                {titles.Add(title), static_cast<uint16_t>(title.size()), texts.Add("a sense"), 0});
        }
        WriteDict(dir.Host("d"), qvtest::FlatIndex(records), titles.bytes(), texts.bytes());
    };
    auto ranksIn = [&](const TempDir& dir, FrequencyIdentity& named) {
        CDictCatalog catalog(true);
        catalog.Scan(dir.device());
        std::shared_ptr<const KeyIndex> keys = KeysFor(*catalog.dicts[0]);
        std::vector<EntryRank> ranks;
        for (uint32_t walk = 0; keys && walk < keys->PlaceCount(); ++walk) {
            IndexEntry entry;
            EntryRank rank = 0;
            EXPECT_TRUE(keys->Place(walk, entry, &rank));
            ranks.push_back(rank);
        }
        named = keys ? keys->Sources().frequency : FrequencyIdentity{};
        return ranks;
    };
    const EntryRank listed = kMoreThanAPointer | ff::WordLevelOf(1000);
    struct Case {
        std::vector<const char*> words;
        bool ranked;
    };
    const Case cases[] = {
        {{"學習", "國家", "好", "說話", "水"}, false},
        {{"学习", "国家", "好", "说话", "水"}, true},
        {{"學習", "國家", "好", "说话", "水"}, false},  // 4 traditional, 2 simplified
        {{"学习", "国家", "好", "說話", "水"}, true},   // 2 traditional, 3 simplified
        {{"好", "水"}, true},                           // neither script alone
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* word : c.words)
            shown += std::string(word) + " ";
        SCOPED_TRACE(shown);
        TempDir dir;
        writeWords(c.words, dir);
        FrequencyIdentity named;
        const std::vector<EntryRank> ranks = ranksIn(dir, named);
        ASSERT_EQ(ranks.size(), c.words.size());
        EXPECT_EQ(named, CurrentFrequencyIdentity());  // made from the file all the same
        for (size_t i = 0; i < ranks.size(); ++i) {
            const bool inList = std::find(std::begin(kListed), std::end(kListed),
                                          std::string_view(c.words[i])) != std::end(kListed);
            EXPECT_EQ(ranks[i], c.ranked && inList ? listed : kNoRank) << c.words[i];
        }
    }

    // A frequency file of the version before the scripts is refused as another version, said
    // once: keys are made without ranks, naming no file; a file of this version then makes the
    // same dictionary's keys again, with ranks.
    FrequencyWriter older;
    older.AddWord(GbkFromUtf8("好"), 1000);
    std::string old = older.Finish("test");
    Set32(old, ff::kVersionAt, 1);
    ASSERT_TRUE(FrequencyWriter::Seal(old));
    qvtest::WriteFile(folder.Host("new.dat"), old);
    std::filesystem::rename(folder.Host("new.dat"), folder.Host("frequency.dat"));
    std::vector<std::string> complaints;
    SetFrequencyComplaint(
        [&](const std::u16string&, const std::string& why) { complaints.push_back(why); });
    FrequencyIdentity named;
    TempDir same;
    writeWords({"好", "水"}, same);
    EXPECT_EQ(ranksIn(same, named), std::vector<EntryRank>(2, kNoRank));
    EXPECT_TRUE(named.None());
    ASSERT_EQ(complaints.size(), 1u);
    EXPECT_NE(complaints[0].find("not one this program reads"), std::string::npos);
    qvtest::WriteFile(folder.Host("new.dat"), bytes);
    std::filesystem::rename(folder.Host("new.dat"), folder.Host("frequency.dat"));
    EXPECT_EQ(ranksIn(same, named), std::vector<EntryRank>(2, listed));
    EXPECT_EQ(named, CurrentFrequencyIdentity());
    SetFrequencyComplaint(nullptr);
    SetFrequencyFolder(u"");
}

TEST_F(KeyIndexTest, TheCedictSampleGivesTheWalksHits) {
    const std::string folder = std::string(QV_SAMPLES_DIR) + "/cedict";
    if (!std::filesystem::exists(folder + "/cedict_keys.dat"))
        GTEST_SKIP() << "no CC-CEDICT sample below " << QV_SAMPLES_DIR;
    // The sample's key file names the frequency file it was made with, the one beside the
    // build's programs; as the programs do, the test ranks with it.
    SetFrequencyFolder(DeviceFolder(QV_BIN_DIR));
    CDictCatalog catalog(true);
    catalog.Scan(DeviceFolder(folder));
    CDictCatalog reference;
    reference.Scan(DeviceFolder(folder));
    ASSERT_EQ(catalog.dicts.size(), 1u);
    CDict& dict = *catalog.dicts[0];
    ASSERT_TRUE(KeysFor(dict));
    // The reference's alternates: the traditional forms, as the key file lists them.
    std::map<int, AlternateHeadwords> alternates{{0, {}}};
    const std::shared_ptr<const KeyIndex> keys = KeysFor(dict);
    ASSERT_TRUE(keys->HasAlternates());
    for (uint32_t i = 0; i < keys->HeadwordCount(); ++i) {
        const KeyIndex::Key key = *keys->Headword(i);
        IndexEntry entry;
        if (key.ref != KeyIndex::kTitleKey && keys->Place(key.walk, entry))
            alternates[0][entry.titleOffset].push_back(std::string(*keys->HeadwordBytes(key, {})));
    }
    std::vector<std::string> patterns;
    CDict& loaded = *reference.dicts[0];
    size_t n = 0;
    std::function<void(const CDictIndex&)> gather = [&](const CDictIndex& node) {
        for (const IndexEntry& entry : node.entries) {
            if (const CDictIndex* child = node.Child(entry)) {
                gather(*child);
            } else if (n++ % 9973 == 0) {
                std::string title(loaded.GetTitle(entry.titleOffset));
                patterns.push_back(title);
                patterns.push_back(title.substr(0, 2));
            }
        }
    };
    gather(loaded.root);
    patterns.push_back(GbkFromUtf8("中國"));
    patterns.push_back(GbkFromUtf8("後"));
    for (const std::string& pattern : patterns) {
        for (SearchType type : {SearchType::kExact, SearchType::kBegins}) {
            ASSERT_EQ(KeyedSearch(catalog, pattern, type),
                      ReferenceSearch(reference, pattern, type, alternates));
        }
    }
    std::string error;
    for (const char* query : {"zhongguo", "zhong1guo", "lv4", "kalaok", "a", "shi4"}) {
        const std::optional<PinyinQuery> parsed =
            PinyinQuery::Parse(qvtest::Utf16FromUtf8(query), error);
        EXPECT_EQ(PinyinKeyed(catalog, *parsed), PinyinReference(reference, *parsed)) << query;
    }
    EXPECT_TRUE(dict.indexDeferred);  // every look-up was answered by the keys
    SetFrequencyFolder(u"");
}

}  // namespace
