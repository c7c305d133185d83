// "Edit": typing, the caret keys, selection by stylus and by Shift, the word keys, undo and
// redo, double- and triple-clicks, the clipboard, and the width rule with and without
// automatic scrolling.
#include "backend/headless/headless.h"
#include "controls/edit_history.h"
#include "controls/edit_words.h"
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

// Words are runs of letters and digits of any script; a Han character (one of the
// supplementary plane too, a surrogate pair) is a word of its own; spaces and punctuation lie
// between.
TEST(EditWords, RunsOfLettersAndSingleHanCharactersAreWords) {
    using qv::controls::NextWordEnd;
    using qv::controls::PreviousWordStart;
    using qv::controls::WordAround;
    // a b _ c d _ 中 文 (𠀀 as two units) x , _ é t é 3
    const std::u16string text = u"ab cd 中文\U00020000x, été3";
    struct Case {
        size_t at, previous, next;
    } cases[] = {
        {0, 0, 2},  {1, 0, 2},   {2, 0, 5},    {3, 0, 5},    {5, 3, 7},    {6, 3, 7},    {7, 6, 8},
        {8, 7, 10}, {10, 8, 11}, {11, 10, 17}, {13, 10, 17}, {17, 13, 17}, {99, 13, 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviousWordStart(text, c.at), c.previous) << c.at;
        EXPECT_EQ(NextWordEnd(text, c.at), c.next) << c.at;
    }
    using Span = std::pair<size_t, size_t>;
    EXPECT_EQ(WordAround(text, 1), Span(0, 2));
    EXPECT_EQ(WordAround(text, 2), Span(2, 3));     // the space after "ab"
    EXPECT_EQ(WordAround(text, 6), Span(6, 7));     // 中 alone
    EXPECT_EQ(WordAround(text, 9), Span(8, 10));    // inside the pair: the whole pair
    EXPECT_EQ(WordAround(text, 11), Span(11, 13));  // ", "
    EXPECT_EQ(WordAround(text, 17), Span(13, 17));  // the end: the last word
    EXPECT_EQ(WordAround(u"", 0), Span(0, 0));
    EXPECT_EQ(PreviousWordStart(u"  ", 2), 0u);
    EXPECT_EQ(NextWordEnd(u"  ", 0), 2u);
}

// The word keys on a text with a space, Han characters, a surrogate pair and letters: each
// case starts from a selection (anchor, caret), presses its keys with Ctrl (and Shift) held,
// and ends with the text and the selection (start, end).
TEST_F(EditTest, WordKeysMoveSelectAndDeleteByWords) {
    HWND edit = Item(kScrollEditId);
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    const std::u16string text = u"ab cd 中文\U00020000x";  // 11 units
    struct Case {
        DWORD anchor, caret;
        std::vector<UINT> keys;
        bool shift;
        std::u16string after;
        DWORD start, end;
    } cases[] = {
        {11, 11, {VK_LEFT}, false, text, 10, 10},
        {10, 10, {VK_LEFT}, false, text, 8, 8},  // over the pair whole
        {8, 8, {VK_LEFT, VK_LEFT}, false, text, 6, 6},
        {0, 0, {VK_RIGHT}, false, text, 2, 2},
        {2, 2, {VK_RIGHT, VK_RIGHT}, false, text, 7, 7},
        {7, 7, {VK_RIGHT, VK_RIGHT}, false, text, 10, 10},
        {5, 5, {VK_LEFT, VK_LEFT}, true, text, 0, 5},
        // The selection's caret at its start: Shift+Ctrl+Right moves that end.
        {5, 3, {VK_RIGHT}, true, text, 5, 5},
        {5, 3, {VK_RIGHT, VK_RIGHT}, true, text, 5, 7},
        {0, 2, {VK_LEFT}, true, text, 0, 0},
        {5, 5, {VK_BACK}, false, u"ab  中文\U00020000x", 3, 3},
        {0, 0, {VK_DELETE}, false, u" cd 中文\U00020000x", 0, 0},
        {7, 7, {VK_DELETE}, false, u"ab cd 中\U00020000x", 7, 7},
        {10, 10, {VK_BACK}, false, u"ab cd 中文x", 8, 8},
        {11, 11, {VK_BACK, VK_BACK}, false, u"ab cd 中文", 8, 8},
        // With a selection, only the selection goes.
        {4, 1, {VK_BACK}, false, u"ad 中文\U00020000x", 1, 1},
        {1, 4, {VK_DELETE}, false, u"ad 中文\U00020000x", 1, 1},
        {3, 3, {'A'}, false, text, 0, 11},
    };
    for (const Case& c : cases) {
        SetWindowTextW(edit, text.c_str());
        program.Send(edit, EM_SETSEL, c.anchor, c.caret);
        ASSERT_TRUE(program.KeyDown(VK_CONTROL));
        ASSERT_TRUE(!c.shift || program.KeyDown(VK_SHIFT));
        for (UINT key : c.keys)
            ASSERT_TRUE(program.Press(key));
        ASSERT_TRUE(!c.shift || program.KeyUp(VK_SHIFT));
        ASSERT_TRUE(program.KeyUp(VK_CONTROL));
        EXPECT_EQ(program.Text(edit), c.after) << c.anchor << "," << c.caret << " " << c.keys[0];
        EXPECT_EQ(Selection(edit), std::make_pair(c.start, c.end))
            << c.anchor << "," << c.caret << " " << c.keys[0];
    }
}

