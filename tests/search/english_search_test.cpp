// English look-up over whole dictionaries, built by the program's own builder: the order of
// the hits shows every ranking rule, in a flat and a tree index and across two dictionaries,
// and a cancelled look-up gives the hits found so far, ranked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "engine/english_search.h"
#include "engine/pinyin_search.h"
#include "test_files.h"
#include "tests/tools/build_fixture.h"

namespace {

// Each entry's title says where it must come for the query "run". The input order is mixed
// so that the walk's order differs from the ranking everywhere but in the one tie it breaks.
const char kFixture[] =
    // rank 4, inside longer words, one other word
    "J流水\tliú shuǐ\\nrunning water\n"
    // not a hit: the trail byte of 襯 is 0x72, "r", so the bytes hold "run" but no word does
    "襯un\tchèn\\nlining\n"
    // rank 3, the query further on, three other words
    "H跑一跑\tpǎo yi pǎo\\nto go for a run\n"
    // rank 1, equal in the first sense of the text, met before B: the tie goes to the walk
    "D奔跑\tbēn pǎo\\nRun\n"
    // not a hit: only in parentheses
    "逃\ttáo\\n(run) away\n"
    // rank 2, begins with the query, two other words, in the first sense
    "F经营\tjīng yíng\\nrun a business\n"
    // rank 1, equal in the second sense of the text ("to outrun" before it is rank 4)
    "C跑\tpǎo\\n1. to outrun\\n2. (of a horse) run\n"
    // not a hit: the numbered pinyin line and the line of traditional forms are no senses
    "润\trun4\\n繁体：run\\nmoist\n"
    // rank 3, one other word
    "G本垒打\tběn lěi dǎ\\nhome run\n"
    // rank 1, equal in the first sense of the text ("to run" is "run")
    "B奔\tbēn\\nto run; to hurry\n"
    // rank 4, no other word
    "I胜过\tshèng guò\\nto outrun\n"
    // rank 2, one other word, in the second sense: fewer words count before the earlier sense
    "E跑快\tpǎo kuài\\nto sprint\\nrun fast\n"
    // rank 1, equal in the title, the first sense of all
    "run\tpǎo\\nto jog\n";

const std::vector<std::string> kRanked = {"run",   "D奔跑",   "B奔",     "C跑",   "E跑快",
                                          "F经营", "G本垒打", "H跑一跑", "I胜过", "J流水"};

std::vector<std::string> Titles(const std::vector<EnglishHit>& hits) {
    std::vector<std::string> titles;
    for (const EnglishHit& hit : hits)
        titles.push_back(Utf8FromGbk(hit.dict->GetTitle(hit.entry.titleOffset)));
    return titles;
}

std::vector<EnglishHit> Search(CDictCatalog& catalog, const std::string& utf8) {
    std::string error;
    std::optional<EnglishQuery> query = EnglishQuery::Parse(qvtest::Utf16FromUtf8(utf8), error);
    EXPECT_TRUE(query) << error;
    std::atomic<bool> cancel{false};
    return query ? SearchEnglish(catalog, *query, cancel) : std::vector<EnglishHit>{};
}

TEST(EnglishSearch, RanksByMatchThenOtherWordsThenSenseThenWalk) {
    for (bool tree : {false, true}) {
        BuiltDict built;
        BuildOptions options;
        options.tree = tree;
        options.format = InputFormat::kList;
        built.Build(kFixture, options);
        built.Open();
        EXPECT_EQ(Titles(Search(*built.catalog, "run")), kRanked) << "tree " << tree;
        // Case does not count, and "to run" is "run".
        EXPECT_EQ(Titles(Search(*built.catalog, "To RUN")), kRanked) << "tree " << tree;
        // A tie in everything goes by the walk; what parentheses held is dropped.
        EXPECT_EQ(Titles(Search(*built.catalog, "outrun")),
                  (std::vector<std::string>{"C跑", "I胜过"}));
        EXPECT_EQ(Titles(Search(*built.catalog, "away")), std::vector<std::string>{"逃"});
    }
}

TEST(EnglishSearch, TiesAcrossDictionariesGoByTheCatalogue) {
    qvtest::TempDir dir;
    for (const char* folder : {"a", "b"}) {
        qvtest::WriteFile(dir.Host(std::string(folder) + ".txt"), kFixture);
        DictWriter writer(dir.Host(std::string("d/") + folder), "words", false);
        ReadSource(dir.Host(std::string(folder) + ".txt"), InputFormat::kList,
                   [&](SourceEntry&& entry) { writer.Add(entry); });
        writer.Finish(qvtest::Utf16FromUtf8(folder));
    }
    CDictCatalog catalog;
    catalog.Scan(dir.Device("d"));
    ASSERT_EQ(catalog.dicts.size(), 2u);
    // Each entry's two copies are tied in all but the walk, which takes the first dictionary
    // first; D and B are tied too, so all four come in the walk's order.
    const std::vector<std::string> ranked = {
        "a run",     "b run",     "a D奔跑", "a B奔",   "b D奔跑", "b B奔",     "a C跑",
        "b C跑",     "a E跑快",   "b E跑快", "a F经营", "b F经营", "a G本垒打", "b G本垒打",
        "a H跑一跑", "b H跑一跑", "a I胜过", "b I胜过", "a J流水", "b J流水"};
    std::vector<std::string> titles;
    for (const EnglishHit& hit : Search(catalog, "run")) {
        titles.push_back(std::string(hit.dict == catalog.dicts[0].get() ? "a " : "b ") +
                         Utf8FromGbk(hit.dict->GetTitle(hit.entry.titleOffset)));
    }
    EXPECT_EQ(titles, ranked);
    // An unselected dictionary is not searched.
    catalog.dicts[0]->selected = false;
    EXPECT_EQ(Titles(Search(catalog, "run")), kRanked);
}

// Ranking alone, on hits made by hand: in walk order with small numbers (one key a hit), with
// a sense or a count of words too large for a key, and out of walk order, all three ways give
// the order of the rules.
TEST(EnglishSearch, RankingTakesEveryRuleInTurn) {
    using R = EnglishRank;
    struct Made {
        R rank;
        uint32_t otherWords, sense;
    };
    std::vector<Made> made;
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i)
        made.push_back({static_cast<R>(random() % 4), static_cast<uint32_t>(random() % 4),
                        static_cast<uint32_t>(random() % 3)});
    auto hitsOf = [&](const std::vector<Made>& from) {
        std::vector<EnglishHit> hits;
        for (const Made& m : from)
            hits.push_back(
                {nullptr, IndexEntry{}, EnglishMatch{m.rank, m.otherWords, m.sense}, hits.size()});
        return hits;
    };
    auto expected = hitsOf(made);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const EnglishHit& a, const EnglishHit& b) {
                         if (a.match.rank != b.match.rank)
                             return a.match.rank < b.match.rank;
                         if (a.match.otherWords != b.match.otherWords)
                             return a.match.otherWords < b.match.otherWords;
                         return a.match.sense < b.match.sense;
                     });
    auto orders = [](const std::vector<EnglishHit>& hits) {
        std::vector<size_t> out;
        for (const EnglishHit& hit : hits)
            out.push_back(hit.order);
        return out;
    };
    std::vector<EnglishHit> walked = hitsOf(made);
    RankEnglishHits(walked);
    EXPECT_EQ(orders(walked), orders(expected));

    std::vector<Made> large = made;
    large[0].sense = 5000;
    large[1].otherWords = 3u << 20;
    std::vector<EnglishHit> big = hitsOf(large), bigExpected = big;
    std::stable_sort(bigExpected.begin(), bigExpected.end(),
                     [](const EnglishHit& a, const EnglishHit& b) { return a.match < b.match; });
    RankEnglishHits(big);
    EXPECT_EQ(orders(big), orders(bigExpected));

    std::vector<EnglishHit> shuffled = hitsOf(made);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    RankEnglishHits(shuffled);
    EXPECT_EQ(orders(shuffled), orders(expected));
}

