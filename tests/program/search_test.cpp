// The search: starting, refusing and cancelling, the caption's ticks on the device clock, the
// modes and the full-text flag, a worker that cannot start, and the result list it fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/main_window.h"
#include "app/resource_ids.h"
#include "gdi/surface.h"
#include "program_fixture.h"
#include "test_files.h"
#include "tool_run.h"
#include "ui/tone_colors.h"

namespace {

using namespace qvprogram;
using Rows = std::vector<std::string>;

const std::vector<Entry> kWords = {
    {"中国", "zhōng guó\nChina"}, {"国家", "country"}, {"中国人", "Chinese person"},
    {"人民", "people of the 国"}, {"中", "middle"},
};

class SearchTest : public ::testing::Test {
  protected:
    void StartWith(const std::string& settings = "") {
        AddDictionary(program, "dicts/words", kWords, u"词");
        if (!settings.empty())
            WriteSettings(program, settings);
        ASSERT_TRUE(program.Start(WinMain));
    }
    std::u16string Caption() { return program.Text(App().hwndSearchButton); }
    Program program;
};

TEST_F(SearchTest, FillsTheListInWalkOrderShowsItAndAddsTheHistory) {
    StartWith("[Tobrim]\nSearchType=0\n");  // 正常 keeps the walk's order
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program), (Rows{"中国|词", "中国人|词", "中|词"}));
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_LIST));
    EXPECT_FALSE(ButtonChecked(program, IDM_VIEW_TEXT));
    EXPECT_TRUE(IsWindowVisible(App().hwndResultList));
    EXPECT_FALSE(IsWindowVisible(App().hwndText));
    EXPECT_EQ(HistoryItems(program), std::vector<std::u16string>{u"中"});
    EXPECT_EQ(Caption(), u"查");
    EXPECT_FALSE(App().search.Running());
    // A second search shows only its own hits, from row 0.
    ASSERT_TRUE(Search(program, u"人民"));
    EXPECT_EQ(ResultRows(program), Rows{"人民|词"});
    EXPECT_EQ(HistoryItems(program), (std::vector<std::u16string>{u"人民", u"中"}));
}

// A damaged key file beside a dictionary is refused, and the program says so once on standard
// error (the traditional forms only it held are missing until a build makes it again); the
// hits are the walk's.
TEST_F(SearchTest, ADamagedKeyFileIsNamedOnceAndTheHitsStay) {
    AddDictionary(program, "dicts/words", kWords, u"词");
    const std::string keys = program.Path("dicts/words/words_keys.dat");
    std::string bytes = qvtest::ReadFile(keys);
    ASSERT_GT(bytes.size(), 200u);
    bytes[200] ^= 0x20;
    qvtest::WriteFile(keys, bytes);
    WriteSettings(program, "[Tobrim]\nSearchType=0\n");  // 正常 keeps the walk's order
    testing::internal::CaptureStderr();
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program), (Rows{"中国|词", "中国人|词", "中|词"}));
    ASSERT_TRUE(Search(program, u"人民"));
    EXPECT_EQ(ResultRows(program), Rows{"人民|词"});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("the key file of 词 (" + keys + ") is refused"), std::string::npos) << said;
}

