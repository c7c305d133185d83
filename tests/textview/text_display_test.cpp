// The text display in the running program: the start-up page, entries opened from the result
// list, what select-all and copy put on the clipboard, scrolling, stylus selection and the
// tap-and-hold menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "app/resource_ids.h"
#include "builder/build_writer.h"
#include "config/app_config.h"
#include "gdi/surface.h"
#include "program_fixture.h"
#include "test_files.h"
#include "textview/disp_text.h"
#include "textview/startup_page.h"
#include "ui/tone_colors.h"

namespace {

using namespace qvprogram;

const std::u16string kHyphens = u"-----------------------------------\r\n";
constexpr int kTextRight = 228;  // the text's width beside the scroll bar

CDispText& Doc() {
    return *DispText(App().hwndText);
}

// The document as one string per paragraph, "|" for a separator.
std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (const auto& p : Doc().Paragraphs())
        out.push_back(p->kind == 1 ? u"|" : p->text);
    return out;
}

// Opens the entry in the first row of a search for `text`, as a user does: search, then a tap
// on the row.
bool OpenFirstHit(Program& program, const std::u16string& text) {
    return Search(program, text) && !ResultRows(program).empty() && program.Tap(60, kViewTop + 4) &&
           IsWindowVisible(App().hwndText);
}

// A dictionary whose texts go in exactly as given (CRs and LFs untouched).
void AddRawDictionary(Program& program, const std::string& folder,
                      const std::vector<std::pair<std::u16string, std::u16string>>& entries,
                      const std::u16string& name) {
    DictWriter writer(program.Path(folder), "raw", false);
    for (const auto& [title, text] : entries) {
        SourceEntry entry;
        entry.title = title;
        entry.text = text;
        writer.Add(entry);
    }
    writer.Finish(name);
}

// Selects everything and copies it through the tap-and-hold menu, choosing with the keys.
bool SelectAllAndCopy(Program& program) {
    return program.Hold(120, 150) && program.Press(VK_DOWN) && program.Press(VK_RETURN) &&
           program.Hold(120, 150) && program.Press(VK_DOWN) && program.Press(VK_DOWN) &&
           program.Press(VK_RETURN);
}

SCROLLINFO ScrollInfo() {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(App().hwndText, SB_VERT, &info);
    return info;
}

// The entry style's line height, measured from a font made as the program makes it.
int32_t EntryLineHeight() {
    CAppConfig defaults;
    CTextStyle style;
    style.LoadFromSettings(defaults);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = style.Select(dc);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return metrics.tmHeight;
}

// Counts the text window's paints, forwarding every message to its own procedure.
std::atomic<int> g_paints{0};
LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT)
        ++g_paints;
    return TextWndProc(window, message, wParam, lParam);
}

bool Scroll(Program& program, int code, int position = 0) {
    return PostMessageW(App().hwndText, WM_VSCROLL, MAKEWPARAM(code, position), 0) &&
           program.WaitIdle();
}

std::string ScreenshotPath(const std::string& name) {
    return std::string(QV_BIN_DIR) + "/" + name;
}

uint32_t HighlightPixel() {
    return qv::PixelFromColor(GetSysColor(COLOR_HIGHLIGHT));
}

// ---- The start-up page -------------------------------------------------------------------

