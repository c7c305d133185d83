// "Edit": typing, the caret keys, selection by stylus and by Shift, the clipboard, and the
// width rule with and without automatic scrolling.
#include "backend/headless/headless.h"
#include "controls_test_util.h"

namespace controls_test {
namespace {

// Screen points inside the two fields (their client areas start one pixel in).
constexpr int kScrollX = 12, kScrollY = 136;
constexpr int kFixedX = 12, kFixedY = 166;

std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

using EditTest = ControlsTest;

TEST_F(EditTest, TypingAndCaretKeysEditTheText) {
    HWND edit = Item(kScrollEditId);
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    EXPECT_EQ(GetFocus(), edit);
    ASSERT_TRUE(program.Type(u"abcd"));
    EXPECT_EQ(program.Text(edit), u"abcd");
    ASSERT_TRUE(program.Press(VK_LEFT));
    ASSERT_TRUE(program.Press(VK_BACK));  // removes "c"
    EXPECT_EQ(program.Text(edit), u"abd");
    ASSERT_TRUE(program.Press(VK_HOME));
    ASSERT_TRUE(program.Press(VK_DELETE));  // removes "a"
    EXPECT_EQ(program.Text(edit), u"bd");
    ASSERT_TRUE(program.Type(u"中"));
    ASSERT_TRUE(program.Press(VK_END));
    ASSERT_TRUE(program.Type(u"x"));
    EXPECT_EQ(program.Text(edit), u"中bdx");
    // Backspace at the start and Delete at the end change nothing.
    ASSERT_TRUE(program.Press(VK_HOME));
    ASSERT_TRUE(program.Press(VK_BACK));
    ASSERT_TRUE(program.Press(VK_END));
    ASSERT_TRUE(program.Press(VK_DELETE));
    EXPECT_EQ(program.Text(edit), u"中bdx");
    EXPECT_GE(CountCode(kScrollEditId, EN_CHANGE), 1);
}

TEST_F(EditTest, ShiftArrowsSelectAndTypingReplacesTheSelection) {
    HWND edit = Item(kScrollEditId);
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    ASSERT_TRUE(program.Type(u"hello"));
    ASSERT_TRUE(program.Press(VK_LEFT, VK_SHIFT));
    ASSERT_TRUE(program.Press(VK_LEFT, VK_SHIFT));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{3}, DWORD{5}));
    ASSERT_TRUE(program.Type(u"p!"));
    EXPECT_EQ(program.Text(edit), u"help!");
    // Left without Shift collapses a selection to its start.
    ASSERT_TRUE(program.Press(VK_HOME, VK_SHIFT));
    ASSERT_TRUE(program.Press(VK_LEFT));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(EditTest, StylusDragSelects) {
    HWND edit = Item(kScrollEditId);
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    ASSERT_TRUE(program.Type(u"abcdefgh"));
    // From before the first character to well past the last.
    ASSERT_TRUE(program.Drag(11, kScrollY, 105, kScrollY));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{8}));
    // A tap places the caret and drops the selection.
    ASSERT_TRUE(program.Tap(11, kScrollY));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboard) {
    HWND edit = Item(kScrollEditId);
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    ASSERT_TRUE(program.Type(u"词典"));
    ASSERT_TRUE(program.Press(VK_HOME, VK_SHIFT));
    ASSERT_TRUE(program.Press('C', VK_CONTROL));
    EXPECT_EQ(program.Clipboard(), u"词典");
    EXPECT_EQ(program.Text(edit), u"词典");
    ASSERT_TRUE(program.Press('X', VK_CONTROL));
    EXPECT_EQ(program.Text(edit), u"");
    ASSERT_TRUE(program.Press('V', VK_CONTROL));
    ASSERT_TRUE(program.Press('V', VK_CONTROL));
    EXPECT_EQ(program.Text(edit), u"词典词典");
    // Another program's text, up to its first line break.
    program.SetHostClipboard(u"host\nsecond line");
    ASSERT_TRUE(program.Press('V', VK_CONTROL));
    EXPECT_EQ(program.Text(edit), u"词典词典host");
}