TEST_F(SearchTest, ModesAndTheFullTextFlag) {
    struct Case {
        const char* settings;
        std::u16string text;
        Rows rows;
    } cases[] = {
        {"[Tobrim]\nSearchType=0\n", u"中国", {"中国|词", "中国人|词"}},
        {"[Tobrim]\nSearchType=1\n", u"中国", {"中国|词"}},
        {"[Tobrim]\nSearchType=1\n", u"中", {"中|词"}},
        {"[Tobrim]\nSearchType=2\n", u"国", {"中国|词", "国家|词", "中国人|词"}},
        // With the full-text flag, beginning and exact search as contains, texts included.
        {"[Tobrim]\nSearchType=0\nSearchAll=1\n",
         u"国",
         {"中国|词", "国家|词", "中国人|词", "人民|词"}},
        {"[Tobrim]\nSearchType=1\nSearchAll=1\n",
         u"国",
         {"中国|词", "国家|词", "中国人|词", "人民|词"}},
        {"[Tobrim]\nSearchType=2\nSearchAll=1\n", u"China", {"中国|词"}},
        // 自动: characters begin titles, the title that is the text first; a text that nothing
        // begins is cut as a sentence; pinyin without tones and English senses; 全文检索
        // changes nothing.
        {"[Tobrim]\nSearchType=10\n", u"中", {"中|词", "中国|词", "中国人|词"}},
        {"[Tobrim]\nSearchType=10\nSearchAll=1\n", u"人民中国", {"人民|词", "中国|词"}},
        {"[Tobrim]\nSearchType=10\n", u"zhongguo", {"中国|词"}},
        {"[Tobrim]\nSearchType=10\n", u"china", {"中国|词"}},
        {"[Tobrim]\nSearchType=11\n", u"zhong guo", {"中国|词"}},
        {"[Tobrim]\nSearchType=11\n", u"china", {}},
        {"[Tobrim]\nSearchType=12\n", u"people", {"人民|词"}},
        {"[Tobrim]\nSearchType=12\n", u"1 2", {}},  // no letter: nothing
        {"[Tobrim]\nSearchType=13\n", u"中国人民", {"中国人|词"}},
        {"[Tobrim]\nSearchType=13\n", u"国家，中国。国家", {"国家|词", "中国|词"}},
        // A type outside 0..2 and 10..13 finds nothing.
        {"[Tobrim]\nSearchType=7\n", u"中", {}},
        {"[Tobrim]\nSearchType=14\n", u"中", {}},
    };
    for (const Case& c : cases) {
        Program p;
        AddDictionary(p, "dicts/words", kWords, u"词");
        WriteSettings(p, c.settings);
        ASSERT_TRUE(p.Start(WinMain));
        ASSERT_TRUE(Search(p, c.text));
        EXPECT_EQ(ResultRows(p), c.rows) << c.settings << Utf8(c.text);
    }
}