TEST(TextDisplay, StartupPageHasTheGuideAndABoldClosingNotice) {
    Program program;
    ASSERT_TRUE(program.Start(WinMain));
    AppState& app = App();
    const ShownEntry& entry = Shown();
    EXPECT_TRUE(entry.shownTitle.empty());
    EXPECT_TRUE(entry.shownTitleGbk.empty());
    EXPECT_TRUE(entry.shownContent.empty());
    EXPECT_TRUE(entry.shownDictName.empty());

    std::vector<std::u16string> expected = {u"【Quelvar PPC V1.0 预览版】", u"|"};
    for (UINT id = IDS_GUIDE_FIRST; id <= IDS_GUIDE_LAST; ++id) {
        WCHAR guide[8192] = {};
        int units = LoadStringW(app.hInst, id, guide, 8192);
        // The page loads each part into 2,048 units, terminator included.
        EXPECT_GT(units, 0) << id;
        EXPECT_LT(units, 2048) << id;
        std::u16string text(guide, static_cast<size_t>(units));
        EXPECT_EQ(text.find(u'\n'), std::u16string::npos) << "lines end with CR only";
        size_t from = 0;
        for (size_t cr; (cr = text.find(u'\r', from)) != std::u16string::npos; from = cr + 1)
            expected.push_back(text.substr(from, cr - from));
        expected.push_back(text.substr(from));
    }
    expected.push_back(u"|");
    expected.push_back(ClosingNotice(CurrentYear()));
    EXPECT_EQ(Texts(), expected);

    const CDispText& doc = Doc();
    ASSERT_EQ(doc.Styles().size(), 2u);
    const CTextParagraph& notice = *doc.Paragraphs().back();
    EXPECT_EQ(notice.style->bold, 1);
    EXPECT_EQ(notice.runs.size(), 1u) << "the notice fits on one line";
    for (size_t i = 0; i + 1 < doc.Paragraphs().size(); ++i) {
        if (doc.Paragraphs()[i]->kind == 0) {
            EXPECT_EQ(doc.Paragraphs()[i]->style->bold, 0) << i;
        }
    }
    for (const auto& style : doc.Styles()) {
        EXPECT_EQ(std::u16string(style->faceName), u"宋体");
        EXPECT_EQ(style->pointSize, 12);
        EXPECT_EQ(style->clearType, 1);
    }
    // Taller than the window: laid out beside the scroll bar, which shows.
    EXPECT_EQ(doc.ViewHeight(), 248);
    EXPECT_EQ(doc.LayoutWidth(), kTextRight);
    EXPECT_EQ(doc.ViewWidth(), kTextRight);
    SCROLLINFO info = ScrollInfo();
    EXPECT_EQ(info.nMax, doc.DocHeight());
    EXPECT_EQ(info.nPage, 248u - 5);
    EXPECT_EQ(info.nPos, 0);
    EXPECT_EQ(doc.ScrollY(), 0);

    ASSERT_TRUE(program.SaveScreen(ScreenshotPath("textview_startup.png")));

    // The end of the page, with the notice in view.
    ASSERT_TRUE(program.Send(app.hwndText, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 65535)) == 0);
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(doc.ScrollY(), doc.DocHeight() - 248 + 20);
    EXPECT_LT(notice.top - doc.ScrollY() + notice.extent, 248);
    ASSERT_TRUE(program.SaveScreen(ScreenshotPath("textview_startup_end.png")));
}

TEST(TextDisplay, ClosingNoticeNamesTheYear) {
    EXPECT_EQ(ClosingNotice(2026), u"© 2026 Quelvar 的开发者");
    EXPECT_GE(CurrentYear(), 2024);
}

// ---- Entries and the clipboard -----------------------------------------------------------

TEST(TextDisplay, SelectAllAndCopyOfAnEntryGiveItsWholeText) {
    Program program;
    AddDictionary(program, "dicts/d", {{"T", "L1\nL2"}, {"U", "L1\n"}, {"V", ""}}, u"D");
    ASSERT_TRUE(program.Start(WinMain));
    struct Case {
        const char16_t* title;
        std::vector<std::u16string> paragraphs;
        std::u16string copied;
    } cases[] = {
        {u"T",
         {u"【T】", u"|", u"L1", u"L2", u"|", u"【D】"},
         u"\r\n【T】" + kHyphens + u"\r\nL1\r\nL2" + kHyphens + u"\r\n【D】"},
        // A text ending with a line break ends with a blank line, copied as a line break.
        {u"U",
         {u"【U】", u"|", u"L1", u"", u"|", u"【D】"},
         u"\r\n【U】" + kHyphens + u"\r\nL1\r\n" + kHyphens + u"\r\n【D】"},
        // No text: one blank line between the separators.
        {u"V",
         {u"【V】", u"|", u"", u"|", u"【D】"},
         u"\r\n【V】" + kHyphens + u"\r\n" + kHyphens + u"\r\n【D】"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.title));
        ASSERT_TRUE(OpenFirstHit(program, c.title));
        EXPECT_EQ(Texts(), c.paragraphs);
        EXPECT_EQ(Shown().shownTitle, c.title);
        ASSERT_TRUE(SelectAllAndCopy(program));
        EXPECT_EQ(program.Clipboard(), c.copied);
    }
    EXPECT_EQ(Shown().shownContent, "");
}

