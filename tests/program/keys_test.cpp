// What a desktop user's hands expect of the main window: Ctrl+Q, Ctrl+L, F6 and Escape from
// every window, Ctrl+A in the search box and the About box elsewhere, Escape in the box, the
// text display's keys, the wheel on each view, and "查词" in the text display's hold menu.
#include <gtest/gtest.h>

#include "app/resource_ids.h"
#include "browse/browse_state.h"
#include "program_fixture.h"
#include "textview/disp_text.h"

namespace {

using namespace qvprogram;
using Items = std::vector<std::u16string>;

// Sixty titles that begin with 词, and an entry of sixty lines.
std::vector<Entry> Words() {
    std::vector<Entry> words = {{"中国", "zhōng guó\nChina"}, {"学习", "to study"}};
    std::string lines;
    for (int i = 1; i <= 60; ++i)
        lines += (i > 1 ? "\n" : "") + std::string("第") + std::to_string(i) + "行 学习";
    words.push_back({"长文", lines});
    for (int i = 10; i < 70; ++i)
        words.push_back({"词" + std::to_string(i), "word " + std::to_string(i)});
    return words;
}

enum class Where { Box, List, Text, Browse, Main };
const char* Name(Where where) {
    switch (where) {
        case Where::Box:
            return "box";
        case Where::List:
            return "list";
        case Where::Text:
            return "text";
        case Where::Browse:
            return "browse";
        case Where::Main:
            return "main window";
    }
    return "?";
}

class KeysTest : public ::testing::Test {
  protected:
    void Start(const std::string& settings = "") {
        AddDictionary(program, "dicts/words", Words(), u"词典");
        if (!settings.empty())
            WriteSettings(program, settings);
        ASSERT_TRUE(program.Start(WinMain));
    }
    HWND Field() { return GetWindow(App().hwndSearchBox, GW_CHILD); }
    std::pair<DWORD, DWORD> Selection() {
        DWORD start = 0, end = 0;
        program.Send(Field(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    // Gives the focus to a window of the program, showing its view first.
    void FocusOn(Where where) {
        HWND target = App().hwndMain;
        switch (where) {
            case Where::Box:
                ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
                return;
            case Where::List:
                ASSERT_TRUE(PostCommand(program, IDM_VIEW_LIST));
                target = App().hwndResultList;
                break;
            case Where::Text:
                ASSERT_TRUE(PostCommand(program, IDM_VIEW_TEXT));
                target = App().hwndText;
                break;
            case Where::Browse:
                if (!App().hwndBrowse || !IsWindowVisible(App().hwndBrowse)) {
                    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
                }
                target = App().hwndBrowse;
                break;
            case Where::Main:
                break;
        }
        SetFocus(target);
        ASSERT_TRUE(program.WaitIdle());
        ASSERT_EQ(GetFocus(), target) << Name(where);
    }
    CDispText& Text() { return *DispText(App().hwndText); }
    int ScrollPos(HWND window) {
        SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(window, SB_VERT, &info);
        return info.nPos;
    }
    // Opens the entry 长文 through a search and its only hit.
    void OpenLongEntry() {
        ASSERT_TRUE(Search(program, u"长文"));
        ASSERT_TRUE(program.Tap(40, kViewTop + 8));
        ASSERT_EQ(Shown().shownTitle, u"长文");
    }
    Program program;
};

TEST_F(KeysTest, CtrlLF6AndEscapePutTheFocusInTheBoxWithItsTextSelected) {
    Start();
    struct Key {
        UINT vk;
        UINT modifier;
        const char* name;
    } keys[] = {{'L', VK_CONTROL, "Ctrl+L"}, {VK_F6, 0, "F6"}, {VK_ESCAPE, 0, "Escape"}};
    for (const Key& key : keys) {
        for (Where where : {Where::List, Where::Text, Where::Browse, Where::Main, Where::Box}) {
            program.Send(App().hwndSearchBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"中国"));
            FocusOn(where);
            if (where == Where::Box && key.vk == VK_ESCAPE)
                continue;  // the box's own Escape: below
            ASSERT_TRUE(program.Press(key.vk, key.modifier));
            EXPECT_EQ(GetFocus(), Field()) << key.name << " in the " << Name(where);
            EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{2}))
                << key.name << " in the " << Name(where);
            EXPECT_EQ(program.Active(), App().hwndMain);
        }
    }
    // With the history list open, Ctrl+L closes it too.
    ASSERT_TRUE(Search(program, u"中国"));
    FocusOn(Where::Box);
    ASSERT_TRUE(program.Press(VK_F4));
    ASSERT_TRUE(program.Send(App().hwndSearchBox, CB_GETDROPPEDSTATE));
    ASSERT_TRUE(program.Press('L', VK_CONTROL));
    EXPECT_FALSE(program.Send(App().hwndSearchBox, CB_GETDROPPEDSTATE));
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{2}));
}