// A fresh install with the CC-CEDICT sample searches in 自动: pinyin typed without tones finds
// 中国 first, an English word its best translations first, a sentence its words.
TEST(SearchSample, AutoOnTheCcCedictSample) {
    const std::string cedict = std::string(QV_SAMPLES_DIR) + "/cedict";
    if (!std::filesystem::exists(cedict + "/cedict.ini"))
        GTEST_SKIP() << "no CC-CEDICT sample in " << cedict << " (scripts/make-samples.sh)";
    Program program;
    std::filesystem::create_directories(program.Path("dicts"));
    // Linked, not copied: a copy's files are new files, for which the sample's key file
    // would not count and the keys would be made again first.
    std::filesystem::create_directory_symlink(std::filesystem::absolute(cedict),
                                              program.Path("dicts/cedict"));
    // The sample's key file names the frequency file beside the build's programs; the program
    // finds it in its own folder.
    const std::string frequency = std::string(QV_BIN_DIR) + "/frequency.dat";
    if (std::filesystem::exists(frequency))
        std::filesystem::create_symlink(frequency, program.Path("frequency.dat"));
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OptionChecked(program, IDM_TYPE_AUTO));
    auto titles = [&] {
        std::vector<std::string> out;
        for (const std::string& row : ResultRows(program))
            out.push_back(row.substr(0, row.find('|')));
        return out;
    };
    ASSERT_TRUE(Search(program, u"zhongguo"));
    ASSERT_FALSE(titles().empty());
    EXPECT_EQ(titles().front(), "中国");
    ASSERT_TRUE(Search(program, u"computer"));
    ASSERT_FALSE(titles().empty());
    EXPECT_TRUE(titles().front() == "电脑" || titles().front() == "计算机") << titles().front();
    ASSERT_TRUE(Search(program, u"我们今天去北京大学"));
    EXPECT_EQ(titles(), (std::vector<std::string>{"我们", "今天", "去", "北京大学"}));
    if (!std::filesystem::exists(frequency))
        return;
    // Ranked by how common a word is: the word a learner means first, in the same order as
    // the tool's.
    for (const char16_t* query : {u"hao", u"good", u"中", u"water", u"xuexi"}) {
        ASSERT_TRUE(Search(program, query));
        const std::vector<std::string> rows = titles();
        ASSERT_FALSE(rows.empty());
        qvtest::TempDir out;
        qvtest::ToolResult tool =
            qvtest::RunBuildQuelvarDict(out, {"search", "--auto", Utf8(query), cedict});
        EXPECT_EQ(rows, qvtest::HitTitles(tool)) << Utf8(query);
    }
    const std::pair<const char16_t*, const char*> firsts[] = {
        {u"hao", "好"}, {u"good", "好"}, {u"中", "中"}, {u"water", "水"}, {u"xuexi", "学习"}};
    for (const auto& [query, word] : firsts) {
        ASSERT_TRUE(Search(program, query));
        EXPECT_EQ(titles().front(), word) << Utf8(query);
    }
    // Each row says what it is: the first ten rows of hao, ma and le (entries of one syllable,
    // several of one title) are ten different images, each with pinyin in a tone's colour and
    // a sense in its grey.
    RECT first{};
    program.Send(App().hwndResultList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    const int height = first.bottom - first.top, width = first.right - first.left;
    ASSERT_GT(height, 10);
    for (const char16_t* query : {u"hao", u"ma", u"le"}) {
        ASSERT_TRUE(Search(program, query));
        const qv::Surface screen = program.Screen();
        std::vector<std::vector<uint32_t>> rows;
        for (int row = 0; row < 10; ++row) {
            std::vector<uint32_t> pixels;
            bool tone = false, sense = false;
            for (int y = kViewTop + row * height; y < kViewTop + (row + 1) * height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const uint32_t pixel = screen.At(x, y);
                    pixels.push_back(pixel);
                    for (int t = 1; t <= 5; ++t)
                        tone |= pixel == qv::PixelFromColor(ToneColor(t));
                    sense |= pixel == qv::PixelFromColor(RGB(0x48, 0x48, 0x48));
                }
            }
            EXPECT_TRUE(tone) << Utf8(query) << " row " << row;
            EXPECT_TRUE(sense) << Utf8(query) << " row " << row;
            for (size_t other = 0; other < rows.size(); ++other)
                EXPECT_NE(rows[other], pixels) << Utf8(query) << " rows " << other << ", " << row;
            rows.push_back(std::move(pixels));
        }
    }
}

TEST_F(SearchTest, AContainsSearchMatchesAcrossATrailByte) {
    // 丄 is 0x81 0x41 in GBK: its second byte is the letter A.
    AddDictionary(program, "dicts/trail", {{"丄", "x"}, {"乂", "y"}}, u"T");
    WriteSettings(program, "[Tobrim]\nSearchType=2\n");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"A"));
    EXPECT_EQ(ResultRows(program), Rows{"丄|T"});
}

TEST_F(SearchTest, TextLengthLimitAndEmptyBox) {
    StartWith();
    ASSERT_TRUE(Search(program, u"中"));
    const Rows before = ResultRows(program);
    // 255 characters are searched (nothing matches them).
    std::u16string longest(255, u'长');
    ASSERT_TRUE(Search(program, longest));
    EXPECT_TRUE(ResultRows(program).empty());
    EXPECT_EQ(HistoryItems(program).front(), longest);
    ASSERT_TRUE(Search(program, u"中"));
    // 256 are refused with a message; nothing else changes.
    ASSERT_TRUE(Search(program, std::u16string(256, u'长')));
    HWND box = program.Active();
    ASSERT_NE(box, App().hwndMain);
    EXPECT_EQ(program.Text(box), u"注意");
    ASSERT_TRUE(program.AnswerDialog(IDOK));
    EXPECT_EQ(program.Active(), App().hwndMain);
    EXPECT_EQ(ResultRows(program), before);
    EXPECT_EQ(HistoryItems(program).size(), 2u);
    // An empty box does nothing at all.
    ASSERT_TRUE(Search(program, u""));
    EXPECT_EQ(ResultRows(program), before);
    EXPECT_EQ(HistoryItems(program).size(), 2u);
    EXPECT_EQ(App().search.TimerId(), 0u);
    EXPECT_EQ(Caption(), u"查");
}