TEST(TextDisplay, CopyWithNothingSelectedGivesAnEmptyString) {
    Program program;
    AddDictionary(program, "dicts/d", {{"T", "L1"}}, u"D");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenFirstHit(program, u"T"));
    ASSERT_TRUE(SelectAllAndCopy(program));
    ASSERT_NE(program.Clipboard(), u"");
    ASSERT_TRUE(program.Tap(120, 150));
    ASSERT_TRUE(program.Hold(120, 150) && program.Press(VK_DOWN) && program.Press(VK_DOWN) &&
                program.Press(VK_RETURN));
    EXPECT_EQ(program.Clipboard(), u"");
}

TEST(TextDisplay, ShowEntryRecordsTheEntryForSaving) {
    Program program;
    const std::u16string longName(300, u'名');  // 600 bytes in GBK
    const std::u16string longTitle = u"长" + std::u16string(1100, u'题');
    AddDictionary(program, "dicts/a", {{"词典", "第一行\n第二行"}}, u"汉语");
    AddDictionary(program, "dicts/b", {{Utf8(longTitle), "x"}}, longName);
    ASSERT_TRUE(program.Start(WinMain));
    const ShownEntry& entry = Shown();

    ASSERT_TRUE(OpenFirstHit(program, u"词典"));
    EXPECT_EQ(entry.shownTitle, u"词典");
    EXPECT_EQ(entry.shownTitleGbk, qvtest::Gbk(u"词典"));
    EXPECT_EQ(entry.shownContent, qvtest::Gbk(u"第一行\r\n第二行"));
    EXPECT_EQ(entry.shownDictName, qvtest::Gbk(u"汉语"));

    // A title is shown up to 1023 characters and a name kept up to 511 bytes, never half a
    // character; the title file's bytes and the name on the page stay whole.
    ASSERT_TRUE(OpenFirstHit(program, u"长题"));
    EXPECT_EQ(entry.shownTitle, longTitle.substr(0, 1023));
    EXPECT_EQ(entry.shownTitleGbk, qvtest::Gbk(longTitle));
    EXPECT_EQ(entry.shownDictName, qvtest::Gbk(longName.substr(0, 255)));
    EXPECT_EQ(Texts().front(), u"【" + longTitle.substr(0, 1023) + u"】");
    EXPECT_EQ(Texts().back(), u"【" + longName + u"】");
}

