// The search walk and the four match modes, on GBK bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <thread>

#include "engine/search_walk.h"
#include "test_files.h"

namespace {

using qvtest::GbkFromUtf8;
using qvtest::Int32Bytes;
using qvtest::TempDir;
using qvtest::TreeNode;

// Writes a flat dictionary of `records` over the title file `titles` (and an empty content
// file) into `dir`, and lets `catalog` find it.
void ScanFlat(const TempDir& dir, const std::vector<qvtest::FlatRecord>& records,
              const std::string& titles, CDictCatalog& catalog) {
    qvtest::WriteFile(dir.Host("i"), qvtest::FlatIndex(records));
    qvtest::WriteFile(dir.Host("t"), titles);
    qvtest::WriteFile(dir.Host("c"), "");
    qvtest::WriteDescriptor(dir.Host("d.ini"), "R", "i", "t", "c");
    catalog.Scan(dir.device());
}

struct Hit {
    int dict;
    int32_t titleOffset;
    bool operator==(const Hit&) const = default;
};

// Two dictionaries below one folder. "first" is a tree: 中国, group 中 (中文, 中间), 国家;
// "second" is flat: 中国人, A, 乙A (a character whose trail byte is 0x41, 'A').
class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qvtest::StringFile titles, texts;
        zhongguo = titles.Add(GbkFromUtf8("中国"));
        group = titles.Add(GbkFromUtf8("中"));
        zhongwen = titles.Add(GbkFromUtf8("中文"));
        zhongjian = titles.Add(GbkFromUtf8("中间"));
        guojia = titles.Add(GbkFromUtf8("国家"));
        int32_t text1 = texts.Add(GbkFromUtf8("country; 国"));
        int32_t text2 = texts.Add(GbkFromUtf8("language"));
        const int32_t child = 4 + 4 + 3 * 17;
        std::string index =
            Int32Bytes(-1) +
            TreeNode(
                3, {{2, zhongguo, 4, text1, 0}, {1, group, 0, -1, child}, {2, guojia, 4, -1, 0}}) +
            TreeNode(2, {{2, zhongwen, 4, text2, 0}, {2, zhongjian, 4, -1, 0}});
        WriteDict("a", "First", index, titles.bytes(), texts.bytes());

        qvtest::StringFile titles2;
        ren = titles2.Add(GbkFromUtf8("中国人"));
        letterA = titles2.Add("A");
        yiA = titles2.Add("\xD2\x41");  // a real GBK character ending in 0x41
        WriteDict("b", "Second",
                  qvtest::FlatIndex({{ren, 6, -1, 0}, {letterA, 1, -1, 0}, {yiA, 2, -1, 0}}),
                  titles2.bytes(), "");  // an empty content file: texts read as empty
        catalog.Scan(dir.device());
        ASSERT_EQ(catalog.dicts.size(), 2u);
    }

    void WriteDict(const std::string& folder, const std::string& name, const std::string& index,
                   const std::string& titles, const std::string& texts) {
        qvtest::MakeDir(dir.Host(folder));
        qvtest::WriteFile(dir.Host(folder + "/i"), index);
        qvtest::WriteFile(dir.Host(folder + "/t"), titles);
        qvtest::WriteFile(dir.Host(folder + "/c"), texts);
        qvtest::WriteDescriptor(dir.Host(folder + "/d.ini"), name, "i", "t", "c");
    }

    std::vector<Hit> Search(const std::string& patternUtf8, SearchType type, bool fullText) {
        std::vector<Hit> hits;
        std::atomic<bool> cancel{false};
        SearchCatalog(
            catalog,
            [&](CDict& dict, const IndexEntry& entry) {
                hits.push_back({dict.id, entry.titleOffset});
            },
            GbkFromUtf8(patternUtf8), type, fullText, cancel);
        return hits;
    }

    TempDir dir;
    CDictCatalog catalog;
    int32_t zhongguo, group, zhongwen, zhongjian, guojia, ren, letterA, yiA;
};