TEST_F(SearchTest, EnterInTheBoxSearchesAsTheButtonDoes) {
    StartWith();
    ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
    ASSERT_TRUE(program.Type(u"中"));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(program.Text(App().hwndSearchBox), u"中");
    EXPECT_EQ(ResultRows(program), (Rows{"中|词", "中国|词", "中国人|词"}));  // 自动's order
    EXPECT_EQ(HistoryItems(program), std::vector<std::u16string>{u"中"});
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_LIST));
    // Never a command to the main window (command 1 would close it).
    EXPECT_TRUE(program.Find(u"Tobrim", u"Quelvar"));
    // Enter during a search that was asked for stops it, as a second press of 查 does.
    program.HoldNewThreads(true);
    ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_TRUE(App().search.Running());
    ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_TRUE(App().search.CancelRequested());
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_TRUE(ResultRows(program).empty());
    EXPECT_EQ(Caption(), u"查");
}

TEST_F(SearchTest, EnterWithTheHistoryListOpenOnlyPicksTheItem) {
    StartWith("[history]\n0=国家\n1=人民\n");
    ASSERT_TRUE(program.Tap(kSearchBoxX, kSearchBarY));
    ASSERT_TRUE(program.Press(VK_DOWN));  // opens the list
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(program.Text(App().hwndSearchBox), u"国家");
    EXPECT_EQ(App().hwndResultList, nullptr);
    // Nor does it search later: a picked item only fills the box.
    ASSERT_TRUE(program.Advance(1000));
    EXPECT_EQ(App().hwndResultList, nullptr);
    EXPECT_EQ(HistoryItems(program), (std::vector<std::u16string>{u"国家", u"人民"}));
    // The next Enter searches it.
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(ResultRows(program), Rows{"国家|词"});
}

TEST_F(SearchTest, CaptionTicksEvery500MsWhileTheWorkerRunsThenRests) {
    StartWith();
    program.HoldNewThreads(true);
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_TRUE(App().search.Running());
    std::vector<std::u16string> captions{Caption()};
    for (int tick = 0; tick < 6; ++tick) {
        ASSERT_TRUE(program.Advance(499));
        EXPECT_EQ(Caption(), captions.back()) << "changed before its 500 ms";
        ASSERT_TRUE(program.Advance(1));
        captions.push_back(Caption());
    }
    EXPECT_EQ(captions,
              (std::vector<std::u16string>{u"查", u"正", u"在", u"搜", u"索", u"正", u"在"}));
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_EQ(Caption(), u"查");
    EXPECT_FALSE(App().search.Running());
    EXPECT_EQ(ResultRows(program).size(), 3u);
    // No tick changes the caption afterwards.
    ASSERT_TRUE(program.Advance(3000));
    EXPECT_EQ(Caption(), u"查");
}

TEST_F(SearchTest, CancelKeepsTheHitsFoundAndTheHistory) {
    // More hits than a screen of the list holds.
    std::vector<Entry> words;
    for (int i = 0; i < 40; ++i)
        words.push_back({"中" + std::to_string(i), "text"});
    AddDictionary(program, "dicts/words", words, u"词");
    WriteSettings(program, "[Tobrim]\nSearchType=0\n");  // 正常 hands its hits on as it finds them
    ASSERT_TRUE(program.Start(WinMain));
    // The worker stops before it hands over its first batch, a screenful of hits; the press
    // asks it to stop.
    program.HoldSends(WM_APP_SEARCH_HITS);
    ASSERT_TRUE(Search(program, u"中"));
    ASSERT_TRUE(program.Tap(kSearchButtonX, kSearchBarY));
    EXPECT_TRUE(App().search.CancelRequested());
    ASSERT_TRUE(program.ReleaseThreads());
    // The rows that fit wholly, and the one the list's bottom edge cuts.
    const auto screenful =
        static_cast<size_t>(program.Send(App().hwndResultList, LVM_GETCOUNTPERPAGE)) + 1;
    ASSERT_LT(screenful, words.size());
    const Rows rows = ResultRows(program);
    ASSERT_EQ(rows.size(), screenful);
    EXPECT_EQ(rows.front(), "中0|词");
    EXPECT_EQ(Caption(), u"查");
    EXPECT_EQ(HistoryItems(program), std::vector<std::u16string>{u"中"});
    // The next press starts a new search, whose rows replace these.
    ASSERT_TRUE(program.Tap(kSearchButtonX, kSearchBarY));
    EXPECT_EQ(ResultRows(program).size(), words.size());
    EXPECT_EQ(HistoryItems(program), std::vector<std::u16string>{u"中"});
}

