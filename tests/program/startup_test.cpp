// Start-up and the main window: the windows and their places, the view on show, the check marks
// from the settings, the dispatch tables, the accelerators and the About box, shutdown.
#include <gtest/gtest.h>

#include "app/resource_ids.h"
#include "app/views.h"
#include "program_fixture.h"

namespace {

using namespace qvprogram;

HWND MainWindow(const Program& program) {
    return program.Find(u"Tobrim", u"Quelvar");
}

TEST(Startup, MainWindowSearchBarAndTextViewInPlace) {
    Program program;
    ASSERT_TRUE(program.Start(WinMain));
    HWND main = MainWindow(program);
    ASSERT_NE(main, nullptr);
    AppState& app = App();
    EXPECT_EQ(app.hwndMain, main);
    RECT r{};
    GetWindowRect(main, &r);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.bottom, 294);  // shrunk above the menu bar
    EXPECT_EQ(app.clientArea.bottom, 268);
    EXPECT_EQ(app.clientArea.right, 240);
    GetWindowRect(app.hwndSearchButton, &r);
    EXPECT_EQ(r.left, 210);
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ(program.Text(app.hwndSearchButton), u"查");
    GetWindowRect(app.hwndText, &r);
    EXPECT_EQ(r.top, 46);
    EXPECT_EQ(r.bottom, 294);
    EXPECT_TRUE(IsWindowVisible(app.hwndText));
    EXPECT_EQ(app.hwndResultList, nullptr);
    EXPECT_EQ(app.hwndBrowse, nullptr);
    // Only the text view's button is checked, and a fresh install checks "自动".
    EXPECT_FALSE(ButtonChecked(program, IDM_VIEW_LIST));
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_TEXT));
    EXPECT_FALSE(ButtonChecked(program, IDM_VIEW_BROWSE));
    EXPECT_TRUE(OptionChecked(program, IDM_TYPE_AUTO));
    EXPECT_FALSE(OptionChecked(program, IDM_TYPE_BEGINS));
    EXPECT_FALSE(OptionChecked(program, IDM_FULL_TEXT));
}

// The 选项 menu holds the modes in their order, then 全文检索, then 关于.
TEST(Startup, OptionsMenuOrder) {
    Program program;
    ASSERT_TRUE(program.Start(WinMain));
    HMENU options = OptionsMenu();
    const UINT expected[] = {IDM_TYPE_AUTO,     IDM_TYPE_BEGINS, IDM_TYPE_EXACT,
                             IDM_TYPE_CONTAINS, IDM_TYPE_PINYIN, IDM_TYPE_ENGLISH,
                             IDM_TYPE_SENTENCE, IDM_FULL_TEXT,   IDM_ABOUT};
    ASSERT_EQ(GetMenuItemCount(options), static_cast<int>(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(GetMenuItemID(options, static_cast<int>(i)), expected[i]) << i;
}

// A fresh install starts in 自动, and so does every start after it until the user picks a
// mode: closing writes the history alone (no [Tobrim] section), which is still a fresh
// install's file. A mode chosen once is kept from then on.
TEST(Startup, TheModeSurvivesACloseAndAStart) {
    Program first;
    ASSERT_TRUE(first.Start(WinMain));
    EXPECT_TRUE(OptionChecked(first, IDM_TYPE_AUTO));
    ASSERT_TRUE(Search(first, u"中国"));
    ASSERT_TRUE(first.Close());
    ASSERT_EQ(SettingValue(first, "history", "0"), "中国");
    ASSERT_EQ(SettingValue(first, "Tobrim", "SearchType"), "<missing>");

    auto startAgain = [&](UINT expected) {
        Program again;
        again.SetProgramPath(first.Path("program"));
        ASSERT_TRUE(again.Start(WinMain));
        EXPECT_TRUE(OptionChecked(again, expected)) << expected;
        EXPECT_EQ(HistoryItems(again), std::vector<std::u16string>{u"中国"});
        if (expected == IDM_TYPE_AUTO) {
            ASSERT_TRUE(PostCommand(again, IDM_TYPE_PINYIN));
        }
        ASSERT_TRUE(again.Close());
    };
    startAgain(IDM_TYPE_AUTO);
    startAgain(IDM_TYPE_PINYIN);
}

TEST(Startup, CheckMarksFollowTheSettings) {
    const UINT kTypes[] = {IDM_TYPE_AUTO,   IDM_TYPE_BEGINS,  IDM_TYPE_EXACT,   IDM_TYPE_CONTAINS,
                           IDM_TYPE_PINYIN, IDM_TYPE_ENGLISH, IDM_TYPE_SENTENCE};
    struct Case {
        const char* settings;
        UINT checked;  // the one mode item checked, or 0 for none
        bool fullText;
    } cases[] = {
        {"[Tobrim]\nSearchType=1\nSearchAll=1\n", IDM_TYPE_EXACT, true},
        {"[Tobrim]\nSearchType=2\n", IDM_TYPE_CONTAINS, false},
        {"[Tobrim]\nSearchType=10\n", IDM_TYPE_AUTO, false},
        {"[Tobrim]\nSearchType=11\n", IDM_TYPE_PINYIN, false},
        {"[Tobrim]\nSearchType=12\nSearchAll=1\n", IDM_TYPE_ENGLISH, true},
        {"[Tobrim]\nSearchType=13\n", IDM_TYPE_SENTENCE, false},
        // A settings file without the settings' section (the history's alone) is a fresh
        // install's, in 自动; a section without the key still means 正常.
        {"[History]\nHistory0=abc\n", IDM_TYPE_AUTO, false},
        {"[Tobrim]\nFontSize=14\n", IDM_TYPE_BEGINS, false},
        {"[Tobrim]\nSearchType=3\n", 0, false},
        {"[Tobrim]\nSearchType=5\n", 0, false},
        {"[Tobrim]\nSearchType=9\n", 0, false},
        {"[Tobrim]\nSearchType=14\n", 0, false},
        {"[Tobrim]\nSearchType=-1\nSearchAll=0\n", 0, false},
    };
    for (const Case& c : cases) {
        Program program;
        WriteSettings(program, c.settings);
        ASSERT_TRUE(program.Start(WinMain));
        for (UINT type : kTypes)
            EXPECT_EQ(OptionChecked(program, type), type == c.checked) << c.settings << type;
        EXPECT_EQ(OptionChecked(program, IDM_FULL_TEXT), c.fullText) << c.settings;
    }
}

}  // namespace
