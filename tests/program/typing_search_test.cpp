// Searching as the user types: the pause on the device clock, the modes that wait for 查, the
// setting that turns it off, the focus left in the box, a newer text replacing a running
// search (and its late batches kept out of the new list), and which searches enter the
// history. Also the texts that are not searched: only spaces, and characters GBK cannot write.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/resource_ids.h"
#include "app/search_bar.h"
#include "config/app_config.h"
#include "program_fixture.h"

namespace {

using namespace qvprogram;
using Rows = std::vector<std::string>;
using Items = std::vector<std::u16string>;

const std::vector<Entry> kWords = {
    {"中国", "zhōng guó\nChina"}, {"国家", "country"}, {"中国人", "Chinese person"},
    {"人民", "people of the 国"}, {"中", "middle"},
};

class TypingTest : public ::testing::Test {
  protected:
    void StartWith(const std::string& settings = "") {
        AddDictionary(program, "dicts/words", kWords, u"词");
        if (!settings.empty())
            WriteSettings(program, settings);
        ASSERT_TRUE(program.Start(WinMain));
        ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
    }
    bool Searched() { return App().hwndResultList && IsWindowVisible(App().hwndResultList); }
    HWND Field() { return GetWindow(App().hwndSearchBox, GW_CHILD); }
    POINT RowPoint(int index) {
        RECT r{};
        program.Send(App().hwndResultList, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&r));
        return POINT{40, kViewTop + (r.top + r.bottom) / 2};
    }
    Program program;
};

TEST_F(TypingTest, APauseOf150MsSearchesAndLeavesTheFocusInTheBox) {
    StartWith();
    ASSERT_TRUE(program.Type(u"中"));
    ASSERT_TRUE(program.Advance(100));
    // Each key starts the pause anew.
    ASSERT_TRUE(program.Type(u"国"));
    ASSERT_TRUE(program.Advance(149));
    EXPECT_FALSE(Searched());
    ASSERT_TRUE(program.Advance(1));
    EXPECT_EQ(ResultRows(program), (Rows{"中国|词", "中国人|词"}));
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_LIST));
    EXPECT_EQ(GetFocus(), Field());
    // Typing goes on into the box, and searches again after the next pause.
    ASSERT_TRUE(program.Type(u"人"));
    ASSERT_TRUE(program.Advance(150));
    EXPECT_EQ(program.Text(App().hwndSearchBox), u"中国人");
    EXPECT_EQ(ResultRows(program), Rows{"中国人|词"});
    // Nothing typed enters the history.
    EXPECT_TRUE(HistoryItems(program).empty());
}

TEST_F(TypingTest, OnlyTitleSearchesRunAsTheUserTypes) {
    struct Case {
        const char* settings;
        bool searches;
    } cases[] = {
        {"[Tobrim]\nSearchType=0\n", true},
        {"[Tobrim]\nSearchType=1\n", true},
        {"[Tobrim]\nSearchType=2\n", false},
        {"[Tobrim]\nSearchType=0\nSearchAll=1\n", false},
        {"[Tobrim]\nSearchType=0\nSearchAsYouType=0\n", false},
        {"[Tobrim]\nSearchType=1\nSearchAsYouType=true\n", true},
        {"[Tobrim]\nSearchType=10\nSearchAll=1\n", true},
        {"[Tobrim]\nSearchType=11\n", true},
        {"[Tobrim]\nSearchType=12\n", false},
        {"[Tobrim]\nSearchType=13\n", false},
        {"[Tobrim]\nSearchType=10\nSearchAsYouType=0\n", false},
    };
    for (const Case& c : cases) {
        Program p;
        AddDictionary(p, "dicts/words", kWords, u"词");
        WriteSettings(p, c.settings);
        ASSERT_TRUE(p.Start(WinMain));
        ASSERT_TRUE(p.Tap(kSearchBoxX, kSearchBarY));
        ASSERT_TRUE(p.Type(u"中"));
        ASSERT_TRUE(p.Advance(1000));
        bool searched = App().hwndResultList && IsWindowVisible(App().hwndResultList);
        EXPECT_EQ(searched, c.searches) << c.settings;
        // 查 searches in every mode.
        ASSERT_TRUE(p.Tap(kSearchButtonX, kSearchBarY));
        EXPECT_TRUE(App().hwndResultList && IsWindowVisible(App().hwndResultList)) << c.settings;
    }
}

