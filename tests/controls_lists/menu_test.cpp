// The menu bar, pop-up menus and tap-and-hold, as the main window, the view buttons, the
// Options menu, the browse pop-up and the text view's context menu use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists_program.h"
#include "screenshot_check.h"
#include "testkit/testkit.h"

namespace {

using lists::Event;
using qv::testkit::Program;

constexpr int kBarY = 307;  // the middle of the menu bar
// The buttons from the left: two text buttons of 36 pixels, then four 24-pixel image buttons.
struct ButtonAt {
    UINT command;
    int x;
};
constexpr ButtonAt kDict{40002, 18}, kOptions{40001, 54}, kList{40010, 84}, kText{40011, 108},
    kBrowse{40012, 132}, kSave{40008, 156};

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lists::Log().Reset();
        ASSERT_TRUE(program.Start(lists::ProgramMain));
        bar = lists::MenuBar();
        ASSERT_NE(bar, nullptr);
        lists::Log().Reset();
    }
    LRESULT State(UINT command) { return program.Send(bar, TB_GETSTATE, command); }
    bool SetState(UINT command, LRESULT state) {
        return program.Send(bar, TB_SETSTATE, command, MAKELONG(state, 0)) == TRUE;
    }
    std::vector<Event> Commands() { return lists::Log().Take("command"); }
    // The open pop-up menu's window, or NULL.
    HWND Popup() {
        HWND w = FindWindowW(u"MenuPopup", nullptr);
        return w && IsWindowVisible(w) ? w : nullptr;
    }
    RECT PopupRect() {
        RECT r{-1, -1, -1, -1};
        if (HWND w = Popup())
            GetWindowRect(w, &r);
        return r;
    }
    bool Open(WPARAM menu, UINT flags, int x, int y) {
        PostMessageW(lists::MainWindow(), lists::kOpenMenu, menu | (flags << 8), MAKELPARAM(x, y));
        return program.WaitIdle();
    }
    // The screen y of the middle of item `i` of an open menu without separators above it.
    int ItemY(int i) {
        RECT r = PopupRect();
        return r.top + 1 + i * rowHeight + rowHeight / 2;
    }

    Program program;
    HWND bar = nullptr;
    int rowHeight = 17;
};

