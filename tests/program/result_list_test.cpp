// The result list: row texts asked for as the list paints (titles converted from GBK, cut to the
// buffer, a title at the end of the title file), opening a selected row and coming back to it.
#include <gtest/gtest.h>

#include "app/resource_ids.h"
#include "gdi/surface.h"
#include "program_fixture.h"
#include "results/result_list.h"
#include "test_files.h"
#include "ui/dict_commands.h"
#include "ui/tone_colors.h"

namespace {

using namespace qvprogram;
using Rows = std::vector<std::string>;

// The screen point inside row `index` of the result list.
POINT RowPoint(const Program& program, int index) {
    RECT r{};
    program.Send(App().hwndResultList, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&r));
    return POINT{40, kViewTop + (r.top + r.bottom) / 2};
}

int SelectedRow(const Program& program) {
    return static_cast<int>(program.Send(App().hwndResultList, LVM_GETNEXTITEM,
                                         static_cast<WPARAM>(-1), LVNI_SELECTED));
}

TEST(ResultList, TitlesLongerThanTheBufferAreCut) {
    Program program;
    const std::string longTitle(300, 'x');
    AddDictionary(program, "dicts/long", {{longTitle, "text"}, {"xy", "t"}}, u"长");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"x"));
    Rows rows = ResultRows(program);
    ASSERT_EQ(rows.size(), 2u);
    // 259 characters and the terminator fill the 260-unit buffer.
    EXPECT_EQ(rows[0], std::string(LV_DISPINFO_TEXT_MAX - 1, 'x') + "|长");
    EXPECT_EQ(rows[1], "xy|长");
}

TEST(ResultList, ATitleAtTheEndOfTheTitleFileWithoutItsZero) {
    Program program;
    // A flat dictionary written by hand: the last title has no zero byte after it.
    const std::string first = qvtest::Gbk(u"中国");
    const std::string last = qvtest::Gbk(u"中文");
    const std::string titles = first + '\0' + last;
    const std::string contents = std::string("one") + '\0' + "two" + '\0';
    qvtest::MakeDir(program.Path("dicts"));
    qvtest::MakeDir(program.Path("dicts/hand"));
    qvtest::WriteFile(program.Path("dicts/hand/i.dat"),
                      qvtest::FlatIndex({{0, static_cast<uint16_t>(first.size()), 0, 0},
                                         {static_cast<int32_t>(first.size() + 1),
                                          static_cast<uint16_t>(last.size()), 4, 0}}));
    qvtest::WriteFile(program.Path("dicts/hand/t.dat"), titles);
    qvtest::WriteFile(program.Path("dicts/hand/c.dat"), contents);
    qvtest::WriteDescriptor(program.Path("dicts/hand/hand.ini"), "hand", "i.dat", "t.dat", "c.dat");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program), (Rows{"中国|hand", "中文|hand"}));
}

TEST(ResultList, TextRequestsKeepWithinTheRecordsLengthAndTheBuffer) {
    Program program;
    AddDictionary(program, "dicts/w", {{"中国人", "x"}}, u"名字很长的辞典");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"中"));
    ASSERT_EQ(App().resultList->Hits().size(), 1u);
    struct Case {
        int sub;
        int room;
        std::u16string text;
    } cases[] = {
        {0, 260, u"中国人"},         {0, 3, u"中国"},   {0, 1, u""},
        {1, 260, u"名字很长的辞典"}, {1, 4, u"名字很"},
    };
    for (const Case& c : cases) {
        std::u16string buffer(8, u'#');
        buffer.resize(300, u'#');
        NMLVDISPINFOW info{};
        info.hdr.code = LVN_GETDISPINFOW;
        info.item.mask = LVIF_TEXT;
        info.item.iSubItem = c.sub;
        info.item.pszText = buffer.data();
        info.item.cchTextMax = c.room;
        program.Send(App().hwndMain, WM_NOTIFY, IDC_RESULT_LIST, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::u16string(buffer.c_str()), c.text) << c.sub << " " << c.room;
        EXPECT_EQ(buffer[static_cast<size_t>(c.room)], u'#') << "wrote past the buffer";
    }
    // The record's length bounds the text: at most that many units (and the terminator).
    SearchHit shorter = App().resultList->Hits()[0];
    shorter.titleLength = 1;
    App().resultList->Clear();
    App().resultList->AddHits(&shorter, 1);
    EXPECT_EQ(ResultRows(program), Rows{"中|名字很长的辞典"});
    // A row outside the hits gets no text.
    WCHAR buffer[16] = u"untouched";
    NMLVDISPINFOW info{};
    info.hdr.code = LVN_GETDISPINFOW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = 5;
    info.item.pszText = buffer;
    info.item.cchTextMax = 16;
    program.Send(App().hwndMain, WM_NOTIFY, IDC_RESULT_LIST, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(std::u16string(buffer), u"untouched");
}

