// A ranked search (英文) stopped by a second press of 查 while its worker walks: the list holds
// the hits found so far, ranked among themselves as the look-up ranks them, the caption and
// the search state come back to rest, and the next search finds everything.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "engine/english_search.h"
#include "kernel/path.h"
#include "program_fixture.h"
#include "searchbar/search_controller.h"

namespace {

using namespace qvprogram;
using Rows = std::vector<std::string>;

// Senses that hold "run" in every way the ranking tells apart (and two that do not hold it),
// so that any stretch of the walk holds hits that ranking reorders.
const char* const kSenses[] = {
    "to go for a run",         // further on, three other words
    "walk",                    // not a hit
    "running water",           // only inside a longer word
    "run a business",          // begins with it, two other words
    "(run) away",              // not a hit: only in parentheses
    "walk; run",               // the query itself, in the second sense
    "run",                     // the query itself
    "run fast",                // begins with it, one other word
    "home run",                // further on, one other word
    "to run out of time; go",  // begins with it, after a leading "to" is dropped
};
constexpr int kEntries = 1500;  // several pulses of the walk (search_walk.h's kPulseEntries)

std::vector<Entry> Fixture() {
    std::vector<Entry> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.push_back({"词" + std::to_string(i), std::string("cí\n") + kSenses[i % 10]});
    return entries;
}

std::string TitleOf(const EnglishHit& hit) {
    std::string_view gbk = hit.dict->GetTitle(hit.entry.titleOffset);
    const int length = static_cast<int>(gbk.size());
    std::u16string wide(static_cast<size_t>(length), u'\0');
    const int units = MultiByteToWideChar(CP_GBK, 0, gbk.data(), length, wide.data(), length);
    wide.resize(static_cast<size_t>(units > 0 ? units : 0));
    return Utf8(wide);
}

// The look-up's hits in the walk's order, as the rows the list shows them in, with their
// matches (the hit's `order` is its place in `rows`).
struct Walked {
    std::vector<EnglishHit> hits;
    Rows rows;
};

// The rows of the first `count` hits of the walk, ranked by the look-up's own ranking.
Rows RankedRows(const Walked& walked, size_t count) {
    std::vector<EnglishHit> hits(walked.hits.begin(), walked.hits.begin() + count);
    RankEnglishHits(hits);
    Rows rows;
    for (const EnglishHit& hit : hits)
        rows.push_back(walked.rows[hit.order]);
    return rows;
}

// The worker stops at its first pulse; later pulses pass.
std::atomic<int> g_pulses{0};
void HoldAtTheFirstPulse() {
    if (g_pulses.fetch_add(1) == 0)
        qv::testkit::HoldCallingThread();
}

class RankedCancelTest : public ::testing::Test {
  protected:
    void TearDown() override { SetSearchPulseHook(nullptr); }
    std::u16string Caption() { return program.Text(App().hwndSearchButton); }
    Program program;
};

TEST_F(RankedCancelTest, ShowsTheHitsFoundSoFarRankedAndTheNextSearchFindsAll) {
    AddDictionary(program, "dicts/words", Fixture(), u"英");
    WriteSettings(program, "[Tobrim]\nSearchType=12\n");
    // The look-up's own answer on the same files, before the program opens them.
    Walked walked;
    Rows all;
    {
        CDictCatalog catalog;
        catalog.Scan(qv::DevicePathFromHost(program.Path("dicts")));
        ASSERT_EQ(catalog.dicts.size(), 1u);
        std::string error;
        const std::optional<EnglishQuery> query = EnglishQuery::Parse(u"run", error);
        ASSERT_TRUE(query) << error;
        const std::atomic<bool> go{false};
        CDict& dict = *catalog.dicts[0];
        ASSERT_TRUE(CollectEnglishHits(dict, dict.root, *query, go, walked.hits));
        for (EnglishHit& hit : walked.hits) {
            walked.rows.push_back(TitleOf(hit) + "|英");
            hit.dict = nullptr;  // closed with the catalogue; ranking reads only the match
        }
        for (const EnglishHit& hit : SearchEnglish(catalog, *query, go))
            all.push_back(TitleOf(hit) + "|英");
    }
    ASSERT_EQ(all.size(), static_cast<size_t>(kEntries / 10 * 8));
    ASSERT_EQ(RankedRows(walked, walked.hits.size()), all);
    ASSERT_TRUE(program.Start(WinMain));

    g_pulses = 0;
    SetSearchPulseHook(HoldAtTheFirstPulse);
    ASSERT_TRUE(Search(program, u"run"));
    ASSERT_EQ(g_pulses.load(), 1) << "the worker never reached a pulse";
    EXPECT_TRUE(App().search.Running());
    EXPECT_TRUE(ResultRows(program).empty()) << "a ranked search passes nothing on before its end";
    // The second press of 查 asks the worker to stop; it goes on only afterwards.
    ASSERT_TRUE(program.Tap(kSearchButtonX, kSearchBarY));
    EXPECT_TRUE(App().search.CancelRequested());
    ASSERT_TRUE(program.ReleaseThreads());

    const Rows shown = ResultRows(program);
    ASSERT_FALSE(shown.empty());
    ASSERT_LT(shown.size(), all.size()) << "the walk was not stopped";
    EXPECT_EQ(Caption(), u"查");
    EXPECT_FALSE(App().search.Running());
    EXPECT_EQ(App().search.TimerId(), 0u);
    // Only hits, and exactly those the walk had met: its first ones, ranked among themselves
    // (which is not the walk's order).
    EXPECT_EQ(shown, RankedRows(walked, shown.size()));
    EXPECT_NE(shown, Rows(walked.rows.begin(), walked.rows.begin() + shown.size()));
    EXPECT_EQ(HistoryItems(program), std::vector<std::u16string>{u"run"});
    // Nothing comes later.
    ASSERT_TRUE(program.Advance(2000));
    EXPECT_EQ(Caption(), u"查");
    EXPECT_EQ(ResultRows(program), shown);

    // The next press searches anew, to the end.
    SetSearchPulseHook(nullptr);
    ASSERT_TRUE(program.Tap(kSearchButtonX, kSearchBarY));
    EXPECT_EQ(ResultRows(program), all);
    EXPECT_FALSE(App().search.Running());
    EXPECT_EQ(Caption(), u"查");
}

}  // namespace