TEST_F(SearchTest, AModeChangeDuringASearchAppliesToTheNext) {
    StartWith();
    program.HoldNewThreads(true);
    ASSERT_TRUE(Search(program, u"国"));
    ASSERT_TRUE(PostCommand(program, IDM_TYPE_CONTAINS));
    EXPECT_EQ(SettingValue(program, "Tobrim", "SearchType"), "2");
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_EQ(ResultRows(program), Rows{"国家|词"});  // begins, as when it started
    ASSERT_TRUE(Search(program, u"国"));
    EXPECT_EQ(ResultRows(program), (Rows{"中国|词", "国家|词", "中国人|词"}));
}

TEST_F(SearchTest, NoDictionarySelectedEndsAtOnceWithAnEmptyList) {
    AddDictionary(program, "dicts/words", kWords, u"词", false, /*selected=*/false);
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_TRUE(ResultRows(program).empty());
    EXPECT_FALSE(App().search.Running());
    EXPECT_EQ(App().search.TimerId(), 0u);
    EXPECT_EQ(Caption(), u"查");
}

TEST_F(SearchTest, AWorkerThatCannotStartEndsTheSearchAsOneThatFoundNothing) {
    StartWith();
    ASSERT_TRUE(Search(program, u"国"));
    program.FailThreadCreation(true);
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_TRUE(ResultRows(program).empty());
    EXPECT_FALSE(App().search.Running());
    EXPECT_EQ(App().search.TimerId(), 0u);
    EXPECT_EQ(Caption(), u"查");
    EXPECT_TRUE(ButtonChecked(program, IDM_VIEW_LIST));
    EXPECT_EQ(HistoryItems(program), (std::vector<std::u16string>{u"中", u"国"}));
    ASSERT_TRUE(program.Advance(2000));
    EXPECT_EQ(Caption(), u"查");
    program.FailThreadCreation(false);
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program).size(), 3u);
}

}  // namespace

namespace {

// A dictionary rebuilt in place while the program runs (its files copied over the open ones):
// the list shows the old hits until the next search, which empties the list, opens the
// dictionary again and finds its new entries; the program goes on.
TEST(ChangedDictionary, TheNextSearchOpensItAgain) {
    Program program;
    AddDictionary(program, "dicts/words", kWords, u"词");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_EQ(ResultRows(program), (Rows{"中|词", "中国|词", "中国人|词"}));

    Program other;
    AddDictionary(other, "dicts/words", {{"人", "person"}, {"中午", "noon"}}, u"词");
    for (const char* file : {"words_index.dat", "words_title.dat", "words_content.dat"}) {
        qvtest::WriteFile(program.Path(std::string("dicts/words/") + file),
                          qvtest::ReadFile(other.Path(std::string("dicts/words/") + file)));
    }
    // Opening the dictionary again lets its old rows go first: the list is empty while the
    // new search has found nothing yet.
    program.HoldNewThreads(true);
    ASSERT_TRUE(Search(program, u"中"));
    EXPECT_TRUE(ResultRows(program).empty());
    ASSERT_TRUE(program.ReleaseThreads());
    EXPECT_EQ(ResultRows(program), Rows{"中午|词"});
    EXPECT_TRUE(program.Tap(120, kViewTop + 5));
    EXPECT_TRUE(IsWindowVisible(App().hwndText));
}

}  // namespace
