// The program at a desktop window's scale: text drawn at the host's pixels while fills and
// bitmaps stay device-pixel blocks, and a change of scale while it runs (as Ctrl+plus and
// Ctrl+minus make one) presenting the whole screen repainted at the new scale, never a
// resampled or half-drawn one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/resource_ids.h"
#include "backend/headless/headless.h"
#include "gdi/surface.h"
#include "pixel_blocks.h"
#include "program_fixture.h"

namespace {

using namespace qvprogram;
using qv::testing::MixedBlocks;

const std::string kSense =
    "a long sense that a reader takes in at once, with trumpet and toilet paper in it";

void AddWords(Program& program) {
    AddDictionary(program, "dicts/words",
                  {{"薅臧", "hāo zāng\n" + kSense}, {"颛嚆", "zhuān hāo\nsecond"}}, u"字典");
}

// Starts the program at `scale`, shows the result list of a search and the first entry; the
// screens of both, as presented.
struct Screens {
    qv::Surface list;
    qv::Surface entry;
};
Screens ListAndEntry(Program& program, int scale) {
    Screens screens;
    AddWords(program);
    EXPECT_TRUE(program.SetScale(scale));
    EXPECT_TRUE(program.Start(WinMain));
    EXPECT_TRUE(Search(program, u"薅"));
    screens.list = qv::HeadlessLastScreen();
    EXPECT_TRUE(program.Tap(60, kViewTop + 4));
    screens.entry = qv::HeadlessLastScreen();
    return screens;
}

TEST(Scale, TextIsDrawnInsideDevicePixelsWhileFillsAndBitmapsAreBlocks) {
    for (int scale : {2, 3}) {
        Program program;
        Screens screens = ListAndEntry(program, scale);
        for (const qv::Surface* screen : {&screens.list, &screens.entry}) {
            ASSERT_EQ(screen->scale, scale);
            ASSERT_EQ(screen->width, 240);
            ASSERT_EQ(screen->height, 320);
            ASSERT_EQ(screen->pixels.size(), size_t{240} * scale * 320 * scale);
        }
        // The list's first row and the entry's title and sense: strokes inside device pixels.
        EXPECT_GT(MixedBlocks(screens.list, RECT{0, kViewTop, 120, kViewTop + 14}), 40);
        EXPECT_GT(MixedBlocks(screens.entry, RECT{0, kViewTop, 228, kViewTop + 18}), 40);
        EXPECT_GT(MixedBlocks(screens.entry, RECT{0, kViewTop + 50, 228, kViewTop + 90}), 100);
        // The rule under the title (a band of fill with a line) and the menu bar's buttons
        // (bitmaps and frames) are whole blocks, where they are at scale 1.
        EXPECT_EQ(MixedBlocks(screens.entry, RECT{0, kViewTop + 18, 240, kViewTop + 26}), 0);
        int ruleRows = 0;
        for (int y = kViewTop + 18; y < kViewTop + 26; ++y)
            ruleRows += screens.entry.At(20, y) == 0x00000000u;
        EXPECT_EQ(ruleRows, 1);
        EXPECT_EQ(MixedBlocks(screens.entry, RECT{70, 296, 170, 320}), 0);
        // What the program measures is the device's: the layout is that of scale 1.
        EXPECT_EQ(App().clientArea.right, 240);
    }
}

TEST(Scale, AChangeOfScaleWhileRunningPresentsTheScreenRepaintedAtTheNewScale) {
    // The same steps started at 2 and at 1, for comparison.
    Screens atTwo;
    {
        Program program;
        atTwo = ListAndEntry(program, 2);
    }
    Program program;
    Screens atOne = ListAndEntry(program, 1);
    ASSERT_EQ(atOne.entry.scale, 1);

    struct Step {
        int scale;
        const qv::Surface* expected;
    };
    const Step steps[] = {{2, &atTwo.entry}, {1, &atOne.entry}, {3, nullptr}, {2, &atTwo.entry}};
    for (const Step& step : steps) {
        const int presents = qv::HeadlessPresentCount();
        ASSERT_TRUE(program.SetScale(step.scale));
        // One screen is presented for the change, drawn whole at the new scale.
        EXPECT_EQ(qv::HeadlessPresentCount(), presents + 1) << step.scale;
        qv::Surface shown = qv::HeadlessLastScreen();
        ASSERT_EQ(shown.scale, step.scale);
        EXPECT_EQ(shown.pixels, program.Screen().pixels) << step.scale;
        if (step.expected) {
            size_t differ = 0;
            for (size_t i = 0; i < shown.pixels.size(); ++i)
                differ += shown.pixels[i] != step.expected->pixels[i];
            EXPECT_EQ(differ, 0u) << "at " << step.scale;
        } else {
            EXPECT_GT(MixedBlocks(shown, RECT{0, kViewTop + 50, 228, kViewTop + 90}), 100);
        }
    }
    // The program goes on at the new scale: the list, repainted.
    ASSERT_TRUE(PostCommand(program, IDM_VIEW_LIST));
    qv::Surface list = qv::HeadlessLastScreen();
    EXPECT_EQ(list.scale, 2);
    EXPECT_GT(MixedBlocks(list, RECT{0, kViewTop, 120, kViewTop + 14}), 40);
}

}  // namespace
