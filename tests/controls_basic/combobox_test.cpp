// "COMBOBOX" with CBS_DROPDOWN: the list messages in the order the history uses them, the
// closed and open geometry, choosing by stylus and by keys, and the field's width rule.
#include <cstdlib>

#include "controls_test_util.h"
#include "gdi/surface.h"

namespace controls_test {
namespace {

using ComboBoxTest = ControlsTest;

constexpr int kArrowX = 200, kArrowY = 36;  // the arrow at the box's right end
constexpr int kFieldX = 20, kFieldY = 36;

std::u16string ItemText(HWND combo, int index) {
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0)
        return u"<error>";
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    LRESULT got = SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return text;
}

void Fill(HWND combo, std::initializer_list<const WCHAR*> items) {
    for (const WCHAR* item : items)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

TEST_F(ComboBoxTest, ListMessagesKeepTheOrderGiven) {
    HWND combo = Item(kComboId);
    struct Step {
        UINT message;
        int index;
        const WCHAR* text;
        LRESULT expected;
    };
    const Step steps[] = {
        {CB_ADDSTRING, 0, u"zebra", 0},        {CB_ADDSTRING, 0, u"apple", 1},
        {CB_INSERTSTRING, 0, u"new", 0},       {CB_INSERTSTRING, -1, u"last", 3},
        {CB_INSERTSTRING, 9, u"far", CB_ERR},  {CB_GETCOUNT, 0, nullptr, 4},
        {CB_DELETESTRING, 2, nullptr, 3},      {CB_DELETESTRING, 3, nullptr, CB_ERR},
        {CB_GETLBTEXTLEN, 7, nullptr, CB_ERR}, {CB_GETLBTEXTLEN, 0, nullptr, 3},
    };
    for (const Step& s : steps)
        EXPECT_EQ(SendMessageW(combo, s.message, static_cast<WPARAM>(s.index),
                               reinterpret_cast<LPARAM>(s.text)),
                  s.expected)
            << "message " << s.message << " index " << s.index;
    // Never sorted: the insertion order stands.
    EXPECT_EQ(ItemText(combo, 0), u"new");
    EXPECT_EQ(ItemText(combo, 1), u"zebra");
    EXPECT_EQ(ItemText(combo, 2), u"last");
    EXPECT_EQ(ItemText(combo, 3), u"<error>");
}

TEST_F(ComboBoxTest, ClosedTwentyHighAndTheListReachesTheCreationHeight) {
    HWND combo = Item(kComboId);
    RECT box{};
    ASSERT_TRUE(GetWindowRect(combo, &box));
    EXPECT_EQ(box.top, 26);
    EXPECT_EQ(box.bottom - box.top, 20);
    EXPECT_EQ(box.right - box.left, 210);
    Fill(combo, {u"one", u"two", u"three"});
    ASSERT_TRUE(program.Tap(kArrowX, kArrowY));
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The list is the topmost window under a point just below the box, down to 250 pixels
    // from the box's top.
    HWND list = WindowFromPoint(POINT{20, 50});
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list, main);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(list, &r));
    EXPECT_EQ(r.top, 46);
    EXPECT_EQ(r.bottom, 26 + 250);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 210);
    // A second tap on the arrow closes it.
    ASSERT_TRUE(program.Tap(kArrowX, kArrowY));
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ComboBoxTest, TappingAnItemPutsItsTextIntoTheFieldAndCloses) {
    HWND combo = Item(kComboId);
    Fill(combo, {u"one", u"two", u"three"});
    ASSERT_TRUE(program.Tap(kArrowX, kArrowY));
    // Rows from the list's client top at 47 (inside its border): the second row's middle.
    ASSERT_TRUE(program.Tap(30, 47 + ListRowHeight() * 3 / 2));
    EXPECT_EQ(program.Text(combo), u"two");
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CountCode(kComboId, CBN_SELCHANGE), 1);
    EXPECT_EQ(CountCode(kComboId, CBN_DROPDOWN), 1);
    EXPECT_EQ(CountCode(kComboId, CBN_CLOSEUP), 1);
}

TEST_F(ComboBoxTest, KeysOpenMoveAndChoose) {
    HWND combo = Item(kComboId);
    Fill(combo, {u"one", u"two", u"three"});
    ASSERT_TRUE(program.Tap(kFieldX, kFieldY));
    ASSERT_TRUE(program.Type(u"typed"));
    ASSERT_TRUE(program.Press(VK_DOWN));  // opens
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_UP));
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(program.Text(combo), u"two");
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Escape closes without choosing; Enter on a closed box sends nothing to the parent.
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(program.Text(combo), u"two");
    ASSERT_TRUE(program.Press(VK_RETURN));
    EXPECT_EQ(CountCode(IDOK, BN_CLICKED), 0);
}