TEST_F(MenuTest, MenuBarIsAnOwnedStripAtTheBottomThatStaysInPlace) {
    RECT r{};
    ASSERT_TRUE(GetWindowRect(bar, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 294);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    ASSERT_TRUE(GetClientRect(bar, &r));
    EXPECT_EQ(r.bottom, 26);
    EXPECT_EQ(r.right, 240);
    HWND main = lists::MainWindow();
    EXPECT_EQ(GetWindow(bar, GW_OWNER), main);
    // The program's window ends above the bar; moving or resizing it leaves the bar alone.
    ASSERT_TRUE(GetWindowRect(main, &r));
    EXPECT_EQ(r.bottom, 294);
    ASSERT_TRUE(MoveWindow(main, 0, 40, 200, 200, TRUE));
    ASSERT_TRUE(program.WaitIdle());
    ASSERT_TRUE(GetWindowRect(bar, &r));
    EXPECT_EQ(r.top, 294);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(r.right, 240);
}

TEST_F(MenuTest, ButtonStatesAreAddressedByCommand) {
    for (UINT command : {40002u, 40001u, 40010u, 40011u, 40012u, 40008u})
        EXPECT_EQ(State(command), TBSTATE_ENABLED) << command;
    EXPECT_EQ(State(12345), -1);
    EXPECT_FALSE(SetState(12345, TBSTATE_ENABLED));
    EXPECT_TRUE(SetState(40011, TBSTATE_ENABLED | TBSTATE_CHECKED));
    EXPECT_EQ(State(40011), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(State(40010), TBSTATE_ENABLED);
    // The bar's menu: the two pop-ups of the resource, with its check mark.
    HMENU menu = reinterpret_cast<HMENU>(program.Send(bar, SHCMBM_GETMENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU options = GetSubMenu(menu, 1);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(GetMenuItemCount(options), 5);
    EXPECT_TRUE(GetMenuState(options, 400, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 1);
}

TEST_F(MenuTest, TapsSendTheCommandAfterClearingPressedAndNeverChangeChecked) {
    ASSERT_TRUE(SetState(kText.command, TBSTATE_ENABLED | TBSTATE_CHECKED));
    ASSERT_TRUE(SetState(kSave.command, 0));  // disabled
    struct Step {
        ButtonAt button;
        bool dragOff;  // the stylus leaves the button before it lifts
        bool sends;
        LRESULT stateAfter;
    };
    const Step steps[] = {
        {kList, false, true, TBSTATE_ENABLED},
        {kText, false, true, TBSTATE_ENABLED | TBSTATE_CHECKED},
        {kSave, false, false, 0},
        {kBrowse, true, false, TBSTATE_ENABLED},
        {kBrowse, false, true, TBSTATE_ENABLED},
    };
    std::vector<Event> expected;
    for (const Step& s : steps) {
        lists::Log().Reset();
        if (s.dragOff) {
            ASSERT_TRUE(program.StylusDown(s.button.x, kBarY));
            EXPECT_EQ(State(s.button.command) & TBSTATE_PRESSED, TBSTATE_PRESSED);
            ASSERT_TRUE(program.StylusMove(s.button.x + 40, kBarY));
            EXPECT_EQ(State(s.button.command) & TBSTATE_PRESSED, 0);
            ASSERT_TRUE(program.StylusUp(s.button.x + 40, kBarY));
        } else {
            ASSERT_TRUE(program.Tap(s.button.x, kBarY));
        }
        std::vector<Event> got = Commands();
        if (s.sends) {
            ASSERT_EQ(got, (std::vector<Event>{{"command", s.button.command, 0}}));
            std::lock_guard<std::mutex> lock(lists::Log().mutex);
            EXPECT_EQ(lists::Log().stateInCommand, s.stateAfter) << s.button.command;
        } else {
            EXPECT_TRUE(got.empty()) << s.button.command;
        }
        EXPECT_EQ(State(s.button.command), s.stateAfter) << s.button.command;
    }
}

TEST_F(MenuTest, DropDownButtonsOpenTheirPopUpAndTheChoiceGoesToTheOwner) {
    ASSERT_TRUE(program.Tap(kOptions.x, kBarY));
    ASSERT_NE(Popup(), nullptr);
    RECT r = PopupRect();
    EXPECT_EQ(r.left, 36);
    EXPECT_EQ(r.bottom, 294);
    rowHeight = (r.bottom - r.top - 2) / 5;
    // The focus stays where it was while the menu is open.
    EXPECT_EQ(GetFocus(), lists::ListView());
    ASSERT_TRUE(program.Tap(60, ItemY(2)));  // 精确
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Commands(), (std::vector<Event>{{"command", 401, 0}}));
    EXPECT_EQ(State(kOptions.command), TBSTATE_ENABLED);
    EXPECT_EQ(GetFocus(), lists::ListView());

    // Keys: Down moves from item to item, Enter chooses; Escape closes without a choice.
    lists::Log().Reset();
    ASSERT_TRUE(program.Tap(kOptions.x, kBarY));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_RETURN));
    ASSERT_TRUE(program.Tap(kDict.x, kBarY));
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Commands(), (std::vector<Event>{{"command", 400, 0}}));
    // Keys went to the menu, not to the list under the focus.
    EXPECT_TRUE(lists::Log().Take("changed").empty());
}

TEST_F(MenuTest, ATapOutsideClosesTheMenuAndReachesNothing) {
    ASSERT_TRUE(program.Tap(kDict.x, kBarY));
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(program.Tap(200, 100));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(lists::Log().Take("").empty());
}

TEST_F(MenuTest, TrackPopupMenuExPlacesTheMenuOnTheScreen) {
    struct Case {
        int x, y;
        UINT flags;
        LONG left, top, right, bottom;  // -1: not checked
    };
    const Case cases[] = {
        {10, 40, 0, 10, 40, -1, -1},
        {10, 5, 0, 10, 26, -1, -1},       // never over the taskbar strip
        {100, 300, 0, 100, -1, -1, 320},  // the browse pop-up's place: moved up
        {230, 310, 0, -1, -1, 240, 320},  // moved up and left
        {100, 200, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, -1, -1, 100, 200},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(lists::kSmallMenu, c.flags, c.x, c.y));
        RECT r = PopupRect();
        ASSERT_NE(Popup(), nullptr);
        if (c.left >= 0) {
            EXPECT_EQ(r.left, c.left) << c.x << "," << c.y;
        }
        if (c.top >= 0) {
            EXPECT_EQ(r.top, c.top) << c.x << "," << c.y;
        }
        if (c.right >= 0) {
            EXPECT_EQ(r.right, c.right) << c.x << "," << c.y;
        }
        if (c.bottom >= 0) {
            EXPECT_EQ(r.bottom, c.bottom) << c.x << "," << c.y;
        }
        EXPECT_LE(r.right, 240);
        EXPECT_LE(r.bottom, 320);
        ASSERT_TRUE(program.Press(VK_ESCAPE));
    }
    EXPECT_EQ(lists::Log().Take("track").size(), std::size(cases));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, ChoicesArePostedOrReturnedAndDisabledItemsChooseNothing) {
    // Items: 第一项 6001, 第二项 6002 (checked), separator, 不可用 6003 (grayed), 最后一项 6004.
    ASSERT_TRUE(Open(lists::kSmallMenu, 0, 10, 40));
    RECT r = PopupRect();
    ASSERT_GT(r.bottom, r.top);
    rowHeight = (r.bottom - r.top - 2 - 5) / 4;
    ASSERT_TRUE(program.Tap(30, ItemY(0)));
    EXPECT_EQ(lists::Log().Take(""),
              (std::vector<Event>{{"track", TRUE, 0}, {"command", 6001, 0}}));

    lists::Log().Reset();
    ASSERT_TRUE(Open(lists::kSmallMenu, TPM_RETURNCMD, 10, 40));
    ASSERT_TRUE(program.Tap(30, r.top + 1 + 2 * rowHeight + 5 + rowHeight / 2));  // grayed
    ASSERT_TRUE(program.Tap(30, r.top + 1 + 2 * rowHeight + 2));                  // the separator
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(program.Tap(30, r.top + 1 + 3 * rowHeight + 5 + rowHeight / 2));  // 最后一项
    EXPECT_EQ(lists::Log().Take(""), (std::vector<Event>{{"track", 6004, TPM_RETURNCMD}}));

    // Keys skip the separator and the grayed item.
    lists::Log().Reset();
    ASSERT_TRUE(Open(lists::kSmallMenu, TPM_RETURNCMD, 10, 40));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(lists::Log().Take(""), (std::vector<Event>{{"track", 6004, TPM_RETURNCMD}}));
}