TEST(ResultList, ASelectedRowOpensAndStaysSelectedWhenComingBack) {
    Program program;
    AddDictionary(program, "dicts/w", {{"中国", "China"}, {"中文", "Chinese"}, {"中", "middle"}},
                  u"W");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"中"));
    POINT second = RowPoint(program, 1);
    ASSERT_TRUE(program.Tap(second.x, second.y));
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_TEXT));
    // 自动 lists the title that is the text first: 中, 中国, 中文.
    EXPECT_EQ(qvprogram::Shown().shownTitle, u"中国");
    EXPECT_EQ(qvprogram::Shown().shownContent, "China");
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_LIST));
    EXPECT_EQ(SelectedRow(program), 1);
    EXPECT_EQ(ResultRows(program).size(), 3u);
    // Tapping the selected row again opens nothing; another row opens.
    ASSERT_TRUE(program.Tap(second.x, second.y));
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_LIST));
    POINT third = RowPoint(program, 2);
    ASSERT_TRUE(program.Tap(third.x, third.y));
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_TEXT));
    EXPECT_EQ(qvprogram::Shown().shownTitle, u"中文");
    EXPECT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/program_entry.png"));
    // A new search clears the selection with the rows.
    ASSERT_TRUE(Search(program, u"中国"));
    EXPECT_EQ(SelectedRow(program), -1);
    EXPECT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/program_results.png"));
}

// What a row draws besides its title, from the selection and the settings: the dictionary's
// name only while several dictionaries are selected (as the search started), the pinyin in
// tone colours unless they are off, and for a dictionary closed since, the title alone.
TEST(ResultList, RowsShowPinyinSenseAndTheNameOfSeveralDictionaries) {
    auto pixelsIn = [](const qv::Surface& screen, int row, int height, int from, int to,
                       const std::vector<COLORREF>& colors) {
        int n = 0;
        for (int y = kViewTop + row * height; y < kViewTop + (row + 1) * height; ++y)
            for (int x = from; x < to; ++x)
                for (COLORREF color : colors)
                    n += screen.At(x, y) == qv::PixelFromColor(color);
        return n;
    };
    const std::vector<COLORREF> tones = {ToneColor(1), ToneColor(2), ToneColor(3), ToneColor(4)};
    const std::vector<COLORREF> name = {RGB(0x80, 0x80, 0x80)};
    const std::vector<COLORREF> sense = {RGB(0x48, 0x48, 0x48)};
    constexpr int kNameColumn = 240 - kRowNameWidth;
    for (bool toneColors : {true, false}) {
        SCOPED_TRACE(toneColors ? "tone colours" : "no tone colours");
        Program program;
        AddDictionary(program, "dicts/a", {{"好", "hǎo\ngood"}, {"好人", "hǎo rén\ngood person"}},
                      u"甲");
        AddDictionary(program, "dicts/b", {{"好", "a word list's text"}}, u"乙");
        if (!toneColors)
            WriteSettings(program, "[Tobrim]\nSearchType=10\nToneColors=0\n");
        ASSERT_TRUE(program.Start(WinMain));
        ASSERT_TRUE(Search(program, u"好"));
        ASSERT_EQ(ResultRows(program), (Rows{"好|甲", "好|乙", "好人|甲"}));
        RECT first{};
        program.Send(App().hwndResultList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        const int height = first.bottom - first.top;
        qv::Surface screen = program.Screen();
        // Two dictionaries: each row names its own at the right.
        for (int row = 0; row < 3; ++row) {
            EXPECT_GT(pixelsIn(screen, row, height, kNameColumn, 240, name), 5) << row;
            EXPECT_EQ(pixelsIn(screen, row, height, 0, kNameColumn - 2, name), 0) << row;
        }
        EXPECT_EQ(pixelsIn(screen, 0, height, 0, 240, tones) > 0, toneColors);
        EXPECT_GT(pixelsIn(screen, 0, height, 0, kNameColumn, sense), 5);
        // A word list's text without pinyin shows the start of its first line.
        EXPECT_EQ(pixelsIn(screen, 1, height, 0, 240, tones), 0);
        EXPECT_GT(pixelsIn(screen, 1, height, 0, kNameColumn, sense), 5);

        // Closing 甲 keeps its rows, with their titles alone; the look stays the search's.
        ASSERT_TRUE(PostCommand(program, kDictMenuCommandFirst + 0));
        InvalidateRect(App().hwndResultList, nullptr, FALSE);
        ASSERT_TRUE(program.WaitIdle());
        screen = program.Screen();
        EXPECT_EQ(pixelsIn(screen, 0, height, 0, 240, tones), 0);
        EXPECT_EQ(pixelsIn(screen, 0, height, 0, kNameColumn, sense), 0);
        EXPECT_GT(pixelsIn(screen, 0, height, 0, 40, {RGB(0, 0, 0)}), 5);  // its title
        EXPECT_GT(pixelsIn(screen, 0, height, kNameColumn, 240, name), 5);
        // The next search, with one dictionary selected: no names, the whole row the entry's.
        ASSERT_TRUE(Search(program, u"好"));
        ASSERT_EQ(ResultRows(program), Rows{"好|乙"});
        screen = program.Screen();
        EXPECT_EQ(pixelsIn(screen, 0, height, 0, 240, name), 0);
    }
}

}  // namespace