TEST_F(SearchTest, MatchModes) {
    using Hits = std::vector<Hit>;
    // Begins: in catalogue order, pre-order inside a tree; the group's own title "中" is never
    // reported, its children are.
    EXPECT_EQ(Search("中", SearchType::kBegins, false),
              (Hits{{0, zhongguo}, {0, zhongwen}, {0, zhongjian}, {1, ren}}));
    EXPECT_EQ(Search("中国", SearchType::kBegins, false),
              (Hits{{0, zhongguo}, {1, ren}}));  // the whole title too
    EXPECT_EQ(Search("中国", SearchType::kExact, false), (Hits{{0, zhongguo}}));  // not a prefix
    EXPECT_EQ(Search("中", SearchType::kExact, false), Hits{});
    EXPECT_EQ(Search("国", SearchType::kContains, false),
              (Hits{{0, zhongguo}, {0, guojia}, {1, ren}}));
    // An ASCII "A" also matches inside a double-byte character whose trail byte is 0x41.
    EXPECT_EQ(Search("A", SearchType::kContains, false), (Hits{{1, letterA}, {1, yiA}}));
    EXPECT_EQ(Search("A", SearchType::kBegins, false), (Hits{{1, letterA}}));
    // Letter case counts.
    EXPECT_EQ(Search("a", SearchType::kContains, false), Hits{});
    // Types outside 0 to 2 find nothing, unless the full-text flag makes it a contains search.
    EXPECT_EQ(Search("中", SearchTypeOf(5), false), Hits{});
    EXPECT_EQ(Search("中", SearchTypeOf(-1), false), Hits{});
}

TEST_F(SearchTest, FullTextSearchesTitlesThenTexts) {
    using Hits = std::vector<Hit>;
    // Whatever the type, full text is a contains search over titles and texts.
    EXPECT_EQ(Search("language", SearchType::kExact, true), (Hits{{0, zhongwen}}));
    EXPECT_EQ(Search("国", SearchTypeOf(7), true), (Hits{{0, zhongguo}, {0, guojia}, {1, ren}}));
    EXPECT_EQ(Search("country", SearchType::kBegins, true), (Hits{{0, zhongguo}}));
}

TEST_F(SearchTest, OnlySelectedDictionariesAndTheCancelFlag) {
    catalog.ToggleDict(0);
    EXPECT_EQ(Search("中", SearchType::kBegins, false), (std::vector<Hit>{{1, ren}}));
    catalog.ToggleDict(0);

    std::atomic<bool> cancel{true};
    int hits = 0;
    SearchCatalog(
        catalog, [&](CDict&, const IndexEntry&) { ++hits; }, GbkFromUtf8("中"), SearchType::kBegins,
        false, cancel);
    EXPECT_EQ(hits, 0);

    // A cancel raised by the sink itself ends the walk before the next entry, at every level.
    cancel = false;
    std::vector<int32_t> seen;
    SearchCatalog(
        catalog,
        [&](CDict&, const IndexEntry& entry) {
            seen.push_back(entry.titleOffset);
            if (entry.titleOffset == zhongwen)
                cancel = true;
        },
        GbkFromUtf8("中"), SearchType::kBegins, false, cancel);
    EXPECT_EQ(seen, (std::vector<int32_t>{zhongguo, zhongwen}));
}

