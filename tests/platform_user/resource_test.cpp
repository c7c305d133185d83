// The program's resources as data (strings, icons, accelerators, menus with check marks, the
// menu bar, dialog templates), the clipboard's round trip to the host, and system colours.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "backend/backend.h"
#include "backend/headless/headless.h"
#include "user_test_util.h"

namespace {

// Ids have gaps on purpose: 2 is absent, so the string test can ask for one that does not exist,
// and 104 is long enough to be cut by a small buffer.
const QvStringResource kStrings[] = {
    {1, u"Quelvar"}, {3, u"Tobrim"}, {104, u"要搜索的字符串太长了."}};
const uint32_t kIconPixels[4] = {0x00FF0000, kQvTransparentPixel, 0x0000FF00, 0x000000FF};
const QvImageResource kIcons[] = {{101, 2, 2, kIconPixels}};
const ACCEL kKeys[] = {{FVIRTKEY | FCONTROL, 'A', 40003}};
const QvAcceleratorResource kAccels[] = {{3, kKeys, 1}};
// The separator's id is 0, so the menu test finds it by its position, 2. The greyed 40003 sits one
// level below the bar, which lets that test look a command up from the parent.
const QvMenuItemResource kOptions[] = {
    {MF_STRING | MF_CHECKED, 400, u"正常", nullptr, 0},
    {MF_STRING, 401, u"精确", nullptr, 0},
    {MF_SEPARATOR, 0, nullptr, nullptr, 0},
    {MF_STRING | MF_GRAYED, 40003, u"关于", nullptr, 0},
};
const QvMenuItemResource kBar[] = {
    {MF_POPUP, 0, u"Options", kOptions, 4},
    {MF_STRING, 40119, u"请选择辞典", nullptr, 0},
};
const QvMenuResource kMenus[] = {{102, kBar, 2}};
const QvMenuBarButtonResource kButtons[] = {{0, 40010, 4, 0, nullptr, -1},
                                            {-1, 40001, 4, 0, u"Options", 0}};
const QvMenuBarResource kMenuBars[] = {{102, 102, kButtons, 2}};
const QvDialogItemResource kAboutItems[] = {
    {0, 0, 11, 17, 21, 20, 0xFFFF, u"STATIC", nullptr, 101},
    {0, 0, 40, 10, 116, 8, 1009, u"STATIC", u"Quelvar for PPC V1.0 预览版", 0},
};
const QvDialogResource kDialogs[] = {
    {103, WS_POPUP | WS_CAPTION, 0, 0, 0, 181, 98, u"关于", u"System", 8, kAboutItems, 2}};
// Each array is followed by its row count, written by hand: a row added above needs its count
// changed here too. A null array is accepted with count 0.
const QvResourceTable kTable = {kStrings, 3,      kIcons, 1,         nullptr, 0,        kAccels,
                                1,        kMenus, 1,      kMenuBars, 1,       kDialogs, 1};

class ResourceTest : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so registering the same table again has to succeed.
    void SetUp() override { ASSERT_TRUE(QvRegisterResources(&kTable)); }
};

TEST_F(ResourceTest, LoadStringCopiesCutsAndTerminates) {
    WCHAR buffer[100];
    EXPECT_EQ(LoadStringW(QvProgramInstance(), 1, buffer, 100), 7);
    EXPECT_EQ(std::u16string(buffer), u"Quelvar");
    // Room for 5 units holds 4 of the string's 11 and the terminator; the result counts only the
    // 4.
    EXPECT_EQ(LoadStringW(nullptr, 104, buffer, 5), 4);
    EXPECT_EQ(std::u16string(buffer), u"要搜索的");
    // An unknown id also empties the buffer, which still held the previous text.
    EXPECT_EQ(LoadStringW(nullptr, 2, buffer, 100), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(LoadStringW(nullptr, 1, buffer, 0), 0);
}

TEST_F(ResourceTest, IconsAcceleratorsAndMenusComeFromTheTable) {
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(101));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(101)), icon);  // one handle per icon
    const QvImageResource* image = QvIconImage(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels[1], kQvTransparentPixel);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
    // Only integer ids are looked up; a string name finds no icon.
    EXPECT_EQ(LoadIconW(nullptr, u"named"), nullptr);
    // A handle that LoadIconW never gave out yields null.
    EXPECT_EQ(QvIconImage(reinterpret_cast<HICON>(uintptr_t{0x1234})), nullptr);

    EXPECT_NE(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(3)), nullptr);
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(4)), nullptr);

    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(102));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU options = GetSubMenu(menu, 0);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(GetMenuItemCount(options), 4);
    EXPECT_EQ(GetMenuState(options, 400, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(options, 401, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(options, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    // Asked of the top menu although 40003 belongs to its sub-menu: a lookup by command descends.
    EXPECT_EQ(GetMenuState(menu, 40003, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(GetMenuItemID(menu, 1), 40119u);
    EXPECT_TRUE(DestroyMenu(menu));

    const QvMenuBarResource* bar = QvFindMenuBarResource(102);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->menuId, 102u);
    EXPECT_EQ(bar->buttons[1].popupIndex, 0);
}

TEST_F(ResourceTest, DialogTemplatesThroughFindResourceAndLoadResource) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(103), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    // The locked pointer is the QvDialogResource itself, not a packed binary template, so the cast
    // holds and the pointer equals what QvFindDialogResource returns.
    auto* dialog = static_cast<const QvDialogResource*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog, QvFindDialogResource(103));
    EXPECT_EQ(std::u16string(dialog->caption), u"关于");
    EXPECT_EQ(dialog->cx, 181);
    EXPECT_EQ(dialog->cy, 98);
    ASSERT_EQ(dialog->count, 2u);
    EXPECT_EQ(dialog->items[1].id, 1009);
    EXPECT_EQ(dialog->items[0].imageId, 101u);
    // The size covers the structure alone; the items are reached through its pointer and are not
    // counted.
    EXPECT_EQ(SizeofResource(nullptr, found), sizeof(QvDialogResource));
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(113), RT_DIALOG), nullptr);
    // 103 exists, but as a dialog: the type must match as well as the id.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(103), RT_BITMAP), nullptr);
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(uintptr_t{0x4444})), nullptr);
}

