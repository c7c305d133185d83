// Start-up and the main window: the windows and their places, the view on show, the check marks
// from the settings, the dispatch tables, the accelerators and the About box, shutdown.
#include <gtest/gtest.h>

#include "app/resource_ids.h"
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
    // Only the text view's button is checked, and the settings' defaults check "正常".
    EXPECT_FALSE(ButtonChecked(program, IDM_VIEW_LIST));
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_TEXT));
    EXPECT_FALSE(ButtonChecked(program, IDM_VIEW_BROWSE));
    EXPECT_TRUE(OptionChecked(program, IDM_TYPE_BEGINS));
    EXPECT_FALSE(OptionChecked(program, IDM_FULL_TEXT));
}

TEST(Startup, CheckMarksFollowTheSettings) {
    struct Case {
        const char* settings;
        bool begins, exact, contains, fullText;
    } cases[] = {
        {"[Tobrim]\nSearchType=1\nSearchAll=1\n", false, true, false, true},
        {"[Tobrim]\nSearchType=2\n", false, false, true, false},
        {"[Tobrim]\nSearchType=5\n", false, false, false, false},
        {"[Tobrim]\nSearchType=-1\nSearchAll=0\n", false, false, false, false},
    };
    for (const Case& c : cases) {
        Program program;
        WriteSettings(program, c.settings);
        ASSERT_TRUE(program.Start(WinMain));
        EXPECT_EQ(OptionChecked(program, IDM_TYPE_BEGINS), c.begins) << c.settings;
        EXPECT_EQ(OptionChecked(program, IDM_TYPE_EXACT), c.exact) << c.settings;
        EXPECT_EQ(OptionChecked(program, IDM_TYPE_CONTAINS), c.contains) << c.settings;
        EXPECT_EQ(OptionChecked(program, IDM_FULL_TEXT), c.fullText) << c.settings;
    }
}

}  // namespace
