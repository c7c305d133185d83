// The window's scale: from QV_SCALE, the user's saved choice or the display's height; the
// steps of Ctrl+plus and Ctrl+minus; the file that keeps the choice; the keys that make them.
#include "backend/sdl/window_scale.h"

#include <sys/stat.h>
#include <unistd.h>

#include "backend/sdl/key_map.h"
#include "gtest/gtest.h"
#include "platform/user.h"
#include "test_files.h"

namespace qv {
namespace {

using qvtest::ScopedVariable;
using qvtest::TempDir;

TEST(WindowScale, TheDisplaysHeightGivesTheLargestScaleWithinSixtyPercent) {
    struct Case {
        int displayHeight;
        int scale;
    };
    const Case cases[] = {
        {0, 2},     // unknown: the old default
        {-5, 2},    //
        {480, 1},   // smaller than the window at 1: still 1
        {768, 1},   // 460 rows available
        {1066, 1},  // 639.6: one row short of 2
        {1067, 2},  // 640.2
        {1080, 2},  //
        {1440, 2},  // 864
        {1600, 3},  // 960
        {2160, 4},  // 1296
        {2880, 5},  // 1728
        {4320, 8},  // 2592
        {8640, 8},  // never past 8
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleForDisplay(c.displayHeight), c.scale) << c.displayHeight;
}

TEST(WindowScale, QvScaleThenTheSavedChoiceThenTheDisplay) {
    EXPECT_EQ(ChooseScale("3", 5, 2160), 3);
    EXPECT_EQ(ChooseScale(nullptr, 5, 2160), 5);
    EXPECT_EQ(ChooseScale("", 5, 2160), 5);
    EXPECT_EQ(ChooseScale(nullptr, std::nullopt, 2160), 4);
    EXPECT_EQ(ChooseScale(nullptr, std::nullopt, 1080), 2);
    // A QV_SCALE that is no scale is said so and passed over.
    for (const char* bad : {"0", "9", "-1", "2x", "x", "99999999999999999999", " "}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ChooseScale(bad, 6, 1080), 6) << bad;
        EXPECT_EQ(ChooseScale(bad, std::nullopt, 1080), 2) << bad;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("QV_SCALE"), std::string::npos)
            << bad;
    }
    // A saved value out of range (only a hand-made file could hold one) counts for nothing.
    EXPECT_EQ(ChooseScale(nullptr, 0, 1080), 2);
    EXPECT_EQ(ChooseScale(nullptr, 12, 1080), 2);
}