// The open list: the highlighted row is a navy band across the list (less its border) with
// white text; the other rows are white.
TEST_F(ComboBoxTest, TheHighlightedRowIsDrawnInTheHighlightColours) {
    HWND combo = Item(kComboId);
    Fill(combo, {u"one", u"two", u"three"});
    ASSERT_TRUE(program.Tap(kFieldX, kFieldY));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_DOWN));
    ASSERT_TRUE(program.Press(VK_DOWN));  // the second row
    qv::Surface screen = program.Screen();
    ASSERT_TRUE(program.SaveScreen(std::string(QV_BIN_DIR) + "/controls_combo_open.png"));
    const uint32_t navy = qv::PixelFromColor(GetSysColor(COLOR_HIGHLIGHT));
    // The band of the second row: one row height below the list's client top (47).
    int rowTop = -1, rowBottom = -1;
    for (int y = 47; y < 140; ++y) {
        bool isNavy = screen.At(100, y) == navy;
        if (isNavy && rowTop < 0)
            rowTop = y;
        if (!isNavy && rowTop >= 0 && rowBottom < 0)
            rowBottom = y;
    }
    ASSERT_GT(rowTop, 47);
    EXPECT_EQ(rowTop - 47, ListRowHeight());
    EXPECT_EQ(rowBottom - rowTop, ListRowHeight());
    int navyPixels = 0, whitePixels = 0;
    for (int x = 1; x < 209; ++x) {
        navyPixels += screen.At(x, rowTop) == navy;
        whitePixels += screen.At(x, rowTop - 1) == 0x00FFFFFFu;
    }
    EXPECT_EQ(navyPixels, 208);
    EXPECT_EQ(whitePixels, 208);
    bool whiteText = false;
    for (int y = rowTop + 1; y < rowBottom - 1; ++y)
        for (int x = 2; x < 40; ++x)
            whiteText = whiteText || screen.At(x, y) == 0x00FFFFFFu;
    EXPECT_TRUE(whiteText);
    // The list's border is black down its sides to its bottom at 276.
    EXPECT_EQ(screen.At(0, 200), 0x00000000u);
    EXPECT_EQ(screen.At(209, 200), 0x00000000u);
    EXPECT_EQ(screen.At(100, 275), 0x00000000u);
    EXPECT_NE(screen.At(100, 276), 0x00000000u);
}

// A list longer than its pop-up gets the scroll bar over its right edge; a tap on the down
// arrow scrolls one row, so the first row shown is then the second item.
TEST_F(ComboBoxTest, ALongListScrollsWithItsBar) {
    HWND combo = Item(kComboId);
    for (int i = 0; i < 30; ++i) {
        std::u16string text = u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ASSERT_TRUE(program.Tap(kArrowX, kArrowY));
    // The list's client area: x 1..208, y 47..274; the bar's down arrow at its bottom right.
    ASSERT_TRUE(program.Tap(203, 270));
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    ASSERT_TRUE(program.Tap(30, 47 + ListRowHeight() / 2));
    EXPECT_EQ(program.Text(combo), u"item B");
}

TEST_F(ComboBoxTest, TheListClosesWhenTheFocusLeaves) {
    HWND combo = Item(kComboId);
    Fill(combo, {u"one"});
    ASSERT_TRUE(program.Tap(kArrowX, kArrowY));
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    ASSERT_TRUE(program.Tap(225, 36));  // the search button takes the focus
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(CountCode(kSearchButtonId, BN_CLICKED), 1);
}

// The box on the screen, (0, 26)-(210, 46), against a golden image (rewritten only with
// QV_UPDATE_GOLDEN=1); the screen as it is goes to the bin folder for a look.
void ExpectBoxMatches(const qv::testkit::Program& program, const std::string& name) {
    const std::string golden = std::string(QV_CONTROLS_GOLDEN_DIR) + "/" + name + ".png";
    const std::string actual = std::string(QV_BIN_DIR) + "/controls_" + name + ".png";
    ASSERT_TRUE(program.SaveScreen(actual));
    qv::Surface screen = program.Screen();
    qv::Surface box(210, 20);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            box.pixels[static_cast<size_t>(y) * box.width + x] = screen.At(x, 26 + y);
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(qv::SavePng(box, golden));
        return;
    }
    qv::Surface expected;
    ASSERT_TRUE(qv::LoadPng(golden, expected)) << golden;
    ASSERT_EQ(expected.width, box.width);
    ASSERT_EQ(expected.height, box.height);
    EXPECT_TRUE(expected.pixels == box.pixels) << "see " << actual;
}

// How many of `unit` fit the field with the caret after them: the most the field held when
// it did not scroll.
size_t UnitsThatFit(HWND combo, char16_t unit) {
    HWND field = GetWindow(combo, GW_CHILD);
    RECT client{};
    GetClientRect(field, &client);
    const int area = static_cast<int>(client.right) - 2;  // one pixel of margin each side
    HDC dc = GetDC(field);
    size_t n = 0;
    for (;; ++n) {
        std::u16string text(n + 1, unit);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        if (size.cx + 1 > area)
            break;
    }
    ReleaseDC(field, dc);
    return n;
}