TEST_F(EditTest, EnterAndEscapeOutsideADialogSendNothing) {
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    ASSERT_TRUE(program.Type(u"a"));
    {
        std::lock_guard<std::mutex> lock(Recorded().mutex);
        Recorded().mainCommands.clear();
    }
    ASSERT_TRUE(program.Press(VK_RETURN));
    ASSERT_TRUE(program.Press(VK_ESCAPE));
    ASSERT_TRUE(program.Press(VK_TAB));
    std::lock_guard<std::mutex> lock(Recorded().mutex);
    EXPECT_TRUE(Recorded().mainCommands.empty());
    EXPECT_EQ(program.Text(Item(kScrollEditId)), u"a");
}

// Typing stops at the width without automatic scrolling; with it the text goes on. Text set
// by the program is taken whole in both.
TEST_F(EditTest, WidthLimitsTypingOnlyWithoutAutomaticScrolling) {
    std::u16string longText(60, u'w');
    ASSERT_TRUE(program.Tap(kFixedX, kFixedY));
    ASSERT_TRUE(program.Type(longText));
    size_t fixedLength = program.Text(Item(kFixedEditId)).size();
    EXPECT_GT(fixedLength, 3u);
    EXPECT_LT(fixedLength, 60u);
    // Forty spaces and "ab": unscrolled, the field would show blanks only (the caret far off
    // to the right); scrolled to keep the caret in view it shows "ab" and the caret.
    std::u16string spaced = std::u16string(40, u' ') + u"ab";
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    ASSERT_TRUE(program.Type(spaced));
    EXPECT_EQ(program.Text(Item(kScrollEditId)), spaced);
    qv::Surface screen = program.Screen();
    bool ink = false;
    for (int y = 127; y < 145; ++y)
        for (int x = 11; x < 109; ++x)
            ink = ink || screen.At(x, y) == 0;
    EXPECT_TRUE(ink);
    SetWindowTextW(Item(kFixedEditId), longText.c_str());
    EXPECT_EQ(program.Text(Item(kFixedEditId)), longText);
    // Typing into the full field adds nothing.
    ASSERT_TRUE(program.Tap(kFixedX, kFixedY));
    ASSERT_TRUE(program.Press(VK_END));
    ASSERT_TRUE(program.Type(u"z"));
    EXPECT_EQ(program.Text(Item(kFixedEditId)), longText);
}

// A field with the focus tells the host's input method where its caret is, in screen pixels
// (the caret's column over the field, one pixel below it for the frame), as the caret moves;
// the report goes when the focus leaves for something that takes no text.
TEST_F(EditTest, TheInputMethodLearnsWhereTheCaretIs) {
    HWND field = Item(kScrollEditId);
    RECT frame{};
    ASSERT_TRUE(GetWindowRect(field, &frame));  // WS_BORDER: the client is one pixel inside
    const int left = frame.left + 1, top = frame.top + 1, bottom = frame.bottom - 1;
    auto show = [](const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    };
    auto caretAt = [&](int x) { return show(RECT{x, top, x + 1, bottom + 1}); };
    RECT last{};
    auto reported = [&] { return qv::HeadlessTextInputRect(&last) ? show(last) : "none"; };
    auto width = [&](const std::u16string& text) {
        HDC dc = GetDC(field);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        ReleaseDC(field, dc);
        return static_cast<int>(size.cx);
    };
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    EXPECT_EQ(reported(), caretAt(left + 1));
    ASSERT_TRUE(program.Type(u"中国"));
    EXPECT_EQ(reported(), caretAt(left + 1 + width(u"中国")));
    ASSERT_TRUE(program.Press(VK_LEFT));
    EXPECT_EQ(reported(), caretAt(left + 1 + width(u"中")));
    ASSERT_TRUE(program.Press(VK_HOME));
    EXPECT_EQ(reported(), caretAt(left + 1));
    // Scrolled text: the caret's place on the screen, not in the text.
    ASSERT_TRUE(program.Press(VK_END));
    ASSERT_TRUE(program.Type(std::u16string(40, u'w')));
    reported();
    EXPECT_GT(last.left, left + 50);
    EXPECT_LT(last.left, frame.right);
    // Another field takes over; a button takes the focus and no field reports any more.
    ASSERT_TRUE(program.Tap(kFixedX, kFixedY));
    RECT fixed{};
    ASSERT_TRUE(GetWindowRect(Item(kFixedEditId), &fixed));
    reported();
    EXPECT_EQ(last.top, fixed.top + 1);
    ASSERT_TRUE(program.Tap(20, 26 + 160 + 8));  // the check box
    EXPECT_EQ(reported(), "none");
}

}  // namespace
}  // namespace controls_test