// Visiting the hits in ranked order gives the order ranking gives them, for hits in walk order
// (visited where they lie) and for hits out of it (sorted first).
TEST(EnglishSearch, RankedVisitsGoAsRanking) {
    std::mt19937 random(11);
    std::vector<EnglishHit> walked;
    for (size_t i = 0; i < 300; ++i)
        walked.push_back(
            {nullptr, IndexEntry{},
             EnglishMatch{static_cast<EnglishRank>(random() % 4),
                          static_cast<uint32_t>(random() % 5), static_cast<uint32_t>(random() % 3)},
             i});
    std::vector<EnglishHit> shuffled = walked;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::vector<EnglishHit> large = walked;
    large[3].match.sense = 5000;  // too large for a sort key
    for (std::vector<EnglishHit>* hits : {&walked, &shuffled, &large}) {
        std::vector<EnglishHit> ranked = *hits;
        RankEnglishHits(ranked);
        std::vector<size_t> expected, visited;
        for (const EnglishHit& hit : ranked)
            expected.push_back(hit.order);
        VisitRankedEnglishHits(*hits, [&](const EnglishHit& hit) { visited.push_back(hit.order); });
        EXPECT_EQ(visited, expected);
    }
}

// Two flat dictionaries of `entries` entries each, every tenth text with the sense "needle",
// several pages long so that a file cut short leaves mapped pages without a file behind them.
void WriteNeedles(const qvtest::TempDir& dir, const std::string& folder, int entries) {
    qvtest::StringFile titles, texts;
    std::vector<qvtest::FlatRecord> records;
    for (int n = 0; n < entries; ++n) {
        const std::string title = folder + std::to_string(n);
        const std::string text =
            "xi1\r\n" + std::string(n % 10 == 0 ? "needle" : "thread") + std::string(90, '.');
        records.push_back(
            {titles.Add(title), static_cast<uint16_t>(title.size()), texts.Add(text), 0});
    }
    qvtest::MakeDir(dir.Host(folder));
    qvtest::WriteFile(dir.Host(folder + "/i"), qvtest::FlatIndex(records));
    qvtest::WriteFile(dir.Host(folder + "/t"), titles.bytes());
    qvtest::WriteFile(dir.Host(folder + "/c"), texts.bytes());
    qvtest::WriteDescriptor(dir.Host(folder + "/d.ini"), folder, "i", "t", "c");
}