TEST_F(MenuTest, SubMenusOpenBesideTheirItem) {
    // Keys: Right opens the sub-menu, Left closes it again, Enter chooses in it.
    ASSERT_TRUE(Open(lists::kNestedMenu, TPM_RETURNCMD, 10, 40));
    RECT outer = PopupRect();
    rowHeight = (outer.bottom - outer.top - 2) / 2;
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN})
        ASSERT_TRUE(program.Press(key));
    EXPECT_EQ(lists::Log().Take(""), (std::vector<Event>{{"track", 6202, TPM_RETURNCMD}}));
    // The stylus: a tap on 更多 opens it at the item's right, a tap on 内一 chooses.
    lists::Log().Reset();
    ASSERT_TRUE(Open(lists::kNestedMenu, 0, 10, 40));
    ASSERT_TRUE(program.Tap(20, ItemY(1)));
    EXPECT_TRUE(lists::Log().Take("").empty());
    int innerTop = outer.top + rowHeight;
    ASSERT_TRUE(program.Tap(outer.right + 10, innerTop + 1 + rowHeight / 2));
    EXPECT_EQ(lists::Log().Take(""),
              (std::vector<Event>{{"track", TRUE, 0}, {"command", 6201, 0}}));
    // Escape closes one menu at a time.
    lists::Log().Reset();
    ASSERT_TRUE(Open(lists::kNestedMenu, 0, 10, 40));
    ASSERT_TRUE(program.Tap(20, ItemY(1)));
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(lists::Log().Take(""), (std::vector<Event>{{"track", FALSE, 0}}));
}

