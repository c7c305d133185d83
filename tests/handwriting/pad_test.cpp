// The handwriting pad in the program: its button and view, strokes that follow the stylus and
// are clamped to the square, 退格 and 清除, a picked candidate put at the search box's caret
// (searching as typing does, without leaving the pad), a missing or damaged model, and
// zigzags and stroke counts that the recogniser could not take as drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/resource_ids.h"
#include "handwriting/recogniser.h"
#include "model_files.h"
#include "pad/pad_layout.h"
#include "pad_fixture.h"

namespace {

using namespace qvprogram;
using namespace padtest;

const RECT kScreenSquare{kSquareLeft, kSquareTop, kSquareLeft + kSide, kSquareTop + kSide};
const RECT kScreenCells{0, kCellTop + 1, 240, kCellTop + 35};

// A recogniser that always offers the ten stems, for tests of what the pad does with
// candidates; it counts its calls.
int g_classifications = 0;
class StemRecogniser final : public HandwritingRecogniser {
  public:
    std::vector<std::u16string> Classify(const std::vector<InkStroke>& strokes, int side,
                                         size_t count) override {
        ++g_classifications;
        EXPECT_EQ(side, pad::kSquareSide);
        std::vector<std::u16string> stems{u"甲", u"乙", u"丙", u"丁", u"戊",
                                          u"己", u"庚", u"辛", u"壬", u"癸"};
        if (strokes.empty())
            return {};
        stems.resize(std::min(count, stems.size()));
        return stems;
    }
};
RecogniserOpening OpenStems() {
    return RecogniserOpening{std::make_unique<StemRecogniser>(), ModelProblem::None, "stems"};
}

bool NeedInstalledModel() {
    if (!handwriting_test::InstalledModel().empty())
        return true;
    if (std::getenv("CI"))
        ADD_FAILURE() << "the handwriting model is not installed (scripts/install-deps.sh)";
    return false;
}

class PadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("QV_HANDWRITING_MODEL");
        AddDictionary(program, "dicts/a", {{"甲", "first"}, {"甲乙", "pair"}, {"乙", "second"}},
                      u"甲典");
    }
    void TearDown() override {
        SetRecogniserOpener(nullptr);
        unsetenv("QV_HANDWRITING_MODEL");
    }
    void StartWithStems() {
        g_classifications = 0;
        SetRecogniserOpener(OpenStems);
        ASSERT_TRUE(program.Start(WinMain));
    }
    bool OpenPad() { return PostCommand(program, IDM_VIEW_PAD) && Pad(); }
    std::u16string BoxText() { return program.Text(App().hwndSearchBox); }
    HWND Field() { return GetWindow(App().hwndSearchBox, GW_CHILD); }
    std::string Checked() {
        std::string flags;
        for (UINT command : {IDM_VIEW_LIST, IDM_VIEW_TEXT, IDM_VIEW_BROWSE, IDM_VIEW_PAD})
            flags += ButtonChecked(program, command) ? '1' : '0';
        return flags;
    }
    void SaveScreen(const std::string& name) {
        std::filesystem::create_directories(QV_PAD_SCREENS_DIR);
        program.SaveScreen(std::string(QV_PAD_SCREENS_DIR) + "/" + name + ".png");
    }

    Program program;
};

TEST_F(PadTest, ThePenButtonShowsThePadAsAFourthView) {
    StartWithStems();
    EXPECT_EQ(App().hwndPad, nullptr);  // made on first use only
    ASSERT_TRUE(OpenPad());
    HWND pad = App().hwndPad;
    EXPECT_TRUE(IsWindowVisible(pad));
    EXPECT_FALSE(IsWindowVisible(App().hwndText));
    EXPECT_EQ(Checked(), "0001");
    EXPECT_EQ(GetFocus(), pad);
    RECT r{};
    GetWindowRect(pad, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, kViewTop);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, kViewBottom);
    // A second press does nothing: the strokes stay.
    ASSERT_TRUE(WriteStroke(program, {{50, 100}, {150, 100}}));
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_PAD));
    EXPECT_EQ(Pad()->strokes.size(), 1u);
    EXPECT_EQ(App().hwndPad, pad);
    // Every other view button hides it, and the pen brings the same pad back.
    struct Switch {
        UINT command;
        const char* checked;
    };
    for (Switch s : {Switch{IDM_VIEW_LIST, "1000"}, Switch{IDM_VIEW_TEXT, "0100"},
                     Switch{IDM_VIEW_BROWSE, "0010"}}) {
        ASSERT_TRUE(PostCommand(program, IDM_VIEW_PAD));
        ASSERT_TRUE(PostCommand(program, s.command));
        EXPECT_FALSE(IsWindowVisible(pad)) << s.command;
        EXPECT_EQ(Checked(), s.checked);
    }
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_PAD));
    EXPECT_EQ(App().hwndPad, pad);
    EXPECT_EQ(Pad()->strokes.size(), 1u);
    EXPECT_EQ(Checked(), "0001");
}

