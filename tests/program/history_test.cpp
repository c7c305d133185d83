// The search history: loaded from the section "history" of Tobrim.ini at start-up, newest first
// and at most HistoryNum items, changed by each search, written back at shutdown.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace {

using namespace qvprogram;
using Items = std::vector<std::u16string>;

// A settings file with the given Tobrim lines and history values (keys 0, 1, ...).
std::string Settings(const std::string& tobrim, const std::vector<std::string>& history) {
    std::string text = "[Tobrim]\n" + tobrim + "[history]\n";
    for (size_t i = 0; i < history.size(); ++i)
        text += std::to_string(i) + " = " + history[i] + "\n";
    return text;
}

TEST(History, LoadingStopsAtNoneAnEmptyValueOrHistoryNum) {
    struct Case {
        std::string settings;
        Items items;
    } cases[] = {
        {Settings("", {"a", "b", "c"}), {u"a", u"b", u"c"}},
        {Settings("", {"a", "NONE", "c"}), {u"a"}},
        {Settings("", {"a", "", "c"}), {u"a"}},
        {Settings("", {"NONE"}), {}},
        {Settings("HistoryNum=2\n", {"a", "b", "c"}), {u"a", u"b"}},
        {Settings("HistoryNum=0\n", {"a", "b"}), {}},
        {Settings("HistoryNum=-4\n", {"a", "b"}), {}},
        {"[Tobrim]\nSearchType=0\n", {}},
        {Settings("", {"中文", "none"}), {u"中文", u"none"}},
    };
    for (const Case& c : cases) {
        Program program;
        WriteSettings(program, c.settings);
        ASSERT_TRUE(program.Start(WinMain));
        EXPECT_EQ(HistoryItems(program), c.items) << c.settings;
    }
}

TEST(History, ASearchMovesItsTextToTheTopAndTheOldestDropsOut) {
    std::vector<std::string> fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen.push_back("w" + std::to_string(i));
    Program program;
    WriteSettings(program, Settings("", fifteen));
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_EQ(HistoryItems(program).size(), 15u);
    ASSERT_TRUE(Search(program, u"new"));
    Items items = HistoryItems(program);
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items.front(), u"new");
    EXPECT_EQ(items.back(), u"w13");
    // A text already listed moves up; the list does not grow.
    ASSERT_TRUE(Search(program, u"w5"));
    items = HistoryItems(program);
    EXPECT_EQ(items.size(), 15u);
    EXPECT_EQ(items[0], u"w5");
    EXPECT_EQ(items[1], u"new");
    EXPECT_EQ(std::count(items.begin(), items.end(), u"w5"), 1);
    // Letter case counts: another item.
    ASSERT_TRUE(Search(program, u"W5"));
    items = HistoryItems(program);
    EXPECT_EQ(items[0], u"W5");
    EXPECT_EQ(items[1], u"w5");
}

TEST(History, HistoryNumZeroOrNegativeKeepsOnlyTheLastSearch) {
    for (const char* num : {"0", "-3"}) {
        Program program;
        WriteSettings(program, Settings(std::string("HistoryNum=") + num + "\n", {"old", "older"}));
        ASSERT_TRUE(program.Start(WinMain));
        ASSERT_TRUE(Search(program, u"x"));
        EXPECT_EQ(HistoryItems(program), Items{u"x"}) << num;
        ASSERT_TRUE(Search(program, u"y"));
        EXPECT_EQ(HistoryItems(program), Items{u"y"}) << num;
        ASSERT_TRUE(program.Close());
        EXPECT_EQ(SettingValue(program, "history", "0"), "y") << num;
        EXPECT_EQ(SettingValue(program, "history", "1"), "older") << num;
    }
}

TEST(History, ShutdownWritesTheListAndKeepsHigherKeys) {
    Program program;
    WriteSettings(program, Settings("HistoryNum=3\n", {"a", "b", "c", "d", "e"}));
    ASSERT_TRUE(program.Start(WinMain));
    EXPECT_EQ(HistoryItems(program), (Items{u"a", u"b", u"c"}));
    ASSERT_TRUE(Search(program, u"中国"));
    ASSERT_TRUE(program.Close());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"0", "中国"}, {"1", "a"}, {"2", "b"}, {"3", "d"}, {"4", "e"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(SettingValue(program, "history", key), value) << key;
    // The settings beside the history survive the rewrite.
    EXPECT_EQ(SettingValue(program, "Tobrim", "HistoryNum"), "3");
    // The next start reads them back (the hidden keys stay hidden while HistoryNum is 3).
    Program again;
    WriteSettings(again, ReadSettings(program));
    ASSERT_TRUE(again.Start(WinMain));
    EXPECT_EQ(HistoryItems(again), (Items{u"中国", u"a", u"b"}));
}

// 24,000 items load and save whole (one pass each way: this took half a minute to start).
TEST(History, ALongHistoryLoadsAndSavesWhole) {
    std::vector<std::string> history;
    for (int i = 0; i < 24000; ++i)
        history.push_back("词" + std::to_string(i));
    Program program;
    WriteSettings(program, Settings("HistoryNum=30000\n", history));
    ASSERT_TRUE(program.Start(WinMain));
    Items items = HistoryItems(program);
    ASSERT_EQ(items.size(), history.size());
    EXPECT_EQ(items.front(), u"词0");
    EXPECT_EQ(items.back(), u"词23999");
    ASSERT_TRUE(Search(program, u"中国"));
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(SettingValue(program, "history", "0"), "中国");
    EXPECT_EQ(SettingValue(program, "history", "1"), "词0");
    EXPECT_EQ(SettingValue(program, "history", "23999"), "词23998");
    EXPECT_EQ(SettingValue(program, "history", "24000"), "词23999");
}

TEST(History, LongItemsFromAHandEditedFileAreKeptWhole) {
    const std::string longest(511, 'z');
    Program program;
    WriteSettings(program, Settings("", {longest, "short"}));
    ASSERT_TRUE(program.Start(WinMain));
    Items items = HistoryItems(program);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], Utf16(longest));
    // Searching a listed text compares the whole of each item.
    ASSERT_TRUE(Search(program, u"short"));
    items = HistoryItems(program);
    EXPECT_EQ(items, (Items{u"short", Utf16(longest)}));
}

}  // namespace
