// The rows of a new search take the place of the older search's without a blank list between
// them: the old rows stay on show until the new search's first batch that fills a screen, its
// end, or 20 ms after its start with some new hits come (a search that finds nothing keeps
// them to its end, then says so); 自动 on letters shows the pinyin rows that come before its
// English ones while its English scan still runs, and a newer text drops the English rows of
// the older one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/search_bar.h"
#include "program_fixture.h"
#include "results/result_list.h"
#include "searchbar/search_controller.h"
#include "ui/dict_commands.h"

namespace {

using namespace qvprogram;
using Rows = std::vector<std::string>;

// Whether the first row of the list (screen y 47..58, the title column) holds any ink.
bool FirstRowInked(const Program& program) {
    const qv::Surface screen = program.Screen();
    for (int y = kViewTop + 1; y < kViewTop + 13; ++y)
        for (int x = 2; x < 178; ++x)
            if (screen.At(x, y) != 0x00FFFFFFu)
                return true;
    return false;
}

// The rows in view: those that fit wholly, and the one the list's bottom edge cuts.
size_t Screenful(const Program& program) {
    return static_cast<size_t>(program.Send(App().hwndResultList, LVM_GETCOUNTPERPAGE)) + 1;
}

// The search worker's pulses, numbered from 1: at `waitAt` it waits past the deadline of its
// first batch (in real time), from `holdFrom` on each one stops it until the test releases it.
std::atomic<int> g_pulses{0};
std::atomic<int> g_waitAt{0};
std::atomic<int> g_holdFrom{0};
void OnPulse() {
    const int pulse = g_pulses.fetch_add(1) + 1;
    if (pulse == g_waitAt.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(kBatchWaitMs + 5));
    if (g_holdFrom.load() != 0 && pulse >= g_holdFrom.load())
        qv::testkit::HoldCallingThread();
}
void HookPulses(int waitAt, int holdFrom) {
    g_pulses = 0;
    g_waitAt = waitAt;
    g_holdFrom = holdFrom;
    SetSearchPulseHook(OnPulse);
}

class RowReplacementTest : public ::testing::Test {
  protected:
    void TearDown() override { SetSearchPulseHook(nullptr); }
    Program program;
};

TEST_F(RowReplacementTest, TheOldRowsStayUntilTheNewSearchsFirstScreenful) {
    std::vector<Entry> words = {{"国家", "country"}};
    for (int i = 0; i < 40; ++i)
        words.push_back({"中" + std::to_string(i), "text"});
    AddDictionary(program, "dicts/words", words, u"词");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"国"));
    ASSERT_EQ(ResultRows(program), Rows{"国家|词"});
    ASSERT_TRUE(FirstRowInked(program));

    // The worker stops as it hands over its first batch, which fills a screen: until the
    // main window has it, the list and the screen show the rows before.
    program.HoldSends(WM_APP_SEARCH_HITS);
    ASSERT_TRUE(Search(program, u"中"));
    ASSERT_TRUE(App().search.Running());
    EXPECT_EQ(ResultRows(program), Rows{"国家|词"});
    EXPECT_TRUE(FirstRowInked(program));
    // The wait for the first batch ends with nothing come: the rows stay.
    ASSERT_TRUE(program.Advance(kKeepRowsMs));
    EXPECT_EQ(ResultRows(program), Rows{"国家|词"});
    EXPECT_TRUE(FirstRowInked(program));
    ASSERT_TRUE(program.ReleaseThreads());
    const Rows rows = ResultRows(program);
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows.front(), "中0|词");
    EXPECT_TRUE(FirstRowInked(program));
    EXPECT_TRUE(App().resultList->EmptyText().empty());
}

TEST_F(RowReplacementTest, FewerHitsThanAScreenReplaceTheRows20MsAfterTheStart) {
    // A contains search walks every record; three hits lie before its first pulse (after 256
    // records) and a hundred after its second.
    std::vector<Entry> words;
    for (int i = 0; i < 700; ++i) {
        const std::string n = std::to_string(i);
        if (i == 10 || i == 20 || i == 30)
            words.push_back({"甲中" + n, "x"});
        else if (i >= 600)
            words.push_back({"乙中" + n, "x"});
        else
            words.push_back({"丙" + n, "x"});
    }
    AddDictionary(program, "dicts/words", words, u"词");
    WriteSettings(program, "[Tobrim]\nSearchType=2\n");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"丙5"));
    const Rows before = ResultRows(program);
    ASSERT_GT(before.size(), 1u);

    // The worker's first pulse comes after its batch's deadline, so it hands over the three
    // hits it has; it stops at its second pulse.
    HookPulses(1, 2);
    ASSERT_TRUE(Search(program, u"中"));
    ASSERT_EQ(g_pulses.load(), 2) << "the worker did not reach its second pulse";
    ASSERT_LT(3u, Screenful(program));
    EXPECT_EQ(ResultRows(program), before);  // three hits fill no screen
    ASSERT_TRUE(program.Advance(kKeepRowsMs - 1));
    EXPECT_EQ(ResultRows(program), before);
    ASSERT_TRUE(program.Advance(1));
    EXPECT_EQ(ResultRows(program), (Rows{"甲中10|词", "甲中20|词", "甲中30|词"}));
    SetSearchPulseHook(nullptr);
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_EQ(ResultRows(program).size(), 103u);
}