// Typing in a row is one step, and so are deletions in a row with one key; a caret move, a
// paste or typing over a selection starts a step. Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y
// redo, and a new edit drops what could be redone. Each undo is the user's edit (EN_CHANGE).
// Text the program sets forgets the history.
TEST_F(EditTest, UndoAndRedoGoByStepsOfTheUsersEditing) {
    HWND edit = Item(kScrollEditId);
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    auto ctrl = [&](UINT key, bool shift = false) {
        bool ok = program.KeyDown(VK_CONTROL) && (!shift || program.KeyDown(VK_SHIFT));
        ok = program.Press(key) && ok;
        if (shift)
            ok = program.KeyUp(VK_SHIFT) && ok;
        return program.KeyUp(VK_CONTROL) && ok;
    };
    ASSERT_TRUE(program.Type(u"中国"));
    ASSERT_TRUE(program.Type(u"人"));
    ASSERT_TRUE(program.Press(VK_LEFT));
    ASSERT_TRUE(program.Type(u"x\U00020000"));  // a surrogate pair, typed as its two units
    EXPECT_EQ(program.Text(edit), u"中国x\U00020000人");
    ASSERT_TRUE(program.Press(VK_END));
    ASSERT_TRUE(program.Press(VK_BACK));
    ASSERT_TRUE(program.Press(VK_BACK));  // the pair: one press
    EXPECT_EQ(program.Text(edit), u"中国x");
    program.SetHostClipboard(u"民");
    ASSERT_TRUE(ctrl('V'));
    EXPECT_EQ(program.Text(edit), u"中国x民");

    const int changes = CountCode(kScrollEditId, EN_CHANGE);
    const std::u16string steps[] = {u"中国x", u"中国x\U00020000人", u"中国人", u""};
    for (const std::u16string& expected : steps) {
        ASSERT_TRUE(ctrl('Z'));
        EXPECT_EQ(program.Text(edit), expected);
    }
    EXPECT_EQ(CountCode(kScrollEditId, EN_CHANGE), changes + 4);
    ASSERT_TRUE(ctrl('Z'));  // nothing more to undo
    EXPECT_EQ(program.Text(edit), u"");
    ASSERT_TRUE(ctrl('Z', true));
    EXPECT_EQ(program.Text(edit), u"中国人");
    ASSERT_TRUE(ctrl('Y'));
    EXPECT_EQ(program.Text(edit), u"中国x\U00020000人");
    // A new edit: nothing to redo any more.
    ASSERT_TRUE(program.Press(VK_HOME));
    ASSERT_TRUE(program.Type(u"a"));
    ASSERT_TRUE(ctrl('Y'));
    EXPECT_EQ(program.Text(edit), u"a中国x\U00020000人");
    ASSERT_TRUE(ctrl('Z'));
    EXPECT_EQ(program.Text(edit), u"中国x\U00020000人");
    // Typing over a selection is a step of its own, and the undo gives the selection back.
    ASSERT_TRUE(ctrl('A'));
    ASSERT_TRUE(program.Type(u"新词"));
    ASSERT_TRUE(ctrl('Z'));
    EXPECT_EQ(program.Text(edit), u"中国x\U00020000人");
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{6}));
    // The program's own text forgets the history.
    SetWindowTextW(edit, u"set");
    ASSERT_TRUE(ctrl('Z'));
    EXPECT_EQ(program.Text(edit), u"set");
}

