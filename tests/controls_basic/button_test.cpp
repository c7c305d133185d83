// "Button": one BN_CLICKED per press released inside, check boxes and radio groups, check
// messages, and captions that change while shown.
#include "controls_test_util.h"

namespace controls_test {
namespace {

using ButtonTest = ControlsTest;

constexpr int kButtonX = 225, kButtonY = 36;

TEST_F(ButtonTest, ClickedOncePerPressReleasedInside) {
    ASSERT_TRUE(program.Tap(kButtonX, kButtonY));
    EXPECT_EQ(CountCode(kSearchButtonId, BN_CLICKED), 1);
    // Pressed, dragged off and released outside: nothing.
    ASSERT_TRUE(program.Drag(kButtonX, kButtonY, 120, 250));
    EXPECT_EQ(CountCode(kSearchButtonId, BN_CLICKED), 1);
    // Dragged off and back in: one click.
    ASSERT_TRUE(program.StylusDown(kButtonX, kButtonY));
    ASSERT_TRUE(program.StylusMove(120, 250));
    ASSERT_TRUE(program.StylusMove(kButtonX + 2, kButtonY));
    ASSERT_TRUE(program.StylusUp(kButtonX + 2, kButtonY));
    EXPECT_EQ(CountCode(kSearchButtonId, BN_CLICKED), 2);
    // Space on the focused button clicks it too.
    ASSERT_TRUE(program.Press(VK_SPACE));
    EXPECT_EQ(CountCode(kSearchButtonId, BN_CLICKED), 3);
}

TEST_F(ButtonTest, PressedLookShowsWhileHeld) {
    ASSERT_TRUE(program.StylusDown(kButtonX, kButtonY));
    qv::Surface held = program.Screen();
    EXPECT_EQ(SendMessageW(Item(kSearchButtonId), BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    ASSERT_TRUE(program.StylusUp(kButtonX, kButtonY));
    qv::Surface released = program.Screen();
    // Pressed, the face is the highlight colour (navy); released it is not.
    EXPECT_EQ(held.At(214, 30), qv::PixelFromColor(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_NE(released.At(214, 30), qv::PixelFromColor(GetSysColor(COLOR_HIGHLIGHT)));
}

TEST_F(ButtonTest, CheckBoxTogglesAndRadioButtonsClearTheirGroup) {
    HWND check = Item(kCheckId);
    HWND a = Item(kRadioAId);
    HWND b = Item(kRadioBId);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ASSERT_TRUE(program.Tap(15, 194));
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(program.Tap(15, 194));
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageW(a, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(program.Tap(90, 214));  // B
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The check box is no radio button: the group leaves it alone.
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_TRUE(program.Tap(20, 214));  // A
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/controls_buttons.png"));
    EXPECT_EQ(CountCode(kRadioAId, BN_CLICKED), 1);
    EXPECT_EQ(CountCode(kRadioBId, BN_CLICKED), 1);
    // Push buttons ignore BM_SETCHECK.
    SendMessageW(Item(kSearchButtonId), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(Item(kSearchButtonId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonTest, CaptionChangesWhileShown) {
    HWND button = Item(kSearchButtonId);
    qv::Surface before = program.Screen();
    // The search's animation sets captions from a worker thread with synchronous messages.
    ASSERT_TRUE(SetWindowTextW(button, u"正"));
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(program.Text(button), u"正");
    qv::Surface after = program.Screen();
    int changed = 0;
    for (int y = 27; y < 45; ++y)
        for (int x = 211; x < 239; ++x)
            changed += before.At(x, y) != after.At(x, y);
    EXPECT_GT(changed, 5);
}

}  // namespace
}  // namespace controls_test