TEST(TextDisplay, EntryTextIsSplitAtCarriageReturnsOnly) {
    Program program;
    AddRawDictionary(program, "dicts/raw",
                     {{u"甲", u"A\rB"}, {u"乙", u"A\nB"}, {u"丙", u"A\r\n\nB"}}, u"R");
    ASSERT_TRUE(program.Start(WinMain));
    struct Case {
        const char16_t* title;
        std::vector<std::u16string> text;
    } cases[] = {
        {u"甲", {u"A", u"B"}},
        {u"乙", {u"A\nB"}},  // drawn with the line feed as a character
        {u"丙", {u"A", u"\nB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.title));
        ASSERT_TRUE(OpenFirstHit(program, c.title));
        std::vector<std::u16string> expected = {u"【" + std::u16string(c.title) + u"】", u"|"};
        expected.insert(expected.end(), c.text.begin(), c.text.end());
        expected.push_back(u"|");
        expected.push_back(u"【R】");
        EXPECT_EQ(Texts(), expected);
    }
}

TEST(TextDisplay, EntryStyleComesFromTheSettings) {
    const std::u16string longFace(40, u'体');
    struct Case {
        std::string settings;
        std::u16string face;
        int32_t pointSize;
        uint8_t clearType;
    } cases[] = {
        {"[Tobrim]\nFontSize=16\nClearType=0\n", u"宋体", 16, 0},
        {"[Tobrim]\nFontName=" + Utf8(longFace) + "\n", longFace.substr(0, 31), 12, 1},
        // A size edited by hand to something absurd: every character on a line of its own.
        {"[Tobrim]\nFontSize=2000000000\n", u"宋体", 2000000000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Program program;
        WriteSettings(program, c.settings);
        AddDictionary(program, "dicts/d", {{"甲", "乙丙"}}, u"D");
        ASSERT_TRUE(program.Start(WinMain));
        ASSERT_TRUE(OpenFirstHit(program, u"甲"));
        ASSERT_EQ(Doc().Styles().size(), 1u);
        const CTextStyle& style = *Doc().Styles()[0];
        EXPECT_EQ(std::u16string(style.faceName), c.face);
        EXPECT_EQ(style.pointSize, c.pointSize);
        EXPECT_EQ(style.clearType, c.clearType);
        EXPECT_EQ(style.bold, 0);
        EXPECT_EQ(Texts()[2], u"乙丙");
        if (c.pointSize > 1000) {
            for (const auto& run : Doc().Paragraphs()[2]->runs)
                EXPECT_EQ(run->length, 1);
        }
        if (c.face.size() == 31) {
            EXPECT_EQ(g_appConfig->FontName, longFace) << "the setting keeps its whole text";
        }
    }
}

// ---- Layout width and scrolling ----------------------------------------------------------

// n short lines: the entry's last line (the dictionary name) starts at (n - 1)(h + 2) + 4h + 4.
std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? "\n" : "") + std::string("行") + std::to_string(i);
    return text;
}

TEST(TextDisplay, DocumentIsNarrowedOnlyWhenALineStartsBelowTheWindow) {
    const int32_t h = EntryLineHeight();
    ASSERT_GT(h, 0);
    auto lastTop = [h](int n) { return (n - 1) * (h + 2) + 4 * h + 4; };
    int fits = 1;
    while (lastTop(fits + 1) <= 248)
        ++fits;
    Program program;
    AddDictionary(program, "dicts/d", {{"甲", Lines(fits)}, {"乙", Lines(fits + 1)}}, u"D");
    ASSERT_TRUE(program.Start(WinMain));

    ASSERT_TRUE(OpenFirstHit(program, u"甲"));
    EXPECT_EQ(Doc().Paragraphs().back()->top, lastTop(fits));
    EXPECT_EQ(Doc().LayoutWidth(), 240);
    EXPECT_EQ(Doc().ViewWidth(), 240);
    EXPECT_EQ(Doc().DocHeight(), lastTop(fits) + h);

    ASSERT_TRUE(OpenFirstHit(program, u"乙"));
    EXPECT_GT(Doc().Paragraphs().back()->top, 248);
    EXPECT_EQ(Doc().LayoutWidth(), kTextRight);
    EXPECT_EQ(Doc().ViewWidth(), kTextRight);
    EXPECT_EQ(Doc().DocHeight(), lastTop(fits + 1) + h);
    EXPECT_EQ(ScrollInfo().nMax, Doc().DocHeight());
}

TEST(TextDisplay, ScrollStepsLimitsAndTheRequestsThatDoNothing) {
    Program program;
    AddDictionary(program, "dicts/d", {{"甲", Lines(60)}}, u"D");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenFirstHit(program, u"甲"));
    CDispText& doc = Doc();
    const int32_t docHeight = doc.DocHeight();
    const int32_t last = docHeight - 248 + 20;  // 20 pixels past the end
    ASSERT_GT(docHeight, 3 * 248);
    g_paints = 0;
    SetWindowLongPtrW(App().hwndText, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc));

    // At the top, up and page up do nothing at all: no scroll update, no paint.
    ASSERT_TRUE(Scroll(program, SB_LINEUP));
    ASSERT_TRUE(Scroll(program, SB_PAGEUP));
    EXPECT_EQ(doc.ScrollY(), 0);
    EXPECT_EQ(ScrollInfo().nPage, 248u - 5) << "still the page the layout set";
    EXPECT_EQ(g_paints, 0);

    const qv::Surface top = program.Screen();
    ASSERT_TRUE(Scroll(program, SB_LINEDOWN));
    EXPECT_EQ(doc.ScrollY(), 10);
    EXPECT_EQ(ScrollInfo().nPos, 10);
    EXPECT_EQ(ScrollInfo().nPage, 248u - 20);
    EXPECT_EQ(g_paints, 1);
    // The picture moved up by ten rows.
    const qv::Surface down = program.Screen();
    for (int y = kViewTop; y < kViewBottom - 10; ++y)
        for (int x = 0; x < kTextRight; ++x)
            ASSERT_EQ(down.At(x, y), top.At(x, y + 10)) << x << "," << y;

    struct Step {
        int code;
        int position;
        int32_t scrollY;
    } steps[] = {
        {SB_PAGEDOWN, 0, 10 + 228},
        {SB_PAGEUP, 0, 10},
        {SB_PAGEUP, 0, 0},  // limited to the top
        {SB_THUMBPOSITION, 100, 100},
        {SB_LINEUP, 0, 90},
        {SB_THUMBPOSITION, 5, 5},
        {SB_LINEUP, 0, 0},
        {SB_THUMBPOSITION, 65535, last},  // limited to 20 pixels past the end
        {SB_THUMBPOSITION, last - 40, last - 40},
        {SB_PAGEDOWN, 0, last},
        {SB_THUMBPOSITION, last - 40, last - 40},
        {SB_LINEDOWN, 0, last - 30},
        {SB_THUMBPOSITION, 65535, last},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(Scroll(program, s.code, s.position));
        EXPECT_EQ(doc.ScrollY(), s.scrollY) << s.code << " " << s.position;
        EXPECT_EQ(ScrollInfo().nPos, s.scrollY);
    }

    // Past docHeight - viewHeight - 20, down and page down do nothing at all.
    const int paints = g_paints;
    ASSERT_TRUE(Scroll(program, SB_LINEDOWN));
    ASSERT_TRUE(Scroll(program, SB_PAGEDOWN));
    EXPECT_EQ(doc.ScrollY(), last);
    EXPECT_EQ(g_paints, paints);
    // Another code changes nothing but still repaints.
    ASSERT_TRUE(Scroll(program, SB_ENDSCROLL));
    EXPECT_EQ(doc.ScrollY(), last);
    EXPECT_EQ(g_paints, paints + 1);
    SetWindowLongPtrW(App().hwndText, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(TextWndProc));
}