// The history keeps its newest steps: 100 at most, and no more text than a million units in
// all (a field that a huge text was pasted into many times holds a few of them only).
TEST(EditHistory, KeepsTheNewestStepsWithinItsLimits) {
    using qv::controls::EditHistory;
    using qv::controls::EditSnapshot;
    auto undoAll = [](EditHistory& history, EditSnapshot current) {
        std::vector<std::u16string> seen;
        while (history.Undo(current))
            seen.push_back(current.text);
        return seen;
    };
    EditHistory many;
    for (int i = 0; i < 150; ++i)
        many.Record(EditSnapshot{std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), 0, 0},
                    EditHistory::Kind::Other, 1);
    std::vector<std::u16string> steps = undoAll(many, EditSnapshot{u"now", 0, 0});
    ASSERT_EQ(steps.size(), EditHistory::kMaxSteps);
    EXPECT_EQ(steps.front(), u"9");  // the 150th, newest first
    EXPECT_EQ(steps.back(), u"0");   // the 51st

    EditHistory huge;
    const std::u16string big(600000, u'x');
    for (int i = 0; i < 3; ++i)
        huge.Record(EditSnapshot{big, 0, 0}, EditHistory::Kind::Other, 0);
    EXPECT_EQ(undoAll(huge, EditSnapshot{u"", 0, 0}).size(), 1u);
}

// A second press within 500 ms and 4 pixels of the first selects the word there (a Han
// character alone), a third the whole text; on the device clock, so the test is exact. A
// pause, a drag or a key between the presses makes a plain press again.
TEST_F(EditTest, DoubleClickSelectsAWordAndTripleClickTheWholeText) {
    HWND edit = Item(kScrollEditId);
    ASSERT_TRUE(program.Tap(kScrollX, kScrollY));
    ASSERT_TRUE(program.Type(u"ab cd 中文"));
    RECT frame{};
    GetWindowRect(edit, &frame);
    auto xOf = [&](const std::u16string& before) {  // the screen x just after `before`
        HDC dc = GetDC(edit);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32W(dc, before.data(), static_cast<int>(before.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        return static_cast<int>(frame.left + 1 + 1 + size.cx);
    };
    const int inD = (xOf(u"ab c") + xOf(u"ab cd")) / 2 - 1;
    const int inZhong = (xOf(u"ab cd ") + xOf(u"ab cd 中")) / 2;
    ASSERT_TRUE(program.Advance(1000));
    ASSERT_TRUE(program.Tap(inD, kScrollY));
    ASSERT_TRUE(program.Advance(300));
    ASSERT_TRUE(program.Tap(inD + 2, kScrollY));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{3}, DWORD{5}));
    ASSERT_TRUE(program.Advance(300));
    ASSERT_TRUE(program.Tap(inD, kScrollY));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{8}));
    // A fourth press starts again.
    ASSERT_TRUE(program.Tap(inD, kScrollY));
    EXPECT_EQ(Selection(edit).first, Selection(edit).second);

    ASSERT_TRUE(program.Advance(1000));
    ASSERT_TRUE(program.Tap(inZhong, kScrollY));
    ASSERT_TRUE(program.Tap(inZhong, kScrollY));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{7}));

    // Too slow, too far, or a key between: plain presses.
    ASSERT_TRUE(program.Advance(1000));
    ASSERT_TRUE(program.Tap(inD, kScrollY));
    ASSERT_TRUE(program.Advance(501));
    ASSERT_TRUE(program.Tap(inD, kScrollY));
    EXPECT_EQ(Selection(edit).first, Selection(edit).second);
    ASSERT_TRUE(program.Advance(1000));
    ASSERT_TRUE(program.Tap(inD, kScrollY));
    ASSERT_TRUE(program.Tap(inD + 5, kScrollY));
    EXPECT_EQ(Selection(edit).first, Selection(edit).second);
    ASSERT_TRUE(program.Advance(1000));
    ASSERT_TRUE(program.Tap(inD, kScrollY));
    ASSERT_TRUE(program.Press(VK_SHIFT));
    ASSERT_TRUE(program.Tap(inD, kScrollY));
    EXPECT_EQ(Selection(edit).first, Selection(edit).second);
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