TEST_F(MenuTest, AnEmptyMenuReturnsAtOnce) {
    ASSERT_TRUE(Open(lists::kEmptyMenu, 0, 10, 40));
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(lists::Log().Take(""), (std::vector<Event>{{"track", FALSE, 0}}));
}

TEST_F(MenuTest, AMenuTallerThanTheScreenScrolls) {
    ASSERT_TRUE(Open(lists::kTallMenu, TPM_RETURNCMD, 50, 100));
    RECT r = PopupRect();
    EXPECT_EQ(r.top, 26);  // below the taskbar strip, which covers every window
    EXPECT_EQ(r.bottom, 320);
    // The strip at the bottom scrolls by one item: the first item shown is then item 1.
    ASSERT_TRUE(program.Tap(r.left + 20, 315));
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(program.Tap(r.left + 20, r.top + 1 + 10 + 5));
    EXPECT_EQ(lists::Log().Take(""),
              (std::vector<Event>{{"track", lists::kTallFirstCommand + 1, TPM_RETURNCMD}}));
    // Keys scroll to items below the screen.
    lists::Log().Reset();
    ASSERT_TRUE(Open(lists::kTallMenu, TPM_RETURNCMD, 50, 100));
    for (int i = 0; i < lists::kTallItems; ++i)
        ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(lists::Log().Take(""),
              (std::vector<Event>{
                  {"track", lists::kTallFirstCommand + lists::kTallItems - 1, TPM_RETURNCMD}}));
}

// An open menu is modal: the wheel scrolls neither it nor the list below it, nor reaches the
// owner.
TEST_F(MenuTest, TheWheelDoesNothingWhileAMenuIsOpen) {
    HWND list = lists::ListView();
    for (int i = 0; i < 30; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = LPSTR_TEXTCALLBACKW;
        program.Send(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    ASSERT_TRUE(Open(lists::kTallMenu, TPM_RETURNCMD, 50, 100));
    RECT menu = PopupRect();
    ASSERT_TRUE(program.Wheel(menu.left + 20, 200, -WHEEL_DELTA));
    ASSERT_TRUE(program.Wheel(10, 200, -WHEEL_DELTA));  // beside the menu, over the list
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(program.Send(list, LVM_GETTOPINDEX), 0);
    // The first item is still the first one shown, below the scroll strip.
    ASSERT_TRUE(program.Tap(menu.left + 20, menu.top + 1 + 10 + 5));
    EXPECT_EQ(lists::Log().Take(""),
              (std::vector<Event>{{"track", lists::kTallFirstCommand, TPM_RETURNCMD}}));
}

TEST_F(MenuTest, ScreenShowsTheCheckedButtonPressedAndAnOpenMenu) {
    ASSERT_TRUE(SetState(kText.command, TBSTATE_ENABLED | TBSTATE_CHECKED));
    ASSERT_TRUE(program.WaitIdle());
    qv::Surface screen = program.Screen();
    // The checked button's face is light with a dark outline; the others keep the grey face.
    EXPECT_EQ(screen.At(kText.x, 296), 0xFFFFFFu);
    EXPECT_EQ(screen.At(kText.x - 12, 300), 0x808080u);
    EXPECT_EQ(screen.At(kList.x - 10, 300), 0xC0C0C0u);
    EXPECT_EQ(screen.At(120, 294), 0x000000u);  // the bar's top line
    ASSERT_TRUE(program.Tap(kOptions.x, kBarY));
    ASSERT_TRUE(program.Press(VK_DOWN));
    CheckGolden(program.Screen(), "options_menu.png");
    ASSERT_TRUE(program.Press(VK_ESCAPE));
}

// ---- Tap-and-hold -------------------------------------------------------------------------

class GestureTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        PostMessageW(lists::MainWindow(), lists::kShowList, 1, 0);
        ASSERT_TRUE(program.WaitIdle());
        ASSERT_TRUE(IsWindowVisible(lists::Pad()));
        lists::Log().Reset();
    }
    std::vector<Event> Gestures() { return lists::Log().Take("gesture"); }
};