TEST(WindowScale, StepsStayWithinOneToEightAndTheDisplay) {
    struct Case {
        int current, step, displayHeight, next;
    };
    const Case cases[] = {
        {2, 1, 1080, 3},  // 960 rows fit 1080
        {3, 1, 1080, 3},  // 1280 would not
        {3, -1, 1080, 2}, {1, -1, 1080, 1}, {8, 1, 8640, 8}, {7, 1, 8640, 8},
        {2, 1, 0, 3},     {1, 1, 500, 1},  // at 1 the window is already taller than the display
        {5, 1, 1080, 5},  // a scale past the display (QV_SCALE) does not grow, nor shrink by +
        {5, -1, 1080, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedScale(c.current, c.step, c.displayHeight), c.next)
            << c.current << " " << c.step << " " << c.displayHeight;
}

TEST(WindowScale, ParsingTakesOnlyAWholeNumberFromOneToEight) {
    EXPECT_EQ(ParseScale("1"), 1);
    EXPECT_EQ(ParseScale("8"), 8);
    EXPECT_EQ(ParseScale(" 3\n"), 3);
    EXPECT_EQ(ParseScale("3\r\n"), 3);
    for (const char* bad : {"", "\n", "0", "9", "+3", "3.0", "3 4", "three", "-2"})
        EXPECT_EQ(ParseScale(bad), std::nullopt) << bad;
}

TEST(WindowScale, TheChoiceIsKeptInTheLayersOwnFileUnderTheConfigFolder) {
    TempDir dir;
    {
        ScopedVariable config("XDG_CONFIG_HOME", dir.Host("conf"));
        EXPECT_EQ(ScaleFilePath(), dir.Host("conf") + "/quelvar/window-scale");
    }
    {
        ScopedVariable config("XDG_CONFIG_HOME", std::string("relative/conf"));
        ScopedVariable home("HOME", dir.host());
        EXPECT_EQ(ScaleFilePath(), dir.Host(".config/quelvar/window-scale"));
    }
    {
        ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
        ScopedVariable home("HOME", std::nullopt);
        EXPECT_EQ(ScaleFilePath(), "");
        EXPECT_FALSE(SaveScale("", 3));
        EXPECT_EQ(ReadSavedScale(""), std::nullopt);
    }

    const std::string path = dir.Host("conf/quelvar/window-scale");
    EXPECT_EQ(ReadSavedScale(path), std::nullopt);  // nothing saved yet
    ASSERT_TRUE(SaveScale(path, 3));                // makes both folders
    EXPECT_EQ(qvtest::ReadFile(path), "3\n");
    EXPECT_EQ(ReadSavedScale(path), 3);
    struct stat st {};
    ASSERT_EQ(stat(dir.Host("conf/quelvar").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_TRUE(SaveScale(path, 5));
    EXPECT_EQ(ReadSavedScale(path), 5);
    EXPECT_FALSE(SaveScale(path, 9));
    EXPECT_EQ(ReadSavedScale(path), 5);
    // A file that holds anything else is no choice.
    for (const char* junk : {"", "abc", "0\n", "12\n", "3 3\n"}) {
        qvtest::WriteFile(path, junk);
        EXPECT_EQ(ReadSavedScale(path), std::nullopt) << junk;
    }
    qvtest::WriteFile(path, std::string(1000, '3'));
    EXPECT_EQ(ReadSavedScale(path), std::nullopt);
    // A folder where the file's folder should be: nothing is written, nothing breaks.
    qvtest::WriteFile(dir.Host("blocked"), "a file");
    EXPECT_FALSE(SaveScale(dir.Host("blocked/quelvar/window-scale"), 2));
}

// A FIFO in the file's place once blocked the start in open(), before any window existed.
TEST(WindowScale, ASpecialFileInTheFilesPlaceIsNoChoiceAndNeverBlocks) {
    for (qvtest::SpecialFile kind : qvtest::kSpecialFiles) {
        SCOPED_TRACE(qvtest::SpecialFileName(kind));
        TempDir dir;
        const std::string path = dir.Host("window-scale");
        qvtest::MakeSpecialFile(path, kind);
        std::optional<int> saved = 1;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(qvtest::EndsWithin([&] { saved = ReadSavedScale(path); }, 5000, path));
        EXPECT_EQ(saved, std::nullopt);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(path), std::string::npos);
    }
    // A symbolic link to a regular file is read through.
    TempDir dir;
    qvtest::WriteFile(dir.Host("elsewhere"), "4\n");
    ASSERT_EQ(symlink(dir.Host("elsewhere").c_str(), dir.Host("window-scale").c_str()), 0);
    EXPECT_EQ(ReadSavedScale(dir.Host("window-scale")), 4);
}

TEST(WindowKeys, CtrlWithPlusOrMinusStepsTheScaleAndTheDeviceGetsTheirKeys) {
    struct Case {
        SDL_Keycode key;
        UINT vk;
        int withCtrl;
    };
    const Case cases[] = {
        {SDLK_EQUALS, VK_OEM_PLUS, 1},     // the key that holds plus on most layouts
        {SDLK_PLUS, VK_OEM_PLUS, 1},       // a layout with plus on a key of its own
        {SDLK_KP_PLUS, VK_ADD, 1},         //
        {SDLK_MINUS, VK_OEM_MINUS, -1},    //
        {SDLK_KP_MINUS, VK_SUBTRACT, -1},  //
        {SDLK_a, 'A', 0},                  //
        {SDLK_0, '0', 0},                  //
    };
    for (const Case& c : cases) {
        UINT vk = VirtualKeyFromSdl(c.key);
        EXPECT_EQ(vk, c.vk) << c.key;
        EXPECT_EQ(ScaleStepOfKey(vk, KMOD_LCTRL), c.withCtrl) << c.key;
        EXPECT_EQ(ScaleStepOfKey(vk, KMOD_RCTRL | KMOD_SHIFT), c.withCtrl) << c.key;
        // Without Ctrl, or with Alt too, the key is the device's.
        EXPECT_EQ(ScaleStepOfKey(vk, KMOD_NONE), 0) << c.key;
        EXPECT_EQ(ScaleStepOfKey(vk, KMOD_LCTRL | KMOD_LALT), 0) << c.key;
    }
}

}  // namespace
}  // namespace qv
