// Taps on the browse window and the commands of its pop-up menu: which taps open an entry in
// the text view, which only move the selection, and which dictionary each command picks.
#include <gtest/gtest.h>

#include "app/resource_ids.h"
#include "browse/browse_state.h"
#include "browse_fixture.h"
#include "dict/catalog.h"
#include "dict/dict.h"
#include "disp_text_access.h"
#include "test_files.h"
#include "ui/dict_commands.h"

namespace {

using namespace qvbrowse;
using qvprogram::ButtonChecked;
using qvprogram::Entry;

// The text view shows an entry (and has recorded it) since the last Forget.
class Shown {
  public:
    static void Forget() {
        if (CDispText* text = DispText(App().hwndText))
            DispTextTestAccess::ForgetShownTitle(*text);
    }
    static std::string Title() { return qvprogram::Utf8(qvprogram::Shown().shownTitle); }
};

class BrowseTap : public ::testing::Test {
  protected:
    void Start() {
        ASSERT_TRUE(program.Start(WinMain));
        ASSERT_TRUE(OpenBrowse(program, 0));
        h = Browse().rowHeight;
        ASSERT_GE(h, 8);
    }
    // Taps the title of window row `row`.
    bool TapTitle(int row) { return TapBrowse(program, 3 * h, row * h + h / 2); }
    bool BackToBrowse() { return qvprogram::PostCommand(program, IDM_VIEW_BROWSE); }

    Program program;
    int h = 0;
};

TEST_F(BrowseTap, RowZeroAndTheSelectedRowOpenNothing) {
    qvprogram::AddDictionary(program, "list", {{"甲", "一"}, {"乙", "二"}, {"丙", "三"}}, u"list");
    Start();
    // Row 0 is the selected row from the start: tapping it opens nothing.
    ASSERT_TRUE(TapTitle(0));
    EXPECT_EQ(Shown::Title(), "");
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_BROWSE));
    // Another row opens, and switches to the text view.
    ASSERT_TRUE(TapTitle(1));
    EXPECT_EQ(Shown::Title(), "乙");
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_TEXT));
    EXPECT_EQ(Browse().selectedRow, 1);
    // Back in the browse view, row 1 is highlighted and tapping it again opens nothing;
    // then row 0 opens.
    ASSERT_TRUE(BackToBrowse());
    EXPECT_NE(ColorSpan(program.Screen(), h + 1, kNavy).first, -1);
    Shown::Forget();
    ASSERT_TRUE(TapTitle(1));
    EXPECT_EQ(Shown::Title(), "");
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_BROWSE));
    ASSERT_TRUE(TapTitle(0));
    EXPECT_EQ(Shown::Title(), "甲");
    EXPECT_EQ(qvprogram::Shown().shownContent, qvtest::GbkFromUtf8("一"));
}

TEST_F(BrowseTap, AGroupOpensByItsBoxOnlyAndItsTitleOpensItsTextIfAny) {
    TreeItem withText = TreeItem::Group("有文", {TreeItem::Entry("子")});
    withText.groupHasText = true;
    withText.text = "组的文字";
    AddTreeDictionary(
        program, "tree", "tree",
        {TreeItem::Entry("甲"), TreeItem::Group("无文", {TreeItem::Entry("子一")}), withText});
    Start();
    // The title of a group without text (contentOffset -1) opens nothing and leaves the group
    // closed; the selection moves to it.
    ASSERT_TRUE(TapTitle(1));
    EXPECT_EQ(Shown::Title(), "");
    EXPECT_EQ(Browse().selectedRow, 1);
    EXPECT_EQ(Browse().dict->root.CountVisible(), 3);
    // A tap in an entry's connector cell neither opens nor toggles anything.
    ASSERT_TRUE(TapBrowse(program, h / 2, h / 2));
    EXPECT_EQ(Shown::Title(), "");
    EXPECT_EQ(Browse().selectedRow, 0);
    EXPECT_EQ(Browse().dict->root.CountVisible(), 3);
    // A group with a text opens it from its title.
    ASSERT_TRUE(TapTitle(2));
    EXPECT_EQ(Shown::Title(), "有文");
    EXPECT_EQ(qvprogram::Shown().shownContent, qvtest::GbkFromUtf8("组的文字"));
}

TEST_F(BrowseTap, ATapBelowTheLastRowOnlyMovesTheSelection) {
    qvprogram::AddDictionary(program, "list", {{"甲", "一"}, {"乙", "二"}}, u"list");
    Start();
    ASSERT_TRUE(TapBrowse(program, 3 * h, 5 * h + 1));
    EXPECT_EQ(Browse().selectedRow, 5);
    EXPECT_EQ(Shown::Title(), "");
    // Nothing was repainted: row 0 still shows the highlight.
    EXPECT_NE(ColorSpan(program.Screen(), 1, kNavy).first, -1);
    // Every row now opens, row 0 too.
    ASSERT_TRUE(TapTitle(0));
    EXPECT_EQ(Shown::Title(), "甲");
}