TEST_F(ResourceTest, ATableWithHolesIsRefusedAndTheOldOneKept) {
    const QvStringResource broken[] = {{9, nullptr}};
    QvResourceTable bad{};
    bad.strings = broken;
    bad.stringCount = 1;
    EXPECT_FALSE(QvRegisterResources(&bad));
    // A count of 5 with a null array must be refused, or lookups would read through null.
    QvResourceTable missing{};
    missing.stringCount = 5;
    EXPECT_FALSE(QvRegisterResources(&missing));
    const QvImageResource noPixels[] = {{1, 4, 4, nullptr}};
    QvResourceTable images{};
    images.icons = noPixels;
    images.iconCount = 1;
    EXPECT_FALSE(QvRegisterResources(&images));
    EXPECT_FALSE(QvRegisterResources(nullptr));
    WCHAR buffer[10];
    // "Tobrim", 6 units, still loads from kTable: none of the refused calls replaced it.
    EXPECT_EQ(LoadStringW(nullptr, 3, buffer, 10), 6);
}

// LPTR memory is zeroed, so the extra unit is already the terminator: "x" takes (1 + 1) * 2 = 4
// bytes. With extraUnits 0 the text fills the block and nothing ends it.
HLOCAL Block(const std::u16string& units, size_t extraUnits = 1) {
    size_t bytes = (units.size() + extraUnits) * sizeof(WCHAR);
    HLOCAL block = LocalAlloc(LPTR, bytes);
    std::memcpy(block, units.data(), units.size() * sizeof(WCHAR));
    return block;
}

// Reads up to the first zero unit, so the block must be terminated. Null gives a marker that shows
// up in a failed comparison.
std::u16string TextOf(HANDLE data) {
    return data ? std::u16string(static_cast<const WCHAR*>(data)) : u"<none>";
}

TEST(Clipboard, RoundTripThroughTheHost) {
    // The headless host clipboard lets the test read and set the host's text directly; clearing it
    // drops what an earlier test left.
    qv::SelectBackend(&qv::kHeadlessBackend);
    qv::HeadlessClearHostClipboard();
    // Not open: nothing can be set.
    HLOCAL early = Block(u"x");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, early), nullptr);
    // The refused call did not take the block, so it is still the test's to free.
    LocalFree(early);

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // The explicit length 7 (2 + 1 + 4) keeps the zero inside the string; the host must receive
    // just the 2 units before it.
    std::u16string withZero(u"选中\0rest", 7);
    HLOCAL block = Block(withZero);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    EXPECT_EQ(qv::HeadlessHostClipboard(), u"选中");
    // The clipboard owns the block now and hands back the same handle, so the test must not free
    // it.
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), block);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());

    // Another program's text comes back from the host.
    qv::HeadlessSetHostClipboard(u"from the desktop");
    // The host's text changed after the last set, so the block set earlier must not be returned
    // again.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(TextOf(GetClipboardData(CF_UNICODETEXT)), u"from the desktop");
    // A block without a terminator: only what lies within it is read.
    EmptyClipboard();
    // 3 units in 6 bytes: the length has to come from the block's size, as no zero marks the end.
    HLOCAL unterminated = Block(u"abc", 0);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, unterminated), nullptr);
    EXPECT_EQ(qv::HeadlessHostClipboard(), u"abc");
    EmptyClipboard();  // frees the block it owned
    CloseClipboard();
}

TEST(Clipboard, OneThreadAtATime) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    bool otherGotIt = true;
    // Joined at once, so the flag is final when read; it starts true so that only a refused open
    // can clear it.
    std::thread([&] { otherGotIt = OpenClipboard(nullptr); }).join();
    EXPECT_FALSE(otherGotIt);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
}

TEST(SystemColours, TheDevicesColours) {
    // A COLORREF keeps blue in the high byte, so 0x800000 is navy, not dark red.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0x800000u);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0u);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xC0C0C0u);
}

}  // namespace