TEST(TextDisplay, DraggingTheThumbScrollsAsItMoves) {
    Program program;
    AddDictionary(program, "dicts/d", {{"甲", Lines(60)}}, u"D");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenFirstHit(program, u"甲"));
    // The thumb is at the top of the bar, just below its up arrow.
    const int x = 234;
    ASSERT_TRUE(program.StylusDown(x, kViewTop + 16));
    ASSERT_TRUE(program.StylusMove(x, kViewTop + 80));
    // Still held: the position comes from the bar's track position.
    EXPECT_GT(Doc().ScrollY(), 0);
    const int32_t tracked = Doc().ScrollY();
    ASSERT_TRUE(program.StylusUp(x, kViewTop + 80));
    EXPECT_EQ(Doc().ScrollY(), tracked);
    EXPECT_EQ(ScrollInfo().nPos, tracked);
}

// ---- Selecting with the stylus -----------------------------------------------------------

TEST(TextDisplay, DragSelectsTapClearsHoldKeepsAndOpensTheMenu) {
    Program program;
    AddDictionary(program, "dicts/d", {{"甲", "甲乙丙丁\n戊己庚辛"}}, u"D");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenFirstHit(program, u"甲"));
    CDispText& doc = Doc();
    ASSERT_EQ(Texts()[2], u"甲乙丙丁");
    const CTextRun& first = *doc.Paragraphs()[2]->runs[0];
    const CTextRun& second = *doc.Paragraphs()[3]->runs[0];
    const int32_t unit = first.width / 4;

    // From inside the second character of one line to inside the third of the next.
    const POINT from{unit + 3, first.y + 3}, to{2 * unit + 3, second.y + 3};
    ASSERT_TRUE(program.Drag(from.x, kViewTop + from.y, to.x, kViewTop + to.y));
    EXPECT_EQ(doc.Dragging(), 0);
    EXPECT_EQ(doc.SelectionStart().x, from.x);
    EXPECT_EQ(doc.SelectionStart().y, from.y);
    EXPECT_EQ(doc.SelectionEnd().x, to.x);
    EXPECT_EQ(doc.SelectionEnd().y, to.y);
    // On screen: the first line highlighted from its second character, the next up to the end
    // of its second.
    qv::Surface screen = program.Screen();
    auto lit = [&](int x, const CTextRun& run) {
        for (int y = run.y; y < run.Bottom(); ++y)
            if (screen.At(x, kViewTop + y) == HighlightPixel())
                return true;
        return false;
    };
    EXPECT_FALSE(lit(unit - 1, first));
    EXPECT_TRUE(lit(unit, first));
    EXPECT_TRUE(lit(4 * unit - 1, first));
    EXPECT_FALSE(lit(4 * unit, first));
    EXPECT_TRUE(lit(0, second));
    EXPECT_TRUE(lit(2 * unit - 1, second));
    EXPECT_FALSE(lit(2 * unit, second));
    ASSERT_TRUE(program.SaveScreen(ScreenshotPath("textview_selection.png")));

    // A hold keeps the selection and opens the menu where the stylus is.
    const POINT selStart = doc.SelectionStart(), selEnd = doc.SelectionEnd();
    ASSERT_TRUE(program.Hold(150, 200));
    EXPECT_EQ(doc.SelectionStart().x, selStart.x);
    EXPECT_EQ(doc.SelectionEnd().y, selEnd.y);
    HWND menu = WindowFromPoint({155, 205});
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu, App().hwndText);
    RECT r{};
    GetWindowRect(menu, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 200);
    ASSERT_TRUE(program.SaveScreen(ScreenshotPath("textview_menu.png")));
    // "复制" copies what was selected before the hold.
    ASSERT_TRUE(program.Press(VK_DOWN) && program.Press(VK_DOWN) && program.Press(VK_RETURN));
    EXPECT_EQ(program.Clipboard(), u"乙丙丁\r\n戊己");
    EXPECT_EQ(doc.SelectionStart().x, selStart.x);

    // A plain tap clears it.
    ASSERT_TRUE(program.Tap(50, 120));
    EXPECT_EQ(doc.SelectionStart().x, 0);
    EXPECT_EQ(doc.SelectionStart().y, 0);
    EXPECT_EQ(doc.SelectionEnd().x, 0);
    EXPECT_EQ(doc.SelectionEnd().y, 0);
    screen = program.Screen();
    for (int y = kViewTop; y < kViewBottom; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_NE(screen.At(x, y), HighlightPixel()) << x << "," << y;
}

