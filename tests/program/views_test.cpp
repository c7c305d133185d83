// Views and menus: switching views with the menu bar's buttons and their checked states, the
// browse pop-up, the Options menu's check marks saved at once, the command table's unknown
// commands, and the About box (the accelerators: keys_test.cpp).
#include <gtest/gtest.h>

#include "app/resource_ids.h"
#include "app/views.h"
#include "dict/catalog.h"
#include "program_fixture.h"
#include "ui/dict_commands.h"

namespace {

using namespace qvprogram;

// Runs the whole program on three small dictionaries and drives it with posted commands, key
// presses and taps. The outcome is read from the windows, the menus, the shared App() state and
// the settings. The dictionaries must be added before Start, and each test of the fixture begins
// in the text view with 甲典 and 丙典 selected. The case with many dictionaries needs a catalogue of
// its own, so it builds its program without the fixture.
class ViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AddDictionary(program, "dicts/a", {{"甲", "first"}}, u"甲典");
        // The one dictionary that starts unselected; tests rely on dicts[1] being off until it is
        // switched on.
        AddDictionary(program, "dicts/b", {{"乙", "second"}}, u"乙典", false, false);
        AddDictionary(program, "dicts/c", {{"丙", "third"}}, u"丙典");
        // A fatal failure here makes gtest skip the test body, so no test goes on to use a program
        // that did not start.
        ASSERT_TRUE(program.Start(WinMain));
    }

    // The checked view buttons, as "list text browse" flags.
    std::string Checked() {
        std::string flags;
        // The order of this list fixes the order of the digits: "010" means the text view's button
        // alone is checked.
        for (UINT command : {IDM_VIEW_LIST, IDM_VIEW_TEXT, IDM_VIEW_BROWSE})
            flags += ButtonChecked(program, command) ? '1' : '0';
        return flags;
    }

    // The layer's open pop-up menu, or none.
    HWND OpenPopup() {
        // A null title matches any title, so the class name alone decides. A window that exists
        // but is hidden counts as no pop-up.
        HWND popup = FindWindowW(u"MenuPopup", nullptr);
        return popup && IsWindowVisible(popup) ? popup : nullptr;
    }

    std::vector<std::u16string> BrowseMenuItems() {
        std::vector<std::u16string> items;
        // Reads the menu object rather than the pop-up window, so the items can be checked whether
        // or not the pop-up is still open.
        HMENU menu = App().browseMenu;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // Room for 63 characters and the terminator; a longer title would come back cut.
            WCHAR text[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            items.push_back(text);
        }
        return items;
    }

    Program program;
};

TEST_F(ViewsTest, ButtonsSwitchViewsAndKeepExactlyOneChecked) {
    EXPECT_EQ(Checked(), "010");
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_LIST));
    // Before any search: an empty result list, created now.
    ASSERT_NE(App().hwndResultList, nullptr);
    EXPECT_TRUE(IsWindowVisible(App().hwndResultList));
    EXPECT_EQ(program.Send(App().hwndResultList, LVM_GETITEMCOUNT), 0);
    EXPECT_FALSE(IsWindowVisible(App().hwndText));
    EXPECT_EQ(Checked(), "100");
    EXPECT_EQ(GetFocus(), App().hwndResultList);
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
    EXPECT_EQ(Checked(), "001");
    ASSERT_NE(App().hwndBrowse, nullptr);
    EXPECT_TRUE(IsWindowVisible(App().hwndBrowse));
    EXPECT_FALSE(IsWindowVisible(App().hwndResultList));
    EXPECT_EQ(GetFocus(), App().hwndBrowse);
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_TEXT));
    EXPECT_EQ(Checked(), "010");
    EXPECT_TRUE(IsWindowVisible(App().hwndText));
    EXPECT_FALSE(IsWindowVisible(App().hwndBrowse));
    // Every view covers the same area below the search bar.
    for (HWND view : {App().hwndResultList, App().hwndText, App().hwndBrowse}) {
        // Two of the three views are hidden by now, but a hidden window keeps its rectangle. The
        // list and the browse view exist only because the commands above have shown each once.
        RECT r{};
        GetWindowRect(view, &r);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, kViewTop);
        EXPECT_EQ(r.right, 240);
        EXPECT_EQ(r.bottom, kViewBottom);
    }
}

TEST_F(ViewsTest, BrowseButtonOpensThePopupOnlyWhileTheBrowseViewIsOnShow) {
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
    EXPECT_EQ(OpenPopup(), nullptr);
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
    HWND popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    RECT r{};
    GetWindowRect(popup, &r);
    // Asked for at (100, 300); kept on the screen, so it opens higher.
    EXPECT_EQ(r.left, 100);
    // 320 is the bottom of the screen.
    EXPECT_LE(r.bottom, 320);
    EXPECT_LT(r.top, 300);
    // The selected dictionaries in catalogue order.
    EXPECT_EQ(BrowseMenuItems(), (std::vector<std::u16string>{u"甲典", u"丙典"}));
    // Escape takes the pop-up away, so that the next commands start from the plain browse view.
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_EQ(OpenPopup(), nullptr);
    // Once another view has been shown, the browse button is a switch again: the first press only
    // brings the view back.
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_TEXT));
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(Checked(), "001");
}

