// Calls made straight from the test's own thread, with windows it creates itself: the
// activation records, a list view that keeps its own item texts, and bad arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform.h"

namespace {

std::vector<std::pair<int, int>> g_asked;  // (item, subitem) of each text request
std::vector<int> g_commands;

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        g_commands.push_back(LOWORD(wParam));
    if (message == WM_NOTIFY) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (info->hdr.code == LVN_GETDISPINFOW) {
            g_asked.emplace_back(info->item.iItem, info->item.iSubItem);
            info->item.pszText[0] = u'x';
            info->item.pszText[1] = 0;
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class DirectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool registered = [] {
            InitCommonControls();
            InitCommonControls();  // a second call changes nothing
            WNDCLASSW wc{};
            wc.lpfnWndProc = ParentProc;
            wc.lpszClassName = u"DirectParent";
            return RegisterClassW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        parent =
            CreateWindowExW(0, u"DirectParent", u"direct", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        g_asked.clear();
    }
    void TearDown() override { DestroyWindow(parent); }
    HWND parent = nullptr;
};

TEST_F(DirectTest, ActivationRecordsFollowActivationAndNothingIsResized) {
    HWND child = CreateWindowExW(0, u"DirectParent", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                 parent, nullptr, nullptr, nullptr);
    SetFocus(child);
    RECT before{};
    GetWindowRect(parent, &before);
    SHACTIVATEINFO info{};
    info.cbSize = 1;  // the size field is never looked at
    EXPECT_TRUE(SHHandleWMActivate(parent, WA_ACTIVE, 0, &info, 0));
    EXPECT_EQ(info.fActive, 1u);
    EXPECT_TRUE(SHHandleWMActivate(parent, WA_INACTIVE, 0, &info, 0));
    EXPECT_EQ(info.fActive, 0u);
    EXPECT_EQ(info.hwndLastFocus, child);
    EXPECT_TRUE(SHHandleWMSettingChange(parent, 0, 0, &info));
    EXPECT_EQ(info.cbSize, 1u);
    EXPECT_FALSE(SHHandleWMActivate(parent, WA_ACTIVE, 0, nullptr, 0));
    EXPECT_FALSE(SHHandleWMSettingChange(parent, 0, 0, nullptr));
    RECT after{};
    GetWindowRect(parent, &after);
    EXPECT_EQ(before.top, after.top);
    EXPECT_EQ(before.bottom, after.bottom);
    EXPECT_EQ(before.right, after.right);
}

TEST_F(DirectTest, AListWithoutOwnerDataKeepsItsTextsAndAsksForTheRest) {
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 240,
                                100, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(5)),
                                nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = 100;
    WCHAR name[] = u"名";
    column.pszText = name;
    EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)), 0);
    EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 99, reinterpret_cast<LPARAM>(&column)), 1);
    EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 0, 0), -1);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    WCHAR text[] = u"自己的";
    item.pszText = text;
    EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
    item.pszText = LPSTR_TEXTCALLBACKW;
    EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
    // Owner data only: a plain list refuses a bare count.
    EXPECT_EQ(SendMessageW(list, LVM_SETITEMCOUNT, 10, 0), FALSE);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    UpdateWindow(list);
    // Row 0 (the callback item) asks for both columns; row 1 keeps its first column's text.
    std::vector<std::pair<int, int>> expected{{0, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(g_asked, expected);
    // A header row is shown above the items when the style does not hide it.
    RECT row{};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    EXPECT_GT(row.top, 0);
    EXPECT_FALSE(SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row)));
}

TEST_F(DirectTest, HugeCountsAndWidthsStayWithinTheListsLimits) {
    HWND list =
        CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0,
                        0, 240, 100, parent, nullptr, nullptr, nullptr);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 0x7FFFFFFF;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(-1), 0), TRUE);
    const LRESULT limit = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    EXPECT_EQ(limit, 100000000);
    LVITEMW item{};
    item.iItem = 5;
    EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), -1);
    SendMessageW(list, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
              limit - 1);
    RECT row{};
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    EXPECT_LT(row.top, 0);  // far above the rows shown
    UpdateWindow(list);
    EXPECT_FALSE(g_asked.empty());
    EXPECT_EQ(g_asked.back().first, limit - 1);
}

TEST_F(DirectTest, BadMenuBarRequestsFail) {
    SHMENUBARINFO info{};
    info.hwndParent = parent;
    info.nToolBarId = 4242;  // no such resource
    info.hwndMB = parent;
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_EQ(info.hwndMB, nullptr);
    EXPECT_FALSE(SHCreateMenuBar(nullptr));
    EXPECT_EQ(CommandBar_AddBitmap(parent, nullptr, 107, 4, 16, 16), -1);  // not a menu bar
    EXPECT_EQ(TrackPopupMenuEx(nullptr, 0, 0, 0, parent, nullptr), FALSE);
    SHRGINFO hold{};
    EXPECT_EQ(SHRecognizeGesture(nullptr), 0u);
    EXPECT_EQ(SHRecognizeGesture(&hold), 0u);  // no window
}

// A menu-bar resource that names things that are not there: a missing menu, a pop-up past the
// menu's end, an image past the images added, and a bitmap smaller than the images cut from it.
const uint32_t kTinyPixels[8 * 8] = {};
const QvImageResource kTinyBitmap[] = {{9, 8, 8, kTinyPixels}};
const QvMenuBarButtonResource kOddButtons[] = {
    {-1, 100, TBSTATE_ENABLED, TBSTYLE_DROPDOWN, u"无", 3},
    {9, 101, TBSTATE_ENABLED, 0, nullptr, -1},
    {1, 102, TBSTATE_ENABLED, 0, nullptr, -1},
};
const QvMenuBarResource kOddBars[] = {{5, 77, kOddButtons, 3}};
const QvResourceTable kOddResources = {
    nullptr, 0, nullptr, 0, kTinyBitmap, 1, nullptr, 0, nullptr, 0, kOddBars, 1, nullptr, 0,
};

TEST_F(DirectTest, AMenuBarResourceNamingMissingPartsStillWorks) {
    ASSERT_TRUE(QvRegisterResources(&kOddResources));
    SHMENUBARINFO info{};
    info.hwndParent = parent;
    info.nToolBarId = 5;
    info.nBmpId = 9;  // two images at creation
    info.cBmpImages = 2;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    HWND bar = info.hwndMB;
    EXPECT_EQ(SendMessageW(bar, SHCMBM_GETMENU, 0, 0), 0);
    EXPECT_EQ(CommandBar_AddBitmap(bar, nullptr, 9, 4, 16, 16), 2);
    EXPECT_EQ(CommandBar_AddBitmap(bar, nullptr, 10, 4, 16, 16), -1);  // no such bitmap
    UpdateWindow(bar);
    // Taps on each button: the drop-down has no pop-up to open, the image buttons send.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    g_commands.clear();
    for (int x : {10, 35, 60}) {
        SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
    }
    EXPECT_EQ(g_commands, (std::vector<int>{101, 102}));
    EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 100, 0), TBSTATE_ENABLED);
    DestroyWindow(bar);
}

}  // namespace