TEST_F(BrowseTap, ThePopUpMenuPicksADictionary) {
    qvprogram::AddDictionary(program, "a", {{"甲", "一"}}, u"词典甲");
    qvprogram::AddDictionary(program, "b", {{"乙", "二"}, {"丙", "三"}}, u"词典乙");
    ASSERT_TRUE(program.Start(WinMain));
    // The first command shows the view, still white; the second opens the pop-up, whose last
    // item (at the bottom of the screen) is the second dictionary.
    ASSERT_TRUE(qvprogram::PostCommand(program, IDM_VIEW_BROWSE));
    EXPECT_EQ(Browse().dict, nullptr);
    EXPECT_EQ(CompareDecorations(program.Screen(), {}, 1, 0), "");
    ASSERT_TRUE(qvprogram::PostCommand(program, IDM_VIEW_BROWSE));
    ASSERT_TRUE(program.Tap(120, 317));
    ASSERT_NE(Browse().dict, nullptr);
    EXPECT_EQ(Browse().dict->name, u"词典乙");
    EXPECT_EQ(CompareDecorations(program.Screen(), {{0, 1, 0}, {0, 3, 0}}, Browse().rowHeight, 0),
              "");
}

TEST_F(BrowseTap, PopUpCommandsStopBelowPosition40) {
    // 41 dictionaries: positions 0 to 40.
    for (int i = 0; i <= 40; ++i) {
        std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        qvprogram::AddDictionary(program, "d" + n, {{"词" + n, "文"}}, qvprogram::Utf16("d" + n));
    }
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenBrowse(program, 39));
    ASSERT_EQ(Browse().dict, App().catalog->GetDict(39));
    ASSERT_EQ(Browse().dict->name, u"d39");
    ASSERT_NE(App().catalog->GetDict(40), nullptr);
    ASSERT_TRUE(PostToBrowse(program, WM_COMMAND, 50040));
    EXPECT_EQ(Browse().dict, App().catalog->GetDict(39));
    ASSERT_TRUE(PostToBrowse(program, WM_COMMAND, 50000));
    EXPECT_EQ(Browse().dict, App().catalog->GetDict(0));
}

TEST_F(BrowseTap, APositionWithoutADictionaryBlanksTheWindow) {
    qvprogram::AddDictionary(program, "list", {{"甲", "一"}, {"乙", "二"}}, u"list");
    Start();
    ASSERT_TRUE(PostToBrowse(program, WM_COMMAND, 50001));
    EXPECT_EQ(Browse().dict, nullptr);
    EXPECT_EQ(CompareDecorations(program.Screen(), {}, 1, 0), "");
    ASSERT_TRUE(TapTitle(1));
    EXPECT_EQ(Shown::Title(), "");
}

TEST_F(BrowseTap, ADictionaryClosedAfterItWasPickedShowsNothing) {
    qvprogram::AddDictionary(program, "list", {{"甲", "一"}, {"乙", "二"}}, u"list");
    Start();
    ASSERT_TRUE(qvprogram::PostCommand(program, kDictMenuCommandFirst + 0));
    ASSERT_FALSE(Browse().dict->opened);
    ASSERT_TRUE(TapTitle(1));
    EXPECT_EQ(Shown::Title(), "");
    ASSERT_TRUE(PostToBrowse(program, WM_VSCROLL, SB_LINEDOWN));
    EXPECT_EQ(CompareDecorations(program.Screen(), {}, h, 0), "");
    // Opened again, it shows its rows, its groups closed.
    ASSERT_TRUE(qvprogram::PostCommand(program, kDictMenuCommandFirst + 0));
    ASSERT_TRUE(PostToBrowse(program, WM_VSCROLL, SB_TOP));
    EXPECT_EQ(CompareDecorations(program.Screen(), {{0, 1, 0}, {0, 3, 0}}, h, 0), "");
}

TEST_F(BrowseTap, AShorterDictionaryPickedWhileScrolledShowsItsRowsAtOnce) {
    std::vector<Entry> many;
    for (int i = 0; i < 80; ++i)
        many.push_back({"长" + std::to_string(i), "x"});
    qvprogram::AddDictionary(program, "a", many, u"long");
    qvprogram::AddDictionary(program, "b", {{"甲", "一"}, {"乙", "二"}, {"丙", "三"}}, u"short");
    Start();
    ASSERT_TRUE(program.Press(VK_END));
    ASSERT_GT(Browse().topRow, 3);
    // topRow carries over and is fitted to the new dictionary, and its rows are painted.
    ASSERT_TRUE(PostToBrowse(program, WM_COMMAND, 50001));
    EXPECT_EQ(Browse().topRow, 0);
    EXPECT_EQ(CompareDecorations(program.Screen(), {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}}, h, 0), "");
}

}  // namespace