TEST_F(PadTest, StrokesFollowTheStylusAndAreClampedToTheSquare) {
    StartWithStems();
    ASSERT_TRUE(OpenPad());
    EXPECT_FALSE(HasInk(program, kScreenSquare));  // the frame and the light cross only
    // Down in the square, out past its right and bottom edges, and back.
    ASSERT_TRUE(program.StylusDown(100, 100));
    ASSERT_TRUE(program.StylusMove(120, 100));
    // Drawn at once, before the stroke ends.
    EXPECT_TRUE(HasInk(program, RECT{105, 99, 115, 102}));
    EXPECT_EQ(g_classifications, 0);
    ASSERT_TRUE(program.StylusMove(239, 290));
    ASSERT_TRUE(program.StylusMove(-5, 20));
    ASSERT_TRUE(program.StylusUp(-5, 20));
    ASSERT_EQ(Pad()->strokes.size(), 1u);
    const InkStroke& stroke = Pad()->strokes[0];
    ASSERT_EQ(stroke.size(), 4u);
    EXPECT_EQ(stroke[0], (InkPoint{96, 50}));
    EXPECT_EQ(stroke[2], (InkPoint{pad::kSquareSide - 1, pad::kSquareSide - 1}));
    EXPECT_EQ(stroke[3], (InkPoint{0, 0}));
    // One classification at the stroke's end, whose candidates fill the row.
    EXPECT_EQ(g_classifications, 1);
    EXPECT_EQ(Pad()->candidates.size(), 10u);
    EXPECT_TRUE(HasInk(program, kScreenCells));
    // Nothing of the ink lies outside the square and its one-pixel margin.
    EXPECT_FALSE(HasInk(program, RECT{kScreenSquare.right + 1, kScreenSquare.top,
                                      kScreenSquare.right + 3, kScreenSquare.bottom}));
}

TEST_F(PadTest, BackspaceRemovesTheLastStrokeAndClearRemovesAll) {
    StartWithStems();
    ASSERT_TRUE(OpenPad());
    // A stroke across the top, then one across the bottom.
    ASSERT_TRUE(WriteStroke(program, {{30, 80}, {170, 80}}));
    ASSERT_TRUE(WriteStroke(program, {{30, 200}, {170, 200}}));
    EXPECT_TRUE(HasInk(program, RECT{40, 199, 160, 202}));
    ASSERT_TRUE(program.Tap(kBackX, kBackY));
    ASSERT_EQ(Pad()->strokes.size(), 1u);
    EXPECT_FALSE(HasInk(program, RECT{40, 190, 160, 210}));
    EXPECT_TRUE(HasInk(program, RECT{40, 79, 160, 82}));
    EXPECT_EQ(Pad()->candidates.size(), 10u);  // what is left is recognised again
    ASSERT_TRUE(WriteStroke(program, {{30, 200}, {170, 200}}));
    ASSERT_TRUE(program.Tap(kClearX, kClearY));
    EXPECT_TRUE(Pad()->strokes.empty());
    EXPECT_TRUE(Pad()->candidates.empty());
    EXPECT_FALSE(HasInk(program, kScreenSquare));
    EXPECT_FALSE(HasInk(program, kScreenCells));
    // 退格 with nothing written does nothing.
    ASSERT_TRUE(program.Tap(kBackX, kBackY));
    EXPECT_TRUE(Pad()->strokes.empty());
}