TEST_F(KeysTest, EscapeInTheBoxClosesItsListElseSelectsItsText) {
    Start("[history]\n0 = 学习\n1 = 中国\n");
    FocusOn(Where::Box);
    ASSERT_TRUE(program.Type(u"ab"));
    ASSERT_TRUE(program.Press(VK_DOWN));  // opens the list
    ASSERT_TRUE(program.Send(App().hwndSearchBox, CB_GETDROPPEDSTATE));
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_FALSE(program.Send(App().hwndSearchBox, CB_GETDROPPEDSTATE));
    EXPECT_EQ(program.Text(App().hwndSearchBox), u"ab");
    EXPECT_EQ(Selection(), std::make_pair(DWORD{2}, DWORD{2}));
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{2}));
    EXPECT_EQ(GetFocus(), Field());
    ASSERT_TRUE(program.Type(u"学"));
    EXPECT_EQ(program.Text(App().hwndSearchBox), u"学");
}

TEST_F(KeysTest, CtrlQClosesTheProgramFromEveryWindowSavingTheHistory) {
    for (Where where : {Where::Box, Where::List, Where::Text, Where::Browse, Where::Main}) {
        Program one;
        AddDictionary(one, "dicts/words", Words(), u"词典");
        ASSERT_TRUE(one.Start(WinMain));
        ASSERT_TRUE(Search(one, u"中国"));
        switch (where) {
            case Where::Box:
                ASSERT_TRUE(one.Tap(kSearchBoxX, kSearchBarY));
                break;
            case Where::List:
                SetFocus(App().hwndResultList);
                break;
            case Where::Text:
                ASSERT_TRUE(PostCommand(one, IDM_VIEW_TEXT));
                break;
            case Where::Browse:
                ASSERT_TRUE(PostCommand(one, IDM_VIEW_BROWSE));
                break;
            case Where::Main:
                SetFocus(App().hwndMain);
                break;
        }
        ASSERT_TRUE(one.WaitIdle());
        ASSERT_TRUE(one.Press('Q', VK_CONTROL));
        ASSERT_TRUE(one.WaitFinished()) << Name(where);
        EXPECT_EQ(one.ExitCode(), 0);
        EXPECT_EQ(SettingValue(one, "history", "0"), "中国") << Name(where);
    }
}

