// The taskbar strip: what it paints, where, and where its OK button answers.
#include "shell/taskbar.h"

#include "backend/backend.h"
#include "gtest/gtest.h"
#include "platform/gdi.h"

namespace qv {
namespace {

constexpr uint32_t kUnder = 0x00FF00FF;  // what the windows left on the screen
constexpr uint32_t kStrip = 0x00000080;  // navy
constexpr uint32_t kWhite = 0x00FFFFFF;

Surface DrawnScreen(const std::u16string& caption, bool okButton) {
    Surface screen(kScreenWidth, kScreenHeight, kUnder);
    DrawTaskbar(screen, caption, okButton);
    return screen;
}

// Pixels of `color` within columns [left, right) of the strip.
int Count(const Surface& screen, uint32_t color, int left, int right) {
    int n = 0;
    for (int y = 0; y < kTaskbarHeight; ++y)
        for (int x = left; x < right; ++x)
            n += screen.At(x, y) == color;
    return n;
}

TEST(Taskbar, PaintsOnlyTheStripAndTheCaptionInIt) {
    for (const std::u16string& caption :
         {std::u16string(u"Quelvar"), std::u16string(u"汉英词典")}) {
        Surface screen = DrawnScreen(caption, false);
        for (int y = kTaskbarHeight; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                ASSERT_EQ(screen.At(x, y), kUnder) << x << "," << y;
        EXPECT_GT(Count(screen, kWhite, 6, 120), 20);  // the caption's glyphs
        EXPECT_EQ(Count(screen, kWhite, 0, 6), 0);     // its left margin
        EXPECT_EQ(Count(screen, kWhite, 120, kScreenWidth), 0);
        EXPECT_EQ(Count(screen, kUnder, 0, kScreenWidth), 0);  // the strip covers everything
    }
    Surface blank = DrawnScreen(u"", false);
    EXPECT_EQ(Count(blank, kStrip, 0, kScreenWidth), kScreenWidth * kTaskbarHeight);
}

TEST(Taskbar, TheOkButtonEndsTheCaption) {
    std::u16string longCaption(40, u'字');
    Surface screen = DrawnScreen(longCaption, true);
    RECT button = TaskbarOkButtonRect();
    EXPECT_EQ(button.right, kScreenWidth - 4);
    EXPECT_LT(button.bottom, kTaskbarHeight);
    // The button's outline and its text are white; the gap before it is bare strip.
    EXPECT_EQ(screen.At(button.left, button.top), kWhite);
    EXPECT_EQ(screen.At(button.right - 1, button.bottom - 1), kWhite);
    EXPECT_GT(Count(screen, kWhite, button.left + 2, button.right - 2), 4);
    EXPECT_EQ(Count(screen, kWhite, button.left - 4, button.left), 0);
    // Without the button the same caption runs on to the right end.
    Surface plain = DrawnScreen(longCaption, false);
    EXPECT_GT(Count(plain, kWhite, button.left - 4, button.left), 0);
}

TEST(Taskbar, DoneButtonMarksFollowTheirWindows) {
    HWND dialog = reinterpret_cast<HWND>(uintptr_t{0x1000});
    HWND other = reinterpret_cast<HWND>(uintptr_t{0x2000});
    SetTaskbarDoneButton(dialog, true);
    EXPECT_TRUE(TaskbarHasDoneButton(dialog));
    EXPECT_FALSE(TaskbarHasDoneButton(other));
    EXPECT_FALSE(TaskbarHasDoneButton(nullptr));
    SetTaskbarDoneButton(dialog, false);
    EXPECT_FALSE(TaskbarHasDoneButton(dialog));
}

}  // namespace
}  // namespace qv