// Contains-tests on titles of every length, in place in a title buffer.
TEST(MatchEntry, ContainsOverLongTitlesAndTheEndOfTheFile) {
    const std::string longTitle = std::string(100, 'x') + "needle" + std::string(10, 'y');
    const std::string straddle = std::string(62, 'x') + "needle";  // crosses byte 64
    qvtest::StringFile titles;
    const int32_t longAt = titles.Add(longTitle);
    const int32_t straddleAt = titles.Add(straddle);
    const int32_t neAt = titles.Add("ne");
    titles.Add("edle");
    std::string file = titles.bytes();
    const int32_t tailAt = static_cast<int32_t>(file.size());
    file += "tail needle";  // the last title, without a zero byte
    CDict dict;
    dict.titleView = file.data();
    dict.titleSize = file.size();
    struct Case {
        int32_t offset;
        std::string pattern;
        bool matches;
    } cases[] = {
        {longAt, "needle", true},
        {longAt, "yyyy", true},
        {longAt, "needley", true},
        {longAt, "needle" + std::string(11, 'y'), false},  // would run into the next title
        {straddleAt, "needle", true},
        {neAt, "needle", false},  // never across the zero byte between two titles
        {tailAt, "needle", true},
        {tailAt, "needles", false},
        {static_cast<int32_t>(file.size()), "n", false},
        {-5, "n", false},
    };
    for (const Case& c : cases) {
        IndexEntry entry;
        entry.titleOffset = c.offset;
        EXPECT_EQ(MatchEntry(dict, entry, c.pattern, SearchType::kContains, false), c.matches)
            << c.offset << " " << c.pattern;
    }
    dict.titleView = nullptr;  // not a mapping of ours
}

// The walk's contains-test, which scans the title file ahead of the entries, agrees with the
// test of each entry on its own, whatever order the titles lie in and whatever their records
// claim about their lengths.
TEST(SearchWalk, ContainsAgreesWithTheTestOfEachEntry) {
    std::mt19937 random(12345);
    const std::vector<std::string> pieces = {"a",        "b",        "ab", "\xD6\xD0",
                                             "\xB9\xFA", "\xD2\x41", "A"};
    qvtest::StringFile titles;
    std::vector<std::pair<int32_t, int32_t>> written;  // offset, true length
    for (int i = 0; i < 300; ++i) {
        std::string title;
        int parts = static_cast<int>(random() % 6);
        for (int k = 0; k < parts; ++k)
            title += pieces[random() % pieces.size()];
        written.push_back({titles.Add(title), static_cast<int32_t>(title.size())});
    }
    const std::string file = titles.bytes() + "ab";  // the last title has no zero byte
    for (int order = 0; order < 3; ++order) {
        std::vector<qvtest::FlatRecord> records;
        for (const auto& [offset, length] : written) {
            // Lengths right, wrong, or the largest; now and then an offset inside a title or
            // past the file.
            int kind = static_cast<int>(random() % 8);
            uint16_t claimed = kind == 0   ? 0xFFFF
                               : kind == 1 ? static_cast<uint16_t>(random() % 12)
                                           : static_cast<uint16_t>(length);
            int32_t at = kind == 2 ? offset + static_cast<int32_t>(random() % 3)
                         : kind == 3 && random() % 4 == 0 ? static_cast<int32_t>(file.size() + 5)
                                                          : offset;
            records.push_back({at, claimed, -1, 0});
        }
        if (order == 1)
            std::reverse(records.begin(), records.end());
        if (order == 2)
            std::shuffle(records.begin(), records.end(), random);
        TempDir dir;
        CDictCatalog catalog;
        ScanFlat(dir, records, file, catalog);
        ASSERT_EQ(catalog.dicts.size(), 1u);
        CDict& dict = *catalog.dicts[0];
        for (std::string_view pattern :
             {"a", "ab", "ba", "A", "\xD0\xB9", "\xD6\xD0\xB9\xFA", "zz", "b"}) {
            std::vector<const IndexEntry*> walked, expected;
            std::atomic<bool> cancel{false};
            SearchCatalog(
                catalog, [&](CDict&, const IndexEntry& entry) { walked.push_back(&entry); },
                pattern, SearchType::kContains, false, cancel);
            for (const IndexEntry& entry : dict.root.entries) {
                if (MatchEntry(dict, entry, pattern, SearchType::kContains, false))
                    expected.push_back(&entry);
            }
            EXPECT_EQ(walked, expected) << "order " << order << " pattern " << pattern;
        }
    }
}