TEST_F(GestureTest, HoldingFor500MsOpensTheMenuAndItsReleaseChoosesNothing) {
    ASSERT_TRUE(program.StylusDown(100, 150));
    EXPECT_TRUE(Gestures().empty());  // still waiting
    ASSERT_TRUE(program.Advance(499));
    EXPECT_TRUE(Gestures().empty());
    ASSERT_TRUE(program.Advance(1));
    EXPECT_EQ(Gestures(), (std::vector<Event>{{"gesture", GN_CONTEXTMENU, 0}}));
    RECT r = PopupRect();
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 150);
    rowHeight = (r.bottom - r.top - 2) / 2;
    ASSERT_TRUE(program.StylusUp(100, 150));
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(program.Tap(110, ItemY(1)));  // 复制
    EXPECT_EQ(lists::Log().Take("pad-command"),
              (std::vector<Event>{{"pad-command", lists::kCopyCommand, 0}}));
    EXPECT_TRUE(lists::Log().Take("pad-up").empty());
}

TEST_F(GestureTest, LiftingOrMovingAwayEndsTheWaitAndStaysQueued) {
    struct Case {
        const char* name;
        int moveBy;  // 0: no move
        bool lift;   // lift right after
        DWORD result;
        const char* follows;  // the message the pad receives next, or ""
    };
    const Case cases[] = {
        {"lift", 0, true, 0, "pad-up"},
        {"move far", 8, false, 0, "pad-move"},
        {"move near", 3, false, GN_CONTEXTMENU, ""},
    };
    for (const Case& c : cases) {
        lists::Log().Reset();
        ASSERT_TRUE(program.StylusDown(100, 150));
        if (c.moveBy) {
            ASSERT_TRUE(program.StylusMove(100 + c.moveBy, 150));
        }
        if (c.lift) {
            ASSERT_TRUE(program.StylusUp(100, 150));
        }
        if (c.result == GN_CONTEXTMENU) {
            ASSERT_TRUE(program.Advance(500));
        }
        EXPECT_EQ(Gestures(), (std::vector<Event>{{"gesture", c.result, 0}})) << c.name;
        if (*c.follows) {
            EXPECT_EQ(lists::Log().Take(c.follows).size(), 1u) << c.name;
        }
        if (Popup()) {
            ASSERT_TRUE(program.Press(VK_ESCAPE));
        }
        if (!c.lift) {
            ASSERT_TRUE(program.StylusUp(100 + c.moveBy, 150));
        }
    }
}

TEST_F(GestureTest, TheRightButtonHoldsAtOnce) {
    ASSERT_TRUE(program.Hold(100, 150));
    EXPECT_EQ(Gestures(), (std::vector<Event>{{"gesture", GN_CONTEXTMENU, 0}}));
    ASSERT_NE(Popup(), nullptr);  // the release of the hold chose nothing
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(lists::Log().Take("pad-command"),
              (std::vector<Event>{{"pad-command", lists::kSelectAllCommand, 0}}));
}

}  // namespace
