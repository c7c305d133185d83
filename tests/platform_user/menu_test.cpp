// Menus as data.
#include <gtest/gtest.h>
#include <platform.h>

namespace {

TEST(Menus, ItemsCheckMarksAndSubMenus) {
    HMENU bar = CreatePopupMenu();
    HMENU dicts = CreatePopupMenu();
    HMENU options = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(dicts, MF_STRING, 40119, u"请选择辞典"));
    ASSERT_TRUE(AppendMenuW(dicts, MF_STRING | MF_CHECKED, 40100, u"A"));
    ASSERT_TRUE(AppendMenuW(options, MF_STRING, 400, u"正常"));
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(dicts), u"辞典"));
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(options), u"选项"));

    EXPECT_EQ(GetSubMenu(bar, 0), dicts);
    EXPECT_EQ(GetSubMenu(bar, 1), options);
    EXPECT_EQ(GetSubMenu(bar, 2), nullptr);
    EXPECT_EQ(GetSubMenu(dicts, 0), nullptr);
    EXPECT_EQ(GetMenuItemCount(dicts), 2);
    EXPECT_EQ(GetMenuItemID(dicts, 1), 40100u);
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a pop-up item has no command

    // By command, through the sub-menus of the bar.
    EXPECT_EQ(CheckMenuItem(bar, 400, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(options, 400, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(dicts, 40100, MF_BYCOMMAND | MF_UNCHECKED),
              static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(dicts, 40100, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(CheckMenuItem(dicts, 40123, MF_BYCOMMAND), static_cast<DWORD>(-1));
    EXPECT_EQ(GetMenuState(dicts, 7, MF_BYPOSITION), static_cast<UINT>(-1));

    WCHAR text[8];
    EXPECT_EQ(GetMenuStringW(dicts, 0, text, 8, MF_BYPOSITION), 5);
    EXPECT_EQ(std::u16string(text), u"请选择辞典");
    EXPECT_EQ(GetMenuStringW(dicts, 0, text, 3, MF_BYPOSITION), 2);  // cut and terminated
    EXPECT_EQ(std::u16string(text), u"请选");

    // Destroying the bar frees its sub-menus; their handles are refused afterwards.
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(dicts), -1);
    EXPECT_FALSE(AppendMenuW(options, MF_STRING, 1, u"x"));
    EXPECT_FALSE(DestroyMenu(bar));
}

// A menu with static lifetime may be destroyed after main has returned, when the layer's own
// statics could already be gone; the process must still end cleanly.
struct DestroyedAtExit {
    HMENU menu = nullptr;
    ~DestroyedAtExit() { DestroyMenu(menu); }
} g_destroyedAtExit;

TEST(Menus, CanBeDestroyedAfterMain) {
    g_destroyedAtExit.menu = CreatePopupMenu();
    ASSERT_NE(g_destroyedAtExit.menu, nullptr);
}

}  // namespace