// The walk's beginning and exact tests come from the same scan ahead of the entries; they
// agree with the test of each entry for titles in any order, titles that are prefixes of
// others, offsets inside a title and past the file, and a last title without its zero byte.
TEST(SearchWalk, BeginsAndExactAgreeWithTheTestOfEachEntry) {
    std::mt19937 random(999);
    const std::vector<std::string> pieces = {"a", "b", "ab", "\xD6\xD0", "\xB9\xFA", "\xD2\x41"};
    qvtest::StringFile titles;
    std::vector<int32_t> written;
    for (int i = 0; i < 300; ++i) {
        std::string title;
        int parts = static_cast<int>(random() % 4);
        for (int k = 0; k < parts; ++k)
            title += pieces[random() % pieces.size()];
        written.push_back(titles.Add(title));
    }
    const std::string file = titles.bytes() + "ab";  // the last title has no zero byte
    written.push_back(static_cast<int32_t>(titles.bytes().size()));
    for (int order = 0; order < 3; ++order) {
        std::vector<qvtest::FlatRecord> records;
        for (int32_t offset : written) {
            int kind = static_cast<int>(random() % 10);
            int32_t at = kind == 0   ? offset + 1                                        // inside
                         : kind == 1 ? static_cast<int32_t>(file.size() + random() % 2)  // past
                                     : offset;
            records.push_back({at, 0, -1, 0});
            if (kind == 2)
                records.push_back({at, 0, -1, 0});  // the same title twice
        }
        if (order == 1)
            std::reverse(records.begin(), records.end());
        if (order == 2)
            std::shuffle(records.begin(), records.end(), random);
        TempDir dir;
        CDictCatalog catalog;
        ScanFlat(dir, records, file, catalog);
        ASSERT_EQ(catalog.dicts.size(), 1u);
        CDict& dict = *catalog.dicts[0];
        size_t hits = 0;
        for (std::string_view pattern :
             {"a", "ab", "aba", "b", "\xD6\xD0", "\xD6\xD0\xB9\xFA", "A", "zz"}) {
            for (SearchType type : {SearchType::kBegins, SearchType::kExact}) {
                // Hits carry the record's four words (the key index gives copies of them).
                std::vector<std::array<int64_t, 4>> walked, expected;
                auto words = [](const IndexEntry& entry) {
                    return std::array<int64_t, 4>{entry.titleOffset, entry.titleLength,
                                                  entry.contentOffset, entry.extra};
                };
                std::atomic<bool> cancel{false};
                SearchCatalog(
                    catalog,
                    [&](CDict&, const IndexEntry& entry) { walked.push_back(words(entry)); },
                    pattern, type, false, cancel);
                for (const IndexEntry& entry : dict.root.entries) {
                    if (MatchEntry(dict, entry, pattern, type, false))
                        expected.push_back(words(entry));
                }
                EXPECT_EQ(walked, expected)
                    << "order " << order << " type " << SettingOf(type) << " pattern " << pattern;
                hits += walked.size();
            }
        }
        EXPECT_GT(hits, 100u);
    }
}

TEST(SearchCancel, FromAnotherThread) {
    // A large flat dictionary of identical titles; the walk is cancelled from another thread
    // and stops long before its end.
    TempDir dir;
    const int entries = 200000;
    std::vector<qvtest::FlatRecord> records(entries, qvtest::FlatRecord{0, 1, -1, 0});
    CDictCatalog catalog;
    ScanFlat(dir, records, std::string("x\0", 2), catalog);
    std::atomic<bool> cancel{false};
    std::atomic<int> hits{0};
    std::thread canceller([&] {
        while (hits.load() < 100)
            std::this_thread::yield();
        cancel = true;
    });
    SearchCatalog(
        catalog,
        [&](CDict&, const IndexEntry&) {
            if (++hits >= 100) {
                while (!cancel.load())
                    std::this_thread::yield();
            }
        },
        "x", SearchType::kBegins, false, cancel);
    canceller.join();
    EXPECT_EQ(hits.load(), 100);
}

}  // namespace