// A file cut short under an open dictionary: its view reads zeros, the dictionary's part of the
// look-up ends without a hit it cannot back, and the next dictionary is searched whole.
TEST(EnglishSearch, AFileCutUnderTheLookUpEndsThatDictionarysPart) {
    qvtest::TempDir dir;
    WriteNeedles(dir, "a", 20000);
    WriteNeedles(dir, "b", 300);
    CDictCatalog catalog;
    catalog.Scan(dir.device());
    ASSERT_EQ(catalog.dicts.size(), 2u);
    ASSERT_EQ(Search(catalog, "needle").size(), 2000u + 30u);

    // The titles go; the texts, still there, would give every hit with an empty title.
    ASSERT_EQ(truncate(dir.Host("a/t").c_str(), 0), 0);
    const std::vector<EnglishHit> hits = Search(catalog, "needle");
    ASSERT_EQ(hits.size(), 30u);
    for (const EnglishHit& hit : hits)
        EXPECT_EQ(hit.dict, catalog.dicts[1].get());
    EXPECT_TRUE(catalog.dicts[0]->ViewsDamaged());
}

// The same for the pinyin look-up, which reads texts alone: a title file cut short shows when a
// hit's title is read (as the result list reads it), and the dictionary's part ends there
// instead of giving every hit with an empty title.
TEST(PinyinSearch, AFileCutUnderTheLookUpEndsThatDictionarysPart) {
    qvtest::TempDir dir;
    WriteNeedles(dir, "a", 20000);
    WriteNeedles(dir, "b", 300);
    CDictCatalog catalog;
    catalog.Scan(dir.device());
    ASSERT_EQ(catalog.dicts.size(), 2u);
    std::string error;
    const PinyinQuery query = *PinyinQuery::Parse(u"xi", error);
    const std::atomic<bool> cancel{false};
    size_t fromA = 0, fromB = 0;
    auto search = [&] {
        fromA = fromB = 0;
        SearchCatalogPinyin(
            catalog, query,
            [&](CDict& dict, const IndexEntry& entry) {
                (void)dict.GetTitle(entry.titleOffset);
                ++(&dict == catalog.dicts[0].get() ? fromA : fromB);
            },
            cancel);
    };
    search();
    ASSERT_EQ(fromA, 20000u);
    ASSERT_EQ(fromB, 300u);

    ASSERT_EQ(truncate(dir.Host("a/t").c_str(), 0), 0);
    search();
    EXPECT_LE(fromA, 1u);  // the hit whose title read the first zeros
    EXPECT_EQ(fromB, 300u);
    EXPECT_TRUE(catalog.dicts[0]->ViewsDamaged());
}

TEST(EnglishSearch, ACancelledLookUpRanksWhatItFound) {
    // Enough entries for the look-up to take a while: each third one of each kind.
    std::string input;
    for (int i = 0; i < 30000; ++i) {
        const char* sense = i % 3 == 0 ? "home run" : i % 3 == 1 ? "run fast" : "to run";
        input += "词" + std::to_string(i) + "\tcí\\n" + sense + "\n";
    }
    BuiltDict built;
    BuildOptions options;
    options.format = InputFormat::kList;
    built.Build(input, options);
    built.Open();
    std::string error;
    const EnglishQuery query = *EnglishQuery::Parse(u"run", error);

    std::atomic<bool> cancel{true};
    EXPECT_TRUE(SearchEnglish(*built.catalog, query, cancel).empty());
    std::vector<EnglishHit> some;
    EXPECT_FALSE(CollectEnglishHits(*built.catalog->dicts[0], built.catalog->dicts[0]->root, query,
                                    cancel, some));
    EXPECT_TRUE(some.empty());

    cancel = false;
    const std::vector<EnglishHit> all = SearchEnglish(*built.catalog, query, cancel);
    ASSERT_EQ(all.size(), 30000u);
    std::vector<EnglishHit> found;
    std::thread worker([&] { found = SearchEnglish(*built.catalog, query, cancel); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    cancel = true;
    worker.join();
    // Whatever the cancel left: hits of the whole look-up, best first, ties in walk order.
    std::vector<int32_t> seen;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0) {
            EXPECT_FALSE(found[i].match < found[i - 1].match) << i;
            if (!(found[i - 1].match < found[i].match)) {
                EXPECT_LT(found[i - 1].order, found[i].order) << i;
            }
        }
        seen.push_back(found[i].entry.titleOffset);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    std::vector<int32_t> every;
    for (const EnglishHit& hit : all)
        every.push_back(hit.entry.titleOffset);
    std::sort(every.begin(), every.end());
    EXPECT_TRUE(std::includes(every.begin(), every.end(), seen.begin(), seen.end()));
    EXPECT_EQ(all.front().match.rank, EnglishRank::kEqual);
    EXPECT_EQ(all.back().match.rank, EnglishRank::kElsewhere);
}

}  // namespace