TEST(TextDisplay, SelectionFollowsTheScrolledDocument) {
    Program program;
    AddDictionary(program, "dicts/d", {{"甲", Lines(60)}}, u"D");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenFirstHit(program, u"甲"));
    ASSERT_TRUE(Scroll(program, SB_THUMBPOSITION, 100));
    ASSERT_TRUE(program.Drag(20, kViewTop + 30, 60, kViewTop + 90));
    EXPECT_EQ(Doc().SelectionStart().y, 130);
    EXPECT_EQ(Doc().SelectionEnd().y, 190);
    EXPECT_EQ(Doc().SelectionEnd().x, 60);
}

TEST(TextDisplay, SecondEntryStartsAtTheTopWithNothingSelected) {
    Program program;
    AddDictionary(program, "dicts/d", {{"甲", Lines(60)}, {"乙", "短"}}, u"D");
    ASSERT_TRUE(program.Start(WinMain));
    ASSERT_TRUE(OpenFirstHit(program, u"甲"));
    ASSERT_TRUE(Scroll(program, SB_PAGEDOWN));
    ASSERT_TRUE(program.Hold(120, 150) && program.Press(VK_DOWN) && program.Press(VK_RETURN));
    ASSERT_GT(Doc().ScrollY(), 0);
    ASSERT_NE(Doc().SelectionEnd().y, 0);

    ASSERT_TRUE(OpenFirstHit(program, u"乙"));
    EXPECT_EQ(Doc().ScrollY(), 0);
    EXPECT_EQ(ScrollInfo().nPos, 0);
    EXPECT_EQ(Doc().SelectionStart().y, 0);
    EXPECT_EQ(Doc().SelectionEnd().x, 0);
    EXPECT_EQ(Doc().SelectionEnd().y, 0);
    EXPECT_EQ(Texts()[2], u"短");
    EXPECT_EQ(Doc().LayoutWidth(), 240);
    ASSERT_TRUE(SelectAllAndCopy(program));
    EXPECT_EQ(program.Clipboard(), u"\r\n【乙】" + kHyphens + u"\r\n短" + kHyphens + u"\r\n【D】");
}

}  // namespace