TEST_F(KeysTest, CtrlASelectsTheBoxTextAndOpensTheAboutBoxElsewhere) {
    Start();
    ASSERT_TRUE(Search(program, u"中国"));
    FocusOn(Where::Box);
    ASSERT_TRUE(program.Press(VK_END));
    ASSERT_TRUE(program.Press('A', VK_CONTROL));
    EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{2}));
    EXPECT_EQ(program.Active(), App().hwndMain);
    for (Where where : {Where::List, Where::Text, Where::Browse, Where::Main}) {
        FocusOn(where);
        const bool listChecked = ButtonChecked(program, IDM_VIEW_LIST);
        ASSERT_TRUE(program.Press('A', VK_CONTROL));
        HWND about = program.Active();
        ASSERT_NE(about, App().hwndMain) << Name(where);
        EXPECT_EQ(program.Text(about), u"关于");
        // Keys in the dialog are its own: Ctrl+Q does not close the program from there.
        ASSERT_TRUE(program.Press('Q', VK_CONTROL));
        EXPECT_FALSE(program.Finished());
        ASSERT_TRUE(program.AnswerDialog(IDOK));
        EXPECT_EQ(program.Active(), App().hwndMain);
        EXPECT_EQ(ButtonChecked(program, IDM_VIEW_LIST), listChecked);
    }
}

// Up/Down a line (10 pixels), Page Up/Down and Space a page (the view's height less 20), Home
// and End the two ends (20 pixels past the end, as the scroll bar allows); the bar follows.
TEST_F(KeysTest, TheTextDisplaysKeysScrollAndTheBarFollows) {
    Start();
    OpenLongEntry();
    ASSERT_EQ(GetFocus(), App().hwndText);
    CDispText& text = Text();
    const int page = text.ViewHeight() - 20;
    const int end = text.DocHeight() - text.ViewHeight() + 20;
    ASSERT_GT(end, 3 * page);
    struct Step {
        UINT vk;
        UINT modifier;
        int scrollY;
    } steps[] = {
        {VK_DOWN, 0, 10},         {VK_DOWN, 0, 20},  {VK_UP, 0, 10},
        {VK_NEXT, 0, 10 + page},  {VK_PRIOR, 0, 10}, {VK_SPACE, 0, 10 + page},
        {VK_SPACE, VK_SHIFT, 10}, {VK_END, 0, end},  {VK_DOWN, 0, end},
        {VK_HOME, 0, 0},          {VK_UP, 0, 0},     {'X', 0, 0},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(program.Press(step.vk, step.modifier));
        EXPECT_EQ(text.ScrollY(), step.scrollY) << step.vk;
        EXPECT_EQ(ScrollPos(App().hwndText), step.scrollY) << step.vk;
    }
}

// Three rows or lines a notch, under the pointer: the result list, the history drop-down, the
// text display (SB_LINEDOWN steps of 10 pixels) and the browse tree; the bars follow.
TEST_F(KeysTest, TheWheelScrollsEachViewThreeStepsANotch) {
    std::string history = "[Tobrim]\nHistoryNum=40\n[history]\n";
    for (int i = 0; i < 40; ++i)
        history += std::to_string(i) + " = 词" + std::to_string(i) + "\n";
    Start(history);

    ASSERT_TRUE(Search(program, u"词"));
    HWND list = App().hwndResultList;
    ASSERT_EQ(program.Send(list, LVM_GETITEMCOUNT), 60);
    ASSERT_TRUE(program.Wheel(100, 150, -WHEEL_DELTA));
    EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), 3);
    EXPECT_EQ(ScrollPos(list), 3);
    for (int i = 0; i < 4; ++i)  // a fine-grained wheel: four turns of a quarter notch
        ASSERT_TRUE(program.Wheel(100, 150, -WHEEL_DELTA / 4));
    EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), 6);
    ASSERT_TRUE(program.Wheel(100, 150, 2 * WHEEL_DELTA));
    EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), 0);
    EXPECT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/keys_list_top.png"));
    ASSERT_TRUE(program.Wheel(100, 150, -2 * WHEEL_DELTA));
    EXPECT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/keys_list_wheeled.png"));

    // The open history list, over the result list: the list below stays.
    FocusOn(Where::Box);
    ASSERT_TRUE(program.Press(VK_DOWN));
    HWND dropped = FindWindowW(u"QvComboList", nullptr);
    ASSERT_TRUE(dropped && IsWindowVisible(dropped));
    ASSERT_TRUE(program.Wheel(100, 150, -WHEEL_DELTA));
    EXPECT_EQ(ScrollPos(dropped), 3);
    EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), 6);
    ASSERT_TRUE(program.Press(VK_ESCAPE));

    OpenLongEntry();
    ASSERT_TRUE(program.Wheel(100, 150, -WHEEL_DELTA));
    EXPECT_EQ(Text().ScrollY(), 30);
    EXPECT_EQ(ScrollPos(App().hwndText), 30);
    ASSERT_TRUE(program.Wheel(100, 150, -2 * WHEEL_DELTA));
    EXPECT_EQ(Text().ScrollY(), 90);
    EXPECT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/keys_entry_wheeled.png"));
    ASSERT_TRUE(program.Wheel(100, 150, WHEEL_DELTA));
    EXPECT_EQ(Text().ScrollY(), 60);
    // Over the search bar, nothing scrolls.
    ASSERT_TRUE(program.Wheel(kSearchButtonX, kSearchBarY, -WHEEL_DELTA));
    EXPECT_EQ(Text().ScrollY(), 60);

    // The browse tree, with the dictionary picked from the browse pop-up.
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_BROWSE));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_RETURN));
    CDBrow* browse = BrowseState(App().hwndBrowse);
    ASSERT_NE(browse, nullptr);
    ASSERT_NE(browse->dict, nullptr);
    ASSERT_TRUE(program.Wheel(100, 150, -WHEEL_DELTA));
    EXPECT_EQ(browse->topRow, 3);
    EXPECT_EQ(ScrollPos(App().hwndBrowse), 3);
    ASSERT_TRUE(program.Wheel(100, 150, WHEEL_DELTA / 2));
    ASSERT_TRUE(program.Wheel(100, 150, WHEEL_DELTA / 2));
    EXPECT_EQ(browse->topRow, 0);
}