TEST_F(TypingTest, ANewerTextReplacesARunningSearchAndItsLateBatchIsDropped) {
    StartWith();
    // The first search's worker stops at its first batch (中国 of 中), which it holds until the
    // end; the newer text's search starts meanwhile.
    program.HoldSends(WM_APP_SEARCH_HITS);
    ASSERT_TRUE(program.Type(u"中"));
    ASSERT_TRUE(program.Advance(150));
    const unsigned first = App().search.SearchId();
    EXPECT_TRUE(App().search.Running());
    ASSERT_TRUE(program.Type(u"国"));
    ASSERT_TRUE(program.Advance(150));
    EXPECT_NE(App().search.SearchId(), first);
    EXPECT_TRUE(App().search.Running());
    ASSERT_TRUE(program.ReleaseThreads());
    // Only the new search's hits, once each.
    EXPECT_EQ(ResultRows(program), (Rows{"中国|词", "中国人|词"}));
    EXPECT_FALSE(App().search.Running());
    EXPECT_EQ(program.Text(App().hwndSearchButton), u"查");
    ASSERT_TRUE(program.Advance(2000));
    EXPECT_EQ(program.Text(App().hwndSearchButton), u"查");
}

TEST_F(TypingTest, HistoryTakesOnlyTextsAskedForOrWhoseHitWasOpened) {
    StartWith();
    // 查 on the text a typed search is searching lets it go on and enters it into the history.
    program.HoldNewThreads(true);
    ASSERT_TRUE(program.Type(u"中"));
    ASSERT_TRUE(program.Advance(150));
    ASSERT_TRUE(App().search.Running());
    const unsigned typed = App().search.SearchId();
    ASSERT_TRUE(program.Tap(kSearchButtonX, kSearchBarY));
    EXPECT_EQ(App().search.SearchId(), typed);
    EXPECT_FALSE(App().search.CancelRequested());
    EXPECT_EQ(HistoryItems(program), Items{u"中"});
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_EQ(ResultRows(program).size(), 3u);

    // A typed search whose hit is opened enters the history, once.
    ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
    ASSERT_TRUE(program.Press(VK_END));
    ASSERT_TRUE(program.Type(u"国人"));
    ASSERT_TRUE(program.Advance(150));
    EXPECT_EQ(HistoryItems(program), Items{u"中"});
    POINT row = RowPoint(0);
    ASSERT_TRUE(program.Tap(row.x, row.y));
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_TEXT));
    EXPECT_EQ(HistoryItems(program), (Items{u"中国人", u"中"}));
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_LIST));
    ASSERT_TRUE(program.Press(VK_DOWN));  // nothing below: the same row
    EXPECT_EQ(HistoryItems(program), (Items{u"中国人", u"中"}));

    // A typed search left alone enters nothing.
    ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
    ASSERT_TRUE(program.Press(VK_BACK));
    ASSERT_TRUE(program.Advance(150));
    EXPECT_EQ(ResultRows(program), (Rows{"中国|词", "中国人|词"}));
    EXPECT_EQ(HistoryItems(program), (Items{u"中国人", u"中"}));
}

TEST_F(TypingTest, SpacesAloneAndCharactersGbkCannotWriteAreNotSearched) {
    StartWith();
    ASSERT_TRUE(Search(program, u"中"));
    const Rows before = ResultRows(program);
    for (const std::u16string& text : {std::u16string(u"   "), std::u16string(u" \u3000\t")}) {
        ASSERT_TRUE(Search(program, text));
        EXPECT_EQ(program.Active(), App().hwndMain);
        EXPECT_EQ(ResultRows(program), before);
        EXPECT_EQ(HistoryItems(program), Items{u"中"});
    }
    // U+1F600 and U+0100 have no GBK form: a message says so, instead of a search for "?".
    for (const std::u16string& text : {std::u16string(u"中\U0001F600"), std::u16string(u"Ā")}) {
        ASSERT_TRUE(Search(program, text));
        HWND box = program.Active();
        ASSERT_NE(box, App().hwndMain);
        EXPECT_EQ(program.Text(box), u"注意");
        ASSERT_TRUE(program.AnswerDialog(IDOK));
        EXPECT_EQ(ResultRows(program), before);
        EXPECT_EQ(HistoryItems(program), Items{u"中"});
    }
    // Typed, they are passed over without a word.
    ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
    ASSERT_TRUE(program.Type(u"Ā"));
    ASSERT_TRUE(program.Advance(150));
    EXPECT_EQ(program.Active(), App().hwndMain);
    EXPECT_EQ(ResultRows(program), before);
}

TEST(TypingSettings, TheKeyIsReadAndKeptButNeverAdded) {
    Program program;
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(PostCommand(program, IDM_TYPE_EXACT));
    EXPECT_EQ(SettingValue(program, "Tobrim", "SearchAsYouType"), "<missing>");
    ASSERT_TRUE(program.Close());

    Program off;
    WriteSettings(off, "[Tobrim]\nSearchAsYouType=0\n");
    ASSERT_TRUE(off.Start(WinMain));
    EXPECT_FALSE(g_appConfig->SearchAsYouType);
    ASSERT_TRUE(PostCommand(off, IDM_TYPE_EXACT));
    EXPECT_EQ(SettingValue(off, "Tobrim", "SearchAsYouType"), "0");
}

}  // namespace
