// The demo program driven end to end through the test kit: its timer on the virtual clock, its
// worker's greeting, taps, typed text, keys, its scroll bar and its screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform.h"
#include "testkit/testkit.h"

namespace {

using qv::testkit::Program;

std::string Report(Program& program) {
    if (!program.Press(VK_F1))
        return "<not idle>";
    std::ifstream in(program.Path("demo-report.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of one "key=value" field of the report line.
std::string Field(const std::string& report, const std::string& key) {
    size_t at = report.find(key + "=");
    if (at == std::string::npos)
        return "<missing>";
    at += key.size() + 1;
    size_t end = report.find_first_of(" \n", at);
    return report.substr(at, end - at);
}

class DemoTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(program.Start(WinMain)); }
    Program program;
};

TEST_F(DemoTest, StartsWithItsWindowAndTheWorkersGreeting) {
    HWND window = program.Find(u"QvDemo", u"Demo");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(program.Active(), window);
    RECT r;
    ASSERT_TRUE(GetWindowRect(window, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    std::string report = Report(program);
    EXPECT_NE(report.find("greeting=你好 from the worker"), std::string::npos) << report;
    EXPECT_EQ(Field(report, "ticks"), "0");
}

TEST_F(DemoTest, TimerTicksOnlyWhenTheClockMoves) {
    EXPECT_EQ(Field(Report(program), "ticks"), "0");
    ASSERT_TRUE(program.Advance(999));
    EXPECT_EQ(Field(Report(program), "ticks"), "0");
    ASSERT_TRUE(program.Advance(1));
    EXPECT_EQ(Field(Report(program), "ticks"), "1");
    ASSERT_TRUE(program.Advance(5000));
    EXPECT_EQ(Field(Report(program), "ticks"), "6");
}

TEST_F(DemoTest, TapsAndTextReachTheWindow) {
    ASSERT_TRUE(program.Tap(100, 100));
    ASSERT_TRUE(program.Type(u"ab中"));
    std::string report = Report(program);
    EXPECT_EQ(Field(report, "taps"), "1");
    // Client coordinates: the window's client area starts below the 26-pixel strip.
    EXPECT_EQ(Field(report, "last"), "100,74");
    EXPECT_EQ(Field(report, "typed"), "ab中");
    EXPECT_EQ(program.Text(program.Find(u"QvDemo", nullptr)), u"Demo");
}

TEST_F(DemoTest, ScrollBarArrowsTrackAndThumb) {
    // The bar covers x 228..239 of the 240 x 294 client area; arrows are 12 pixels long.
    ASSERT_TRUE(program.Tap(234, 314));  // down arrow
    EXPECT_EQ(Field(Report(program), "scroll"), "1");
    ASSERT_TRUE(program.Tap(234, 300));  // track below the thumb
    EXPECT_EQ(Field(Report(program), "scroll"), "11");
    ASSERT_TRUE(program.Tap(234, 30));  // up arrow
    EXPECT_EQ(Field(Report(program), "scroll"), "10");
    // The thumb (27 pixels of the 270-pixel track, for a page of 10 in 100) is dragged to the
    // end of the track: the position stops at max - page + 1.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    HWND window = program.Find(u"QvDemo", nullptr);
    ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &si));
    int thumbTop = 26 + 12 + (270 - 27) * si.nPos / 90;
    ASSERT_TRUE(program.Drag(234, thumbTop + 5, 234, 319, 6));
    EXPECT_EQ(Field(Report(program), "scroll"), "90");
}

TEST_F(DemoTest, CtrlQClosesTheProgram) {
    ASSERT_TRUE(program.Press('Q', VK_CONTROL));
    ASSERT_TRUE(program.WaitFinished());
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_EQ(program.Find(u"QvDemo", nullptr), nullptr);
}

TEST_F(DemoTest, ScreenShowsStripTextAndBar) {
    ASSERT_TRUE(program.Advance(2000));
    ASSERT_TRUE(program.Type(u"hi"));
    qv::Surface screen = program.Screen();
    ASSERT_EQ(screen.width, 240);
    ASSERT_EQ(screen.height, 320);
    // Taskbar strip across the top.
    EXPECT_NE(screen.At(120, 10), 0x00FFFFFFu);
    // Text is drawn in black somewhere in the first text line band (y 30..46).
    bool ink = false;
    for (int y = 30; y < 46 && !ink; ++y)
        for (int x = 4; x < 200 && !ink; ++x)
            ink = screen.At(x, y) == 0;
    EXPECT_TRUE(ink);
    // The scroll bar over the client's rightmost 12 pixels: the up arrow's box outlined in
    // black, a grey track below the thumb, the client area white beside it.
    EXPECT_EQ(screen.At(228, 26), 0x00000000u);
    EXPECT_EQ(screen.At(239, 37), 0x00000000u);
    EXPECT_NE(screen.At(233, 250), 0x00FFFFFFu);
    EXPECT_EQ(screen.At(227, 250), 0x00FFFFFFu);
    std::string path = std::string(QV_BIN_DIR) + "/testkit_demo_screen.png";
    EXPECT_TRUE(program.SaveScreen(path));
}

}  // namespace