TEST_F(ViewsTest, BrowsePopupFollowsTheDictionariesOpenNow) {
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
    // The first press shows the view, the second opens the pop-up that gives the list before any
    // change.
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
    EXPECT_EQ(BrowseMenuItems(), (std::vector<std::u16string>{u"甲典", u"丙典"}));
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    // Select 乙典 and deselect 甲典 in the Dictionary menu: the next pop-up lists them so.
    ASSERT_TRUE(PostCommand(program, kDictMenuCommandFirst + 1));
    ASSERT_TRUE(PostCommand(program, kDictMenuCommandFirst + 0));
    EXPECT_TRUE(App().catalog->dicts[1]->selected);
    EXPECT_FALSE(App().catalog->dicts[0]->selected);
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
    ASSERT_NE(OpenPopup(), nullptr);
    // 乙典 comes first although it was selected last: the order is the catalogue's, not that of
    // selection.
    EXPECT_EQ(BrowseMenuItems(), (std::vector<std::u16string>{u"乙典", u"丙典"}));
    ASSERT_TRUE(program.Press(VK_ESCAPE));
}

TEST_F(ViewsTest, OptionsMenuChecksAndSavesAtOnce) {
    ASSERT_TRUE(PostCommand(program, IDM_TYPE_EXACT));
    EXPECT_FALSE(OptionChecked(program, IDM_TYPE_BEGINS));
    EXPECT_TRUE(OptionChecked(program, IDM_TYPE_EXACT));
    EXPECT_FALSE(OptionChecked(program, IDM_TYPE_CONTAINS));
    EXPECT_FALSE(OptionChecked(program, IDM_FULL_TEXT));
    // Read while the program is still running, so the value cannot come from a save at exit.
    EXPECT_EQ(SettingValue(program, "Tobrim", "SearchType"), "1");
    EXPECT_EQ(SettingValue(program, "Tobrim", "SearchAll"), "0");
    ASSERT_TRUE(PostCommand(program, IDM_FULL_TEXT));
    EXPECT_TRUE(OptionChecked(program, IDM_FULL_TEXT));
    EXPECT_EQ(SettingValue(program, "Tobrim", "SearchAll"), "1");
    // The same command a second time turns full text off again and leaves the search type at
    // exact.
    ASSERT_TRUE(PostCommand(program, IDM_FULL_TEXT));
    EXPECT_FALSE(OptionChecked(program, IDM_FULL_TEXT));
    EXPECT_EQ(SettingValue(program, "Tobrim", "SearchAll"), "0");
    EXPECT_TRUE(OptionChecked(program, IDM_TYPE_EXACT));
}

// From the 20th dictionary on, the Dictionary menu's items switch their own dictionary (their
// commands used to run into the "请选择辞典" item's 40119 and beyond).
TEST(ManyDictionaries, EveryOneCanBeSwitchedInTheDictionaryMenu) {
    Program program;
    for (int i = 0; i < 22; ++i) {
        char folder[16];
        snprintf(folder, sizeof folder, "dicts/d%02d", i);
        AddDictionary(program, folder, {{"词", "text"}}, u"D" + Utf16(std::to_string(i)));
    }
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_EQ(App().catalog->dicts.size(), 22u);
    // The last four of 22 dictionaries, on both sides of the 20th, which has position 19.
    for (int position : {18, 19, 20, 21}) {
        const UINT command = DictMenuCommand(App().catalog->dicts[position]->id);
        EXPECT_NE(command, IDM_CHOOSE_DICT);
        ASSERT_TRUE(PostCommand(program, command));
        // The switches add up from round to round. After position 19, dictionaries 0 to 17 are
        // selected, 18 and 19 are not, and 20 and 21 still are, so a command that reached the
        // wrong dictionary shows up at once.
        for (int other = 0; other < 22; ++other)
            EXPECT_EQ(App().catalog->dicts[other]->selected, other < 18 || other > position)
                << position << " " << other;
        // GetMenuState gives all bits set for a command the menu lacks, so this also fails when
        // the item is missing.
        EXPECT_EQ(GetMenuState(DictionaryMenu(), command, MF_BYCOMMAND) & MF_CHECKED, 0u);
    }
    // The menu's own item still does nothing.
    ASSERT_TRUE(PostCommand(program, IDM_CHOOSE_DICT));
    EXPECT_TRUE(App().catalog->dicts[17]->selected);
}

TEST_F(ViewsTest, UnknownCommandsDoNothing) {
    // The whole text is kept and compared at the end, so a change to any setting is noticed.
    const std::string settings = ReadSettings(program);
    for (UINT command : {IDM_CHOOSE_DICT, IDM_OPTIONS_MENU, IDM_DICT_MENU, 40118u, 40119u, 12345u,
                         40006u, 40007u, 50000u}) {
        ASSERT_TRUE(PostCommand(program, command)) << command;
        EXPECT_EQ(Checked(), "010") << command;
        // The main window still being active shows that no command opened a dialog.
        EXPECT_EQ(program.Active(), App().hwndMain) << command;
    }
    EXPECT_EQ(ReadSettings(program), settings);
    EXPECT_TRUE(App().catalog->dicts[0]->selected);
    EXPECT_FALSE(App().catalog->dicts[1]->selected);
}

TEST_F(ViewsTest, AboutBoxFillsTheScreenAndClosesWithTheStripOk) {
    ASSERT_TRUE(PostCommand(program, IDM_ABOUT));
    HWND about = program.Active();
    ASSERT_NE(about, App().hwndMain);
    RECT r{};
    GetWindowRect(about, &r);
    // The box starts below the 26-pixel taskbar strip, which therefore stays free for the tap at y
    // 12.
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/program_about.png"));
    // The taskbar strip's OK button, at its right end.
    ASSERT_TRUE(program.Tap(225, 12));
    EXPECT_EQ(program.Active(), App().hwndMain);
    EXPECT_EQ(Checked(), "010");
}

TEST_F(ViewsTest, ClosingTheDesktopWindowSavesTheHistory) {
    ASSERT_TRUE(Search(program, u"丙"));
    // The exit code and the history are looked at only after the program has closed.
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(SettingValue(program, "history", "0"), "丙");
}

}  // namespace