TEST_F(PadTest, APickedCandidateGoesToTheCaretAndSearchesWithoutLeavingThePad) {
    StartWithStems();
    ASSERT_TRUE(OpenPad());
    // The caret between two characters, then a selection over one of them.
    program.Send(App().hwndSearchBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"乙乙"));
    program.Send(Field(), EM_SETSEL, 1, 1);
    ASSERT_TRUE(WriteStroke(program, {{30, 80}, {170, 80}}));
    POINT first = CellCentre(0);
    ASSERT_TRUE(program.Tap(first.x, first.y));
    EXPECT_EQ(BoxText(), u"乙甲乙");
    EXPECT_TRUE(Pad()->strokes.empty());
    EXPECT_TRUE(Pad()->candidates.empty());
    program.Send(Field(), EM_SETSEL, 0, 3);
    ASSERT_TRUE(WriteStroke(program, {{30, 80}, {170, 80}}));
    ASSERT_TRUE(program.Tap(first.x, first.y));
    EXPECT_EQ(BoxText(), u"甲");
    // The typing pause then searches (自动 searches as the user types), and the hits fill the
    // list behind the pad, which stays on show with the focus.
    ASSERT_TRUE(program.Advance(300));
    EXPECT_EQ(ResultRows(program), (std::vector<std::string>{"甲|甲典", "甲乙|甲典"}));
    EXPECT_TRUE(IsWindowVisible(App().hwndPad));
    EXPECT_FALSE(IsWindowVisible(App().hwndResultList));
    EXPECT_EQ(Checked(), "0001");
    // The next character goes after it, and searches the word.
    ASSERT_TRUE(WriteStroke(program, {{30, 80}, {170, 80}}));
    POINT second = CellCentre(1);
    ASSERT_TRUE(program.Tap(second.x, second.y));
    EXPECT_EQ(BoxText(), u"甲乙");
    ASSERT_TRUE(program.Advance(300));
    EXPECT_EQ(ResultRows(program), (std::vector<std::string>{"甲乙|甲典"}));
    EXPECT_TRUE(IsWindowVisible(App().hwndPad));
    // A tap on an empty cell, or one that slides off its cell, picks nothing.
    POINT last = CellCentre(9);
    ASSERT_TRUE(program.Tap(last.x, last.y));
    ASSERT_TRUE(WriteStroke(program, {{30, 80}, {170, 80}}));
    ASSERT_TRUE(program.StylusDown(first.x, first.y));
    ASSERT_TRUE(program.StylusUp(second.x, second.y));
    EXPECT_EQ(BoxText(), u"甲乙");
    EXPECT_EQ(Pad()->strokes.size(), 1u);
}

TEST_F(PadTest, WithoutSearchAsYouTypeAPickWaitsForTheSearchButton) {
    WriteSettings(program, "[Tobrim]\r\nSearchType=2\r\n");  // 包含 waits for 查
    StartWithStems();
    ASSERT_TRUE(OpenPad());
    ASSERT_TRUE(WriteStroke(program, {{30, 80}, {170, 80}}));
    POINT second = CellCentre(1);
    ASSERT_TRUE(program.Tap(second.x, second.y));
    EXPECT_EQ(BoxText(), u"乙");
    ASSERT_TRUE(program.Advance(1000));
    EXPECT_TRUE(ResultRows(program).empty());
    EXPECT_TRUE(IsWindowVisible(App().hwndPad));
    // 查 searches, and shows the list as it always does.
    ASSERT_TRUE(program.Tap(kSearchButtonX, kSearchBarY));
    EXPECT_EQ(ResultRows(program), (std::vector<std::string>{"甲乙|甲典", "乙|甲典"}));
    EXPECT_FALSE(IsWindowVisible(App().hwndPad));
    EXPECT_EQ(Checked(), "1000");
}