// "查词" looks the selection up as Enter would: the list of its hits with the focus in it, the
// text in the history. Without a selection the item is grey.
TEST_F(KeysTest, LookUpInTheHoldMenuSearchesTheSelectedText) {
    Start();
    OpenLongEntry();
    // The text's first line: "第1行 学习". Drag across 学习, its last two characters.
    CDispText& text = Text();
    const CTextParagraph* line = nullptr;
    for (const auto& paragraph : text.Paragraphs())
        if (paragraph->kind == 0 && paragraph->text == u"第1行 学习")
            line = paragraph.get();
    ASSERT_NE(line, nullptr);
    const int y = kViewTop + line->runs.front()->y + 4;
    // Measured in the entry's font.
    HDC dc = GetDC(App().hwndText);
    HGDIOBJ old = SelectObject(dc, line->style->font);
    SIZE before{}, all{};
    GetTextExtentPoint32W(dc, u"第1行 ", 4, &before);
    GetTextExtentPoint32W(dc, u"第1行 学习", 6, &all);
    SelectObject(dc, old);
    ReleaseDC(App().hwndText, dc);
    ASSERT_TRUE(program.Hold(60, y + 40));  // nothing selected yet: the item is grey
    HMENU menu = text.PopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(GetMenuState(menu, IDM_LOOK_UP, MF_BYCOMMAND) & MF_GRAYED);
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    ASSERT_TRUE(program.Drag(before.cx + 1, y, all.cx + 4, y));
    EXPECT_EQ(text.SelectedSearchText(), u"学习");
    ASSERT_TRUE(program.Hold(60, y + 40));
    EXPECT_FALSE(GetMenuState(menu, IDM_LOOK_UP, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/keys_hold_menu.png"));
    // The third item.
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(program.Text(App().hwndSearchBox), u"学习");
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_LIST));
    EXPECT_EQ(GetFocus(), App().hwndResultList);
    EXPECT_EQ(ResultRows(program), std::vector<std::string>{"学习|词典"});
    EXPECT_EQ(HistoryItems(program), (Items{u"学习", u"长文"}));
}

}  // namespace