// While its text fits, the field looks exactly as it did when it could not scroll (the
// golden images were made then); past its width it scrolls to keep the caret in view and
// holds all 255 characters a search takes, typed or pasted.
TEST_F(ComboBoxTest, TheFieldScrollsOnlyOnceItsTextNoLongerFits) {
    HWND combo = Item(kComboId);
    ASSERT_TRUE(program.Tap(kFieldX, kFieldY));
    ASSERT_TRUE(program.Type(u"中国 zhongguo"));
    ExpectBoxMatches(program, "search_box_short");
    SetWindowTextW(combo, u"");
    const size_t fit = UnitsThatFit(combo, u'm');
    ASSERT_GT(fit, 5u);
    ASSERT_TRUE(program.Type(std::u16string(fit, u'm')));
    EXPECT_EQ(program.Text(combo), std::u16string(fit, u'm'));
    ExpectBoxMatches(program, "search_box_full");

    // Past the width the text moves left to keep the caret in view: 中 at the start goes, and
    // comes back with Home (the caret, before it then, is left out).
    SetWindowTextW(combo, u"");
    ASSERT_TRUE(program.Type(u"中"));
    auto startColumns = [&] {
        qv::Surface screen = program.Screen();
        std::vector<uint32_t> pixels;
        for (int y = 27; y < 45; ++y)
            for (int x = 3; x < 14; ++x)
                pixels.push_back(screen.At(x, y));
        return pixels;
    };
    const std::vector<uint32_t> withTheCharacter = startColumns();
    ASSERT_TRUE(program.Type(std::u16string(fit, u'm')));
    EXPECT_EQ(program.Text(combo), u"中" + std::u16string(fit, u'm'));
    EXPECT_NE(startColumns(), withTheCharacter);
    ASSERT_TRUE(program.Press(VK_HOME));
    EXPECT_EQ(startColumns(), withTheCharacter);

    // A sentence of 255 characters goes in whole, typed or pasted over all of it; the end
    // shows with the caret after it, and Home brings the start back as it was typed.
    const std::u16string sentence = [] {
        std::u16string text;
        while (text.size() < 255)
            text += u"今天天气很好，我们去北京大学。";
        text.resize(255);
        return text;
    }();
    SetWindowTextW(combo, u"");
    ASSERT_TRUE(program.Type(sentence));
    EXPECT_EQ(program.Text(combo), sentence);
    program.SetHostClipboard(sentence + u"\r\nsecond line");
    ASSERT_TRUE(program.Press(VK_HOME, VK_SHIFT));
    ASSERT_TRUE(program.Press('V', VK_CONTROL));
    EXPECT_EQ(program.Text(combo), sentence);  // the first line only, in place of the old text
    ASSERT_TRUE(program.Press(VK_HOME));
    SetWindowTextW(combo, u"");
    ASSERT_TRUE(program.Type(sentence.substr(0, 10)));
    qv::Surface start = program.Screen();
    ASSERT_TRUE(program.Type(sentence.substr(10)));
    ASSERT_TRUE(program.Press(VK_HOME));
    // The caret stands at the start now; the first ten characters are where they were when
    // they had just been typed (the caret's columns, after them then and before them now,
    // left out).
    qv::Surface back = program.Screen();
    int differ = 0;
    for (int y = 27; y < 45; ++y)
        for (int x = 3; x < 120; ++x)
            differ += back.At(x, y) != start.At(x, y);
    EXPECT_EQ(differ, 0);

    // A chosen item and the program's own text are taken whole, as before.
    std::u16string longItem(300, u'长');
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longItem.c_str()));
    ASSERT_TRUE(program.Tap(kArrowX, kArrowY));
    ASSERT_TRUE(program.Tap(30, 47 + ListRowHeight() / 2));
    EXPECT_EQ(program.Text(combo), longItem);
    std::u16string setText(256, u'x');
    SetWindowTextW(combo, setText.c_str());
    EXPECT_EQ(program.Text(combo), setText);
}

TEST_F(ComboBoxTest, CommandsSentToTheBoxAreNotPassedOn) {
    HWND combo = Item(kComboId);
    ASSERT_TRUE(program.Tap(kFieldX, kFieldY));
    {
        std::lock_guard<std::mutex> lock(Recorded().mutex);
        Recorded().mainCommands.clear();
    }
    // What an accelerator matched in the field sends to it.
    SendMessageW(GetFocus(), WM_COMMAND, 40003, 0);
    SendMessageW(combo, WM_COMMAND, 1, 0);
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    EXPECT_TRUE(Recorded().mainCommands.empty());
}

}  // namespace
}  // namespace controls_test