TEST_F(RowReplacementTest, ASearchThatFindsNothingKeepsTheOldRowsUntilItsEndThenSaysSo) {
    AddDictionary(program, "dicts/words", {{"中国", "China"}, {"国家", "country"}}, u"词");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"中"));
    ASSERT_EQ(ResultRows(program), Rows{"中国|词"});
    program.HoldNewThreads(true);
    ASSERT_TRUE(Search(program, u"没有"));
    ASSERT_TRUE(program.Advance(100));
    EXPECT_EQ(ResultRows(program), Rows{"中国|词"});
    EXPECT_TRUE(FirstRowInked(program));
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_TRUE(ResultRows(program).empty());
    EXPECT_EQ(App().resultList->EmptyText(), u"没有找到“没有”。");
    // A search stopped before it found anything empties the list at its end and says nothing
    // of what it did not find.
    ASSERT_TRUE(Search(program, u"中"));
    program.HoldNewThreads(true);
    ASSERT_TRUE(Search(program, u"国"));
    ASSERT_TRUE(program.Tap(kSearchButtonX, kSearchBarY));  // the second press: stop
    ASSERT_TRUE(App().search.CancelRequested());
    EXPECT_EQ(ResultRows(program), Rows{"中国|词"});
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_FALSE(App().search.Running());
    EXPECT_TRUE(ResultRows(program).empty());
    EXPECT_TRUE(App().resultList->EmptyText().empty());
}

TEST_F(RowReplacementTest, TheKeptRowsKeepTheirLookUntilTheNewRowsBringTheirs) {
    AddDictionary(program, "dicts/a", {{"中国", "China"}}, u"甲");
    AddDictionary(program, "dicts/b", {{"中文", "Chinese"}}, u"乙");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"中"));
    ASSERT_EQ(ResultRows(program).size(), 2u);
    EXPECT_TRUE(App().resultList->Look().dictName);  // two dictionaries: their names show
    // One dictionary less: the next search's rows go without names, the old ones keep theirs.
    ASSERT_TRUE(PostCommand(program, DictMenuCommand(1)));
    program.HoldNewThreads(true);
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program).size(), 2u);
    EXPECT_TRUE(App().resultList->Look().dictName);
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_EQ(ResultRows(program), Rows{"中国|甲"});
    EXPECT_FALSE(App().resultList->Look().dictName);
}

// 自动 on letters: the pinyin hits of "ma" whose pinyin is the whole query (马, 吗, 妈), the
// English one (母亲), then those whose pinyin goes on (妈妈, 猫).
const std::vector<Entry> kMa = {
    {"妈妈", "mā ma\nmum"},
    {"马", "mǎ\nhorse"},
    {"母亲", "mǔ qīn\nmother; ma"},
    {"吗", "ma\n(question particle)"},
    {"猫", "māo\ncat"},
    {"妈", "mā\nmother"},
};

TEST_F(RowReplacementTest, AutoOnLettersShowsThePinyinRowsWhileTheEnglishScanRuns) {
    AddDictionary(program, "dicts/words", kMa, u"词");
    ASSERT_TRUE(program.Start(WinMain));
    const Rows pinyin = {"马|词", "吗|词", "妈|词"};
    // Every pulse of the worker stops it; the test lets it go on one pulse at a time.
    HookPulses(0, 1);
    ASSERT_TRUE(Search(program, u"ma"));
    bool pinyinAlone = false;
    for (int step = 0; step < 50 && App().search.Running(); ++step) {
        const Rows rows = ResultRows(program);
        EXPECT_TRUE(rows.empty() || rows == pinyin) << step;  // never an English row early
        pinyinAlone = pinyinAlone || rows == pinyin;
        ASSERT_TRUE(program.ReleaseThreads());
    }
    EXPECT_TRUE(pinyinAlone) << "the pinyin rows waited for the English scan";
    ASSERT_FALSE(App().search.Running());
    const Rows all = {"马|词", "吗|词", "妈|词", "母亲|词", "妈妈|词", "猫|词"};
    EXPECT_EQ(ResultRows(program), all);

    // The same text typed, and a newer one typed while its English scan runs: the newer's
    // rows replace the pinyin rows, and the older's English rows never come.
    ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
    ASSERT_TRUE(program.Press(VK_END));
    HookPulses(0, 1);
    ASSERT_TRUE(program.Press(VK_BACK));
    ASSERT_TRUE(program.Type(u"a"));
    for (int step = 0; step < 50 && ResultRows(program) != pinyin; ++step)
        ASSERT_TRUE(program.ReleaseThreads());
    ASSERT_EQ(ResultRows(program), pinyin);
    ASSERT_TRUE(App().search.Running());
    ASSERT_TRUE(program.Type(u"o"));
    for (int step = 0; step < 50 && App().search.Running(); ++step) {
        EXPECT_NE(ResultRows(program), all) << step;
        ASSERT_TRUE(program.ReleaseThreads());
    }
    SetSearchPulseHook(nullptr);
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_EQ(ResultRows(program), Rows{"猫|词"});
}

}  // namespace