TEST_F(PadTest, WithoutAModelThePadSaysWhichPackageToInstall) {
    std::vector<uint8_t> damaged = handwriting_test::SmallModel({"中", "国"});
    handwriting_test::PutWord(damaged, damaged.size() - 8, 7);  // a wrong last terminator
    struct Case {
        const char* name;
        std::string path;
    };
    for (const Case& c :
         {Case{"missing", "/nonexistent/handwriting.model"},
          Case{"damaged", handwriting_test::WriteModelFile("pad-damaged.model", damaged)}}) {
        SCOPED_TRACE(c.name);
        Program run;
        AddDictionary(run, "dicts/a", {{"甲", "first"}}, u"甲典");
        setenv("QV_HANDWRITING_MODEL", c.path.c_str(), 1);
        ASSERT_TRUE(run.Start(WinMain));
        ASSERT_TRUE(PostMessageW(App().hwndMain, WM_COMMAND, IDM_VIEW_PAD, 0) && run.WaitIdle());
        ASSERT_NE(Pad(), nullptr);
        EXPECT_EQ(Pad()->recogniser, nullptr);
        EXPECT_NE(Pad()->problem, ModelProblem::None);
        // The line across the candidate row; writing still draws, and offers nothing.
        EXPECT_TRUE(HasInk(run, kScreenCells));
        ASSERT_TRUE(WriteStroke(run, {{30, 80}, {170, 80}}));
        EXPECT_TRUE(Pad()->candidates.empty());
        EXPECT_TRUE(HasInk(run, RECT{40, 79, 160, 82}));
        if (std::string(c.name) == "missing") {
            std::filesystem::create_directories(QV_PAD_SCREENS_DIR);
            run.SaveScreen(std::string(QV_PAD_SCREENS_DIR) + "/pad-no-model.png");
        }
        // The rest of the program works.
        ASSERT_TRUE(Search(run, u"甲"));
        EXPECT_EQ(ResultRows(run), (std::vector<std::string>{"甲|甲典"}));
        ASSERT_TRUE(run.Close());
    }
}

TEST_F(PadTest, ZigzagsAndManyStrokesAreRecognisedInBoundedTime) {
    if (!NeedInstalledModel())
        GTEST_SKIP() << "the handwriting model is not installed";
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenPad());
    ASSERT_NE(Pad()->recogniser, nullptr);
    // One stroke of 10,000 points, left and right across the square.
    ASSERT_TRUE(program.StylusDown(10, kSquareTop + 2));
    for (int i = 1; i < 10000; ++i)
        ASSERT_TRUE(program.StylusMove(i % 2 ? 195 : 10, kSquareTop + 2 + (i * 190) / 10000));
    ASSERT_TRUE(program.StylusUp(195, kSquareTop + 192));
    ASSERT_EQ(Pad()->strokes.size(), 1u);
    EXPECT_GT(Pad()->strokes[0].size(), 9000u);
    EXPECT_EQ(Pad()->candidates.size(), 10u);
    // 200 short strokes: each is kept and drawn, the recogniser sees the first 50.
    ASSERT_TRUE(program.Tap(kClearX, kClearY));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(WriteStroke(program, {{10 + i % 190, 60}, {10 + i % 190, 240}}));
    EXPECT_EQ(Pad()->strokes.size(), 200u);
    EXPECT_EQ(Pad()->candidates.size(), 10u);
}

TEST_F(PadTest, WritingZhongAndGuoFindsThem) {
    if (!NeedInstalledModel())
        GTEST_SKIP() << "the handwriting model is not installed";
    std::string why;
    std::string data = DataFolder(why);
    if (data.empty()) {
        if (std::getenv("CI"))
            FAIL() << why;
        GTEST_SKIP() << why;
    }
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenPad());
    SaveScreen("pad-empty");
    ASSERT_TRUE(WriteCharacter(program, Medians(data, u"中")));
    SaveScreen("pad-zhong");
    ASSERT_FALSE(Pad()->candidates.empty());
    EXPECT_EQ(Pad()->candidates[0], u"中");
    POINT first = CellCentre(0);
    ASSERT_TRUE(program.Tap(first.x, first.y));
    ASSERT_TRUE(WriteCharacter(program, Medians(data, u"国")));
    ASSERT_FALSE(Pad()->candidates.empty());
    EXPECT_EQ(Pad()->candidates[0], u"国");
    SaveScreen("pad-guo");
    ASSERT_TRUE(program.Tap(first.x, first.y));
    EXPECT_EQ(BoxText(), u"中国");
    SaveScreen("pad-picked");
}

}  // namespace