// ---- Tone colours ---------------------------------------------------------------------------

namespace {

// Which tone colours the screen shows within a laid-out line, and whether it shows black there.
struct LineInks {
    bool tones[6] = {};
    bool black = false;
};

LineInks InksOf(const qv::Surface& screen, const CTextRun& run) {
    LineInks inks;
    for (int y = run.y; y < run.Bottom(); ++y) {
        for (int x = run.x; x < run.x + run.width && x < 240; ++x) {
            const uint32_t pixel = screen.At(x, kViewTop + y);
            for (int tone = 1; tone <= 5; ++tone)
                inks.tones[tone] |= pixel == qv::PixelFromColor(ToneColor(tone));
            inks.black |= pixel == qv::PixelFromColor(RGB(0, 0, 0));
        }
    }
    return inks;
}

}  // namespace

TEST(TextDisplay, ToneColoursOnThePinyinLineOnly) {
    const std::string text = "Zhong1 guo2 hao3 shi4 de\nZhong1 guo2";
    struct Geometry {
        std::vector<int32_t> xs, widths;
        std::u16string copied;
    };
    Geometry shown[2];
    for (bool on : {true, false}) {
        Program program;
        AddDictionary(program, "dicts/d", {{"中国", text}}, u"D");
        // Without ClearType the glyphs are drawn in their colour alone, no blends.
        WriteSettings(program,
                      on ? "[Tobrim]\nClearType=0\n" : "[Tobrim]\nClearType=0\nToneColors=0\n");
        ASSERT_TRUE(program.Start(WinMain));
        ASSERT_TRUE(OpenFirstHit(program, u"中国"));
        CDispText& doc = Doc();
        ASSERT_EQ(Texts()[2], u"Zhong1 guo2 hao3 shi4 de");
        const CTextRun& pinyin = *doc.Paragraphs()[2]->runs[0];
        const CTextRun& second = *doc.Paragraphs()[3]->runs[0];
        qv::Surface screen = program.Screen();
        ASSERT_TRUE(program.SaveScreen(
            ScreenshotPath(on ? "textview_tones.png" : "textview_tones_off.png")));
        const LineInks inks = InksOf(screen, pinyin);
        for (int tone = 1; tone <= 5; ++tone)
            EXPECT_EQ(inks.tones[tone], on) << "tone " << tone;
        EXPECT_EQ(inks.black, !on);
        // The second line is not the pinyin line, pinyin though it reads.
        const LineInks plain = InksOf(screen, second);
        EXPECT_TRUE(plain.black);
        for (int tone = 1; tone <= 5; ++tone)
            EXPECT_FALSE(plain.tones[tone]) << "tone " << tone;

        // Selected text is drawn as selected text always is.
        ASSERT_TRUE(program.Drag(1, kViewTop + pinyin.y + 2, 230, kViewTop + second.Bottom() - 2));
        screen = program.Screen();
        const LineInks selected = InksOf(screen, pinyin);
        for (int tone = 1; tone <= 5; ++tone)
            EXPECT_FALSE(selected.tones[tone]) << "tone " << tone;
        ASSERT_TRUE(program.Hold(150, 200));
        ASSERT_TRUE(program.Press(VK_DOWN) && program.Press(VK_DOWN) && program.Press(VK_RETURN));

        Geometry& g = shown[on ? 0 : 1];
        for (const auto& paragraph : doc.Paragraphs())
            for (const auto& run : paragraph->runs) {
                g.xs.push_back(run->x);
                g.widths.push_back(run->width);
            }
        g.copied = program.Clipboard();
    }
    // The colours change no line break and no copied character.
    EXPECT_EQ(shown[0].xs, shown[1].xs);
    EXPECT_EQ(shown[0].widths, shown[1].widths);
    EXPECT_EQ(shown[0].copied, shown[1].copied);
    EXPECT_EQ(shown[0].copied, u"\r\nZhong1 guo2 hao3 shi4 de\r\nZhong1 guo2");
}
